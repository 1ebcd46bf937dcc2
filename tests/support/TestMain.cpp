#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fails a test that leaves a modal window waiting for an answer nobody gives,
// and closes the window, so a test that opens an unexpected box ends in
// seconds with the box named instead of running into CTest's time limit.
//
// A modal window counts as unanswered while the program is idle under it
// (its event loop waits for events) and no key, mouse or close event reaches
// it: a test that drives a window, or a window shown while the program works
// (a progress window), keeps its clock at zero. The limit is 5 seconds of
// that, or TESSARIN_TEST_MODAL_SECONDS (0 turns the guard off). Once a test
// has failed this way, each further modal window it opens is closed after a
// moment, so a run of boxes does not add up to minutes.
class ModalGuard : public QObject, public ::testing::EmptyTestEventListener
{
public:
    explicit ModalGuard(qint64 limitMs) : m_limitMs(limitMs)
    {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { m_waited = true; });
        connect(&m_tick, &QTimer::timeout, this, &ModalGuard::check);
        m_tick.start(100);
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_window = nullptr;
        m_failedInTest = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_window && answers(event->type()) && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w == m_window || m_window->isAncestorOf(w))
                m_quiet.restart();
        }
        return false;
    }

private:
    static bool answers(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

    void check()
    {
        const bool waited = m_waited;
        m_waited = false;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            m_window = nullptr;
            return;
        }
        if (modal != m_window || !waited) {
            m_window = modal;
            m_quiet.restart();
            return;
        }
        if (m_quiet.elapsed() < (m_failedInTest ? 300 : m_limitMs))
            return;
        report(modal);
        m_failedInTest = true;
        m_window = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (modal->isVisible())
            modal->hide(); // a window that refuses to close still leaves its loop
    }

    void report(QWidget* modal) const
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name()
                                          : std::string("(outside any test)");
        std::string what = std::string(modal->metaObject()->className()) + " \""
                           + modal->windowTitle().toStdString() + "\"";
        if (!modal->objectName().isEmpty())
            what += " (" + modal->objectName().toStdString() + ")";
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            what += " saying \"" + box->text().toStdString() + "\"";
            if (!box->informativeText().isEmpty())
                what += " / \"" + box->informativeText().toStdString() + "\"";
        }
        const std::string message = testName + " left a modal window unanswered for "
                                    + QString::number(m_quiet.elapsed() / 1000.0, 'f', 1).toStdString() + " s: " + what
                                    + "; it was rejected.";
        ADD_FAILURE() << message;
    }

    const qint64 m_limitMs;
    QTimer m_tick;
    QPointer<QWidget> m_window;
    QElapsedTimer m_quiet;
    bool m_waited = false;
    bool m_failedInTest = false;
};

} // namespace

// One main for every test program. Widget tests need a QApplication; the
// offscreen platform keeps them independent of a display. Dates and numbers
// are formatted for en_US so expected texts are stable on any machine.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    bool set = false;
    const double seconds = qEnvironmentVariable("TESSARIN_TEST_MODAL_SECONDS").toDouble(&set);
    std::unique_ptr<ModalGuard> guard;
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    if (!set || seconds > 0) {
        guard = std::make_unique<ModalGuard>(qint64((set ? seconds : 5.0) * 1000));
        listeners.Append(guard.get());
    }
    const int result = RUN_ALL_TESTS();
    if (guard)
        listeners.Release(guard.get()); // gone with the application, not with GoogleTest
    return result;
}
