// The entry dialogs as a keyboard and screen-reader user meets them, and the
// stored texts they must leave alone: an expiration this system cannot read,
// notes with CR LF line breaks, a settings file that cannot be written.

#include "ui/entrydialogs/EntryDialogs.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/entrydialogs/FrmPasswords.h"

#include "EntryTestState.h"
#include "RecordingMainWindow.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "EntryBuilders.h"
#include "WidgetDriving.h"
#include "config/ConfigFile.h"
#include "passwords/RandomSource.h"
#include "ui/widgets/PanelButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Finds a named child of type T and reports a non-fatal failure naming it when it is missing; a
// null window also gives null, so callers can still check the result.
template <typename T = QWidget>
T* find(QWidget* window, const char* name)
{
    T* w = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Presses the mouse on one part of a scroll bar, as a user clicks it.
void clickBarPart(QScrollBar* bar, QStyle::SubControl part)
{
    // The option is filled from the bar's current state so the style works out the same part
    // rectangles it paints.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    // Copied so the rectangles also match a bar drawn with its appearance inverted.
    opt.upsideDown = bar->invertedAppearance();
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
    // An empty rectangle means the style has no such part; the helper stops before clicking at a
    // meaningless point.
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, r.center());
}

class EntryDialogBehaviourTest : public ::testing::Test
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;
    SeededRandom random{QByteArray("behaviour")};
    // QPointer turns null if the dialog deletes itself, and deleting a null pointer does nothing,
    // so TearDown is safe in both cases.
    QPointer<FrmAdd> dialog;

    // Entry dialogs take their random values from this seeded source rather than a system one.
    void SetUp() override { t.state.random = &random; }
    void TearDown() override { delete dialog.data(); }

    // Makes the given row current first, because the edit dialog opens on the current row.
    void openEdit(int index)
    {
        t.state.file.table.setCurrentIndex(index);
        dialog = openEditEntryDialog(t.state, prompter, main, nullptr);
        ASSERT_TRUE(dialog);
    }
};

TEST_F(EntryDialogBehaviourTest, AnUnreadableExpirationSurvivesAnEditThatLeavesItAlone)
{
    const int i = t.addTitled(QStringLiteral("Abroad"));
    // Month 13 cannot be read as a date, so the expiration field has no date to show.
    t.state.file.table.setText(i, EntryField::ExpirationDate, QStringLiteral("31.13.2026"));
    openEdit(i);
    // The unreadable text leaves the box unchecked and is kept in its accessible description.
    EXPECT_FALSE(find<QCheckBox>(dialog, "CHK_EXPIRATION")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(dialog, "CHK_EXPIRATION")->accessibleDescription().contains(QStringLiteral("31.13.2026")));
    // Saving without touching the box writes the stored text back unchanged.
    click(dialog, "CMD_ADD");
    EXPECT_EQ(t.text(i, EntryField::ExpirationDate), QStringLiteral("31.13.2026"));

    // Setting an expiration here stores what was set.
    openEdit(i);
    // Checking the box replaces the unreadable text with the date the dialog sets.
    find<QCheckBox>(dialog, "CHK_EXPIRATION")->click();
    click(dialog, "CMD_ADD");
    EXPECT_EQ(t.text(i, EntryField::ExpirationDate), QStringLiteral("3/16/2024"));
}

TEST_F(EntryDialogBehaviourTest, DaysBarHas999OnTopAndEveryControlMovesTowardItsEnd)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    find<QCheckBox>(dialog, "CHK_EXPIRATION")->setChecked(true);
    find<QCheckBox>(dialog, "CHK_DAYS")->setChecked(true);
    auto* bar = find<QScrollBar>(dialog, "VSB_DAYS");
    auto* label = find<QLabel>(dialog, "LBL_DAYS");
    // The bar starts at 30 days once both boxes are checked.
    ASSERT_EQ(bar->value(), 30);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int expected;
    };
    // Each step starts from the previous value: the top arrow, Up and Page Up add 1, 1 and 10, the
    // other three subtract the same, and one wheel notch away from the user adds 1.
    const QVector<Step> steps{
        {"top arrow", [&] { clickBarPart(bar, QStyle::SC_ScrollBarSubLine); }, 31},
        {"bottom arrow", [&] { clickBarPart(bar, QStyle::SC_ScrollBarAddLine); }, 30},
        {"Up", [&] { QTest::keyClick(bar, Qt::Key_Up); }, 31},
        {"Down", [&] { QTest::keyClick(bar, Qt::Key_Down); }, 30},
        {"Page Up", [&] { QTest::keyClick(bar, Qt::Key_PageUp); }, 40},
        {"Page Down", [&] { QTest::keyClick(bar, Qt::Key_PageDown); }, 30},
        {"wheel away", [&] {
             // An angleDelta of +120 on the y axis is one wheel notch turned away from the user.
             QWheelEvent wheel(QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(bar, &wheel);
         }, 31},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(bar->value(), s.expected) << s.what;
        // The label follows the bar after every step.
        EXPECT_EQ(label->text(), QString::number(s.expected)) << s.what;
    }

    // The ends: the top arrow stops at 999, the bottom arrow at 1.
    bar->setValue(999);
    clickBarPart(bar, QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(bar->value(), 999);
    bar->setValue(1);
    clickBarPart(bar, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(bar->value(), 1);
}

TEST_F(EntryDialogBehaviourTest, BarsAreTabStopsOperatedByKeys)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    // The days bar can be reached with Tab.
    EXPECT_TRUE(find<QScrollBar>(dialog, "VSB_DAYS")->focusPolicy() & Qt::TabFocus);

    FrmPasswords options(t.state, prompter);
    options.show();
    auto* length = find<QScrollBar>(&options, "HSB_PASSWORD_LENGTH");
    EXPECT_TRUE(length->focusPolicy() & Qt::TabFocus);
    // From length 6: Right gives 7, Page Up adds 5 to reach 12, and Left gives 11, which the label
    // then shows.
    ASSERT_EQ(length->value(), 6);
    QTest::keyClick(length, Qt::Key_Right);
    EXPECT_EQ(length->value(), 7);
    QTest::keyClick(length, Qt::Key_PageUp);
    EXPECT_EQ(length->value(), 12);
    QTest::keyClick(length, Qt::Key_Left);
    EXPECT_EQ(length->value(), 11);
    EXPECT_EQ(find<QLabel>(&options, "LBL_PASSWORD_LENGTH")->text(), QStringLiteral("11"));
}

TEST_F(EntryDialogBehaviourTest, TabEntersEachRadioGroupOnItsCheckedButton)
{
    // "&Both" and "Bot&h" (the defaults) are the last of their groups.
    FrmPasswords options(t.state, prompter);
    options.show();
    options.activateWindow(); // the arrow keys move within a group of the active window only
    // Waits until the window is really active before the arrow keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
    // Each key goes to whichever widget holds the focus at that moment, as a real key would.
    const auto press = [&](Qt::Key key) { QTest::keyClick(options.focusWidget(), key); };
    // Starting on Help means the next Tab wraps round to the first group.
    find(&options, "CMD_HELP")->setFocus();
    press(Qt::Key_Tab); // round to the first group
    // Tab lands on each group's checked default, not on its first button.
    EXPECT_EQ(options.focusWidget(), find(&options, "OPT_LN"));
    press(Qt::Key_Tab);
    EXPECT_EQ(options.focusWidget(), find(&options, "OPT_UL"));

    // Choosing another button with the arrows makes it the group's Tab stop.
    press(Qt::Key_Left);
    EXPECT_TRUE(find<QRadioButton>(&options, "OPT_LOWER")->isChecked());
    find(&options, "CHK_SPECIAL")->setFocus();
    // Backtab from the next control goes back into the group on the button that is now checked.
    press(Qt::Key_Backtab);
    EXPECT_EQ(options.focusWidget(), find(&options, "OPT_LOWER"));
}

TEST_F(EntryDialogBehaviourTest, AccessKeysAreUniqueWhereTheCaptionsAreOurs)
{
    FrmPasswords options(t.state, prompter);
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    // Both the options window and the add dialog are checked for clashes.
    for (QWidget* window : {static_cast<QWidget*>(&options), static_cast<QWidget*>(dialog.data())}) {
        QMap<QString, QStringList> byKey;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            // A caption without & has no mnemonic, gives an empty string and is skipped.
            const QString key = QKeySequence::mnemonic(b->text()).toString();
            if (!key.isEmpty())
                byKey[key] << b->objectName();
        }
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            // "Bot&h" and "&Help" are both given captions.
            if (it.value().size() > 1 && it.value() != QStringList{"OPT_UL", "CMD_HELP"})
                ADD_FAILURE() << window->objectName().toStdString() << " shares " << it.key().toStdString() << ": "
                              << it.value().join(QLatin1Char(',')).toStdString();
        }
    }
}

TEST_F(EntryDialogBehaviourTest, TheOptionsWindowKeepsItsSizeWhateverTheExample)
{
    FrmPasswords options(t.state, prompter);
    options.show();
    auto* example = find<QLabel>(&options, "LBL_EXAMPLE");
    auto* length = find<QScrollBar>(&options, "HSB_PASSWORD_LENGTH");
    // Length 4 gives the baseline size; 25 is the longest password this window produces.
    length->setValue(4);
    // Measured once the layout has settled: what the user sees, not how a
    // font or style happens to round a child's edge.
    settleLayout(&options);
    const QSize size = options.size();
    length->setValue(25);
    settleLayout(&options);
    EXPECT_EQ(options.size(), size);
    // The example holds all 25 characters.
    EXPECT_EQ(example->text().size(), 25); // the longest password fits whole
    // Nothing clipped: the label has the room its text needs, inside the window.
    EXPECT_GE(example->width(), example->minimumSizeHint().width());
    EXPECT_GE(example->height(), example->minimumSizeHint().height());
    // The label's rectangle is mapped into window coordinates before it is tested against the
    // window's rectangle.
    EXPECT_TRUE(options.rect().contains(example->geometry().translated(example->parentWidget()->mapTo(&options, QPoint()))));
    // The description matches the visible password so a screen reader reads the same text.
    EXPECT_TRUE(example->accessibleDescription() == example->text());
}

TEST_F(EntryDialogBehaviourTest, TheAddDialogKeepsItsGeometryWhenMasking)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    settleLayout(dialog);
    const QRect frame = dialog->geometry();
    // Every named child's place is recorded so that any movement caused by masking shows up.
    QMap<QString, QRect> places;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            places[w->objectName()] = w->geometry();
    // Two presses cover both masking and unmasking.
    for (int press = 0; press < 2; ++press) {
        click(dialog, "CMD_HIDE");
        settleLayout(dialog);
        EXPECT_EQ(dialog->geometry(), frame) << press;
        for (auto it = places.cbegin(); it != places.cend(); ++it)
            EXPECT_EQ(find(dialog, it.key().toLatin1().constData())->geometry(), it.value())
                << it.key().toStdString() << " after press " << press;
    }
}

// A full file says so before anything is typed that it could not keep.
TEST_F(EntryDialogBehaviourTest, AFullFileSaysSoBeforeTheAddWindowOpens)
{
    // The table is filled to its maximum with copies of a single entry.
    const QVector<EntryRecord> full(EntryTable::MaxEntries, makeEntry(QStringLiteral("x")));
    ASSERT_TRUE(t.state.file.table.load(full));
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    // No dialog is returned when the file is already full.
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(shownWindow(QStringLiteral("FRM_ADD")));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - File Full"));
    EXPECT_TRUE(prompter.messages[0].text().contains(QStringLiteral("32,767 entries"))) << qPrintable(prompter.messages[0].text());
    // The refusal leaves the table at its maximum.
    EXPECT_EQ(t.state.file.table.count(), EntryTable::MaxEntries);
}

TEST_F(EntryDialogBehaviourTest, TheAddNotesWindowShowsAnAmpersandInTheTitle)
{
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    type(dialog, "TXT_TITLE", QStringLiteral("R&D Lab"));
    QString shownTitle, spoken;
    // The handler runs when the notes window appears, records its title and cancels it, so the
    // click below can return.
    const auto answer = whenShown(QStringLiteral("FRM_ADD_NOTES"), [&](QWidget* notes) {
        auto* title = find<QLabel>(notes, "LBL_ENTRY_TITLE");
        shownTitle = title->text();
        spoken = title->accessibleName();
        click(notes, "CMD_CANCEL");
    });
    find<PanelButton>(dialog, "CMD_NOTES")->click();
    EXPECT_TRUE(answer.answered());
    // The panel shows "&&" as one "&" (and takes nothing as an access key).
    EXPECT_EQ(shownTitle, QStringLiteral("R&&D Lab"));
    // The accessible name keeps the single & of the typed title.
    EXPECT_TRUE(spoken.endsWith(QStringLiteral("R&D Lab"))) << spoken.toStdString();
}

TEST_F(EntryDialogBehaviourTest, AFailedSettingsWriteOnOkShowsTheStandardErrorBox)
{
    // A folder where TS.CFG should be: the write cannot succeed.
    ASSERT_TRUE(QDir(t.state.programDir).mkdir(QStringLiteral("TS.CFG")));
    FrmPasswords options(t.state, prompter);
    options.show();
    find<QScrollBar>(&options, "HSB_PASSWORD_LENGTH")->setValue(12);
    click(&options, "CMD_OK");
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - Unknown Error"));
    // The last line of the error names the window and the handler that failed.
    EXPECT_EQ(prompter.messages[0].lines.last(), QStringLiteral("FRM_PASSWORDS: CMD_OK_CLICK"));
    EXPECT_EQ(t.state.config.GEN_LENGTH, 12); // in effect for this run all the same
}

// ------------------------------------------------------------ notes windows

class NotesLineBreaksTest : public ::testing::Test
{
protected:
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;
    // Parent for the notes window; the reopen test counts its FrmNotes children.
    QWidget mainWindow;
    // QPointer so that a window that deletes itself is not deleted a second time.
    QPointer<FrmNotes> notes;
    // Set in SetUp to the row all these tests edit.
    int entry = -1;

    void SetUp() override
    {
        entry = t.addTitled(QStringLiteral("Bank"));
        t.state.file.table.setCurrentIndex(entry);
    }
    void TearDown() override { delete notes.data(); }

    void open(const QString& stored)
    {
        // The previous window is deleted first, so each loop pass in a test starts with a single
        // fresh window.
        delete notes.data();
        t.state.file.table.setText(entry, EntryField::EntryNotes, stored);
        // The function fills notes with the window it opens.
        openNotesWindow(t.state, prompter, main, &mainWindow, notes);
        ASSERT_TRUE(notes);
    }
    QPlainTextEdit* box() { return find<QPlainTextEdit>(notes, "TXT_NOTES"); }
    QString counter() { return find<QLabel>(notes, "LBL_TEXT_LENGTH")->text(); }
    QString stored() const { return t.text(entry, EntryField::EntryNotes); }
};

TEST_F(NotesLineBreaksTest, StoredBreaksShowAsLinesAndCloseLeavesThemAlone)
{
    for (const QString& kept : {QStringLiteral("one\r\ntwo"), QStringLiteral("one\ntwo")}) {
        open(kept);
        EXPECT_EQ(box()->toPlainText(), QStringLiteral("one\ntwo"));
        EXPECT_EQ(box()->document()->blockCount(), 2);
        // "one" and "two" count 3 each, and the break counts 2, giving 8.
        EXPECT_EQ(counter(), QStringLiteral("8")); // a break counts two, as stored
        click(notes, "CMD_OK");
        // OK without edits stores the text exactly as it was, so an LF-only note is not turned
        // into CR LF.
        EXPECT_EQ(stored(), kept);
    }
}

TEST_F(NotesLineBreaksTest, TypedBreaksAreStoredAsCrLfAndCountedSo)
{
    open(QStringLiteral("a"));
    box()->moveCursor(QTextCursor::End);
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClicks(box(), QStringLiteral("b"));
    // a (1) plus a break (2) plus b (1) gives 4.
    EXPECT_EQ(counter(), QStringLiteral("4"));
    // Update stores the CR LF text at once, and OK afterwards leaves it as it is.
    click(notes, "CMD_UPDATE");
    EXPECT_EQ(stored(), QStringLiteral("a\r\nb"));
    click(notes, "CMD_OK");
    EXPECT_EQ(stored(), QStringLiteral("a\r\nb"));
}

TEST_F(NotesLineBreaksTest, ALineBreakNeedsTwoOfThe800)
{
    // 799 characters leave room for one more character but not for a two-character break.
    open(QString(799, QLatin1Char('x')));
    box()->moveCursor(QTextCursor::End);
    QTest::keyClick(box(), Qt::Key_Return);
    // The Return is refused, since 799 + 2 would exceed 800.
    EXPECT_EQ(box()->toPlainText().size(), 799);
    QTest::keyClicks(box(), QStringLiteral("y"));
    // A single y fits, and the count reaches exactly 800.
    EXPECT_EQ(counter(), QStringLiteral("800"));
}

TEST_F(NotesLineBreaksTest, OpeningAgainReloadsTheStoredNotes)
{
    open(QStringLiteral("stored"));
    box()->moveCursor(QTextCursor::End);
    QTest::keyClicks(box(), QStringLiteral(" not applied"));
    // Opening again while text is unapplied discards it and reloads the stored notes.
    openNotesWindow(t.state, prompter, main, &mainWindow, notes);
    ASSERT_TRUE(notes);
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("stored"));
    // The reopen reuses the one notes window instead of adding a second.
    EXPECT_EQ(mainWindow.findChildren<FrmNotes*>().size(), 1);
    EXPECT_TRUE(t.state.notesWindowOpen);
}

TEST_F(NotesLineBreaksTest, TheAddNotesWindowKeepsUntouchedNotesAndStoresTypedBreaksAsCrLf)
{
    // This fixture installs no random source in SetUp, so this test sets its own for the entry
    // dialog.
    SeededRandom random{QByteArray("notes")};
    t.state.random = &random;
    t.state.file.table.setText(entry, EntryField::EntryNotes, QStringLiteral("x\ny"));
    QPointer<FrmAdd> edit = openEditEntryDialog(t.state, prompter, main, nullptr);
    ASSERT_TRUE(edit);
    const auto untouched = whenShown(QStringLiteral("FRM_ADD_NOTES"), [](QWidget* w) { click(w, "CMD_OK"); });
    find<PanelButton>(edit, "CMD_NOTES")->click();
    // OK on untouched notes keeps the LF-only text.
    EXPECT_EQ(t.state.notesBuffer, QStringLiteral("x\ny"));

    const auto typed = whenShown(QStringLiteral("FRM_ADD_NOTES"), [](QWidget* w) {
        auto* text = find<QPlainTextEdit>(w, "TXT_NOTES");
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("z"));
        click(w, "CMD_OK");
    });
    find<PanelButton>(edit, "CMD_NOTES")->click();
    // Once a break is typed, every break in the notes, the stored one included, is written as CR
    // LF.
    EXPECT_EQ(t.state.notesBuffer, QStringLiteral("x\r\ny\r\nz"));
    // Deleted here, because TearDown deletes only the notes window.
    delete edit.data();
}

} // namespace

TEST_F(EntryDialogBehaviourTest, HelpButtonsOpenTheirWindowsPages)
{
    // Lives for the whole test, so both help clicks below are seen through it.
    RecordingOpener opener;
    dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    click(dialog, "CMD_HELP");
    // The first argument of the recorded request must end with the add/edit entry help page.
    EXPECT_TRUE(opener.arguments().value(0).endsWith(QLatin1String("/help/add-edit-entry.html")));
    // Cleared so the second check sees only the options window's request.
    opener.clear();
    FrmPasswords options(t.state, prompter);
    options.show();
    click(&options, "CMD_HELP");
    EXPECT_TRUE(opener.arguments().value(0).endsWith(QLatin1String("/help/password-generator.html")));
}
