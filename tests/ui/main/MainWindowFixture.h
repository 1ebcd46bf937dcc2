#pragma once

#include "output/ActivityLog.h"
#include "ui/widgets/BevelPanel.h"
#include "store/Clock.h"
#include "config/ConfigFile.h"
#include "ui/main/FrmMain.h"
#include "store/InfoFile.h"
#include "config/ProgramState.h"
#include "passwords/RandomSource.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"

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

// Runs `act` on the top-level window named `name` as soon as it is shown
// (modal dialogs block the caller, so the test reaches them from a timer).
inline void whenShown(const QString& name, std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(w);
                return;
            }
        }
    });
    timer->start();
}

inline QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

inline void click(QWidget* window, const char* button)
{
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    b->click();
}

inline void type(QWidget* window, const char* edit, const QString& text)
{
    auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(edit));
    ASSERT_TRUE(e) << edit;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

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

inline EntryRecord entryRecord(const QString& title, const QString& password = QStringLiteral("pw-secret-1"),
                               const QString& expiration = QStringLiteral("NONE"), const QString& notes = QString())
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, title);
    r.setText(EntryField::Password, password);
    r.setText(EntryField::ExpirationDate, expiration);
    r.setText(EntryField::EntryNotes, notes);
    return r;
}
