/*
 * Maps CONFIG_RECORD to and from its fixed file image through one field table. Each entry ties a
 * member, by pointer-to-member, to its offset, width and kind. encode, decode and
 * configFieldLayouts all walk that table in file order, and the last field ends at byte 2270. The
 * file also sets the default record, tells whether a shortcut slot is in use, and packs file paths
 * into the 200-character path fields in a plain form or an escaped byte form.
 */
#include "config/ConfigRecord.h"

#include "store/Cp1252.h"
#include "store/FixedText.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

using R = CONFIG_RECORD;

// Long is a 4-byte little-endian qint32 and Integer a 2-byte qint16. Text is a Windows-1252 field
// of fixed width. Spaces and Zeros are reserved bytes with no member.
enum class Kind { Long, Integer, Text, Spaces, Zeros };

// The file layout in file order: one table drives encoding, decoding and the
// layout other code asks for, so offsets live in one place only.
struct Field
{
    ConfigFieldLayout layout;
    Kind kind;
    // Only the member pointer that matches kind is set. The reserved kinds leave all three null.
    qint32 R::*longMember;
    qint16 R::*integerMember;
    QString R::*textMember;
};

// The helpers fix the width by kind: 4 bytes for L, 2 for I, and the given width for T.
constexpr Field L(const char* n, int at, qint32 R::*m) { return {{n, at, 4}, Kind::Long, m, nullptr, nullptr}; }
constexpr Field I(const char* n, int at, qint16 R::*m) { return {{n, at, 2}, Kind::Integer, nullptr, m, nullptr}; }
constexpr Field T(const char* n, int at, int width, QString R::*m) { return {{n, at, width}, Kind::Text, nullptr, nullptr, m}; }

// Offsets stay contiguous: each entry starts where the one before ends. CONFIG_PASSWORD at 40 with
// width 16 puts BACKUP at 56, and TOOL_TIPS at 2266 ends at 2270. Widening an entry means moving
// every later offset, and files written under the old offsets would then decode wrongly.
const Field fields[] = {
    L("FIRST_RUN", 0, &R::FIRST_RUN),
    L("AUTO_SAVE_ON", 4, &R::AUTO_SAVE_ON),
    L("AUTO_SAVE_MINUTES", 8, &R::AUTO_SAVE_MINUTES),
    L("AUTO_LOCK_ON", 12, &R::AUTO_LOCK_ON),
    L("AUTO_LOCK_MINUTES", 16, &R::AUTO_LOCK_MINUTES),
    L("AUTO_CLEAR_ON", 20, &R::AUTO_CLEAR_ON),
    L("AUTO_CLEAR_MINUTES", 24, &R::AUTO_CLEAR_MINUTES),
    L("AUTO_EXIT_ON", 28, &R::AUTO_EXIT_ON),
    L("AUTO_EXIT_MINUTES", 32, &R::AUTO_EXIT_MINUTES),
    L("REQUIRE_PASSWORD", 36, &R::REQUIRE_PASSWORD),
    T("CONFIG_PASSWORD", 40, 16, &R::CONFIG_PASSWORD),
    I("BACKUP", 56, &R::BACKUP),
    T("BACKUP_DIR", 58, 200, &R::BACKUP_DIR),
    L("START_MINIMIZED", 258, &R::START_MINIMIZED),
    L("START_LOCKED", 262, &R::START_LOCKED),
    L("CLEAR_CLIPBOARD_ON_EXIT", 266, &R::CLEAR_CLIPBOARD_ON_EXIT),
    L("AUTO_SAVE_ON_EXIT", 270, &R::AUTO_SAVE_ON_EXIT),
    L("VIEW_EXPIRATIONS", 274, &R::VIEW_EXPIRATIONS),
    L("LAST_OPENED", 278, &R::LAST_OPENED),
    L("SYSTEM_TRAY", 282, &R::SYSTEM_TRAY),
    L("SUGGEST_PASSWORD", 286, &R::SUGGEST_PASSWORD),
    L("MINIMIZE_LOCK", 290, &R::MINIMIZE_LOCK),
    L("HIDE_PASSWORD", 294, &R::HIDE_PASSWORD),
    L("FAIL_ALERT", 298, &R::FAIL_ALERT),
    L("RECORD_ACTIVITY", 302, &R::RECORD_ACTIVITY),
    L("ON_TOP", 306, &R::ON_TOP),
    L("HIDE_ITEMS", 310, &R::HIDE_ITEMS),
    T("LAST_FILE", 314, 200, &R::LAST_FILE),
    {{"reserved spaces", 514, 128}, Kind::Spaces, nullptr, nullptr, nullptr},
    {{"reserved zeros", 642, 8}, Kind::Zeros, nullptr, nullptr, nullptr},
    I("GEN_LETTERS", 650, &R::GEN_LETTERS),
    I("GEN_NUMBERS", 652, &R::GEN_NUMBERS),
    I("GEN_LETTERS_NUMBERS", 654, &R::GEN_LETTERS_NUMBERS),
    I("GEN_UPPER", 656, &R::GEN_UPPER),
    I("GEN_LOWER", 658, &R::GEN_LOWER),
    I("GEN_UPPER_LOWER", 660, &R::GEN_UPPER_LOWER),
    L("GEN_SPECIAL", 662, &R::GEN_SPECIAL),
    L("GEN_LENGTH", 666, &R::GEN_LENGTH),
    T("GEN_EXCLUDE", 670, 24, &R::GEN_EXCLUDE),
    L("WINDOW_TOP", 694, &R::WINDOW_TOP),
    L("WINDOW_LEFT", 698, &R::WINDOW_LEFT),
    T("SHORTCUT_PATH_1", 702, 200, &R::SHORTCUT_PATH_1),
    T("SHORTCUT_PATH_2", 902, 200, &R::SHORTCUT_PATH_2),
    T("SHORTCUT_PATH_3", 1102, 200, &R::SHORTCUT_PATH_3),
    T("SHORTCUT_PATH_4", 1302, 200, &R::SHORTCUT_PATH_4),
    T("SHORTCUT_PATH_5", 1502, 200, &R::SHORTCUT_PATH_5),
    T("SHORTCUT_TEXT_1", 1702, 48, &R::SHORTCUT_TEXT_1),
    T("SHORTCUT_TEXT_2", 1750, 48, &R::SHORTCUT_TEXT_2),
    T("SHORTCUT_TEXT_3", 1798, 48, &R::SHORTCUT_TEXT_3),
    T("SHORTCUT_TEXT_4", 1846, 48, &R::SHORTCUT_TEXT_4),
    T("SHORTCUT_TEXT_5", 1894, 48, &R::SHORTCUT_TEXT_5),
    T("SHORTCUT_PARAMS_1", 1942, 64, &R::SHORTCUT_PARAMS_1),
    T("SHORTCUT_PARAMS_2", 2006, 64, &R::SHORTCUT_PARAMS_2),
    T("SHORTCUT_PARAMS_3", 2070, 64, &R::SHORTCUT_PARAMS_3),
    T("SHORTCUT_PARAMS_4", 2134, 64, &R::SHORTCUT_PARAMS_4),
    T("SHORTCUT_PARAMS_5", 2198, 64, &R::SHORTCUT_PARAMS_5),
    L("MINIMIZE_ON_LAUNCH", 2262, &R::MINIMIZE_ON_LAUNCH),
    L("TOOL_TIPS", 2266, &R::TOOL_TIPS),
};

constexpr int FieldCount = int(sizeof(fields) / sizeof(fields[0]));

} // namespace

QByteArray CONFIG_RECORD::encode() const
{
    // The buffer starts all zero, so the Zeros block needs no write.
    QByteArray out(Size, '\0');
    for (const Field& f : fields) {
        char* d = out.data() + f.layout.offset;
        switch (f.kind) {
        case Kind::Long:
            qToLittleEndian<qint32>(this->*f.longMember, d);
            break;
        case Kind::Integer:
            qToLittleEndian<qint16>(this->*f.integerMember, d);
            break;
        case Kind::Text:
            FixedText::store(d, f.layout.width, Cp1252::encode(this->*f.textMember));
            break;
        case Kind::Spaces:
            // The reserved block is written as spaces every time, whatever the file held there
            // before.
            std::memset(d, ' ', size_t(f.layout.width));
            break;
        case Kind::Zeros:
            break;
        }
    }
    return out;
}

bool CONFIG_RECORD::decode(const QByteArray& bytes)
{
    // Short input is rejected before any member changes, so a failed decode leaves the record as
    // it was. Longer input is accepted and its extra bytes are ignored.
    if (bytes.size() < Size)
        return false;
    for (const Field& f : fields) {
        const char* s = bytes.constData() + f.layout.offset;
        switch (f.kind) {
        case Kind::Long:
            this->*f.longMember = qFromLittleEndian<qint32>(s);
            break;
        case Kind::Integer:
            this->*f.integerMember = qFromLittleEndian<qint16>(s);
            break;
        case Kind::Text:
            // Text comes back trimmed, so spaces at either end of a stored value are lost on a
            // round trip. storePathSetting escapes such spaces in paths.
            this->*f.textMember = FixedText::trimmed(Cp1252::decode(s, f.layout.width));
            break;
        case Kind::Spaces:
        case Kind::Zeros:
            break; // reserved: ignored when read
        }
    }
    return true;
}

QList<ConfigFieldLayout> configFieldLayouts()
{
    QList<ConfigFieldLayout> out;
    // Layouts come out in file order, the same order that encode and decode use.
    out.reserve(FieldCount);
    for (const Field& f : fields)
        out.append(f.layout);
    return out;
}

void SUB_SET_CONFIG(CONFIG_RECORD& c)
{
    // FIRST_RUN set to 1 makes the first activation show the welcome window. WINDOW_TOP set to 0
    // below leaves the main window without a stored position.
    c.FIRST_RUN = 1;
    c.AUTO_SAVE_ON = 1;
    c.AUTO_SAVE_MINUTES = 5;
    c.AUTO_LOCK_ON = 1;
    c.AUTO_LOCK_MINUTES = 2;
    c.AUTO_CLEAR_ON = 1;
    c.AUTO_CLEAR_MINUTES = 2;
    c.AUTO_EXIT_ON = 0;
    c.AUTO_EXIT_MINUTES = 60;
    c.REQUIRE_PASSWORD = 0;
    c.CONFIG_PASSWORD = ConfigValue::NoPassword;
    c.BACKUP = 0;
    c.BACKUP_DIR = ConfigValue::NoBackupDir;
    c.START_MINIMIZED = 0;
    c.START_LOCKED = 0;
    c.CLEAR_CLIPBOARD_ON_EXIT = 1;
    c.AUTO_SAVE_ON_EXIT = 1;
    c.VIEW_EXPIRATIONS = 1;
    c.LAST_OPENED = 1;
    c.SYSTEM_TRAY = 1;
    c.SUGGEST_PASSWORD = 0;
    c.MINIMIZE_LOCK = 1;
    c.HIDE_PASSWORD = 0;
    c.FAIL_ALERT = 1;
    c.RECORD_ACTIVITY = 1;
    c.ON_TOP = 0;
    c.HIDE_ITEMS = 0;
    c.LAST_FILE = ConfigValue::NoLastFile;
    c.GEN_LETTERS = ConfigValue::NotSelected;
    c.GEN_NUMBERS = ConfigValue::NotSelected;
    c.GEN_LETTERS_NUMBERS = ConfigValue::Selected;
    c.GEN_UPPER = ConfigValue::NotSelected;
    c.GEN_LOWER = ConfigValue::NotSelected;
    c.GEN_UPPER_LOWER = ConfigValue::Selected;
    c.GEN_SPECIAL = 0;
    c.GEN_LENGTH = 6;
    c.GEN_EXCLUDE.clear();
    c.WINDOW_TOP = 0;
    c.WINDOW_LEFT = 0;
    for (QString* path : {&c.SHORTCUT_PATH_1, &c.SHORTCUT_PATH_2, &c.SHORTCUT_PATH_3,
                          &c.SHORTCUT_PATH_4, &c.SHORTCUT_PATH_5})
        path->clear();
    for (QString* text : {&c.SHORTCUT_TEXT_1, &c.SHORTCUT_TEXT_2, &c.SHORTCUT_TEXT_3,
                          &c.SHORTCUT_TEXT_4, &c.SHORTCUT_TEXT_5})
        *text = ConfigValue::EmptyShortcut;
    for (QString* params : {&c.SHORTCUT_PARAMS_1, &c.SHORTCUT_PARAMS_2, &c.SHORTCUT_PARAMS_3,
                            &c.SHORTCUT_PARAMS_4, &c.SHORTCUT_PARAMS_5})
        *params = ConfigValue::NoShortcutParams;
    c.MINIMIZE_ON_LAUNCH = 1;
    c.TOOL_TIPS = 1;
}

bool shortcutInUse(const CONFIG_RECORD& c, int slot)
{
    const QString* texts[] = {&c.SHORTCUT_TEXT_1, &c.SHORTCUT_TEXT_2, &c.SHORTCUT_TEXT_3,
                              &c.SHORTCUT_TEXT_4, &c.SHORTCUT_TEXT_5};
    // Slots are numbered 1 to 5. Any other number counts as unused instead of indexing outside the
    // array.
    if (slot < 1 || slot > 5)
        return false;
    return FixedText::trimmed(*texts[slot - 1]) != ConfigValue::EmptyShortcut;
}

bool storePathSetting(QString& field, const QString& path)
{
    constexpr int width = 200;
    // The plain form keeps the path as it is when Windows-1252 can hold it, it fits 200
    // characters, its start cannot be taken for the byte-form prefix, and it has no space at
    // either end for decoding to trim.
    const bool plain = Cp1252::canEncode(path) && path.size() <= width && !path.startsWith(PathSettingPrefix)
        && !path.startsWith(QLatin1Char(' ')) && !path.endsWith(QLatin1Char(' '));
    if (plain) {
        field = path;
        return true;
    }
    // Byte form: every byte one character, except "%", spaces and control
    // bytes, which are written "%XX" so that trimming the field or reading
    // it as text cannot change them.
    QByteArray bytes;
    for (const char ch : QFile::encodeName(path)) {
        const auto b = static_cast<unsigned char>(ch);
        // For example, "/tmp/a b " ends in a space, so it takes the byte form. Both spaces become
        // "%20", which gives "/tmp/a%20b%20" after the prefix.
        if (b <= 0x20 || b == '%' || b == 0x7F)
            bytes += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        else
            bytes += ch;
    }
    const QString form = PathSettingPrefix + Cp1252::decode(bytes);
    // Escaping can make the text up to three times longer, so the byte form is measured again. If
    // it is too long, the call returns false and the field is left untouched.
    if (form.size() > width)
        return false;
    field = form;
    return true;
}

QString pathSetting(const QString& field)
{
    // Reverses the byte form: the prefix is dropped and the rest trimmed, turned back into bytes
    // through Windows-1252, percent-decoded, and read as a local file name.
    if (field.startsWith(PathSettingPrefix))
        return QFile::decodeName(QByteArray::fromPercentEncoding(
            Cp1252::encode(FixedText::trimmed(field.mid(PathSettingPrefix.size())))));
    // A plain field only loses its padding spaces.
    return FixedText::trimmed(field);
}
