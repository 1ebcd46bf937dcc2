/*
 * Drives acceptEntry, the OK step of the entry dialog in Add and Edit mode. The fixture owns a
 * prepared program state, a prompter that answers message boxes from a queue, and a main window
 * that records each call. Each test builds an EntryInput, runs it, and checks several results: the
 * outcome (Close or Stay), the prompts shown, the table's rows and current index, the run state
 * tag, the activity log and the main window calls. urlNeedsPrefix, pushPasswordHistory and
 * entryDialogValues are also checked on their own.
 */
#include "entries/EntryRules.h"

#include "EntryTestState.h"
#include "RecordingMainWindow.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// Message titles and texts compared against the prompter's record; the first four are matched by
// title through titles(), the last two by text through texts().
const QString PastTitle = QStringLiteral("Tessarin - Expiration Date Notice");
const QString UrlTitle = QStringLiteral("Tessarin - URL Notice");
const QString MismatchTitle = QStringLiteral("Tessarin - Passwords do not match");
const QString DuplicateTitle = QStringLiteral("Tessarin - Duplicate Entry");
const QString NoTitle = QStringLiteral("You must have a title for your new entry!");
const QString NothingFilled = QStringLiteral("You must fill in at least one information\nfield to maintain the current entry!");

class EntryRulesTest : public ::testing::Test
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;

    // Starts from a blank form in which the application path holds the no-file marker and the
    // parameters their placeholder, so the rules see no associated file and only the title differs
    // between calls.
    EntryInput titled(const QString& title)
    {
        EntryInput in;
        in.title = title;
        in.applicationPath = NoFileSpecified;
        in.parameters = ParametersPlaceholder;
        return in;
    }
    EntryOkResult add(const EntryInput& in)
    {
        // The third argument is the password the entry held when the dialog opened; a new entry
        // has none, so Add passes an empty one.
        return acceptEntry(EntryDialogMode::Add, in, QString(), t.state, prompter, main);
    }
    EntryOkResult edit(int index, const EntryInput& in, const QString& opening)
    {
        // Edit writes whichever row is current rather than taking an index, so the index is set
        // before every call.
        t.state.file.table.setCurrentIndex(index);
        return acceptEntry(EntryDialogMode::Edit, in, opening, t.state, prompter, main);
    }
    QStringList texts() const
    {
        // Collects each recorded message's text so a whole sequence of prompts can be compared in
        // one check.
        QStringList out;
        for (const Message& m : prompter.messages)
            out << m.text();
        return out;
    }
};

TEST_F(EntryRulesTest, AddWithOnlyATitleStoresABlankEntry)
{
    // Notes come from the shared notes buffer, not from EntryInput, so setting it here shows the
    // buffer reaches the new row.
    t.state.notesBuffer = QStringLiteral("some notes");
    const EntryOkResult r = add(titled(QStringLiteral("Bank")));

    ASSERT_EQ(r.outcome, EntryOkResult::Close);
    EXPECT_TRUE(prompter.messages.isEmpty());
    ASSERT_EQ(t.state.file.table.count(), 1);
    EXPECT_EQ(r.tableIndex, 0);
    EXPECT_EQ(t.state.file.table.currentIndex(), 0);
    EXPECT_EQ(t.text(0, EntryField::EntryTitle), QStringLiteral("Bank"));
    // An empty expiration is stored as NONE; created and modified dates both take the fixed
    // clock's day, written month/day/year without leading zeros.
    EXPECT_EQ(t.text(0, EntryField::ExpirationDate), QStringLiteral("NONE"));
    EXPECT_EQ(t.text(0, EntryField::CreatedDate), QStringLiteral("3/15/2024"));
    EXPECT_EQ(t.text(0, EntryField::ModifiedDate), QStringLiteral("3/15/2024"));
    EXPECT_EQ(t.text(0, EntryField::EntryNotes), QStringLiteral("some notes"));
    // Every other field stays empty, including the first and last of the five password history
    // slots.
    for (EntryField::Id f : {EntryField::Password, EntryField::InternetUrl, EntryField::ApplicationPath,
                             EntryField::ApplicationParameters, EntryField::PasswordHistory1,
                             EntryField::PasswordHistory5})
        EXPECT_TRUE(t.text(0, f).isEmpty()) << f;
    // The fixture starts in Saved; a successful add marks the state Changed and writes an ENTRY
    // ADDED log line.
    EXPECT_EQ(t.state.stateTag, RunState::Changed);
    EXPECT_TRUE(t.logText().contains(QStringLiteral(" ENTRY ADDED - Bank")));
    // The main window comes back when the window closes, not here.
    EXPECT_EQ(main.calls, (QStringList{"rebuildList 0", "showEntryCount 1", "SUB_ENABLE 1"}));
}

TEST_F(EntryRulesTest, AddSecondEntryGrowsTheTableAndDisablesNotesWhileTheNotesWindowIsOpen)
{
    t.addTitled(QStringLiteral("first"));
    // With the notes window open, adding turns the notes button off; the recorder starts it at
    // true, so false shows the call was made.
    t.state.notesWindowOpen = true;
    const EntryOkResult r = add(titled(QStringLiteral("second")));
    EXPECT_EQ(r.tableIndex, 1);
    EXPECT_EQ(t.state.file.table.count(), 2);
    // rebuildList gets the new row's index, 1, because the row is appended after the first.
    EXPECT_EQ(main.rebuiltAt, 1);
    EXPECT_TRUE(main.calls.contains(QStringLiteral("showEntryCount 2")));
    EXPECT_FALSE(main.notesButtonEnabled);
}

// The checks run in their fixed order; each answer decides whether the next
// one is reached.
TEST_F(EntryRulesTest, ChecksRunInOrderAndStopTheCommand)
{
    // Each case scripts the prompter's answers and lists the titles expected in order, along with
    // the outcome and the URL the result carries back.
    struct Case
    {
        const char* name;
        QList<MsgAnswer> answers;
        QStringList titles;
        EntryOkResult::Outcome outcome;
        QString url;
    };
    const Case cases[] = {
        {"past date, change it", {MsgAnswer::Yes}, {PastTitle}, EntryOkResult::Stay, "example.com"},
        {"keep date, retype url", {MsgAnswer::No, MsgAnswer::Yes}, {PastTitle, UrlTitle}, EntryOkResult::Stay,
         "example.com"},
        {"keep date, complete url, then mismatch", {MsgAnswer::No, MsgAnswer::No},
         {PastTitle, UrlTitle, MismatchTitle}, EntryOkResult::Stay, "http://example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter is reset for each case so titles() lists only this run's messages.
        prompter.messages.clear();
        prompter.answers = QQueue<MsgAnswer>();
        for (MsgAnswer a : c.answers)
            prompter.answers.enqueue(a);
        EntryInput in = titled(QStringLiteral("Shop"));
        // One day before the fixed clock's today, so the expiration notice always fires first.
        in.expiration = t.today().addDays(-1);
        in.url = QStringLiteral("example.com");
        in.password = QStringLiteral("one");
        in.password2 = QStringLiteral("two");
        const EntryOkResult r = add(in);
        EXPECT_EQ(prompter.titles(), c.titles);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.url, c.url);
        // No case stores anything: the table stays empty and the state stays Saved.
        EXPECT_EQ(t.state.file.table.count(), 0);
        EXPECT_EQ(t.state.stateTag, RunState::Saved);
    }
    // After the loop the prompter holds only the last case's three messages. The date notice asks
    // Yes/No with a warning icon, and the URL notice ends with the completed address.
    EXPECT_EQ(prompter.messages.first().icon, MsgIcon::Warning);
    EXPECT_EQ(prompter.messages.first().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompter.messages.at(1).lines,
              (QStringList{"The URL you have entered does not begin with a",
                           "standard URL prefix like http:// or www. This URL",
                           "may not load correctly. Do you want to retype it now?",
                           "If you select no, the URL will be loaded as:", "", "http://example.com"}));
    EXPECT_EQ(prompter.messages.last().text(), QStringLiteral("Your password and retyped password do not match."));
    // No Stay outcome touches the main window.
    EXPECT_TRUE(main.calls.isEmpty());
}

TEST_F(EntryRulesTest, CompletedUrlIsStored)
{
    // Answering No to the URL notice goes on with the completed address.
    prompter.answers << MsgAnswer::No;
    EntryInput in = titled(QStringLiteral("Shop"));
    in.url = QStringLiteral("  shop.example  ");
    const EntryOkResult r = add(in);
    ASSERT_EQ(r.outcome, EntryOkResult::Close);
    EXPECT_EQ(t.text(0, EntryField::InternetUrl), QStringLiteral("http://shop.example"));
}

TEST_F(EntryRulesTest, UrlPrefixRule)
{
    const std::pair<const char*, bool> cases[] = {
        {"example.com", true},   {"ftp://files.example", false}, {"www.example.com", false},
        {"WWW.EXAMPLE.COM", true}, {"mail.www.example", false},  {"", false},
        {"   ", false},
    };
    for (const auto& [url, prompts] : cases)
        EXPECT_EQ(urlNeedsPrefix(QString::fromLatin1(url)), prompts) << url;
}

TEST_F(EntryRulesTest, RetypedPasswordIsCheckedOnlyWhenGivenAndTrimmed)
{
    EntryInput in = titled(QStringLiteral("a"));
    in.password = QStringLiteral("secret");
    // Passwords are compared only when the retype box has text.
    EXPECT_EQ(add(in).outcome, EntryOkResult::Close);                 // retype left empty
    // A new title keeps the second add from raising the duplicate-title question.
    in.title = QStringLiteral("b");
    in.password2 = QStringLiteral("secret   ");
    EXPECT_EQ(add(in).outcome, EntryOkResult::Close);                 // trailing spaces only
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(EntryRulesTest, TitleRulesDifferBetweenAddAndEdit)
{
    // Add: a title of spaces is a title; an empty one is not.
    EXPECT_EQ(add(titled(QString())).outcome, EntryOkResult::Stay);
    // The empty title was refused with one NoTitle message; three spaces pass and add a row.
    EXPECT_EQ(add(titled(QStringLiteral("   "))).outcome, EntryOkResult::Close);
    EXPECT_EQ(texts(), QStringList{NoTitle});
    // That refusal carries no icon.
    EXPECT_EQ(prompter.messages.last().icon, MsgIcon::None);

    // Edit: spaces are refused; emptying every field asks for one field.
    prompter.messages.clear();
    const int index = t.addTitled(QStringLiteral("kept"));
    // In Edit, three spaces give NoTitle; an empty title with every other field blank gives
    // NothingFilled; an empty title with only a user name still gives NoTitle.
    EXPECT_EQ(edit(index, titled(QStringLiteral("   ")), QString()).outcome, EntryOkResult::Stay);
    // The no-file marker and the parameter placeholder set by titled() do not count as filled
    // fields.
    EXPECT_EQ(edit(index, titled(QString()), QString()).outcome, EntryOkResult::Stay);
    EntryInput onlyUser = titled(QString());
    onlyUser.userName = QStringLiteral("me");
    EXPECT_EQ(edit(index, onlyUser, QString()).outcome, EntryOkResult::Stay);
    EXPECT_EQ(texts(), (QStringList{NoTitle, NothingFilled, NoTitle}));
    // A Stay in Edit leaves the stored row unchanged.
    EXPECT_EQ(t.text(index, EntryField::EntryTitle), QStringLiteral("kept"));
}

TEST_F(EntryRulesTest, DuplicateTitlesAreAskedAboutOnlyWhenAdding)
{
    t.addTitled(QStringLiteral("Mail"));
    const int other = t.addTitled(QStringLiteral("Other"));

    prompter.answers << MsgAnswer::No;
    // The title is trimmed before comparing, so " Mail " matches "Mail"; answering No keeps the
    // dialog open and adds nothing.
    EXPECT_EQ(add(titled(QStringLiteral(" Mail "))).outcome, EntryOkResult::Stay);
    ASSERT_EQ(prompter.titles(), QStringList{DuplicateTitle});
    EXPECT_EQ(prompter.messages.first().lines,
              (QStringList{"An entry with that title already exists.", "Do you want to create a duplicate?"}));
    EXPECT_EQ(t.state.file.table.count(), 2);

    prompter.answers << MsgAnswer::Yes;
    // Answering Yes stores the duplicate as a third row.
    EXPECT_EQ(add(titled(QStringLiteral("Mail"))).outcome, EntryOkResult::Close);
    EXPECT_EQ(t.state.file.table.count(), 3);

    prompter.messages.clear();
    EXPECT_EQ(add(titled(QStringLiteral("MAIL"))).outcome, EntryOkResult::Close); // case matters
    // Renaming another entry to an existing title in Edit never asks.
    EXPECT_EQ(edit(other, titled(QStringLiteral("Mail")), QString()).outcome, EntryOkResult::Close);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(EntryRulesTest, EditWritesTheCurrentEntryAndKeepsItsCreatedDate)
{
    t.addTitled(QStringLiteral("zebra"));
    const int index = t.addTitled(QStringLiteral("apple"));
    // A distinct created date shows that Edit keeps it while the modified date moves to the
    // clock's day.
    t.state.file.table.setText(index, EntryField::CreatedDate, QStringLiteral("1/2/2020"));
    t.state.notesBuffer = QStringLiteral("edited notes");

    EntryInput in = titled(QStringLiteral("zz top"));
    in.url = QStringLiteral("https://x.example");
    in.expiration = QDate(2025, 1, 31);
    // Path and parameters are stored trimmed; the expiration is written month/day/year, so 31
    // January 2025 becomes 1/31/2025.
    in.applicationPath = QStringLiteral(" /usr/bin/app ");
    in.parameters = QStringLiteral(" --go ");
    const EntryOkResult r = edit(index, in, QString());

    ASSERT_EQ(r.outcome, EntryOkResult::Close);
    EXPECT_EQ(t.text(index, EntryField::EntryTitle), QStringLiteral("zz top"));
    EXPECT_EQ(t.text(index, EntryField::CreatedDate), QStringLiteral("1/2/2020"));
    EXPECT_EQ(t.text(index, EntryField::ModifiedDate), QStringLiteral("3/15/2024"));
    EXPECT_EQ(t.text(index, EntryField::ExpirationDate), QStringLiteral("1/31/2025"));
    EXPECT_EQ(t.text(index, EntryField::ApplicationPath), QStringLiteral("/usr/bin/app"));
    EXPECT_EQ(t.text(index, EntryField::ApplicationParameters), QStringLiteral("--go"));
    EXPECT_EQ(t.text(index, EntryField::EntryNotes), QStringLiteral("edited notes"));
    EXPECT_EQ(t.state.file.table.currentIndex(), index);
    EXPECT_EQ(t.state.stateTag, RunState::Changed);
    EXPECT_TRUE(t.logText().contains(QStringLiteral(" ENTRY MODIFIED - zz top")));
    // Edit rebuilds the list at the edited row's index and neither updates the entry count nor
    // calls SUB_ENABLE.
    EXPECT_EQ(main.calls, (QStringList{"rebuildList 1"}));

    // Clearing the file drops the parameters too.
    in.applicationPath = NoFileSpecified;
    // Setting the path back to the no-file marker clears both the path and the parameters.
    edit(index, in, QString());
    EXPECT_TRUE(t.text(index, EntryField::ApplicationPath).isEmpty());
    EXPECT_TRUE(t.text(index, EntryField::ApplicationParameters).isEmpty());
}

TEST_F(EntryRulesTest, ChangedPasswordsMoveIntoTheHistory)
{
    const int index = t.addTitled(QStringLiteral("Bank"));
    QString opening; // the entry starts without a password
    // Each edit pushes the opening password into slot 1 and shifts the rest down. Seven edits push
    // "", p1, p2 through p6, so the five slots hold p6 down to p2, and both "" and p1 have fallen
    // off.
    const QStringList passwords{"p1", "p2", "p3", "p4", "p5", "p6", "p7"};
    for (const QString& p : passwords) {
        EntryInput in = titled(QStringLiteral("Bank"));
        in.password = p;
        ASSERT_EQ(edit(index, in, opening).outcome, EntryOkResult::Close);
        // The next edit opens with the password just stored.
        opening = p;
    }
    // Seven changes: the opening passwords "", p1..p6 went in; the oldest fell out.
    const QStringList expected{"p6", "p5", "p4", "p3", "p2"};
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(t.text(index, EntryField::Id(EntryField::PasswordHistory1 + slot)), expected.at(slot));

    // Same password (spaces aside): nothing moves.
    EntryInput same = titled(QStringLiteral("Bank"));
    // Trailing spaces are ignored when deciding whether the password changed.
    same.password = QStringLiteral("p7  ");
    edit(index, same, QStringLiteral("p7"));
    EXPECT_EQ(t.text(index, EntryField::PasswordHistory1), QStringLiteral("p6"));
}

TEST_F(EntryRulesTest, EmptyOpeningPasswordIsPushedAsAnEmptySlot)
{
    EntryRecord r;
    r.setText(EntryField::PasswordHistory1, QStringLiteral("old"));
    // An empty opening password still shifts: slot 1 becomes empty and its old value moves to slot
    // 2.
    pushPasswordHistory(r, QString());
    EXPECT_TRUE(r.text(EntryField::PasswordHistory1).isEmpty());
    EXPECT_EQ(r.text(EntryField::PasswordHistory2), QStringLiteral("old"));
}

TEST_F(EntryRulesTest, EditValuesComeTrimmedWithTheExpirationRead)
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, QStringLiteral("  Bank  "));
    // With today in 2024, the two-digit year 27 reads as 2027.
    r.setText(EntryField::ExpirationDate, QStringLiteral("1/5/27"));
    EntryDialogValues v = entryDialogValues(r, t.today());
    EXPECT_EQ(v.title, QStringLiteral("Bank"));
    EXPECT_EQ(v.expiration, QDate(2027, 1, 5));
    // NONE means no date and is not reported as unreadable.
    r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
    EXPECT_FALSE(entryDialogValues(r, t.today()).expiration.isValid());
    EXPECT_TRUE(entryDialogValues(r, t.today()).unreadableExpiration.isEmpty());
    // Text that parses to no date is kept verbatim in unreadableExpiration so it can be written
    // back.
    r.setText(EntryField::ExpirationDate, QStringLiteral("31.13.2026"));
    v = entryDialogValues(r, t.today());
    EXPECT_FALSE(v.expiration.isValid());
    EXPECT_EQ(v.unreadableExpiration, QStringLiteral("31.13.2026"));
}

TEST_F(EntryRulesTest, AnUnreadableStoredExpirationIsKeptAsItIs)
{
    const int index = t.addTitled(QStringLiteral("Bank"));
    t.state.file.table.setText(index, EntryField::ExpirationDate, QStringLiteral("31.13.2026"));
    EntryInput in = titled(QStringLiteral("Bank"));
    // keptExpiration carries the stored text through with no valid date; it is written back
    // unchanged and raises no prompt.
    in.keptExpiration = QStringLiteral("31.13.2026");
    ASSERT_EQ(edit(index, in, QString()).outcome, EntryOkResult::Close);
    EXPECT_EQ(t.text(index, EntryField::ExpirationDate), QStringLiteral("31.13.2026"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

} // namespace
