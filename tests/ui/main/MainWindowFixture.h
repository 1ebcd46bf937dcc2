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
