/*
 * Carries out the configuration window's commands on ProgramState::config: it maps each
 * ConfigOption to its stored field, picture name and caption, turns the record into switches and
 * back, checks and changes the configuration password, and shows the fixed message boxes. Every
 * option except Backup is a qint32 field; longField answers nullptr for Backup, and configSwitches
 * and acceptConfiguration read and write cfg.BACKUP in that case. Commands log through
 * CommandSupport::logEvent, whose write failure is reported but never stops the command.
 */
#include "commands/ConfigurationCommands.h"

#include "commands/CommandSupport.h"
#include "config/BackupFolder.h"
#include "config/ConfigFile.h"
#include "config/ConfigPassword.h"
#include "config/ProgramState.h"
#include "output/LogEvents.h"

using CommandSupport::logEvent;

namespace {

// Returns the qint32 switch of option inside c, or nullptr for Backup and for any value outside
// the enum; both callers treat nullptr as the BACKUP field.
qint32* longField(CONFIG_RECORD& c, ConfigOption option)
{
    switch (option) {
    case ConfigOption::RequirePassword: return &c.REQUIRE_PASSWORD;
    case ConfigOption::SuggestPassword: return &c.SUGGEST_PASSWORD;
    case ConfigOption::Backup: return nullptr; // an Integer
    case ConfigOption::LastOpened: return &c.LAST_OPENED;
    case ConfigOption::StartLocked: return &c.START_LOCKED;
    case ConfigOption::ViewExpirations: return &c.VIEW_EXPIRATIONS;
    case ConfigOption::AutoSaveOnExit: return &c.AUTO_SAVE_ON_EXIT;
    case ConfigOption::StartMinimized: return &c.START_MINIMIZED;
    case ConfigOption::ClearClipboardOnExit: return &c.CLEAR_CLIPBOARD_ON_EXIT;
    case ConfigOption::SystemTray: return &c.SYSTEM_TRAY;
    case ConfigOption::MinimizeLock: return &c.MINIMIZE_LOCK;
    case ConfigOption::HidePassword: return &c.HIDE_PASSWORD;
    case ConfigOption::RecordActivity: return &c.RECORD_ACTIVITY;
    case ConfigOption::FailAlert: return &c.FAIL_ALERT;
    }
    return nullptr;
}

// Every rejected password change uses this one warning title with a single line of text.
void passwordError(Prompter& p, const QString& line)
{
    tell(p, MsgIcon::Warning, QStringLiteral("Tessarin - Password Error"), {line});
}

} // namespace

// Picture name and caption for each option; a value outside the enum gets an empty name and
// caption.
ConfigOptionInfo configOptionInfo(ConfigOption option)
{
    switch (option) {
    case ConfigOption::RequirePassword:
        return {"PIC_REQUIRE_PASSWORD", QStringLiteral("Require Configuration Password")};
    case ConfigOption::SuggestPassword:
        return {"PIC_SUGGEST_PASSWORD", QStringLiteral("Automatically Suggest Password")};
    case ConfigOption::Backup:
        return {"PIC_BACKUP", QStringLiteral("Always Create a Backup File...")};
    case ConfigOption::LastOpened:
        return {"PIC_LAST_OPENED", QStringLiteral("Start Program Using The Last Opened File")};
    case ConfigOption::StartLocked:
        return {"PIC_START_LOCKED", QStringLiteral("Start The Program LOCKED")};
    case ConfigOption::ViewExpirations:
        return {"PIC_VIEW_EXPIRATIONS", QStringLiteral("View Entry Expirations When Opening a File")};
    case ConfigOption::AutoSaveOnExit:
        return {"PIC_AUTO_SAVE", QStringLiteral("Automatically Save Files on Exit")};
    case ConfigOption::StartMinimized:
        return {"PIC_START_MINIMIZED", QStringLiteral("Start The Program Minimized")};
    case ConfigOption::ClearClipboardOnExit:
        return {"PIC_CLEAR_CLIPBOARD_ON_EXIT", QStringLiteral("Clear The Windows Clipboard on Exit")};
    case ConfigOption::SystemTray:
        return {"PIC_SYSTEM_TRAY", QStringLiteral("Minimize The Program to The System Tray")};
    case ConfigOption::MinimizeLock:
        return {"PIC_MINIMIZE_LOCK", QStringLiteral("Lock The Program When Minimized")};
    case ConfigOption::HidePassword:
        return {"PIC_HIDE_PASSWORD", QStringLiteral("Hide Passwords in The Add/Edit Entry Box")};
    case ConfigOption::RecordActivity:
        return {"PIC_RECORD", QStringLiteral("Record All Program Activity to a Log File")};
    case ConfigOption::FailAlert:
        return {"PIC_FAIL_ALERT", QStringLiteral("Show Alert For Failed \"Unlock Window\" Attempts")};
    }
    return {"", QString()};
}

ConfigSwitches configSwitches(const CONFIG_RECORD& config)
{
    ConfigSwitches s{};
    // A copy is taken because longField needs a non-const record; the caller's config is left
    // untouched.
    CONFIG_RECORD c = config;
    for (int i = 0; i < ConfigOptionCount; ++i) {
        const qint32* field = longField(c, ConfigOption(i));
        // The loop casts 0 to ConfigOptionCount-1 to ConfigOption, so switches are indexed by the
        // enum's values. Backup counts as on only when BACKUP is exactly 1, while the other fields
        // go by isOn.
        s[i] = field ? isOn(*field) : c.BACKUP == 1;
    }
    // A password is required only when there is one to ask for.
    s[int(ConfigOption::RequirePassword)] = configPasswordRequired(config);
    return s;
}

void configurationAccessed(CommandContext& c)
{
    logEvent(c, QStringLiteral("FRM_CONFIGURATION: FORM_LOAD"), LogEvent::ConfigurationAccessed);
}

// Writes every switch back as 1 or 0, sets the backup folder, writes the whole record to the
// program directory and then logs the change.
void acceptConfiguration(CommandContext& c, const ConfigSwitches& switches, const QString& backupFolder)
{
    CONFIG_RECORD& cfg = c.state.config;
    for (int i = 0; i < ConfigOptionCount; ++i) {
        if (qint32* field = longField(cfg, ConfigOption(i)))
            *field = switches[i] ? 1 : 0;
        else
            cfg.BACKUP = switches[i] ? 1 : 0;
    }
    // An empty folder stores NoBackupDir rather than an empty path.
    if (backupFolder.isEmpty())
        cfg.BACKUP_DIR = ConfigValue::NoBackupDir;
    else
        storePathSetting(cfg.BACKUP_DIR, backupFolder);
    SUB_WRITE_CONFIG(c.state.programDir, cfg);
    logEvent(c, QStringLiteral("FRM_CONFIGURATION: CMD_OK_CLICK"), LogEvent::ConfigurationChanged);
}

// True when typed matches the stored configuration password. Otherwise it shows an untitled
// message, logs a failed unlock and returns false, so each wrong try leaves one log line.
bool configUnlock(CommandContext& c, const QString& typed)
{
    if (configPasswordMatches(typed, c.state.config.CONFIG_PASSWORD))
        return true;
    tell(c.prompter, MsgIcon::None, QString(), {QStringLiteral("Incorrect configuration password!")});
    logEvent(c, QStringLiteral("FRM_CONFIG_PASSWORD: CMD_UNLOCK_CLICK"), LogEvent::FailedConfigurationUnlock);
    return false;
}

void removeConfigPassword(CommandContext& c)
{
    // Nothing is required any more either: a window opened next shows the
    // box unticked, whether this one ends with OK or Cancel.
    c.state.config.CONFIG_PASSWORD = ConfigValue::NoPassword;
    c.state.config.REQUIRE_PASSWORD = 0;
}

// A rejected change shows its own warning and returns the check with the config untouched. Only
// Accepted reminds the person, stores the new password, logs the change and marks an open file
// changed.
ConfigPasswordCheck changeConfigPassword(CommandContext& c, const ConfigPasswordInput& input)
{
    const ConfigPasswordCheck check = checkConfigPasswordChange(input, c.state.config.CONFIG_PASSWORD);
    switch (check) {
    case ConfigPasswordCheck::Mismatch:
        passwordError(c.prompter, QStringLiteral("Your new password and confirmation do not match!"));
        return check;
    case ConfigPasswordCheck::TooShort:
        passwordError(c.prompter, QStringLiteral("Your new password must be at least 8 characters long!"));
        return check;
    case ConfigPasswordCheck::WrongOld:
        passwordError(c.prompter, QStringLiteral("Incorrect OLD Password!"));
        return check;
    case ConfigPasswordCheck::Accepted:
        break;
    }
    tell(c.prompter, MsgIcon::None, QString(),
         {QStringLiteral("Make sure you remember your new password. Configuration"),
          QStringLiteral("changes can not be made without it!")});
    // What is stored is configPasswordKey's result for the new password, the value configUnlock
    // later matches typed text against.
    c.state.config.CONFIG_PASSWORD = configPasswordKey(input.newPassword);
    logEvent(c, QStringLiteral("FRM_CHANGE_CONFIG_PASSWORD: CMD_OK_CLICK"), LogEvent::ConfigurationPasswordChanged);
    // The state tag describes the open file; without one there is nothing
    // to save.
    if (c.state.fileOpen)
        c.state.markChanged();
    // Here the result is always Accepted.
    return check;
}

void tellDefineConfigPassword(Prompter& prompter)
{
    tell(prompter, MsgIcon::None, QString(), {QStringLiteral("You must now define your configuration password.")});
}

// Only tells the person; the text says the home folder replaces the backup folder, but no setting
// is changed here.
void tellBackupFolderUnavailable(Prompter& prompter, const QString& folder)
{
    tell(prompter, MsgIcon::Error, QStringLiteral("Tessarin - Device Unavailable"),
         {QStringLiteral("The device or path you have previously specified"),
          QStringLiteral("for your file backups is currently unavailable: "), QString(), folder, QString(),
          QStringLiteral("Your home folder has been assigned instead.")});
}

void tellDriveNotReady(Prompter& prompter)
{
    tell(prompter, MsgIcon::Error, QStringLiteral("Tessarin - Drive Not Ready"),
         {QStringLiteral("The selected drive is not ready or available."),
          QStringLiteral("Please check the drive and try again!")});
}

// Tells that a typed path was not found, with a mounted-path example; it changes nothing.
void tellTypedPathNotFound(Prompter& prompter)
{
    tell(prompter, MsgIcon::Error, QStringLiteral("Directory Path Error"),
         {QStringLiteral("The network path specified can not be found. If you are"),
          QStringLiteral("entering a server path, the share MUST be mounted first."), QString(),
          QStringLiteral("EXAMPLE:"), QString(), QStringLiteral("Correct -  /mnt/server_name/directory"),
          QStringLiteral("Incorrect -  smb://server_name/directory")});
}

// error is a system error number, shown both as a number and as the text systemErrorText gives for
// it.
void tellDirectoryError(Prompter& prompter, int error)
{
    tell(prompter, MsgIcon::Error, QStringLiteral("Directory/Drive Error"),
         {QStringLiteral("An unknown error has occurred."), QStringLiteral("Error Number: ") + QString::number(error),
          systemErrorText(error)});
}

// Only tells the person; no setting is changed here.
void tellBackupFolderTooLong(Prompter& prompter, const QString& folder)
{
    tell(prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Backup Directory"),
         {QStringLiteral("The path of this folder is too long to be kept in the settings:"), QString(), folder,
          QString(), QStringLiteral("Please choose a folder with a shorter path.")});
}
