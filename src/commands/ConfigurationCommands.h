#pragma once

#include "commands/FileCommands.h"
#include "config/ConfigPassword.h"

#include <array>

// What the configuration windows decide, without their widgets: the
// switches they show, what OK stores, the password checks and their
// messages, and the backup-folder messages.

// The switches of the configuration window, top to bottom.
enum class ConfigOption {
    RequirePassword,
    SuggestPassword,
    Backup,
    LastOpened,
    StartLocked,
    ViewExpirations,
    AutoSaveOnExit,
    StartMinimized,
    ClearClipboardOnExit,
    SystemTray,
    MinimizeLock,
    HidePassword,
    RecordActivity,
    FailAlert,
};
inline constexpr int ConfigOptionCount = 14;
using ConfigSwitches = std::array<bool, ConfigOptionCount>;

struct ConfigOptionInfo
{
    const char* control;  // PIC_...
    QString caption;
};
ConfigOptionInfo configOptionInfo(ConfigOption option);

// The switches as the record holds them (on only for the value 1).
ConfigSwitches configSwitches(const CONFIG_RECORD& config);

// The configuration window opens: " • CONFIGURATION ACCESSED ".
void configurationAccessed(CommandContext& c);

// OK of the configuration window: every switch into its field, the backup
// folder (empty: none) into BACKUP_DIR, TS.CFG written, " • CONFIGURATION
// CHANGED ". The folder was checked to fit the field when it was chosen; one
// that does not fit leaves the stored folder as it was.
void acceptConfiguration(CommandContext& c, const ConfigSwitches& switches, const QString& backupFolder);

// The password window's OK. A wrong password says so, is logged
// (" • FAILED CONFIGURATION UNLOCK "), and returns false; there is no limit
// on attempts.
bool configUnlock(CommandContext& c, const QString& typed);

// Unticking "Require Configuration Password" removes the password at once.
void removeConfigPassword(CommandContext& c);

// The change window's OK: the checks in their order, each failure with its
// message; on success the reminder, the new value stored in memory,
// " • CONFIGURATION PASSWORD CHANGED ", and an open file marked changed.
ConfigPasswordCheck changeConfigPassword(CommandContext& c, const ConfigPasswordInput& input);

// The message shown when the password requirement is ticked.
void tellDefineConfigPassword(Prompter& prompter);

// The backup folder kept in the settings is gone or cannot be listed; the
// home folder is offered instead.
void tellBackupFolderUnavailable(Prompter& prompter, const QString& folder);
// A volume of the volume list cannot be listed.
void tellDriveNotReady(Prompter& prompter);
// A typed path that is not a folder (or not a path at all).
void tellTypedPathNotFound(Prompter& prompter);
// Any other failure to list a folder.
void tellDirectoryError(Prompter& prompter, int error);
// A folder whose path is too long for the settings.
void tellBackupFolderTooLong(Prompter& prompter, const QString& folder);
