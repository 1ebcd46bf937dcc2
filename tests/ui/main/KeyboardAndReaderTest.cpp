/*
 * Checks keyboard and screen-reader behaviour of the program's windows, each built directly over
 * the CommandTest fixture rather than opened from the main window. The Keyboard fixture gives them
 * one open file holding a single entry. The first test makes each window from a table of named
 * factories and asks buttonsEnterMisses for the buttons that Enter does not press while focused.
 * The second asks QAccessible for the role and name of two controls that are not standard widgets.
 */
#include "ui/configdialogs/FrmChangeConfigPassword.h"
#include "ui/configdialogs/FrmConfigPassword.h"
#include "ui/configdialogs/FrmConfiguration.h"
#include "ui/configdialogs/FrmDirectory.h"
#include "ui/dialogs/FrmAbout.h"
#include "ui/dialogs/FrmChangeFilePassword.h"
#include "ui/dialogs/FrmChangeFileTitle.h"
#include "ui/dialogs/FrmEncryption.h"
#include "ui/dialogs/FrmFilePassword.h"
#include "ui/dialogs/FrmNewFile.h"
#include "ui/dialogs/FrmPrograms.h"
#include "ui/dialogs/FrmProperties.h"
#include "ui/dialogs/FrmWelcome.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/entrydialogs/FrmAddNotes.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/entrydialogs/FrmPasswords.h"
#include "ui/finding/FrmExpirations.h"
#include "ui/finding/FrmSearch.h"
#include "ui/output/FrmLog.h"
#include "CommandFixture.h"
#include "EntryBuilders.h"
#include "WidgetDriving.h"

#include <QAccessible>

#include <functional>
#include <memory>

namespace {

// Every window of the program, made over one open file.
class Keyboard : public CommandTest
{
protected:
    // The file is only made in memory and marked open, so windows that read state.file find the
    // title Bank and one entry named Mail.
    Keyboard()
    {
        initNewFile(state.file, dir.path(), QStringLiteral("Bank"), QString(), false, clock);
        state.file.table.append(makeEntry(QStringLiteral("Mail")));
        state.fileOpen = true;
    }
};

// Pairs a label for the failure output with a factory, so each window is made, checked and
// destroyed in turn.
struct WindowMaker
{
    const char* name;
    // Returns an owning pointer; the loop's unique_ptr deletes each window at the end of its pass,
    // before the next is made.
    std::function<std::unique_ptr<QWidget>()> make;
};

} // namespace

// Enter presses the button that has the focus, in every window: Tab to
// "Copy Log", "..." or "Change..." and Enter must not run OK (which saves and
// closes) or the window's default instead.
TEST_F(Keyboard, EnterPressesTheFocusedButtonInEveryWindow)
{
    using P = std::unique_ptr<QWidget>;
    // FrmAdd appears twice, once for each EntryDialogMode, and the add-notes window is given Mail,
    // the one entry the fixture's file holds.
    const WindowMaker makers[] = {
        {"configuration", [this] { return P(new FrmConfiguration(ctx)); }},
        {"directory", [this] { return P(new FrmDirectory(ctx, dir.path())); }},
        {"change configuration password", [this] { return P(new FrmChangeConfigPassword(ctx)); }},
        {"configuration password", [this] { return P(new FrmConfigPassword(ctx)); }},
        {"shortcuts", [this] { return P(new FrmPrograms(ctx)); }},
        {"about", [this] { return P(new FrmAbout(ctx)); }},
        {"new file", [this] { return P(new FrmNewFile(ctx)); }},
        {"file password", [this] { return P(new FrmFilePassword(ctx)); }},
        {"change file title", [this] { return P(new FrmChangeFileTitle(ctx)); }},
        {"change file password", [this] { return P(new FrmChangeFilePassword(ctx)); }},
        {"properties", [this] { return P(new FrmProperties(state)); }},
        {"welcome", [this] { return P(new FrmWelcome(state.config)); }},
        {"encryption", [this] { return P(new FrmEncryption(state.config, state.log)); }},
        {"add", [this] { return P(new FrmAdd(EntryDialogMode::Add, state, prompter, windows)); }},
        {"edit", [this] { return P(new FrmAdd(EntryDialogMode::Edit, state, prompter, windows)); }},
        {"add notes", [this] { return P(new FrmAddNotes(state, QStringLiteral("Mail"))); }},
        {"notes", [this] { return P(new FrmNotes(state, prompter, windows)); }},
        {"password history", [this] { return P(new FrmPasswords(state, prompter)); }},
        {"search", [this] { return P(new FrmSearch(state, windows)); }},
        {"expired entries", [this] { return P(new FrmExpirations(state, windows, nullptr, nullptr)); }},
        {"log", [this] { return P(new FrmLog(state, prompter, nullptr, nullptr)); }},
    };
    for (const WindowMaker& w : makers) {
        std::unique_ptr<QWidget> window = w.make();
        // An empty list means Enter pressed every focused button; the window's name tags any
        // failure.
        EXPECT_EQ(buttonsEnterMisses(window.get()), QStringList()) << w.name;
    }
}

// What a screen reader hears of controls that are not the usual widgets: the
// stand-in for "Start The Program LOCKED" is text in its window, not a window
// ("frame") of its own, and the unlock window's picture says what it shows.
TEST_F(Keyboard, StandInsAndPicturesHaveARoleAndName)
{
    FrmConfiguration configuration(ctx);
    FrmFilePassword unlock(ctx);
    struct Case
    {
        QWidget* window;
        const char* control;
        QAccessible::Role role;
        const char* name;
    };
    // Each case names a window, a control inside it, and the role and name a reader must report
    // for it.
    const Case cases[] = {
        {&configuration, "PAN_START_LOCKED", QAccessible::StaticText,
         "Start The Program LOCKED (only with the last opened file)"},
        {&unlock, "PIC_LOCK", QAccessible::Graphic, "Tessarin is locked"},
    };
    for (const Case& c : cases) {
        // findChild searches the whole widget tree, so the control may sit at any depth; a missing
        // one stops the test with its name.
        auto* control = c.window->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_TRUE(control) << c.control;
        // The interface QAccessible returns is what assistive tools read, so its role and Name
        // text are what a reader announces.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(reader) << c.control;
        EXPECT_EQ(reader->role(), c.role) << c.control;
        EXPECT_EQ(reader->text(QAccessible::Name), QString::fromLatin1(c.name)) << c.control;
    }
}
