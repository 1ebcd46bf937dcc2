#include "MainWindowFixture.h"

#include "store/EntryListModel.h"

#include <QListView>

namespace {

// Closing the main window from outside (the later timers, the lock and a
// signal do) while one of the windows it opens is still open: the child
// closes with it, the program unloads, and nothing is freed twice or reached
// after it is gone (the suite also runs under AddressSanitizer).
class ClosingTheOwner : public ::testing::Test
{
protected:
    // A plain file with one entry (with notes) is the last file; `password`
    // makes it an enciphered one, so the start asks for it.
    void writeLastFile(ProgramRun& run, const QString& password = QString())
    {
        InfoFile f;
        initNewFile(f, dir.path(), QStringLiteral("Bank"), password, !password.isEmpty(), run.clock);
        f.table.append(makeEntry(QStringLiteral("one"), QStringLiteral("pw-1"), QStringLiteral("NONE"),
                                 QStringLiteral("a note")));
        ASSERT_FALSE(SUB_ENCRYPT(f, !password.isEmpty(), run.clock));
        run.state.config.FIRST_RUN = 0;
        run.state.config.LAST_OPENED = 1;
        run.state.config.LAST_FILE = f.path;
    }
    void openLoaded(ProgramRun& run)
    {
        writeLastFile(run);
        run.open().loadAndShow();
        QTRY_COMPARE(run.state.stateTag, RunState::Saved);
    }
    // Closes the window as soon as `child` shows; answered() once it was seen.
    static ModalAnswer closeOwnerWhenShown(ProgramRun& run, const QString& child)
    {
        return whenShown(child, [&run](QWidget*) { run.window->close(); });
    }
    // The window is gone, and events queued by the closed children run after.
    static void destroyAndSettle(ProgramRun& run)
    {
        run.window.reset();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    static bool anyWindowShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("QMenu"))
                return true;
        return false;
    }

    QTemporaryDir dir;
};

TEST_F(ClosingTheOwner, WhileANonBlockingChildIsOpen)
{
    struct Case {
        const char* child;
        std::function<void(FrmMain&)> open;
    };
    const Case cases[] = {
        {"FRM_NOTES", [](FrmMain& w) { QTest::keyClick(w.list(), Qt::Key_N); }},
        {"FRM_ADD", [](FrmMain& w) { w.runCommand(QStringLiteral("MNU_ADD_ENTRY")); }},
        {"FRM_ADD", [](FrmMain& w) { w.runCommand(QStringLiteral("MNU_EDIT_ENTRY")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.child);
        ProgramRun run(dir.path());
        openLoaded(run);
        k.open(*run.window);
        QTRY_VERIFY(shownWindow(QString::fromLatin1(k.child)));
        run.window->close();
        EXPECT_TRUE(run.window->unloaded());
        EXPECT_FALSE(shownWindow(QString::fromLatin1(k.child)));
        destroyAndSettle(run);
        EXPECT_FALSE(anyWindowShown());
    }
}

TEST_F(ClosingTheOwner, BeforeItIsDestroyedWithTheAddDialogStillOpen)
{
    // The add dialog holds the main window by reference: a window destroyed
    // without a close must take the dialog with it.
    ProgramRun run(dir.path());
    openLoaded(run);
    run.window->runCommand(QStringLiteral("MNU_ADD_ENTRY"));
    QTRY_VERIFY(shownWindow(QStringLiteral("FRM_ADD")));
    run.window->hide();
    run.state.stateTag = RunState::Saved;
    destroyAndSettle(run);
    EXPECT_FALSE(shownWindow(QStringLiteral("FRM_ADD")));
}

TEST_F(ClosingTheOwner, WhileABlockingChildRuns)
{
    struct Case {
        const char* child;
        std::function<void(ProgramRun&)> start;
    };
    const Case cases[] = {
        {"FRM_WELCOME", [](ProgramRun& run) { run.open().loadAndShow(); }},
        {"FRM_ENCRYPTION",
         [this](ProgramRun& run) {
             openLoaded(run);
             run.window->runCommand(QStringLiteral("MNU_ENCRYPTION"));
         }},
        {"FRM_NEW_FILE",
         [this](ProgramRun& run) {
             openLoaded(run);
             run.window->runCommand(QStringLiteral("MNU_NEW"));
         }},
        {"FRM_OPEN_PASSWORD",
         [this](ProgramRun& run) {
             writeLastFile(run, QStringLiteral("Blue-Harbour-42"));
             run.open().loadAndShow();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.child);
        QTemporaryDir own;
        ProgramRun run(own.path());
        const auto seen = closeOwnerWhenShown(run, QString::fromLatin1(k.child));
        k.start(run);
        QTRY_VERIFY_WITH_TIMEOUT(seen.answered(), 5000);
        QTRY_VERIFY(run.window->unloaded());
        EXPECT_FALSE(shownWindow(QString::fromLatin1(k.child)));
        destroyAndSettle(run);
        EXPECT_FALSE(anyWindowShown());
    }
}

} // namespace
