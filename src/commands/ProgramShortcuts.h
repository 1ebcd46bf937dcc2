#pragma once

#include "commands/FileCommands.h"

#include <QString>

#include <array>

// The shortcut editor's rules without its window: the five slots, which of
// their controls are enabled, what a browse, a removal and an edit do, and
// what OK stores. The window shows what this holds.
class ShortcutEditor
{
public:
    static constexpr int Slots = 5;

    struct Slot
    {
        QString path;        // LBL_PATH_n
        QString description; // TXT_DESCRIPTION_n
        QString parameters;  // TXT_Pn
        bool browseEnabled = false;
        bool descriptionEnabled = false;
        bool parametersEnabled = false;
        bool removeEnabled = false;
    };

    // The slots from the settings; in use are those up to the last one
    // described (not "Empty").
    explicit ShortcutEditor(const CONFIG_RECORD& config);

    const Slot& slot(int n) const { return m_slots[size_t(n - 1)]; }
    bool minimizeOnLaunch = false;

    // Whether `path` can be a shortcut's program: an executable regular file.
    static bool isProgram(const QString& path);
    // Browse of slot n chose `path` (empty: cancelled, nothing happens).
    // Anything but a program is refused with a message; false then.
    bool browse(Prompter& p, int n, const QString& path);
    void remove(int n);
    // The text of a description box after an edit: a description typed to
    // read exactly "Empty" is emptied (that word marks a free slot).
    QString editDescription(int n, const QString& typed);
    void setParameters(int n, const QString& typed) { m_slots[size_t(n - 1)].parameters = typed; }

    // OK: refused with a message when a description is empty; otherwise the
    // slots and the switch go into `config`.
    bool store(Prompter& p, CONFIG_RECORD& config) const;

private:
    std::array<Slot, Slots> m_slots;
};

// The Programs menu and the tray menu follow the shortcut settings: a slot
// in use reads "n. description" and is enabled, a free one "Empty" and is
// disabled.
void applyShortcutCaptions(CommandContext& c);
