#pragma once

#include "output/ActivityLog.h"
#include "ui/widgets/BevelPanel.h"
#include "store/Clock.h"
#include "config/ConfigFile.h"
#include "ui/main/FrmMain.h"
#include "store/InfoFile.h"
#include "config/ProgramState.h"
#include "passwords/RandomSource.h"
#include "EntryBuilders.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "WidgetDriving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// One program run: state, log and the main window over a program directory.
struct ProgramRun
{
    explicit ProgramRun(const QString& dir, const QDateTime& now = QDateTime(QDate(2026, 3, 7), QTime(16, 5)))
        : clock(now)
        , log(dir, state.config, clock)
    {
        state.programDir = dir;
        state.clock = &clock;
        state.random = &random;
        state.log = &log;
        SUB_READ_CONFIG(dir, state.config);
    }
    FrmMain& open()
    {
        window = std::make_unique<FrmMain>(state, &prompter);
        return *window;
    }
    // A plain file titled "Bank" holding `entries`, written into the program
    // directory as the file the next start opens (LAST_FILE), with the
    // welcome passed and the log recording.
    void writeLastFile(const QVector<EntryRecord>& entries)
    {
        InfoFile f;
        initNewFile(f, state.programDir, QStringLiteral("Bank"), QString(), false, clock);
        for (const EntryRecord& e : entries)
            f.table.append(e);
        ASSERT_FALSE(SUB_ENCRYPT(f, false, clock));
        state.config.LAST_FILE = f.path;
        state.config.FIRST_RUN = 0;
        state.config.RECORD_ACTIVITY = 1;
    }
    // The window loaded and shown, back once start-up has opened the file.
    void showAndWaitForFile()
    {
        window->loadAndShow();
        QTRY_COMPARE(state.stateTag, RunState::Saved);
    }
    BevelPanel* panel(const char* name) const
    {
        return window->findChild<BevelPanel*>(QString::fromLatin1(name));
    }

    FixedClock clock;
    SeededRandom random{QByteArray("walk")};
    ProgramState state;
    ActivityLog log;
    ScriptedPrompter prompter;
    std::unique_ptr<FrmMain> window;
};
