#pragma once

#include "config/ConfigRecord.h"
#include "store/InfoFile.h"

#include <QByteArray>
#include <QString>

class ActivityLog;
class Clock;
class RandomSource;

// The four inactivity counters, in seconds since the last user activity.
struct InactivityCounters
{
    int save = 0;
    int lock = 0;
    int clear = 0;
    int exit = 0;

    void resetLockAndExit() { lock = exit = 0; }
    void resetAll() { save = lock = clear = exit = 0; }
};

// What the main window is doing: starting up, showing a file without or with
// unsaved changes, rebuilding its list (selections are ignored), opening a
// file, or waiting for the password of a file to import.
enum class RunState { Start, Saved, Changed, Pause, Open, Import };

// Everything the program keeps for the whole run, owned by main() and passed
// by reference to the windows and the logic they call. No copies, no
// globals: a test builds one of these around a temporary program directory.
struct ProgramState
{
    QString programDir;          // where TS.CFG, TS.LOG and new files live
    CONFIG_RECORD config;

    InfoFile file;               // header record, entry table, current index
    bool fileOpen = false;       // a file (possibly new and empty) is shown

    // "Start", "0", "1", "Pause", "OPEN", "IMPORT".
    RunState stateTag = RunState::Start;

    QString notesBuffer;         // notes being edited in the add/edit dialog
    bool notesWindowOpen = false;
    // The expired-entries window is on the screen (the tray leaves the main
    // window alone meanwhile).
    bool expirationsWindowOpen = false;

    InactivityCounters counters;
    int failedAttempts = 0;      // shared by the password and unlock dialogs
    bool locked = false;

    // The "path too long to be remembered" notice is shown once a run.
    bool lastFileNoticeShown = false;

    // Services, set up by main() (tests: fixed clock, scripted randomness).
    const Clock* clock = nullptr;
    RandomSource* random = nullptr;     // passwords, scrambles, filler
    const ActivityLog* log = nullptr;

    bool unsavedChanges() const { return stateTag == RunState::Changed; }
    void markChanged() { stateTag = RunState::Changed; }
};
