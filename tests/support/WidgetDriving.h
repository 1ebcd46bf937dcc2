#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QHash>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Driving windows the way a person does: by control name, with clicks and key
// presses.

// The visible top-level window named `name`, or null.
inline QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// Lets a shown window finish its layout: the posted layout requests and
// resizes run, then every layout is activated, so what is measured next is
// what the user sees, not a pass that happens to be pending.
inline void settleLayout(QWidget* window)
{
    QApplication::processEvents();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets)
        if (QLayout* l = w->layout())
            l->activate();
    QApplication::processEvents();
}

// Clicks the button named `button` inside `window`.
inline void click(QWidget* window, const char* button)
{
    ASSERT_TRUE(window) << button;
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    b->click();
}

// The push buttons of `window` that Enter does not press while they have the
// focus (another button, the window's default, or nothing answers instead).
// What each button does is cut off first, so the check presses nothing for
// real: only which button Enter reaches is measured.
inline QStringList buttonsEnterMisses(QWidget* window)
{
    QStringList missed;
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    QHash<QPushButton*, int> presses;
    QObject counting; // the counters go with it when the check ends
    for (QPushButton* b : buttons) {
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QAbstractButton::clicked, &counting, [&presses, b] { ++presses[b]; });
    }
    for (QPushButton* b : buttons) {
        if (!b->isEnabled() || !b->isVisibleTo(window) || b->focusPolicy() == Qt::NoFocus)
            continue;
        presses.clear();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        if (presses.value(b) != 1 || presses.size() != 1)
            missed << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return missed;
}

// Replaces the text of the line edit named `edit` by typing `text`: one key
// press per character, as a keyboard of any layout sends them.
inline void type(QWidget* window, const char* edit, const QString& text)
{
    ASSERT_TRUE(window) << edit;
    auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(edit));
    ASSERT_TRUE(e) << edit;
    e->setFocus();
    e->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
    }
}

// Answers a window that will block the test: a modal window runs its own
// event loop, so the test reaches it from a timer. `act` runs on the window
// named `name` as soon as it is shown.
//
// Keep the returned object for as long as the window may come. When the
// window has not been shown `timeoutMs` after arming, or when the object goes
// out of scope before it was, the test fails with the window's name; a modal
// window standing in its place is rejected, so the test ends instead of
// hanging.
class [[nodiscard]] ModalAnswer
{
public:
    ModalAnswer(const QString& name, std::function<void(QWidget*)> act, int timeoutMs)
        : m_watch(std::make_unique<Watch>())
    {
        Watch* w = m_watch.get();
        w->name = name;
        w->act = std::move(act);
        w->timeoutMs = timeoutMs;
        w->clock.start();
        w->timer.setInterval(5);
        QObject::connect(&w->timer, &QTimer::timeout, [w] { w->poll(); });
        w->timer.start();
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    ~ModalAnswer()
    {
        Watch* w = m_watch.get();
        if (!w->done) {
            const int left = int(qMax<qint64>(0, w->timeoutMs - w->clock.elapsed()));
            (void)QTest::qWaitFor([w] { return w->done; }, left);
        }
        if (!w->done)
            w->giveUp();
    }

    // The window was shown and `act` ran on it.
    bool answered() const { return m_watch->answered; }

private:
    struct Watch
    {
        QString name;
        std::function<void(QWidget*)> act;
        int timeoutMs = 0;
        QElapsedTimer clock;
        QTimer timer;
        bool done = false;
        bool answered = false;

        void poll()
        {
            if (done)
                return;
            if (QWidget* window = shownWindow(name)) {
                done = answered = true;
                timer.stop();
                act(window);
                return;
            }
            if (clock.elapsed() > timeoutMs)
                giveUp();
        }
        void giveUp()
        {
            done = true;
            timer.stop();
            QWidget* other = QApplication::activeModalWidget();
            ADD_FAILURE() << "the window " << name.toStdString() << " was not shown within " << timeoutMs
                          << " ms" << (other ? ", " + other->objectName().toStdString() + " was shown instead" : "");
            if (auto* dialog = qobject_cast<QDialog*>(other))
                dialog->reject();
            else if (other)
                other->close();
        }
    };
    std::unique_ptr<Watch> m_watch;
};

inline ModalAnswer whenShown(const QString& name, std::function<void(QWidget*)> act, int timeoutMs = 10000)
{
    return ModalAnswer(name, std::move(act), timeoutMs);
}
