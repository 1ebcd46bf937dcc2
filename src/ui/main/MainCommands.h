#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>

#include <functional>
#include <vector>

class BevelPanel;
class FrmMain;
class QAction;
class QActionGroup;
class QMenu;
class QString;
class QToolButton;
class QWidget;

// The main window's commands: its menus and pop-up menus, the tool bar, the
// table of what each item and button runs, the one gate every route to a
// command passes, and which commands a file state switches on. The items
// are public, as a designer form's are; what they run is FrmMain's.
class MainCommands : public QObject
{
public:
    explicit MainCommands(FrmMain& window);

    // The menu bar's menus and the tray's and quick file list's pop-ups.
    void buildMenus();
    // PAN_TOOL_BAR: the command buttons, the lock button and the two lights.
    void buildToolBar();

    QMenu* addMenu(const QString& caption, const char* name);
    // A menu item; its shortcut works wherever the window has the focus.
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {},
                     bool enabled = true);
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                        std::function<void()> handler);
    void setCommand(const QObject* control, std::function<void()> handler);
    bool hasCommand(const QObject* control) const;

    // The one gate every menu item, tool-bar button, shortcut, tray item and
    // screen-reader action passes: a refused command does nothing at all.
    void run(const QObject* control);
    // Whether commands may run now: nothing holds the window and it is not
    // locked.
    bool open() const;
    // The lock's own routes (the lock button, Ctrl+L, the tray's lock,
    // restore and exit) are the only ones open while it is locked.
    bool open(const QObject* control) const;
    // `handler` run only while commands are open (the entry view's buttons,
    // panels and keys).
    std::function<void()> gated(std::function<void()> handler);
    // The menu items and the menus themselves follow open(), so a screen
    // reader reads them as disabled while held or locked.
    void updateGate();

    // The command states: SUB_ENABLE, no file, a new file. A locked window
    // keeps only its lock button whoever asks.
    void setFileState(bool wanted);
    void setNoFileState();
    void setNewFileState();
    // The lock's tool button and menu item follow the file and the lock.
    void syncLockCommands();

    QMenu* fileMenu = nullptr;                // MNU_FILE
    QMenu* editMenu = nullptr;                // MNU_EDIT
    QMenu* optionsMenu = nullptr;             // MNU_OPTIONS
    QMenu* programsMenu = nullptr;            // MNU_PROGRAMS
    QMenu* helpMenu = nullptr;                // MNU_HELP
    QMenu* trayMenu = nullptr;                // MNU_TRAY
    QMenu* filesMenu = nullptr;               // MNU_FILES
    QAction* newItem = nullptr;               // MNU_NEW
    QAction* openItem = nullptr;              // MNU_OPEN
    QAction* closeItem = nullptr;             // MNU_CLOSE
    QAction* saveItem = nullptr;              // MNU_SAVE
    QAction* saveAsItem = nullptr;            // MNU_SAVE_AS
    QAction* floppyItem = nullptr;            // MNU_FLOPPY
    QAction* otherItem = nullptr;             // MNU_OTHER
    QAction* databaseItem = nullptr;          // MNU_DATABASE
    QAction* importItem = nullptr;            // MNU_IMPORT
    QAction* propertiesItem = nullptr;        // MNU_PROPERTIES
    QAction* deleteFileItem = nullptr;        // MNU_DELETE_FILE
    QAction* printAllItem = nullptr;          // MNU_PRINT_ALL
    QAction* printCurrentItem = nullptr;      // MNU_PRINT_CURRENT
    QAction* printTitlesItem = nullptr;       // MNU_PRINT_TITLES
    QAction* emailItem = nullptr;             // MNU_EMAIL
    QAction* searchItem = nullptr;            // MNU_SEARCH
    QAction* copyAllItem = nullptr;           // MNU_COPY_ALL_ENTRIES
    QAction* copyEntryItem = nullptr;         // MNU_COPY_ENTRY
    QAction* clearClipboardItem = nullptr;    // MNU_CLEAR_CLIPBOARD
    QAction* deleteConfirmItem = nullptr;     // MNU_DELETE_CONFIRM
    QAction* lockWindowItem = nullptr;        // MNU_LOCK_WINDOW
    QAction* onTopItem = nullptr;             // MNU_ON_TOP
    QAction* hideItem = nullptr;              // MNU_HIDE
    QAction* largeViewItem = nullptr;         // MNU_LARGE_VIEW
    QAction* splashItem = nullptr;            // MNU_SPLASH
    QAction* configurationItem = nullptr;     // MNU_CONFIGURATION
    QAction* changePasswordItem = nullptr;    // MNU_CHANGE_PASSWORD
    QAction* changeFileTitleItem = nullptr;   // MNU_CHANGE_FILE_TITLE
    QAction* viewLogItem = nullptr;           // MNU_VIEW_LOG
    QAction* viewExpirationsItem = nullptr;   // MNU_VIEW_EXPIRATIONS
    QAction* programItem = nullptr;           // MNU_PROGRAM
    QAction* programSlots[5] = {};            // MNU_P1..MNU_P5
    QAction* loadBrowserItem = nullptr;       // MNU_LOAD_BROWSER
    QAction* helpContentsItem = nullptr;      // MNU_HELP_CONTENTS
    QAction* aboutItem = nullptr;             // MNU_ABOUT
    QAction* toolTipsItem = nullptr;          // MNU_TOOL_TIPS
    QAction* trayProgramSlots[5] = {};        // MNU_TRAY_P1..MNU_TRAY_P5
    QAction* trayBrowserItem = nullptr;       // MNU_TRAY_LOAD_BROWSER
    QAction* trayLockItem = nullptr;          // MNU_TRAY_LOCK
    QAction* trayRestoreItem = nullptr;       // MNU_TRAY_RESTORE
    QAction* trayExitItem = nullptr;          // MNU_TRAY_EXIT
    QAction* trayWipeItem = nullptr;          // MNU_TRAY_WIPE

    QWidget* toolBar = nullptr;               // PAN_TOOL_BAR
    QToolButton* filesTool = nullptr;         // CMD_FILES
    QToolButton* lockTool = nullptr;          // PAN_LOCK
    BevelPanel* led = nullptr;                // PAN_LED
    BevelPanel* clipboardIndicator = nullptr; // PAN_CLIPBOARD

private:
    void buildFileMenu();
    void buildEditMenu();
    void buildOptionsMenu();
    void buildProgramsMenu();
    void buildHelpMenu();
    void buildPopupMenus();
    enum class Availability { WithFile, Always };
    QToolButton* addTool(const char* name, const char* icon, const QString& tip, QAction* command,
                         Availability availability);

    FrmMain& m_w;
    QHash<const QObject*, std::function<void()>> m_handlers; // by menu item or tool-bar button
    QActionGroup* m_gate = nullptr;           // every item but the lock's own routes
    std::vector<QAction*> m_fileItems;        // the items setFileState switches, in its order
    std::vector<QToolButton*> m_tools;        // CMD_NEW..CMD_ABOUT
    std::vector<QToolButton*> m_alwaysTools;  // the tools enabled without a file
};
