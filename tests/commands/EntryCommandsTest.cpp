/*
 * Tests for the entry commands: copying fields, single entries, all entries and title lists to a
 * clipboard double, showing and clearing the password history, and reporting a log line that
 * cannot be written. The fixture writes a two-entry file, opens it through MNU_OPEN and selects
 * row 0. Each test then calls commands with ctx and checks what they leave behind: prompter
 * messages and statuses, clipboard texts, state counters and the log text.
 */
#include "ClipboardDouble.h"
#include "CommandFixture.h"

#include "commands/EntryCommands.h"
#include "output/LogEvents.h"

namespace {

// The constructor works in a fixed order: the clipboard double goes into ctx before any command
// runs, the file is written before MNU_OPEN takes its path from the queue, and messages from
// opening are cleared before a test counts its own.
class EntryCommands : public CommandTest
{
protected:
    EntryCommands()
    {
        ctx.clipboard = &clipboard;
        // The ampersands in the password and user name let the copy test show that values reach
        // the clipboard exactly as stored. The two history slots give the history message its "1.)
        // older" and "2.) oldest" lines.
        EntryRecord e = makeEntry(QStringLiteral("Bank"), QStringLiteral("p&&w"));
        e.setText(EntryField::UserName, QStringLiteral("R&D"));
        e.setText(EntryField::PasswordHistory1, QStringLiteral("older"));
        e.setText(EntryField::PasswordHistory2, QStringLiteral("oldest"));
        // The file holds Bank first and Alpha second, so row 0 is Bank.
        prompter.openFiles.enqueue(writeFileWith({e, makeEntry(QStringLiteral("Alpha"))}));
        MNU_OPEN(ctx);
        EXPECT_TRUE(state.fileOpen);
        prompter.messages.clear();
        // Row 0 (Bank) is the entry that copyField, MNU_COPY_ENTRY and the history commands read.
        state.file.table.setCurrentIndex(0);
    }
    // Builds a new file in the scratch folder, appends the entries in the given order, enciphers
    // it and returns the path that MNU_OPEN is then given.
    QString writeFileWith(const QVector<EntryRecord>& entries)
    {
        InfoFile f;
        initNewFile(f, dir.path(), QStringLiteral("Bank"), QString(), false, clock);
        for (const EntryRecord& e : entries)
            f.table.append(e);
        // SUB_ENCRYPT returning false is what this helper treats as success.
        EXPECT_FALSE(SUB_ENCRYPT(f, false, clock));
        return f.path;
    }
    ClipboardDouble clipboard;
};

TEST_F(EntryCommands, FieldsAndEntriesGoToTheClipboardAsStored)
{
    // All three counters start at 40 so that the zeros checked after copying show that a copy
    // resets the clear and lock counters. The exit counter is not checked.
    state.counters.clear = state.counters.lock = state.counters.exit = 40;
    copyField(ctx, EntryField::Password);
    copyField(ctx, EntryField::UserName);
    // The expiration date, never set on this entry, is copied as "NONE".
    copyField(ctx, EntryField::ExpirationDate);
    copyField(ctx, EntryField::InternetUrl); // empty: the clipboard is emptied
    EXPECT_EQ(clipboard.texts, (QStringList{QStringLiteral("p&&w"), QStringLiteral("R&D"), QStringLiteral("NONE"),
                                            QString()}));
    EXPECT_EQ(state.counters.clear, 0);
    EXPECT_EQ(state.counters.lock, 0);

    // An entry is copied as labelled lines joined by CRLF, with a tab after each label. An empty
    // field such as the e-mail address keeps its label line.
    MNU_COPY_ENTRY(ctx);
    EXPECT_TRUE(clipboard.texts.last().startsWith(QStringLiteral("Title: \tBank\r\n")));
    EXPECT_TRUE(clipboard.texts.last().contains(QStringLiteral("E-Mail Address: \r\n")));
    MNU_COPY_ALL_ENTRIES(ctx);
    // The file holds two entries, so two "Title: \t" headers appear.
    EXPECT_EQ(clipboard.texts.last().count(QStringLiteral("Title: \t")), 2);
    EXPECT_TRUE(windows.mainEnabled);
    EXPECT_TRUE(prompter.statuses.contains(QStringLiteral("Copying All Entries...")));
    // The list copy joins the given titles with CRLF and adds no separator at the end.
    MNU_COPY_LIST(ctx, {QStringLiteral("Alpha"), QStringLiteral("Bank")});
    EXPECT_EQ(clipboard.texts.last(), QStringLiteral("Alpha\r\nBank"));
    MNU_CLEAR_CLIPBOARD(ctx);

    const QString logged = logText();
    for (const char* event : {LogEvent::SingleEntryCopied, LogEvent::AllEntriesCopied, LogEvent::ListTitlesCopied,
                              LogEvent::ClipboardCleared})
        EXPECT_TRUE(logged.contains(QString::fromUtf8(event))) << event;
    EXPECT_TRUE(prompter.messages.isEmpty());

    // While the clipboard refuses, the list copy shows exactly one message, and its last line
    // names the command.
    clipboard.refuses = true;
    MNU_COPY_LIST(ctx, {QStringLiteral("Alpha")});
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].lines.last(), QStringLiteral("FRM_MAIN: MNU_COPY_LIST_CLICK"));
}

TEST_F(EntryCommands, PasswordHistoryIsShownAndClearedAfterAsking)
{
    CMD_PASSWORD_HISTORY(ctx);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Password History"));
    // From index 2 on, the lines list all five slots, and an empty slot shows only its number.
    EXPECT_EQ(prompter.messages[0].lines.mid(2),
              (QStringList{QStringLiteral("1.) older"), QStringLiteral("2.) oldest"), QStringLiteral("3.)"),
                           QStringLiteral("4.)"), QStringLiteral("5.)")}));

    // Answering No leaves the file marked as Saved.
    prompter.answers << MsgAnswer::No;
    CMD_CLEAR_HISTORY(ctx);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    // Every one of the five slots is cleared, not only those shown filled.
    const EntryField::Id slots[] = {EntryField::PasswordHistory1, EntryField::PasswordHistory2,
                                    EntryField::PasswordHistory3, EntryField::PasswordHistory4,
                                    EntryField::PasswordHistory5};
    for (EntryField::Id slot : slots)
        state.file.table.setText(0, slot, QStringLiteral("old %1").arg(int(slot)));
    prompter.answers << MsgAnswer::Yes;
    CMD_CLEAR_HISTORY(ctx);
    EXPECT_EQ(prompter.messages.last().text(), QStringLiteral("Password history cleared!"));
    EXPECT_EQ(state.stateTag, RunState::Changed);
    for (EntryField::Id slot : slots)
        EXPECT_TRUE(state.file.table.text(0, slot).trimmed().isEmpty()) << int(slot);
}

} // namespace

namespace {

// A TS.LOG that cannot be opened for appending: a folder of that name.
void breakLog(const QString& programDir)
{
    // Any existing log file is removed first, because mkdir fails where a file of that name
    // already exists.
    QFile::remove(logFilePath(programDir));
    ASSERT_TRUE(QDir(programDir).mkdir(LogFileName));
}

} // namespace

TEST_F(EntryCommands, AFailedLogLineIsReportedAsTheCommandsErrorAndTheCommandStillRuns)
{
    breakLog(dir.path());
    struct Case
    {
        // Each case is a place name that must appear as the last line of the error, a command, and
        // a check that the command still did its work.
        const char* place; // empty: the command skips failures silently
        std::function<void()> run;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"FRM_MAIN: MNU_CLEAR_CLIPBOARD_CLICK", [&] { MNU_CLEAR_CLIPBOARD(ctx); },
         [&] { return windows.clipboardClears == 1; }},
        {"", [&] { MNU_COPY_ENTRY(ctx); }, [&] { return clipboard.texts.size() == 1; }},
        {"MOD_MAIN: SUB_SAVE_FILE", [&] { state.markChanged(); SUB_SAVE_FILE(ctx); },
         [&] { return !state.unsavedChanges(); }},
        {"FRM_MAIN: MNU_CLEAR_LIST_CLICK", [&] { prompter.answers.enqueue(MsgAnswer::Yes); clearList(ctx); },
         [&] { return state.file.table.isEmpty(); }},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        c.run();
        EXPECT_TRUE(c.done()) << c.place;
        // Only messages with the "Unknown Error" title count, so questions such as the one
        // clearList asks are left out.
        const QVector<Message> errors = [&] {
            QVector<Message> out;
            for (const Message& m : prompter.messages)
                if (m.title == QStringLiteral("Tessarin - Unknown Error"))
                    out << m;
            return out;
        }();
        if (*c.place == '\0') {
            EXPECT_TRUE(errors.isEmpty());
            continue;
        }
        // A failing command reports the log failure exactly once.
        ASSERT_EQ(errors.size(), 1) << c.place;
        EXPECT_EQ(errors.first().icon, MsgIcon::Error);
        EXPECT_EQ(errors.first().lines.last(), QString::fromLatin1(c.place));
    }
}
