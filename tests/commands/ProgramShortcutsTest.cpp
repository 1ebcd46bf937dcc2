/*
 * Tests the program shortcut editor, which holds five slots built from the configuration's
 * shortcut settings, and the captions written back to the main window. The Enabled helper turns
 * the editor's flags for each slot into three strings of x and dot, one character per slot, so
 * each expected state reads as a pattern. The describe() helper fills the slot texts in the
 * configuration before an editor is built from it. Browsing is checked against the stub desktop's
 * programs and files, and store() is checked both for what it refuses and for how it writes
 * parameters back.
 */
#include "CommandFixture.h"
#include "StubDesktop.h"

#include "commands/ProgramShortcuts.h"

#include <QFileInfo>

namespace {

// Which controls of slots 1 to 5 are enabled, one letter per slot:
// browse / description and parameters / remove.
struct Enabled
{
    QString browse, text, remove;
    // Equality compares all three patterns at once, so one failed expectation shows every pattern.
    bool operator==(const Enabled& o) const { return browse == o.browse && text == o.text && remove == o.remove; }
};

// Lets gtest print an Enabled value in a failed comparison instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Enabled& e)
{
    return os << "browse " << e.browse.toStdString() << " text " << e.text.toStdString() << " remove "
              << e.remove.toStdString();
}

Enabled enabledOf(const ShortcutEditor& ed)
{
    Enabled e;
    // Builds each pattern slot by slot, with x for enabled and a dot for not. Description and
    // parameters must be enabled together, so only the description enters the text pattern and the
    // pair is checked for each slot.
    for (int n = 1; n <= ShortcutEditor::Slots; ++n) {
        e.browse += ed.slot(n).browseEnabled ? QLatin1Char('x') : QLatin1Char('.');
        e.text += ed.slot(n).descriptionEnabled ? QLatin1Char('x') : QLatin1Char('.');
        e.remove += ed.slot(n).removeEnabled ? QLatin1Char('x') : QLatin1Char('.');
        EXPECT_EQ(ed.slot(n).descriptionEnabled, ed.slot(n).parametersEnabled) << n;
    }
    return e;
}

class ShortcutEditorTest : public CommandTest
{
protected:
    // Slots 1..used described, the rest free.
    void describe(int used)
    {
        // Pointers let one loop set the five separate text fields. A slot left as "Empty" is free.
        QString* texts[5] = {&state.config.SHORTCUT_TEXT_1, &state.config.SHORTCUT_TEXT_2,
                             &state.config.SHORTCUT_TEXT_3, &state.config.SHORTCUT_TEXT_4,
                             &state.config.SHORTCUT_TEXT_5};
        for (int n = 1; n <= 5; ++n)
            *texts[n - 1] = n <= used ? QStringLiteral("Tool %1").arg(n) : QStringLiteral("Empty");
    }
    StubDesktop desktop;
};

TEST_F(ShortcutEditorTest, LoadEnablesUpToTheLastSlotInUse)
{
    // For example, with 2 in use, slots 1 and 2 plus the next free slot 3 can be browsed. Only the
    // described slots 1 and 2 have text enabled, and only the last used slot 2 can be removed.
    // With all 5 in use, no extra slot follows.
    const std::pair<int, Enabled> cases[] = {
        {0, {"x....", ".....", "....."}},
        {2, {"xxx..", "xx...", ".x..."}},
        {4, {"xxxxx", "xxxx.", "...x."}},
        {5, {"xxxxx", "xxxxx", "....x"}},
    };
    for (const auto& [used, expected] : cases) {
        describe(used);
        EXPECT_EQ(enabledOf(ShortcutEditor(state.config)), expected) << used << " in use";
    }
}

TEST_F(ShortcutEditorTest, BrowseRemoveAndEditFollowTheirRules)
{
    describe(0);
    ShortcutEditor ed(state.config);
    const QString tool = desktop.program(QStringLiteral("My Tool"));
    const QString text = desktop.path(QStringLiteral("notes.txt"));
    writeAll(text, "text");

    // An empty path is a cancelled dialog and is refused without a message. The text file that
    // follows is refused with exactly one error box.
    EXPECT_FALSE(ed.browse(prompter, 1, QString())) << "cancelled";
    EXPECT_FALSE(ed.browse(prompter, 1, text));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - File Selection Error"));
    EXPECT_EQ(prompter.messages[0].lines, QStringList{QStringLiteral("You can only select valid PROGRAM files! (files you may run)")});
    // Neither refusal changes the slots, so only slot 1 can still be browsed.
    EXPECT_EQ(enabledOf(ed), (Enabled{"x....", ".....", "....."}));

    // A program: its path as it is (case kept), its name as description.
    ASSERT_TRUE(ed.browse(prompter, 1, tool));
    EXPECT_EQ(ed.slot(1).path, tool);
    EXPECT_EQ(ed.slot(1).description, QStringLiteral("My Tool"));
    EXPECT_EQ(ed.slot(1).parameters, QString());
    // Filling slot 1 opens slot 2 for browsing and makes slot 1 the removable one.
    EXPECT_EQ(enabledOf(ed), (Enabled{"xx...", "x....", "x...."}));
    ASSERT_TRUE(ed.browse(prompter, 2, tool));
    EXPECT_EQ(enabledOf(ed), (Enabled{"xxx..", "xx...", ".x..."}));

    // Removing slot 2 resets it to the free-slot words and an empty path, and the patterns fall
    // back to the state with one slot in use.
    ed.remove(2);
    EXPECT_EQ(ed.slot(2).description, QStringLiteral("Empty"));
    EXPECT_EQ(ed.slot(2).parameters, QStringLiteral("<Extra Parameters>"));
    EXPECT_EQ(ed.slot(2).path, QString());
    EXPECT_EQ(enabledOf(ed), (Enabled{"xx...", "x....", "x...."}));

    EXPECT_EQ(ed.editDescription(1, QStringLiteral("Empty")), QString()) << "the free-slot word is emptied";
    // Only the exact free-slot word is emptied; any other text is kept as typed.
    EXPECT_EQ(ed.editDescription(1, QStringLiteral("Empty!")), QStringLiteral("Empty!"));
}

TEST_F(ShortcutEditorTest, OkStoresOrRefusesAnEmptyDescription)
{
    describe(0);
    const QString tool = desktop.program(QStringLiteral("mail"));
    struct Case {
        const char* description;
        const char* parameters;
        bool stored;
        const char* caption; // of slot 2 afterwards
    };
    const Case cases[] = {
        {"", "", false, "Empty"},
        {"  Mail  ", " -compose ", true, "2. Mail"},
        {"Empty", "", true, "Empty"}, // as typed by the program: a free slot
    };
    for (const Case& c : cases) {
        // A copy is edited so that a refused store can be compared with the untouched
        // state.config.
        CONFIG_RECORD cfg = state.config;
        ShortcutEditor ed(cfg);
        ASSERT_TRUE(ed.browse(prompter, 1, tool));
        ASSERT_TRUE(ed.browse(prompter, 2, tool));
        prompter.messages.clear();
        // editDescription would empty "Empty"; the removal sets it directly.
        if (QByteArray(c.description) == "Empty")
            ed.remove(2);
        else
            ed.editDescription(2, QString::fromLatin1(c.description));
        ed.setParameters(2, QString::fromLatin1(c.parameters));
        ed.minimizeOnLaunch = true;
        // An empty description in a used slot makes store refuse, with one message, and leaves cfg
        // equal to the original. The padded "  Mail  " is stored as typed, while its caption shows
        // it trimmed after the slot number.
        EXPECT_EQ(ed.store(prompter, cfg), c.stored) << c.description;
        EXPECT_EQ(prompter.messages.size(), c.stored ? 0 : 1);
        if (!c.stored) {
            EXPECT_EQ(prompter.messages[0].lines,
                      QStringList{QStringLiteral("Every program entry must have a description!")});
            EXPECT_EQ(cfg, state.config) << "nothing stored";
            continue;
        }
        EXPECT_EQ(pathSetting(cfg.SHORTCUT_PATH_1), tool);
        EXPECT_EQ(cfg.SHORTCUT_TEXT_2, QString::fromLatin1(c.description));
        EXPECT_EQ(cfg.MINIMIZE_ON_LAUNCH, 1);
        state.config = cfg;
        windows.shortcuts.clear();
        // Captions are rebuilt from the stored configuration. Each recorded shortcut is a string
        // split by '|', and its second field is the caption checked here for slot 2.
        applyShortcutCaptions(ctx);
        EXPECT_EQ(windows.shortcuts.value(1).section(QLatin1Char('|'), 1, 1), QString::fromLatin1(c.caption));
        // Resets the slot texts so the next case starts again from five free slots.
        describe(0);
    }
}

TEST_F(ShortcutEditorTest, ParametersAreStoredWithTheirSpaceAndNoneIsLost)
{
    describe(0);
    ShortcutEditor ed(state.config);
    ASSERT_TRUE(ed.browse(prompter, 1, desktop.program(QStringLiteral("a"))));
    ed.setParameters(1, QStringLiteral("  -v  "));
    ASSERT_TRUE(ed.store(prompter, state.config));
    // The surrounding spaces become one leading space, so "  -v  " is stored as " -v". The
    // untouched placeholder of slot 2 is also stored after a space.
    EXPECT_EQ(state.config.SHORTCUT_PARAMS_1, QStringLiteral(" -v"));
    EXPECT_EQ(state.config.SHORTCUT_PARAMS_2, QStringLiteral(" <Extra Parameters>"));

    // At 64 characters the stored value equals the typed one with no leading space, and it must
    // survive the configuration's encode and decode intact.
    const QString full(64, QLatin1Char('p'));
    ed.setParameters(1, full);
    ASSERT_TRUE(ed.store(prompter, state.config));
    CONFIG_RECORD back;
    ASSERT_TRUE(back.decode(state.config.encode()));
    EXPECT_EQ(back.SHORTCUT_PARAMS_1, full) << "all 64 characters come back";
}

} // namespace
