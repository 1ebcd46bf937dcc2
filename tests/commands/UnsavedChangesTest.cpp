/*
 * Checks that the Open, New and Close menu commands handle unsaved changes, running one test for
 * each of the twelve pairs of command and answer. Each case opens a one-entry file called Bank. It
 * then adds an entry in memory for every answer except NotChanged, and queues the prompter's
 * reply. Next it runs the command and checks three things in turn: whether the save question
 * appeared, what Bank holds on disk, and what is open afterwards. Log checks look only at text
 * written after a snapshot taken before the command, so the log from the setup open does not
 * count.
 */
#include "CommandFixture.h"

#include "output/LogEvents.h"
#include "store/KeyDerivation.h"

// Every command that leaves the open file behind asks first when it holds
// unsaved changes: Yes saves, No drops the changes, Cancel ends the command
// with the file and its changes as they were.
namespace {

enum class Command { Open, New, Close };
enum class Answer { Yes, No, Cancel, NotChanged };

struct Case
{
    Command command;
    Answer answer;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    static const char* commands[] = {"Open", "New", "Close"};
    static const char* answers[] = {"Yes", "No", "Cancel", "NotChanged"};
    // Each enum value indexes these arrays, so their order must match the order of the enum
    // declarations: Command::New with Answer::Cancel gives the name "NewCancel".
    return std::string(commands[int(info.param.command)]) + answers[int(info.param.answer)];
}

// Googletest calls this to print a parameter. The TestParamInfo built here only exists to reuse
// caseName, so its index 0 has no meaning.
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(::testing::TestParamInfo<Case>(c, 0)); }

class UnsavedChanges : public CommandTest, public ::testing::WithParamInterface<Case>
{
protected:
    // "Bank" with one entry on disk, open; `change` adds a second entry in memory.
    void openBank(bool change)
    {
        // The written file is queued on the prompter, where the following open command takes it as
        // the file to open.
        prompter.openFiles << writeFile(QStringLiteral("Bank"), {QStringLiteral("one")}, QString());
        MNU_OPEN(ctx);
        ASSERT_TRUE(state.fileOpen);
        ASSERT_FALSE(state.unsavedChanges());
        if (change) {
            state.file.table.append(makeEntry(QStringLiteral("added")));
            state.markChanged();
        }
        // Clears what the setup open produced, so the checks later in the test see only the
        // messages and choices from the command under test.
        prompter.messages.clear();
        prompter.choices.clear();
    }
    QStringList titlesOnDisk(const QString& name)
    {
        FileContent content;
        // A readFile result other than the one expected is recorded as a failure, but the titles
        // collected so far are still returned.
        EXPECT_FALSE(readFile(path(name), QStringLiteral("*"), content));
        QStringList titles;
        for (const EntryRecord& e : content.entries)
            titles << e.text(EntryField::EntryTitle);
        return titles;
    }
    void run(Command command)
    {
        switch (command) {
        case Command::Open:
            // For Open, a second file is written and queued so the command has something to
            // replace Bank with.
            prompter.openFiles << writeFile(QStringLiteral("Other"), {QStringLiteral("other")}, QString());
            MNU_OPEN(ctx);
            break;
        case Command::New:
            // The new name and the same password twice are queued for the new-file window that the
            // New command shows.
            windows.newFiles << NewFileInput{QStringLiteral("Fresh"), QStringLiteral("Fresh-pass-1"),
                                             QStringLiteral("Fresh-pass-1"), false};
            MNU_NEW(ctx);
            break;
        case Command::Close:
            MNU_CLOSE(ctx);
            break;
        }
    }
    // What is open once the command has gone through.
    static QString titleAfter(Command command)
    {
        switch (command) {
        case Command::Open:
            return QStringLiteral("Other");
        case Command::New:
            return QStringLiteral("Fresh");
        case Command::Close:
            break;
        }
        // An empty title means no file stays open, which is what Close should leave behind.
        return QString();
    }
};

TEST_P(UnsavedChanges, AnswerDecidesWhatReachesTheDiskAndWhatStaysOpen)
{
    const Case k = GetParam();
    // NotChanged opens Bank without the in-memory edit. No answer is queued, because no question
    // should be asked.
    openBank(k.answer != Answer::NotChanged);
    if (k.answer != Answer::NotChanged)
        prompter.answers << (k.answer == Answer::Yes ? MsgAnswer::Yes
                             : k.answer == Answer::No ? MsgAnswer::No
                                                      : MsgAnswer::Cancel);
    // Snapshot of the log so far. Later checks cut it off with mid(logBefore.size()) and look only
    // at what the command wrote.
    const QString logBefore = logText();

    run(k.command);

    // The question, asked once and first, or not at all.
    const QString question = QStringLiteral("Tessarin - Save Changes?");
    if (k.answer == Answer::NotChanged) {
        EXPECT_FALSE(prompter.titles().contains(question));
    } else {
        // ASSERT rather than EXPECT, because first() below must not run on an empty list.
        ASSERT_FALSE(prompter.messages.isEmpty());
        const Message& m = prompter.messages.first();
        EXPECT_EQ(m.title, question);
        EXPECT_EQ(m.lines, QStringList{QStringLiteral("Save changes to the current information file?")});
        EXPECT_EQ(m.icon, MsgIcon::Question);
        EXPECT_EQ(m.buttons, MsgButtons::YesNoCancel);
        // Together with the first() check above, this count of 1 shows the question was both the
        // first message and asked only once.
        EXPECT_EQ(prompter.titles().count(question), 1);
    }

    // The file on disk.
    const QString bank = path(QStringLiteral("Bank.TSP"));
    // The log line for a save is the event text followed directly by the full path of the saved
    // file.
    const QString saved = QString::fromUtf8(LogEvent::FileSavedNotEncrypted) + bank;
    if (k.answer == Answer::Yes) {
        EXPECT_EQ(titlesOnDisk(QStringLiteral("Bank.TSP")), QStringList({QStringLiteral("one"), QStringLiteral("added")}));
        EXPECT_TRUE(logText().mid(logBefore.size()).contains(saved)) << logText().toStdString();
    } else {
        EXPECT_EQ(titlesOnDisk(QStringLiteral("Bank.TSP")), QStringList{QStringLiteral("one")});
        // Any save event at all counts as a failure here, not just one naming Bank's path.
        EXPECT_FALSE(logText().mid(logBefore.size()).contains(QStringLiteral("FILE SAVED")));
    }

    // What is open afterwards.
    if (k.answer == Answer::Cancel) {
        EXPECT_TRUE(state.fileOpen);
        EXPECT_TRUE(state.unsavedChanges());
        EXPECT_EQ(state.file.header.text(HeaderField::FileTitle), QStringLiteral("Bank"));
        // Two entries: "one" from disk plus "added" from openBank, still held in memory after
        // Cancel.
        EXPECT_EQ(state.file.table.count(), 2);
        EXPECT_TRUE(prompter.choices.isEmpty()) << "no file dialog after Cancel";
        EXPECT_EQ(windows.newFileDialogs, 0);
        EXPECT_FALSE(logText().mid(logBefore.size()).contains(QString::fromUtf8(LogEvent::FileClosed)));
    } else {
        EXPECT_TRUE(logText().mid(logBefore.size()).contains(QString::fromUtf8(LogEvent::FileClosed)));
        const QString after = titleAfter(k.command);
        // For Close, titleAfter gives an empty title, so no file may be open. For Open and New,
        // the new file must be open.
        EXPECT_EQ(state.fileOpen, !after.isEmpty());
        if (!after.isEmpty()) {
            EXPECT_EQ(state.file.header.text(HeaderField::FileTitle), after);
        }
        // After No, the dropped changes must not carry over into the file that is open next.
        EXPECT_FALSE(state.unsavedChanges());
    }
}

std::vector<Case> everyCase()
{
    std::vector<Case> cases;
    // Three commands times four answers gives the twelve cases.
    for (Command c : {Command::Open, Command::New, Command::Close})
        for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel, Answer::NotChanged})
            cases.push_back({c, a});
    return cases;
}

// caseName makes test names such as "CloseNo".
INSTANTIATE_TEST_SUITE_P(Commands, UnsavedChanges, ::testing::ValuesIn(everyCase()), caseName);

} // namespace
