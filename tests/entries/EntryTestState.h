/*
 * Builds a ProgramState for each test with an open file, Saved run state and activity recording
 * on. Its program directory and log live in a temporary directory removed with the object. The
 * clock and log are owned here and handed to the state as raw pointers, so this struct must
 * outlive every use of state.
 */
#pragma once

#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "config/ConfigRecord.h"
#include "config/ProgramState.h"
#include "EntryBuilders.h"
#include "LogFile.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A program state around a temporary program directory, a fixed clock
// (Friday 15 March 2024, noon) and a live activity log.
struct EntryTestState
{
    // Declared first so it is destroyed after the log that writes inside it.
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(12, 0))};
    ProgramState state;
    std::unique_ptr<ActivityLog> log;

    EntryTestState()
    {
        state.programDir = dir.path();
        // Defaults are applied first so the RECORD_ACTIVITY override after them is kept.
        SUB_SET_CONFIG(state.config);
        state.config.RECORD_ACTIVITY = 1;
        state.clock = &clock;
        log = std::make_unique<ActivityLog>(dir.path(), state.config, clock);
        state.log = log.get();
        state.stateTag = RunState::Saved;
        state.fileOpen = true;
    }

    QDate today() const { return clock.today(); }

    int addTitled(const QString& title)
    {
        // Appends a row with the given title and an empty password, and returns its index.
        return state.file.table.append(makeEntry(title, QString()));
    }

    QString text(int index, EntryField::Id f) const { return state.file.table.text(index, f); }

    // Reads the log file back from disk.
    QString logText() const { return logFileText(log->path()); }
};
