/*
 * Tests the commands that start programs, open documents and web or mail addresses, and minimise
 * the main window afterwards. LaunchTest plugs a DesktopLauncher into the command context and
 * turns minimise-on-launch on. StubDesktop creates programs, scripts and documents in a folder and
 * records what was run and what was opened, each as bracketed arguments. It can also be told that
 * nothing handles a document or address. Tests call SUB_RUN_FILE and the menu, shortcut and
 * entry-link commands. They then check the launch result, the recorded runs and opens, the
 * prompter's messages and whether the window was minimised.
 */
#include "CommandFixture.h"
#include "StubDesktop.h"

#include "commands/LaunchCommands.h"
#include "output/LogEvents.h"
#include "platform/Launcher.h"

#include <QFileInfo>

namespace {

class LaunchTest : public CommandTest
{
protected:
    LaunchTest()
    {
        // Commands reach the desktop only through ctx.launcher. With MINIMIZE_ON_LAUNCH on, any
        // missing minimise comes from a command's own rules, not from the setting.
        ctx.launcher = &launcher;
        state.config.MINIMIZE_ON_LAUNCH = 1;
    }

    // A file open whose current entry has these fields.
    void openEntry(const QString& url, const QString& email, const QString& app, const QString& params = QString())
    {
        // Appends one entry with the link fields set, makes it current, and flags a file as open
        // without reading one from disk.
        EntryRecord e = makeEntry(QStringLiteral("Bank"));
        e.setText(EntryField::InternetUrl, url);
        e.setText(EntryField::EMailAddress, email);
        e.setText(EntryField::ApplicationPath, app);
        e.setText(EntryField::ApplicationParameters, params);
        state.file.table.append(e);
        state.file.table.setCurrentIndex(0);
        state.fileOpen = true;
    }

    QString document(const QString& name, const QByteArray& text = "some words\n")
    {
        // Writes text to a file of that name in the desktop folder and returns its path.
        const QString p = desktop.path(name);
        writeAll(p, text);
        return p;
    }

    StubDesktop desktop;
    DesktopLauncher launcher;
};

TEST_F(LaunchTest, RunFileStartsProgramsOpensDocumentsAndAddressesAndTellsWhatFailed)
{
    const QString program = desktop.program(QStringLiteral("tool"));
    const QString doc = document(QStringLiteral("read me.txt"));

    // A program gets its parameters split into words, quotes kept together,
    // and no shell in between.
    EXPECT_EQ(SUB_RUN_FILE(ctx, QStringLiteral("  ") + program + QStringLiteral(" "),
                           QStringLiteral(" -x \"two words\" one;more $HOME ")),
              LaunchResult::Started);
    // The semicolon and $HOME arrive literally, so no shell parsed the parameters. The surrounding
    // spaces of both the program path and the parameters were dropped.
    EXPECT_EQ(desktop.ran(), QStringLiteral("[-x][two words][one;more][$HOME]"));

    EXPECT_EQ(SUB_RUN_FILE(ctx, doc, QString()), LaunchResult::Started);
    EXPECT_EQ(SUB_RUN_FILE(ctx, QStringLiteral("https://example.org/a b"), QString()), LaunchResult::Started);
    EXPECT_EQ(SUB_RUN_FILE(ctx, QStringLiteral("www.example.org"), QString()), LaunchResult::Started);
    // Three launches that do not wait for each other: they may land in any order.
    QStringList opened = desktop.opened(3);
    opened.sort();
    QStringList wanted{QLatin1Char('[') + doc + QLatin1Char(']'), QStringLiteral("[https://example.org/a%20b]"),
                       QStringLiteral("[http://www.example.org]")};
    wanted.sort();
    EXPECT_EQ(opened, wanted);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // The path is never created, so the result is FileNotFound. The single error message names the
    // path and asks for it to be changed.
    const QString gone = desktop.path(QStringLiteral("deleted-tool"));
    EXPECT_EQ(SUB_RUN_FILE(ctx, gone, QStringLiteral("-a")), LaunchResult::FileNotFound);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Application Doesn't Exist"));
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(prompter.messages[0].lines,
              (QStringList{QStringLiteral("The application you are trying to run no longer exists:"), QString(), gone,
                           QString(), QStringLiteral("Modify the file path and try again")}));
}

TEST_F(LaunchTest, NothingToOpenADocumentOrAddressWithIsTheNoAssociationMessage)
{
    // With no handler, both a document and a mailto address return NoAssociation. Each shows one
    // warning that names the target, and nothing is launched.
    desktop.noHandler();
    const QString doc = document(QStringLiteral("data.xyz"));
    for (const QString& target : {doc, QStringLiteral("mailto:someone@example.org")}) {
        prompter.messages.clear();
        EXPECT_EQ(SUB_RUN_FILE(ctx, target, QString()), LaunchResult::NoAssociation) << target.toStdString();
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - File Run Error"));
        EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(prompter.messages[0].lines,
                  (QStringList{QStringLiteral("Their is no associated application for the file/link you are trying to open!"),
                               target}));
    }
    EXPECT_TRUE(desktop.nothingLaunched());
}

TEST_F(LaunchTest, ATextFileWithTheExecuteBitIsOpenedNotRun)
{
    // Every file of some mounted drives carries the execute bit.
    const QString doc = desktop.script(QStringLiteral("letter.txt"), "Dear bank,\n");
    // plan ignores the execute bit of a .txt script and opens it as a document. A real program and
    // a bare name found on PATH are both programs. A Windows-style path that does not exist here
    // is Missing.
    EXPECT_EQ(DesktopLauncher::plan(doc).kind, DesktopLauncher::Kind::Document);
    EXPECT_EQ(DesktopLauncher::plan(desktop.program(QStringLiteral("tool"))).kind, DesktopLauncher::Kind::Program);
    EXPECT_EQ(DesktopLauncher::plan(QStringLiteral("sh")).kind, DesktopLauncher::Kind::Program) << "found on PATH";
    EXPECT_EQ(DesktopLauncher::plan(QStringLiteral("C:\\Program Files\\x.exe")).kind, DesktopLauncher::Kind::Missing);
}

TEST_F(LaunchTest, MailtoAddressesAreEncoded)
{
    // Space, question mark and equals sign are percent-encoded in the address part, while a plus
    // sign passes unchanged.
    EXPECT_EQ(mailtoAddress(QStringLiteral("john doe?x=1@example.org")),
              QStringLiteral("mailto:john%20doe%3Fx%3D1@example.org"));
    EXPECT_EQ(mailtoAddress(QStringLiteral("a+b@example.org")), QStringLiteral("mailto:a+b@example.org"));
}

TEST_F(LaunchTest, BlankPageHasItsExactBytesAndIsWrittenOnlyWhenMissing)
{
    // Each line of the page ends in a carriage return, another carriage return, then a line feed.
    const QByteArray page = "<html>\r\r\n<head>\r\r\n<title>Blank Page</title>\r\r\n</head>\r\r\n<body>\r\r\n"
                            "</body>\r\r\n</html>\r\r\n";
    const QString file = path(BlankPageName);
    ensureBlankPage(dir.path());
    EXPECT_EQ(readAll(file), page);
    // 0x0077 covers the group and other bits of QFile::Permissions, so none of them may be set.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, QFile::Permissions()) << "owner only";
    ensureBlankPage(dir.path());
    EXPECT_EQ(readAll(file), page) << "a page already there is left as it is";
    ASSERT_TRUE(SUB_HTML(dir.path()));
    // SUB_HTML appends without checking, so calling it on an existing page doubles the content.
    // ensureBlankPage is what guards against a second write.
    EXPECT_EQ(readAll(file), page + page) << "the writer itself appends";

    writeAll(file, "mine");
    MNU_LOAD_BROWSER(ctx);
    // A page the user replaced is left as it is by the browser command and opened unchanged.
    EXPECT_EQ(readAll(file), QByteArray("mine"));
    EXPECT_EQ(desktop.opened(), QStringList{QLatin1Char('[') + file + QLatin1Char(']')});
}

TEST_F(LaunchTest, BrowserCommandWritesAMissingPageAndMinimisesUnlessNothingOpensIt)
{
    MNU_LOAD_BROWSER(ctx);
    EXPECT_TRUE(QFileInfo::exists(path(BlankPageName)));
    // The first run writes the missing page, opens it once, and minimises.
    EXPECT_EQ(desktop.opened().size(), 1);
    EXPECT_TRUE(windows.minimized);

    windows.minimized = false;
    desktop.noHandler();
    MNU_LOAD_BROWSER(ctx);
    // With nothing to open the page, the File Run Error is shown and the window stays as it was.
    EXPECT_FALSE(windows.minimized);
    EXPECT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - File Run Error")});
}

TEST_F(LaunchTest, AShortcutWhoseProgramWasDeletedSaysSoAndStillMinimises)
{
    const QString gone = desktop.path(QStringLiteral("gone"));
    state.config.SHORTCUT_PATH_2 = gone;
    state.config.SHORTCUT_TEXT_2 = QStringLiteral("Gone");
    runShortcut(ctx, 2);
    // A shortcut whose program is gone still minimises after the error, unlike an entry link.
    EXPECT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - Application Doesn't Exist")});
    EXPECT_TRUE(windows.minimized);

    windows.minimized = false;
    state.config.SHORTCUT_PATH_2 = desktop.program(QStringLiteral("my tool"));
    state.config.SHORTCUT_PARAMS_2 = QStringLiteral(" --name \"A B\"");
    runShortcut(ctx, 2);
    // Shortcut parameters are split like SUB_RUN_FILE's, the quoted pair staying one argument.
    EXPECT_EQ(desktop.ran(), QStringLiteral("[--name][A B]"));
    EXPECT_TRUE(windows.minimized);
}

TEST_F(LaunchTest, EntryLinksLaunchTheirFieldAndMinimiseByTheirOwnRules)
{
    const QString program = desktop.program(QStringLiteral("viewer"));
    openEntry(QStringLiteral("www.bank.example"), QStringLiteral("help desk?@bank.example"), program,
              QStringLiteral("--page 2"));

    launchEntryLink(ctx, EntryLink::Application, QStringLiteral("shown"));
    // The Application link runs the entry's program with its own parameters split into words.
    EXPECT_EQ(desktop.ran(), QStringLiteral("[--page][2]"));
    EXPECT_TRUE(windows.minimized);

    windows.minimized = false;
    launchEntryLink(ctx, EntryLink::Email, QStringLiteral("shown"));
    launchEntryLink(ctx, EntryLink::Url, QStringLiteral("shown"));
    QStringList opened = desktop.opened(2);
    opened.sort(); // two launches that do not wait for each other
    EXPECT_EQ(opened, (QStringList{QStringLiteral("[http://www.bank.example]"),
                                   QStringLiteral("[mailto:help%20desk%3F@bank.example]")}));
    EXPECT_TRUE(windows.minimized);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // A missing program or nothing to open a link: the message, no minimising.
    struct Case {
        EntryLink link;
        bool noHandler;
        const char* title;
    };
    const Case cases[] = {
        {EntryLink::Application, false, "Tessarin - Application Doesn't Exist"},
        {EntryLink::Url, true, "Tessarin - File Run Error"},
        {EntryLink::Email, true, "Tessarin - File Run Error"},
    };
    // Deleting the program makes the Application link fail. The address is switched to an ftp host
    // so the Url case depends on a handler.
    QFile::remove(program);
    // A web address always finds a browser; an ftp site needs its handler.
    state.file.table.setText(0, EntryField::InternetUrl, QStringLiteral("ftp.bank.example"));
    for (const Case& c : cases) {
        if (c.noHandler)
            desktop.noHandler();
        windows.minimized = false;
        prompter.messages.clear();
        launchEntryLink(ctx, c.link, QStringLiteral("shown"));
        // Each failure shows exactly one message with the expected title and leaves the window
        // unminimised.
        EXPECT_EQ(prompter.titles(), QStringList{QString::fromLatin1(c.title)});
        EXPECT_FALSE(windows.minimized);
    }
}

TEST_F(LaunchTest, EmptyOrLockedLinksDoNothingAndAnEntryWithoutFileIsTold)
{
    openEntry(QStringLiteral("www.bank.example"), QString(), QString());
    // Link text of only spaces does nothing at all.
    launchEntryLink(ctx, EntryLink::Url, QStringLiteral("   "));
    // While locked, the link, the browser command and the shortcut all do nothing and say nothing.
    state.locked = true;
    launchEntryLink(ctx, EntryLink::Url, QStringLiteral("www.bank.example"));
    MNU_LOAD_BROWSER(ctx);
    runShortcut(ctx, 1);
    EXPECT_TRUE(desktop.nothingLaunched());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_FALSE(windows.minimized);

    state.locked = false;
    // The entry has no application path, so an untitled message with no icon explains there is
    // nothing to run.
    launchEntryLink(ctx, EntryLink::Application, QStringLiteral("shown"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].lines,
              QStringList{QStringLiteral("Their are no associated files or programs for the current entry.")});
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::None);
}

TEST_F(LaunchTest, EmailCopiesTheEntryHintsAndOpensAMessageWithoutRecipient)
{
    openEntry(QString(), QStringLiteral("me@example.org"), QString());
    MNU_EMAIL(ctx);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].lines,
              (QStringList{QStringLiteral("Press 'Ctrl + V' to paste the current entry information into"),
                           QStringLiteral("your e-mail program when it starts. (Press OK to continue)")}));
    // The mail opens with a subject only and no recipient, even though the entry holds an address.
    EXPECT_EQ(desktop.opened(),
              QStringList{QStringLiteral("[mailto:?subject=User%20Name%20and%20Password%20Information]")});
    EXPECT_FALSE(windows.minimized) << "never after a mail";
    const QString logged = logText();
    EXPECT_LT(logged.indexOf(QString::fromUtf8(LogEvent::SingleEntryCopied)),
              logged.indexOf(QString::fromUtf8(LogEvent::EMailProgramLoaded)));
    // indexOf returns -1 for a missing event, which would pass the ordering check above on its
    // own. This line makes sure the copy was logged at all.
    EXPECT_GE(logged.indexOf(QString::fromUtf8(LogEvent::SingleEntryCopied)), 0);
}

TEST_F(LaunchTest, WipeCommandsNameTheMissingProgramAndMinimiseByTheirRules)
{
    const QString missing = desktop.path(QStringLiteral("ts-wipe"));
    MNU_WIPE(ctx, missing);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - File Run Error"));
    // The failure message's last line names the target that could not be started.
    EXPECT_EQ(prompter.messages[0].lines.last(), QStringLiteral("Target = ") + missing);
    EXPECT_TRUE(windows.minimized) << "the menu command minimises even after a failure";

    windows.minimized = false;
    // The tray's wipe does not minimise after a failure, unlike the menu command.
    MNU_TRAY_WIPE(ctx, missing);
    EXPECT_FALSE(windows.minimized);

    state.config.MINIMIZE_ON_LAUNCH = 0;
    const QString wipe = desktop.program(QStringLiteral("ts-wipe"));
    MNU_WIPE(ctx, wipe);
    // An empty recorded run means the wipe program started with no arguments.
    EXPECT_EQ(desktop.ran(), QString()) << "started without arguments";
    EXPECT_FALSE(windows.minimized);
    MNU_TRAY_WIPE(ctx, wipe);
    EXPECT_TRUE(windows.minimized) << "the tray's command minimises whatever the setting";
}

} // namespace
