/*
 * Edits the five program shortcuts kept in the configuration. ShortcutEditor copies them into
 * slots, and the slots in use run up to the last described one. Browse, remove and the edit
 * methods change one slot and move the enabled flags of it and its neighbours. Store checks the
 * descriptions and writes everything back into a configuration record. applyShortcutCaptions puts
 * the stored descriptions onto the menus.
 */
#include "commands/ProgramShortcuts.h"

#include "store/FixedText.h"

#include <QFileInfo>

namespace {

QString* pathField(CONFIG_RECORD& c, int n)
{
    QString* f[5] = {&c.SHORTCUT_PATH_1, &c.SHORTCUT_PATH_2, &c.SHORTCUT_PATH_3, &c.SHORTCUT_PATH_4,
                     &c.SHORTCUT_PATH_5};
    // n must be 1 to 5; the same holds for the other two helpers and every ShortcutEditor method
    // taking a slot number.
    return f[n - 1];
}
QString* textField(CONFIG_RECORD& c, int n)
{
    QString* f[5] = {&c.SHORTCUT_TEXT_1, &c.SHORTCUT_TEXT_2, &c.SHORTCUT_TEXT_3, &c.SHORTCUT_TEXT_4,
                     &c.SHORTCUT_TEXT_5};
    return f[n - 1];
}
QString* paramsField(CONFIG_RECORD& c, int n)
{
    QString* f[5] = {&c.SHORTCUT_PARAMS_1, &c.SHORTCUT_PARAMS_2, &c.SHORTCUT_PARAMS_3, &c.SHORTCUT_PARAMS_4,
                     &c.SHORTCUT_PARAMS_5};
    return f[n - 1];
}

// The width of a stored parameters value: store puts a space in front of shorter values only, so
// "-x" is kept as " -x" and a 64-character value without the space.
constexpr int ParamsWidth = 64;

} // namespace

ShortcutEditor::ShortcutEditor(const CONFIG_RECORD& config)
{
    // A copy, since the field helpers take a non-const record.
    CONFIG_RECORD cfg = config;
    int last = 0;
    for (int n = 1; n <= Slots; ++n) {
        Slot& s = m_slots[size_t(n - 1)];
        s.path = pathSetting(*pathField(cfg, n));
        s.description = FixedText::trimmed(*textField(cfg, n));
        s.parameters = FixedText::trimmed(*paramsField(cfg, n));
        // last ends as the highest slot whose trimmed description is not "Empty"; with slots 1 and
        // 2 described it is 2.
        if (s.description != ConfigValue::EmptyShortcut)
            last = n;
    }
    minimizeOnLaunch = isOn(config.MINIMIZE_ON_LAUNCH);
    // Slot 1 can always be browsed, even when no shortcut is in use.
    m_slots[0].browseEnabled = true;
    for (int n = 1; n <= Slots; ++n) {
        Slot& s = m_slots[size_t(n - 1)];
        // With last 2, slots 1 to 3 can be browsed, slots 1 and 2 edited, and only slot 2 removed;
        // with last 0 only slot 1's browse is enabled.
        if (n >= 2 && n <= last + 1)
            s.browseEnabled = true;
        s.descriptionEnabled = s.parametersEnabled = n <= last;
        s.removeEnabled = n == last;
    }
}

bool ShortcutEditor::isProgram(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

bool ShortcutEditor::browse(Prompter& p, int n, const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!isProgram(path)) {
        tell(p, MsgIcon::Error, QStringLiteral("Tessarin - File Selection Error"),
             {QStringLiteral("You can only select valid PROGRAM files! (files you may run)")});
        return false;
    }
    QString stored;
    // stored only tests that the path fits; the slot keeps the path as chosen, and store encodes
    // it again.
    if (!storePathSetting(stored, path)) {
        // Kept whole or not at all: a shortened path would start something else.
        tell(p, MsgIcon::Error, QStringLiteral("Tessarin - File Selection Error"),
             {QStringLiteral("The path of this program is too long to be kept as a shortcut.")});
        return false;
    }
    Slot& s = m_slots[size_t(n - 1)];
    s.path = path;
    // The file name becomes the description, and the parameters start empty.
    s.description = QFileInfo(path).fileName();
    s.descriptionEnabled = s.parametersEnabled = true;
    s.parameters.clear();
    if (n < Slots)
        m_slots[size_t(n)].browseEnabled = true;
    // After a browse, only this slot can be removed.
    for (Slot& other : m_slots)
        other.removeEnabled = false;
    s.removeEnabled = true;
    return true;
}

void ShortcutEditor::remove(int n)
{
    Slot& s = m_slots[size_t(n - 1)];
    s.path.clear();
    s.description = ConfigValue::EmptyShortcut;
    s.parameters = ConfigValue::NoShortcutParams;
    s.descriptionEnabled = s.parametersEnabled = s.removeEnabled = false;
    // The next slot can no longer be browsed, and the one before becomes the removable one.
    if (n < Slots)
        m_slots[size_t(n)].browseEnabled = false;
    if (n > 1)
        m_slots[size_t(n - 2)].removeEnabled = true;
}

QString ShortcutEditor::editDescription(int n, const QString& typed)
{
    Slot& s = m_slots[size_t(n - 1)];
    // A description emptied here is then refused by store.
    s.description = typed == ConfigValue::EmptyShortcut ? QString() : typed;
    return s.description;
}

bool ShortcutEditor::store(Prompter& p, CONFIG_RECORD& config) const
{
    for (const Slot& s : m_slots) {
        // Every slot is checked, free ones included; a free slot passes because its description
        // reads "Empty".
        if (s.description.isEmpty()) {
            tell(p, MsgIcon::Warning, QStringLiteral("Tessarin - Program Shortcut Error"),
                 {QStringLiteral("Every program entry must have a description!")});
            return false;
        }
    }
    for (int n = 1; n <= Slots; ++n) {
        const Slot& s = m_slots[size_t(n - 1)];
        // An empty path, or one the setting cannot hold exactly, is stored as empty.
        if (s.path.isEmpty() || !storePathSetting(*pathField(config, n), s.path))
            pathField(config, n)->clear();
        *textField(config, n) = s.description;
        // One space in front, as the settings have always held them, when
        // that leaves room for every character typed.
        const QString params = FixedText::trimmed(s.parameters);
        *paramsField(config, n) = params.size() < ParamsWidth ? QLatin1Char(' ') + params : params;
    }
    // The switch is written as 1 or 0.
    config.MINIMIZE_ON_LAUNCH = minimizeOnLaunch ? 1 : 0;
    return true;
}

void applyShortcutCaptions(CommandContext& c)
{
    for (int n = 1; n <= ShortcutEditor::Slots; ++n) {
        const QString text = FixedText::trimmed(*textField(c.state.config, n));
        // A slot in use gets "n. description" for both texts and is enabled; a free slot shows
        // "Empty" and is disabled.
        if (text != ConfigValue::EmptyShortcut) {
            const QString caption = QString::number(n) + QStringLiteral(". ") + text;
            c.host.setShortcutCaption(n, caption, caption, true);
        } else {
            c.host.setShortcutCaption(n, ConfigValue::EmptyShortcut, text, false);
        }
    }
}
