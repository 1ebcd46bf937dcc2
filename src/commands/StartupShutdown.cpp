/*
 * Runs the main window's start-up and unload. The first activation applies the stored settings and
 * reopens the last file, and a first run then hands over to the welcome window, whose Next clears
 * FIRST_RUN. The unload settles unsaved changes before it writes the configuration. Start-up runs
 * only while stateTag is Start. Window positions move between the record and the screen in twips.
 */
#include "commands/StartupShutdown.h"

#include "commands/ProgramShortcuts.h"

#include "commands/CommandSupport.h"
#include "output/ActivityLog.h"
#include "config/ConfigFile.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"

#include <QDir>
#include <QFileInfo>

using CommandSupport::hideStatus;
using CommandSupport::logEvent;

namespace {


} // namespace

bool storedMainPosition(const CONFIG_RECORD& config, QPoint* topLeft)
{
    // A stored top of 0 means there is no position, whatever WINDOW_LEFT holds. Otherwise twips
    // become pixels, so 1500 twips gives 100 px.
    if (config.WINDOW_TOP == 0)
        return false;
    *topLeft = QPoint(twipsToPixels(config.WINDOW_LEFT), twipsToPixels(config.WINDOW_TOP));
    return true;
}

void SUB_STARTUP(CommandContext& c)
{
    ProgramState& s = c.state;
    CONFIG_RECORD& cfg = s.config;

    if (isOn(cfg.ON_TOP))
        c.host.toggleOnTop();

    const QString lastFile = pathSetting(cfg.LAST_FILE);
    if (isOn(cfg.LAST_OPENED) && lastFile != ConfigValue::NoLastFile) {
        // When the last file is no longer a regular file, its name is dropped and the state is set
        // to Saved.
        if (!QFileInfo(lastFile).isFile()) {
            cfg.LAST_FILE = ConfigValue::NoLastFile;
            s.stateTag = RunState::Saved;
        } else {
            const MainHold hold = holdMain(&c.host);
            c.prompter.processEvents();
            FileHead head;
            // Only the head is read here, to choose the route: an unsupported form goes to the
            // open, a plain or unreadable head goes to the load, and an encrypted head goes to the
            // open.
            const Error headError = readHeadOfFile(lastFile, head);
            if (headError.number == Error::UnsupportedForm) {
                // A strong file of a later version: the open names it.
                SUB_OPEN_FILE(c, lastFile);
            } else if (headError || !head.encrypted) {
                // A file too short to carry the head is read as a plain file;
                // the load then reports what is wrong with it.
                SUB_LOAD_FILE(c, lastFile, QStringLiteral("*"));
            } else {
                // With always-on-top set, the main window gives up its topmost place and is
                // lowered before the open shows its password dialog.
                if (c.host.alwaysOnTop()) {
                    c.host.dropTopmost();
                    c.host.lowerMain();
                }
                SUB_OPEN_FILE(c, lastFile);
            }
        }
    } else {
        // Start minimised applies only when no last file is reopened and the state is still Start.
        if (isOn(cfg.START_MINIMIZED) && s.stateTag == RunState::Start)
            c.host.minimizeMain();
        s.stateTag = RunState::Saved;
    }

    c.host.startAutoTimers();

    if (isOn(cfg.HIDE_ITEMS))
        c.host.toggleHideItems();

    applyShortcutCaptions(c);

    // The check mark is set only when SPLASH.INI exists and its last line reads exactly "False".
    if (QFileInfo::exists(QDir(s.programDir).filePath(SplashFileName))
        && splashMenuChecked(readSplashSetting(s.programDir)))
        c.host.setSplashChecked(true);
}

bool mainActivated(CommandContext& c)
{
    // Start-up runs only while stateTag is Start; otherwise the call returns false at once.
    if (c.state.stateTag != RunState::Start)
        return false;
    SUB_STARTUP(c);
    // Fresh defaults set FIRST_RUN to 1, so a new configuration hides the main window behind the
    // welcome window.
    if (c.state.config.FIRST_RUN != 0) {
        c.host.hideMain();
        c.host.showWelcome();
    }
    return true;
}

void welcomeNext(CommandContext& c)
{
    c.host.showMain();
    // This clears FIRST_RUN in memory only; the value reaches the file with the configuration
    // write at shutdown.
    c.state.config.FIRST_RUN = 0;
    runNewFileDialog(c);
}

bool shutdownMain(CommandContext& c, ShutdownBy by)
{
    ProgramState& s = c.state;
    CONFIG_RECORD& cfg = s.config;

    if (s.fileOpen && s.unsavedChanges()) {
        // An automatic save skips the question. Whether it was automatic also picks the wording of
        // the empty-list warning below.
        bool save = isOn(cfg.AUTO_SAVE_ON_EXIT) || by == ShutdownBy::Unattended;
        const bool automatic = save;
        if (!save)
            save = c.prompter.message(Message{MsgIcon::Question, MsgButtons::YesNo,
                                              QStringLiteral("Tessarin - Save Changes?"),
                                              {QStringLiteral("Save changes to the current information file?")},
                                              MsgAnswer::Yes})
                == MsgAnswer::Yes;
        if (save) {
            // A file with no list entries is never saved; the warning says so and the shutdown
            // goes on.
            if (!s.file.table.isEmpty()) {
                if (SUB_SAVE_FILE(c)) {
                    logEvent(c, QStringLiteral("FRM_MAIN: FORM_UNLOAD"), LogEvent::FileClosed);
                } else if (by == ShutdownBy::User) {
                    // Going on would throw the changes away; the save's own
                    // error box has said why it failed.
                    tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Not Saved"),
                         {QStringLiteral("The current file could not be saved, so Tessarin stays open."),
                          QStringLiteral("Save it under another name with Save As, or close it"),
                          QStringLiteral("without saving, and then exit again.")});
                    // This returns before the clipboard, position and configuration steps. A
                    // failed unattended save falls through, and the program ends anyway.
                    return false;
                }
            } else if (automatic) {
                tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Not Saved"),
                     {QStringLiteral("This file will not be auto saved because"),
                      QStringLiteral("there are currently NO list entries. Only"),
                      QStringLiteral("files that contain at least 1 list entry"), QStringLiteral("may be saved.")});
            } else {
                tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Not Saved"),
                     {QStringLiteral("This file will not be saved because"),
                      QStringLiteral("there are currently NO list entries."),
                      QStringLiteral("Only files that contain at least 1"), QStringLiteral("list entry may be saved.")});
            }
        }
    }

    if (isOn(cfg.CLEAR_CLIPBOARD_ON_EXIT))
        c.host.clearClipboard();

    // A hidden or minimised window keeps the position stored before. For example, a left edge at
    // 100 px is stored as 1500.
    if (c.host.mainVisible() && !c.host.mainMinimized()) {
        const QRect g = c.host.mainGeometry();
        cfg.WINDOW_TOP = pixelsToTwips(g.top());
        cfg.WINDOW_LEFT = pixelsToTwips(g.left());
    }

    SUB_WRITE_CONFIG(s.programDir, cfg);
    c.host.removeTrayIcon();
    logEvent(c, QStringLiteral("FRM_MAIN: FORM_UNLOAD"), LogEvent::ProgramUnloaded);
    return true;
}
