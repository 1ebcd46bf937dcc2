// The main window's search and expired-entries windows, and the check that
// shows the expired entries when the calendar day changes.
#include "ui/main/FrmMain.h"
#include "ui/main/MainCommands.h"

#include "commands/CommandSupport.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "output/LogEvents.h"
#include "store/Clock.h"
#include "store/FixedText.h"
#include "ui/finding/FrmExpirations.h"
#include "ui/finding/FrmSearch.h"
#include "ui/widgets/WindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

constexpr int kDayCheckMs = 10000;

} // namespace

void FrmMain::buildFinding()
{
    m_commands->setCommand(m_commands->searchItem, [this] { onSearchMenu(); });
    m_commands->setCommand(m_commands->viewExpirationsItem, [this] { onViewExpirationsMenu(); });

    // Runs for the whole program life, with or without a file.
    m_expiryTimer = new QTimer(this);
    m_expiryTimer->setObjectName(QStringLiteral("TMR_AUTO_EXPIRE"));
    m_expiryTimer->setInterval(kDayCheckMs);
    connect(m_expiryTimer, &QTimer::timeout, this, &FrmMain::checkDayChange);
    m_expiryTimer->start();

    // While locked the search window closes and the expired entries hide.
    connect(this, &FrmMain::lockChanged, this, &FrmMain::setFindingWindowsLocked);
}

FrmSearch* FrmMain::searchWindow() const
{
    return m_search;
}

FrmExpirations* FrmMain::expirationsWindow() const
{
    return m_expirations;
}

void FrmMain::onSearchMenu()
{
    const QString title = FixedText::trimmed(m_state.file.header.text(HeaderField::FileTitle));
    const QString place = QStringLiteral("FRM_SEARCH: FORM_ACTIVATE");
    if (m_search) {
        // Already open: it keeps its results and comes to the front, which
        // the log records as the window's load.
        m_search->setFileTitle(title);
        m_search->raise();
        m_search->activateWindow();
        CommandSupport::logEvent(m_ctx, place, LogEvent::EntrySearchWindowLoaded);
        return;
    }
    auto* search = new FrmSearch(m_state, *this, this);
    search->setFileTitle(title);
    if (m_topmost)
        search->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    WindowSupport::keepOffTaskBar(search);
    m_search = search;
    search->show();
    CommandSupport::logEvent(m_ctx, place, LogEvent::EntrySearchWindowLoaded);
}

void FrmMain::onViewExpirationsMenu()
{
    showExpirations();
    CommandSupport::logEvent(m_ctx, QStringLiteral("FRM_MAIN: MNU_VIEW_EXPIRATIONS_CLICK"),
                             LogEvent::EntryExpirationsViewed);
}

bool FrmMain::showExpirations()
{
    dropTopmost();
    // An open one is loaded afresh.
    if (m_expirations)
        m_expirations->close();

    auto* window = new FrmExpirations(m_state, *this, &m_clipboard, this);
    // Not a child of this window (it disables it): it goes when this one does.
    connect(this, &QObject::destroyed, window, [window] { delete window; });
    const QString title = FixedText::trimmed(m_state.file.header.text(HeaderField::FileTitle));
    if (!window->load(title)) {
        delete window;
        if (!Expirations::silentWhenNone(m_state.stateTag))
            tell(*m_prompter, MsgIcon::None, QString(),
                 Expirations::noneExpiredText(m_state.file.table, m_state.clock ? m_state.clock->today() : QDate::currentDate()));
        return false;
    }
    m_expirations = window;
    connect(window, &FrmExpirations::printRequested, this, [this, window] {
        QStringList titles, expiredDates, daysOver;
        window->rowsForPrinting(titles, expiredDates, daysOver);
        printExpiredEntries(window, m_state, *m_prompter, titles, expiredDates, daysOver, m_printTarget);
    });
    if (m_state.locked)
        window->setLocked(true); // shown at the unlock
    else
        window->show();
    return true;
}

void FrmMain::checkDayChange()
{
    // Not while a dialog or long work holds this window: the next tick
    // looks again.
    if (m_unloaded || !isEnabled() || QApplication::activeModalWidget())
        return;
    const QDate today = m_state.clock ? m_state.clock->today() : QDate::currentDate();
    if (!m_dayChange.tick(today, isOn(m_state.config.VIEW_EXPIRATIONS)))
        return;
    // Quiet when nothing has expired, as while a file opens.
    const RunState saved = m_state.stateTag;
    m_state.stateTag = RunState::Open;
    showExpirations();
    CommandSupport::logEvent(m_ctx, QStringLiteral("FRM_MAIN: MNU_VIEW_EXPIRATIONS_CLICK"),
                             LogEvent::EntryExpirationsViewed);
    m_state.stateTag = saved;
}

void FrmMain::setFindingWindowsLocked(bool locked)
{
    if (m_search)
        m_search->setLocked(locked);
    if (m_expirations)
        m_expirations->setLocked(locked);
}
