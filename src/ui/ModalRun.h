#pragma once

#include "platform/MainWindowApi.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialog>

#include <utility>

// How every blocking window of the program runs.
//
// A blocking window is a stack object with no QObject parent. It is tied to
// its owner only as the owner's transient child (WindowSupport::attachToOwner),
// so nothing else ever deletes it, and closing the owner from outside (a timer,
// the lock, a signal) cannot free it twice.
//
// ModalScope does what every dialog opened from the main window does: the main
// window leaves always-on-top and is disabled while the dialog runs, and is
// enabled again when the scope ends, however it ends.
class ModalScope
{
public:
    explicit ModalScope(MainWindowApi* main)
        : m_main(main)
    {
        if (m_main) {
            if (m_main->alwaysOnTop())
                m_main->dropTopmost();
            m_main->setMainEnabled(false);
        }
    }
    ~ModalScope()
    {
        if (m_main)
            m_main->setMainEnabled(true);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    MainWindowApi* m_main;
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
