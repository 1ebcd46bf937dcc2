#pragma once

#include "platform/MainWindowApi.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialog>
#include <QPointer>

#include <memory>

#include <utility>

// How every blocking window of the program runs.
//
// A blocking window is a stack object with no QObject parent. It is tied to
// its owner only as the owner's transient child (WindowSupport::attachToOwner),
// so nothing else ever deletes it, and closing the owner from outside (a timer,
// the lock, a signal) cannot free it twice.
//
// ModalScope does what every dialog opened from the main window does: the main
// window leaves always-on-top and is held (disabled, running no command) while
// the dialog runs, and the hold is given back when the scope ends, however it
// ends. A window locked meanwhile stays locked.
class ModalScope
{
public:
    explicit ModalScope(MainWindowApi* main)
    {
        if (main && main->alwaysOnTop())
            main->dropTopmost();
        m_hold = holdMain(main);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    MainHold m_hold;
};

// Builds Dialog(args...) on the stack, lets `prepare(dialog)` place or fill
// it, runs it under a ModalScope and returns what exec() returned. `main` may
// be null (a dialog opened before the main window exists, or from a dialog
// that is itself modal).
template <class Dialog, class Prepare, class... Args>
int runModalWith(QWidget* owner, MainWindowApi* main, Prepare&& prepare, Args&&... args)
{
    ModalScope scope(main);
    Dialog dialog(std::forward<Args>(args)...);
    WindowSupport::attachToOwner(&dialog, owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    prepare(dialog);
    return dialog.exec();
}

template <class Dialog, class... Args>
int runModal(QWidget* owner, MainWindowApi* main, Args&&... args)
{
    return runModalWith<Dialog>(owner, main, [](Dialog&) {}, std::forward<Args>(args)...);
}

// How every window that works beside the main window while holding it runs
// (the add/edit window, the program shortcuts, the expired entries when they
// manage their own hold): a heap object that deletes itself, shown without a
// nested event loop. The main window is held from here until the dialog is
// finished or deleted, whichever comes first.
inline void holdMainWhileOpen(QDialog* dialog, MainWindowApi* main, QWidget* owner)
{
    if (main && main->alwaysOnTop())
        main->dropTopmost();
    auto hold = std::make_shared<MainHold>(holdMain(main));
    QObject::connect(dialog, &QDialog::finished, dialog, [hold] { hold->release(); });
    QObject::connect(dialog, &QObject::destroyed, [hold] { hold->release(); });
    // An owner that goes takes the main window with it: nothing to give back.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, dialog, [hold] { hold->abandon(); });
}

// Builds Dialog(args...) on the heap, owned by nobody but itself (such a
// dialog deletes itself when closed), tied to `owner` as its transient child and holding
// `main` while open. The caller places it and shows it; the QPointer tells
// whether it is still there.
template <class Dialog, class... Args>
QPointer<Dialog> openModal(QWidget* owner, MainWindowApi* main, Args&&... args)
{
    auto* dialog = new Dialog(std::forward<Args>(args)...);
    WindowSupport::attachToOwner(dialog, owner);
    holdMainWhileOpen(dialog, main, owner);
    return dialog;
}
