#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The settings model: every persistent option of the program, one copy for the
// whole run. On disk it is the 2270-byte content of "TS.CFG" (see
// ConfigFile.h). Members keep the names the rest of the program uses.
//
// Longs are 32-bit and Integers 16-bit, both little-endian on disk. Text
// members hold the value without its padding: text is cut at the field's width
// and padded with spaces only when the record is encoded, and decoding removes
// leading and trailing spaces, which is how every reader uses a text field.
//
// A new record is all zeros and empty texts; SUB_SET_CONFIG stores the
// defaults.
//
// Switches hold 1 for on; anything else counts as off (test with == 1). The
// six generator choices hold -1 for selected and 0 for not selected.
struct CONFIG_RECORD
{
    static constexpr int Size = 2270;

    qint32 FIRST_RUN = 0;
    qint32 AUTO_SAVE_ON = 0;
    qint32 AUTO_SAVE_MINUTES = 0;
    qint32 AUTO_LOCK_ON = 0;
    qint32 AUTO_LOCK_MINUTES = 0;
    qint32 AUTO_CLEAR_ON = 0;
    qint32 AUTO_CLEAR_MINUTES = 0;
    qint32 AUTO_EXIT_ON = 0;
    qint32 AUTO_EXIT_MINUTES = 0;
    qint32 REQUIRE_PASSWORD = 0;
    QString CONFIG_PASSWORD;            // text(16): derived key, or "*" for none
    qint16 BACKUP = 0;
    QString BACKUP_DIR;                 // text(200): "< None >" while unset
    qint32 START_MINIMIZED = 0;
    qint32 START_LOCKED = 0;
    qint32 CLEAR_CLIPBOARD_ON_EXIT = 0;
    qint32 AUTO_SAVE_ON_EXIT = 0;
    qint32 VIEW_EXPIRATIONS = 0;
    qint32 LAST_OPENED = 0;
    qint32 SYSTEM_TRAY = 0;
    qint32 SUGGEST_PASSWORD = 0;
    qint32 MINIMIZE_LOCK = 0;
    qint32 HIDE_PASSWORD = 0;
    qint32 FAIL_ALERT = 0;
    qint32 RECORD_ACTIVITY = 0;
    qint32 ON_TOP = 0;
    qint32 HIDE_ITEMS = 0;
    QString LAST_FILE;                  // text(200): "-" when there is none
    // 514: 128 reserved bytes, always written as spaces
    // 642: 8 reserved bytes, always written as zeros
    qint16 GEN_LETTERS = 0;
    qint16 GEN_NUMBERS = 0;
    qint16 GEN_LETTERS_NUMBERS = 0;
    qint16 GEN_UPPER = 0;
    qint16 GEN_LOWER = 0;
    qint16 GEN_UPPER_LOWER = 0;
    qint32 GEN_SPECIAL = 0;
    qint32 GEN_LENGTH = 0;
    QString GEN_EXCLUDE;                // text(24)
    qint32 WINDOW_TOP = 0;              // twips; 0 = no saved position
    qint32 WINDOW_LEFT = 0;
    QString SHORTCUT_PATH_1;            // text(200) each
    QString SHORTCUT_PATH_2;
    QString SHORTCUT_PATH_3;
    QString SHORTCUT_PATH_4;
    QString SHORTCUT_PATH_5;
    QString SHORTCUT_TEXT_1;            // text(48) each: "Empty" marks a free slot
    QString SHORTCUT_TEXT_2;
    QString SHORTCUT_TEXT_3;
    QString SHORTCUT_TEXT_4;
    QString SHORTCUT_TEXT_5;
    QString SHORTCUT_PARAMS_1;          // text(64) each
    QString SHORTCUT_PARAMS_2;
    QString SHORTCUT_PARAMS_3;
    QString SHORTCUT_PARAMS_4;
    QString SHORTCUT_PARAMS_5;
    qint32 MINIMIZE_ON_LAUNCH = 0;
    qint32 TOOL_TIPS = 0;

    // Exactly Size bytes, reserved stretches filled, text in Windows-1252.
    QByteArray encode() const;
    // Reads the first Size bytes of `bytes`; returns false (and leaves the
    // record untouched) when there are fewer.
    bool decode(const QByteArray& bytes);

    bool operator==(const CONFIG_RECORD& o) const { return encode() == o.encode(); }
    bool operator!=(const CONFIG_RECORD& o) const { return !(*this == o); }
};

// Sentinel values the fields hold while nothing is chosen.
namespace ConfigValue {
inline const QString NoPassword = QStringLiteral("*");
inline const QString NoLastFile = QStringLiteral("-");
inline const QString NoBackupDir = QStringLiteral("< None >");
inline const QString EmptyShortcut = QStringLiteral("Empty");
inline const QString NoShortcutParams = QStringLiteral("<Extra Parameters>");
constexpr qint16 Selected = -1;
constexpr qint16 NotSelected = 0;
} // namespace ConfigValue

// The path fields (LAST_FILE, BACKUP_DIR, SHORTCUT_PATH_n) hold 200
// Windows-1252 characters. A path that fits them exactly is stored as it is;
// any other path (characters outside the code page, names that are not UTF-8,
// leading or trailing spaces) is stored as "utf-8:" followed by the path's
// bytes, one character per byte, which reads back to the very same path. A
// stored path always begins with "/", so the prefix cannot be mistaken for one.
inline const QString PathSettingPrefix = QStringLiteral("utf-8:");
// Stores `path` into `field`; false (and `field` untouched) when even the
// byte form is longer than the field.
bool storePathSetting(QString& field, const QString& path);
// The path a field holds (trimmed, the byte form decoded).
QString pathSetting(const QString& field);

// Where each field sits in the file, for code that needs the layout itself.
struct ConfigFieldLayout
{
    const char* name;
    int offset;
    int width;
};
QList<ConfigFieldLayout> configFieldLayouts();

// Stores every default into the record; does not touch the file.
void SUB_SET_CONFIG(CONFIG_RECORD& config);

// Switches count as on only when they hold exactly 1.
constexpr bool isOn(qint32 value) { return value == 1; }

// Whether program shortcut `slot` (1 to 5) is in use: its description is not
// "Empty".
bool shortcutInUse(const CONFIG_RECORD& config, int slot);
