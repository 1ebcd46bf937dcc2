/*
 * Drives the main window's printing and log viewing end to end. Each test writes a plain file with
 * the given titles, opens the window over it with printing sent to a PDF in a temporary directory,
 * runs a command through runCommand, and reads back what came out. The PDF is turned into text
 * with the pdftotext tool and the activity log is read from its file, so both checks see the
 * output as it was written. Dialogs that the commands raise are answered by whenShown handlers,
 * which also record whether the main window was disabled while they showed.
 */
#include "MainWindowFixture.h"

#include "LogFile.h"
#include "platform/ReportPrinter.h"

#include <QListView>
#include <QProcess>

namespace {

class MainWindowOutput : public ::testing::Test
{
protected:
    void openWith(const QStringList& titles)
    {
        QVector<EntryRecord> entries;
        for (const QString& t : titles)
            entries.append(makeEntry(t, QStringLiteral("pw-") + t));
        // The file is written and named as the last file before the window exists, so loadAndShow
        // opens it at start-up.
        run.writeLastFile(entries);
        w = &run.open();
        // The print target is set before the window shows, so every print in the test lands in
        // out.pdf.
        w->setPrintTarget(&pdf);
        run.showAndWaitForFile();
    }
    void TearDown() override
    {
        // w stays null when a test stops before openWith finished, and then there is no window to
        // exit.
        if (w)
            w->exitProgram();
    }
    QString pdfText() const
    {
        QProcess p;
        // -layout keeps the printed columns, and "-" sends the text to standard output. Each line
        // is simplified, so layout spacing collapses and searches such as "\nalpha\n" match a
        // whole line.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
        p.waitForFinished(30000);
        QStringList lines;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            lines << line.simplified();
        return lines.join(QLatin1Char('\n'));
    }

    QTemporaryDir dir;
    // dir is declared first, so its path exists when run, pdfPath and pdf are initialised from it.
    ProgramRun run{dir.path()};
    QString pdfPath = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
    PdfPrintTarget pdf{pdfPath};
    FrmMain* w = nullptr;
};

TEST_F(MainWindowOutput, PrintCommandsPrintTheListInItsOrderWithTheWindowDisabledMeanwhile)
{
    openWith({QStringLiteral("Mail"), QStringLiteral("alpha"), QStringLiteral("Bank")});
    ASSERT_TRUE(w->runCommand(QStringLiteral("MNU_PRINT_TITLES")));
    const QString titles = pdfText();
    const qsizetype alpha = titles.indexOf(QStringLiteral("\nalpha\n"));
    // A positive index means alpha was found and is not on the first line. The titles were written
    // as Mail, alpha, Bank but must print as alpha, Bank, Mail, which is case-insensitive order.
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, titles.indexOf(QStringLiteral("\nBank\n")));
    EXPECT_LT(titles.indexOf(QStringLiteral("\nBank\n")), titles.indexOf(QStringLiteral("\nMail\n")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Total Entries: 3")));

    bool disabledMeanwhile = false;
    {
        // The handler is scoped to this block, so it answers only the dialog raised by
        // CMD_PRINT_CURRENT and notes the window's state while that dialog is up.
        const ModalAnswer ok = whenShown(QStringLiteral("FRM_HIDE_FIELDS"), [&](QWidget* d) {
            disabledMeanwhile = !w->isEnabled();
            click(d, "CMD_OK");
        });
        ASSERT_TRUE(w->runCommand(QStringLiteral("CMD_PRINT_CURRENT")));
    }
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(w->isEnabled());
    const QString current = pdfText();
    EXPECT_TRUE(current.contains(QStringLiteral("Entry Title: alpha")));
    EXPECT_TRUE(current.contains(QStringLiteral("Password: <?????????????\?>")));
    const QString log = logFileText(run.log.path());
    // Each log line ends in "\r\n", so the match also proves the line is complete.
    EXPECT_TRUE(log.contains(QStringLiteral("\u2022 ENTRY TITLES PRINTED \r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\u2022 CURRENT ENTRY PRINTED \r\n")));
}

TEST_F(MainWindowOutput, TheLogButtonOpensTheLogOverADisabledWindow)
{
    openWith({QStringLiteral("Bank")});
    bool disabledMeanwhile = false;
    int rows = 0;
    {
        const ModalAnswer close = whenShown(QStringLiteral("FRM_LOG"), [&](QWidget* log) {
            disabledMeanwhile = !w->isEnabled();
            auto* list = log->findChild<QListView*>(QStringLiteral("LST_LOG"));
            rows = list->model()->rowCount();
            EXPECT_EQ(list->currentIndex().row(), rows - 1);
            EXPECT_EQ(log->focusWidget(), list); // the keyboard lands in the list
            click(log, "CMD_CLOSE");
        });
        ASSERT_TRUE(w->runCommand(QStringLiteral("CMD_LOG")));
    }
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_GE(rows, 3); // loaded, opened, viewed
    QTRY_VERIFY(w->isEnabled());
    EXPECT_TRUE(logFileText(run.log.path()).contains(QStringLiteral("\u2022 PROGRAM ACTIVITY LOG ENTRIES VIEWED ")));
}

} // namespace
