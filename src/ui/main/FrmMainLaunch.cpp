/*
 * Wires up the main window's launch commands: the wipe program, mail, the browser, the Programs
 * window, About, the home page, the five program shortcuts in both the menu and the tray, the
 * quick file list and the entry view's links. buildLaunchCommands puts the desktop launcher and
 * the wipe path into the command context, then binds each menu item or button through
 * MainCommands::setCommand to the handlers below. The quick file list is a fixed set of menu items
 * that onFilesTool refills before each popup. onQuickFile later reads the file path back from the
 * clicked item's data.
 */
#include "ui/main/FrmMain.h"
#include "ui/main/MainCommands.h"

#include "commands/CommandSupport.h"
#include "commands/LaunchCommands.h"
#include "commands/QuickFileList.h"
#include "config/ProgramState.h"
#include "output/LogEvents.h"
#include "platform/HelpPages.h"
#include "ui/ModalRun.h"
#include "ui/dialogs/FrmAbout.h"
#include "ui/dialogs/FrmPrograms.h"
#include "ui/main/EntryDisplay.h"
#include "ui/main/EntryView.h"
#include "ui/widgets/ValuePanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

void FrmMain::buildLaunchCommands()
{
    // This overwrites any launcher set earlier, so setLauncher only takes effect when it is called
    // after this build.
    m_ctx.launcher = &m_desktopLauncher;
    m_wipeProgram = wipeProgramPath();

    m_commands->setCommand(action(QStringLiteral("MNU_WIPE")), [this] { MNU_WIPE(m_ctx, m_wipeProgram); });
    m_commands->setCommand(m_commands->emailItem, [this] { MNU_EMAIL(m_ctx); });
    m_commands->setCommand(m_commands->loadBrowserItem, [this] { MNU_LOAD_BROWSER(m_ctx); });
    m_commands->setCommand(m_commands->programItem, [this] { onProgramsMenu(); });
    m_commands->setCommand(m_commands->aboutItem, [this] { onAboutMenu(); });
    m_commands->setCommand(action(QStringLiteral("MNU_WEB_PAGE")), [this] { onWebPageMenu(); });
    for (int n = 1; n <= 5; ++n) {
        // n is captured by value and the slot arrays are indexed n - 1, so runShortcut gets the
        // one-based number: the third menu item and the third tray item both run shortcut 3.
        m_commands->setCommand(m_commands->programSlots[n - 1], [this, n] { runShortcut(m_ctx, n); });
        m_commands->setCommand(m_commands->trayProgramSlots[n - 1], [this, n] { runShortcut(m_ctx, n); });
    }
    // The tray menu's own launch items.
    m_commands->setCommand(m_commands->trayWipeItem, [this] { MNU_TRAY_WIPE(m_ctx, m_wipeProgram); });
    m_commands->setCommand(m_commands->trayBrowserItem, [this] { MNU_LOAD_BROWSER(m_ctx); });

    // Opening the Programs or the Help menu counts as activity.
    connect(m_commands->programsMenu, &QMenu::aboutToShow, this, &FrmMain::resetLockAndExitCounters);
    connect(m_commands->helpMenu, &QMenu::aboutToShow, this, &FrmMain::resetLockAndExitCounters);

    // The quick file list: twenty items, filled afresh at every click.
    for (int i = 0; i < QuickFileListSize; ++i) {
        // Names are zero-padded to two digits: i = 0 gives MNU_F01 and i = 19 gives MNU_F20.
        const QByteArray name = "MNU_F" + QByteArray::number(i + 1).rightJustified(2, '0');
        m_fileSlots[i] = m_commands->addItem(m_commands->filesMenu, name.constData(), QStringLiteral("NONE"), {}, false);
        m_commands->setCommand(m_fileSlots[i], [this, i] { onQuickFile(i); });
    }
    m_commands->setCommand(m_commands->filesTool, [this] { onFilesTool(); });

    connect(m_view, &EntryView::linkClicked, this, [this](EntryView::Field f) { onEntryLink(int(f)); });
}

void FrmMain::onProgramsMenu()
{
    if (m_programsWindow) {
        m_programsWindow->raise();
        m_programsWindow->activateWindow();
        return;
    }
    // OK, Cancel, Esc and the close box all give the main window back.
    const QPointer<FrmPrograms> window = openModal<FrmPrograms>(this, this, m_ctx);
    // The window is remembered so that a second click raises it instead of opening another. The
    // pointer turns null once the window is destroyed.
    m_programsWindow = window;
    CommandSupport::logEvent(m_ctx, QStringLiteral("FRM_MAIN: MNU_PROGRAM_CLICK"), LogEvent::ProgramShortcutsWindowLoaded);
    window->show();
}

void FrmMain::onAboutMenu()
{
    runModal<FrmAbout>(this, this, m_ctx);
}

void FrmMain::onWebPageMenu()
{
    // A locked window neither opens the page nor logs the event.
    if (m_state.locked)
        return;
    // The program's home page is the front page of its manual.
    openHelpPage(QString());
    CommandSupport::logEvent(m_ctx, QStringLiteral("FRM_MAIN: MNU_WEB_PAGE_CLICK"), LogEvent::HomePageLoaded);
}

void FrmMain::onFilesTool()
{
    // Every slot is reset first, so no file from an earlier, longer list lingers. Slots past
    // files.size() stay hidden, disabled and without a path.
    for (QAction* item : m_fileSlots) {
        item->setText(QStringLiteral("NONE"));
        item->setEnabled(false);
        item->setData(QVariant());
        item->setVisible(false);
    }
    const QStringList files = quickFileList(m_state.programDir);
    if (files.isEmpty()) {
        tellNoDataFiles(m_ctx);
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        QAction* item = m_fileSlots[i];
        item->setText(SUB_AMPERSAND(QFileInfo(files[i]).fileName(), 0));
        item->setData(files[i]);
        item->setEnabled(true);
        item->setVisible(true);
    }
    // Under its button, whether a click, Space or a screen reader opened it,
    // with the first file ready for the arrow keys.
    QToolButton* button = m_commands->filesTool;
    m_commands->filesMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
    // files is known to be non-empty here, so slot 0 holds a real file.
    m_commands->filesMenu->setActiveAction(m_fileSlots[0]);
}

void FrmMain::onQuickFile(int index)
{
    const QString path = m_fileSlots[index]->data().toString();
    // An empty path belongs to a slot that onFilesTool cleared. While locked, nothing is opened.
    if (path.isEmpty() || m_state.locked)
        return;
    quickOpen(m_ctx, path);
}

void FrmMain::onEntryLink(int field)
{
    const auto f = EntryView::Field(field);
    // Application is the default. Any field other than Url, Email or Application returns before
    // the counters are reset or anything is launched.
    EntryLink link = EntryLink::Application;
    if (f == EntryView::Field::Url)
        link = EntryLink::Url;
    else if (f == EntryView::Field::Email)
        link = EntryLink::Email;
    else if (f != EntryView::Field::Application)
        return;
    // Following a link counts as activity, so the lock and exit counters restart before the
    // launch.
    resetLockAndExitCounters();
    launchEntryLink(m_ctx, link, m_view->panel(f)->text());
}

FrmPrograms* FrmMain::programsWindow() const
{
    return m_programsWindow;
}
