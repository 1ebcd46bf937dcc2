/*
 * Each event text is a UTF-8 literal that logLine places between the date and the details of a log
 * line. Cp1252::encode then turns the bullet, the only non-ASCII character, into its single byte,
 * while every other character is ASCII and passes through unchanged. Changing a text changes only
 * what new lines say, not lines already in the log. An event added here also has to go into All,
 * since code that walks the catalogue sees only what that array lists.
 */
#pragma once

// The events of the activity log, exactly as they are written. Each starts with
// a space, the bullet (byte 0x95 in the log file) and a space; most end with a
// space because details follow directly.
namespace LogEvent {

// Files
inline constexpr char NewInformationFileCreated[] = u8" \u2022 NEW INFORMATION FILE CREATED ";
// Decrypted and NOT Encrypted are separate constants; the caller chooses which one to log, and
// this header holds no logic.
inline constexpr char FileOpenedDecrypted[] = u8" \u2022 FILE OPENED (Decrypted OK) ";
inline constexpr char FileOpenedNotEncrypted[] = u8" \u2022 FILE OPENED (NOT Encrypted) ";
inline constexpr char FileSavedEncrypted[] = u8" \u2022 FILE SAVED & ENCRYPTED ";
inline constexpr char FileSavedNotEncrypted[] = u8" \u2022 FILE SAVED (NOT ENCRYPTED) ";
inline constexpr char FileBackedUp[] = u8" \u2022 FILE BACKED UP ";
inline constexpr char FileSaveAs[] = u8" \u2022 FILE SAVE AS ";
inline constexpr char FileClosed[] = u8" \u2022 FILE CLOSED ";
inline constexpr char UnlockFileFailed[] = u8" \u2022 UNLOCK FILE FAILED ";
// The count of five is fixed in the text and is not computed from any value shown here.
inline constexpr char UnlockFailedFileClosed[] = u8" \u2022 UNLOCK FAILED --- 5 FAILED ATTEMPTS, FILE CLOSED ";
inline constexpr char FilePasswordChanged[] = u8" \u2022 FILE PASSWORD CHANGED ";
inline constexpr char FileTitleChanged[] = u8" \u2022 FILE TITLE CHANGED ";

// Entries
inline constexpr char EntryAdded[] = u8" \u2022 ENTRY ADDED - ";
// The three entry events end in " - " so the details that follow read as "ENTRY MODIFIED - " plus
// the detail text.
inline constexpr char EntryModified[] = u8" \u2022 ENTRY MODIFIED - ";
inline constexpr char EntryDeleted[] = u8" \u2022 ENTRY DELETED - ";
inline constexpr char EntireListCleared[] = u8" \u2022 ENTIRE LIST CLEARED ";
inline constexpr char EntryItemsHidden[] = u8" \u2022 ENTRY ITEMS HIDDEN ";
inline constexpr char EntryItemsVisible[] = u8" \u2022 ENTRY ITEMS VISIBLE ";
inline constexpr char EntryNotesWindowLoaded[] = u8" \u2022 ENTRY NOTES WINDOW LOADED ";
inline constexpr char EntryNotesWindowUnloaded[] = u8" \u2022 ENTRY NOTES WINDOW UNLOADED ";
inline constexpr char AllEntriesCopied[] = u8" \u2022 ALL ENTRIES COPIED ";
inline constexpr char SingleEntryCopied[] = u8" \u2022 SINGLE ENTRY COPIED ";
inline constexpr char ListTitlesCopied[] = u8" \u2022 LIST TITLES COPIED ";
inline constexpr char ClipboardCleared[] = u8" \u2022 CLIPBOARD CLEARED ";
// This text ends without a trailing space, so any details passed with it would follow "LOADED"
// directly.
inline constexpr char EntrySearchWindowLoaded[] = u8" \u2022 ENTRY SEARCH WINDOW LOADED";
inline constexpr char EntryExpirationsViewed[] = u8" \u2022 ENTRY EXPIRATIONS VIEWED ";

// Program and windows
inline constexpr char ProgramLoaded[] = u8" \u2022 PROGRAM LOADED ";
// logLine finds this event by comparing its content with strcmp, not its address, and adds a
// second CR LF after it. countEvents skips the empty line that results.
inline constexpr char ProgramUnloaded[] = u8" \u2022 PROGRAM UNLOADED "; // followed by an empty line
inline constexpr char WindowMinimized[] = u8" \u2022 WINDOW MINIMIZED ";
inline constexpr char WindowRestored[] = u8" \u2022 WINDOW RESTORED ";
inline constexpr char WindowLocked[] = u8" \u2022 WINDOW LOCKED ";
inline constexpr char WindowUnlocked[] = u8" \u2022 WINDOW UNLOCKED ";
inline constexpr char UnlockWindowFailed[] = u8" \u2022 UNLOCK WINDOW FAILED ";
// Spelled out as a separate constant from UnlockFailedFileClosed, so the log tells a closed file
// apart from an ended program.
inline constexpr char UnlockFailedProgramTerminated[] = u8" \u2022 UNLOCK FAILED --- 5 FAILED ATTEMPTS, PROGRAM TERMINATED ";
inline constexpr char AlwaysOnTopEnabled[] = u8" \u2022 ALWAYS ON TOP ENABLED ";
inline constexpr char AlwaysOnTopDisabled[] = u8" \u2022 ALWAYS ON TOP DISABLED ";
inline constexpr char ConfigurationAccessed[] = u8" \u2022 CONFIGURATION ACCESSED ";
inline constexpr char ConfigurationChanged[] = u8" \u2022 CONFIGURATION CHANGED ";
inline constexpr char FailedConfigurationUnlock[] = u8" \u2022 FAILED CONFIGURATION UNLOCK ";
inline constexpr char ConfigurationPasswordChanged[] = u8" \u2022 CONFIGURATION PASSWORD CHANGED ";
inline constexpr char AutoTimerConfigurationAccessed[] = u8" \u2022 AUTO TIMER CONFIGURATION ACCESSED ";
inline constexpr char AutoTimerConfigurationChanged[] = u8" \u2022 AUTO TIMER CONFIGURATION CHANGED ";
inline constexpr char ActivityLogViewed[] = u8" \u2022 PROGRAM ACTIVITY LOG ENTRIES VIEWED ";
// The quotes around ABOUT are plain ASCII apostrophes and are encoded as themselves.
inline constexpr char AboutViewed[] = u8" \u2022 PROGRAM 'ABOUT' INFORMATION VIEWED ";
inline constexpr char EncryptionWindowLoaded[] = u8" \u2022 ENCRYPTION INFORMATION WINDOW LOADED ";
inline constexpr char EncryptionWindowUnloaded[] = u8" \u2022 ENCRYPTION INFORMATION WINDOW UNLOADED ";

// Output
inline constexpr char AllEntriesPrinted[] = u8" \u2022 ALL ENTRIES PRINTED - ";
inline constexpr char CurrentEntryPrinted[] = u8" \u2022 CURRENT ENTRY PRINTED ";
inline constexpr char EntryTitlesPrinted[] = u8" \u2022 ENTRY TITLES PRINTED ";
inline constexpr char ActivityLogPrinted[] = u8" \u2022 ACTIVITY LOG PRINTED ";
inline constexpr char EMailProgramLoaded[] = u8" \u2022 E-MAIL PROGRAM LOADED ";
// Like EntrySearchWindowLoaded, this text has no trailing space before any details.
inline constexpr char ProgramShortcutsWindowLoaded[] = u8" \u2022 PROGRAM SHORTCUTS WINDOW LOADED";
inline constexpr char HomePageLoaded[] = u8" \u2022 TESSARIN HOME PAGE LOADED ";

// Every event above, for code that needs the whole catalogue.
inline constexpr const char* All[] = {
    NewInformationFileCreated, FileOpenedDecrypted, FileOpenedNotEncrypted, FileSavedEncrypted,
    FileSavedNotEncrypted, FileBackedUp, FileSaveAs, FileClosed, UnlockFileFailed,
    UnlockFailedFileClosed, FilePasswordChanged, FileTitleChanged,
    EntryAdded, EntryModified, EntryDeleted, EntireListCleared, EntryItemsHidden, EntryItemsVisible,
    EntryNotesWindowLoaded, EntryNotesWindowUnloaded, AllEntriesCopied, SingleEntryCopied,
    ListTitlesCopied, ClipboardCleared, EntrySearchWindowLoaded, EntryExpirationsViewed,
    ProgramLoaded, ProgramUnloaded, WindowMinimized, WindowRestored, WindowLocked, WindowUnlocked,
    UnlockWindowFailed, UnlockFailedProgramTerminated, AlwaysOnTopEnabled, AlwaysOnTopDisabled,
    ConfigurationAccessed, ConfigurationChanged, FailedConfigurationUnlock,
    ConfigurationPasswordChanged, AutoTimerConfigurationAccessed, AutoTimerConfigurationChanged,
    ActivityLogViewed, AboutViewed, EncryptionWindowLoaded, EncryptionWindowUnloaded,
    AllEntriesPrinted, CurrentEntryPrinted, EntryTitlesPrinted, ActivityLogPrinted,
    EMailProgramLoaded, ProgramShortcutsWindowLoaded, HomePageLoaded,
};

} // namespace LogEvent
