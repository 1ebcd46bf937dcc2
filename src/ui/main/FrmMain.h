#pragma once

#include "commands/CommandHost.h"
#include "commands/FileCommands.h"
#include "ui/MainWindowApi.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class BevelPanel;
class EntryListModel;
class FloodBar;
class FrmNotes;
class PanelButton;
class QtPrompter;
class QGridLayout;
class QLabel;
class QListView;
class QMenu;
class QToolButton;
struct ProgramState;

// FRM_MAIN, the program's only top-level window: menus, tool bar, the entry
// list and the view of the current entry, the status panel of long work and
// the status bar. It runs the file commands through their logic and shows
// the dialogs they lead to.
class FrmMain : public QMainWindow, public MainWindowApi, public CommandHost
{
    Q_OBJECT
public:
    // `prompter` null: real message boxes and file dialogs.
    explicit FrmMain(ProgramState& state, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~FrmMain() override;

    CommandContext& context() { return m_ctx; }
    Prompter& prompter() { return *m_prompter; }

    // The load of the window: position, "PROGRAM LOADED", date and time in
    // the status bar, tool tips; then it is shown.
    void loadAndShow();

    // What an activation runs: topmost again, then start-up while it has not
    // run (queued, so it runs outside the activation event).
    void activated();

    // Runs a command as its menu item or tool-bar button does.
    void runCommand(const QString& name);
    QAction* action(const QString& name) const;

    // MNU_EXIT: every other window closes, then this one (its close runs the
    // shutdown).
    void exitProgram();
    bool unloaded() const { return m_unloaded; }

    // The view's state for tests and the bench.
    EntryListModel* listModel() const { return m_model; }
    QListView* list() const { return m_list; }
    bool hideItemsOn() const;
    bool largeView() const;
    bool topmost() const { return m_topmost; }

    // ---- MainWindowApi
    void SUB_ENABLE(bool enabled) override;
    void setNoFileState() override;
    void setMainEnabled(bool enabled) override;
    void dropTopmost() override;
    void rebuildList(int tableIndex) override;
    void showEntryCount(int count) override;
    void setFileTitle(const QString& title) override;
    QString currentEntryTitleText() const override;
    void setNotesButtonEnabled(bool enabled) override;
    void refreshNotesIndicator() override;
    void armClipboardIndicator() override;
    QRect mainGeometry() const override;
    void moveMain(int left, int top) override;
    bool alwaysOnTop() const override { return m_topmost; }

    // ---- CommandHost
    void showOpenPassword() override;
    bool showNewFile() override;
    void showAddEntry() override;
    void showWelcome() override;
    void clearView() override;
    void setNewFileState() override;
    void greyNotesIndicator() override;
    void notesWindowBeforeOpen() override;
    void notesWindowAfterLoad() override;
    void notesWindowNewFile() override;
    void minimizeMain() override;
    bool mainMinimized() const override;
    bool mainVisible() const override;
    void showMain() override;
    void hideMain() override;
    void focusMain() override;
    void lowerMain() override;
    void toggleOnTop() override;
    void toggleHideItems() override;
    void setShortcutCaption(int slot, const QString& menuCaption, const QString& trayCaption, bool enabled) override;
    void setSplashChecked(bool checked) override;
    void clearClipboard() override;

Q_SIGNALS:
    // The shutdown has run; the process may end.
    void programUnloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Building.
    void buildMenus();
    void buildToolBar();
    void buildView();
    void buildStatus();
    void layoutView(bool large);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {},
                     bool enabled = true);
    QToolButton* addTool(const char* name, const char* icon, const QString& tip, const char* command);
    void setCommand(const char* name, std::function<void()> handler);

    // Commands owned by the window.
    void MNU_ON_TOP_CLICK();
    void CMD_ON_TOP_CLICK();
    void MNU_TOOL_TIPS_CLICK();
    void MNU_LARGE_VIEW_CLICK();
    void MNU_HIDE_CLICK();
    void MNU_SPLASH_CLICK();
    void MNU_ENCRYPTION_CLICK();
    void addEntry();
    void editEntry();
    void openNotes();
    void generatorOptions();
    bool editMenuEnabled() const;

    // The dialog convention: out of always-on-top, disabled while it runs.
    void beginDialog();
    void endDialog();
    void applyTopmost(bool on);

    // The entry view (Part of the window that shows the current entry).
    void showCurrentEntry();
    void showExpiry(int index);
    void showNotesIndicator(int index);
    void clearPanels();
    void setHideColours(bool hidden);
    void typeToFind(const QString& character);
    bool panelBlackedOut(BevelPanel* panel) const;
    void showLongText(QWidget* anchor, const QString& text, int room);
    void hideLongText();
    void passwordPressed();
    void passwordReleased();
    void resetLockAndExitCounters();
    void clearToolTips();

    ProgramState& m_state;
    std::unique_ptr<QtPrompter> m_ownPrompter;
    Prompter* m_prompter = nullptr;
    CommandContext m_ctx;

    QHash<QString, QAction*> m_actions;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QWidget*> m_controls; // SUB_ENABLE's widgets by name
    QMenu* m_editMenu = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QMenu* m_programsMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    QMenu* m_filesMenu = nullptr;

    QWidget* m_focusHolder = nullptr;
    QWidget* m_toolBar = nullptr;
    QWidget* m_view = nullptr;
    QGridLayout* m_grid = nullptr;
    QWidget* m_listHolder = nullptr;
    QLabel* m_listCaption = nullptr;
    QListView* m_list = nullptr;
    EntryListModel* m_model = nullptr;
    QWidget* m_lockedCover = nullptr;
    BevelPanel* m_fileTitle = nullptr;
    BevelPanel* m_led = nullptr;
    BevelPanel* m_totalEntries = nullptr;
    BevelPanel* m_notesIndicator = nullptr;
    QHash<QString, BevelPanel*> m_panels;    // LBL_TITLE ... by name
    QHash<QString, QLabel*> m_captions;      // their captions
    QHash<QString, PanelButton*> m_buttons;  // CMD_ADD_ENTRY ... and PAN_COPY_*
    QWidget* m_longBox = nullptr;
    QLabel* m_longLabel = nullptr;
    QWidget* m_statusPanel = nullptr;
    BevelPanel* m_statusLabel = nullptr;
    FloodBar* m_bar = nullptr;
    QLabel* m_statusPanels[3] = {nullptr, nullptr, nullptr};
    QPointer<FrmNotes> m_notes;

    bool m_topmost = false;
    // The check marks of the switches, as the commands see them before a
    // click (a checkable menu item has already flipped its own mark).
    bool m_onTopChecked = false;
    bool m_hideChecked = false;
    bool m_largeChecked = false;
    bool m_tipsChecked = true;
    bool m_unloaded = false;
    bool m_activationQueued = false;
    bool m_inStartup = false;
    bool m_revealing = false;
};
