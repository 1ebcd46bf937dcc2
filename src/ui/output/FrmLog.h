#pragma once

#include <QDialog>

class ClipboardPort;
class PrintTarget;
class Prompter;
class QListView;
class QPushButton;
class QStringListModel;
class ValuePanel;
struct ProgramState;

// "Tessarin Activity Log": every line of TS.LOG, its event count and size,
// and the buttons that clear, copy and print it. Loading offers to archive a
// log that has grown past the threshold.
class FrmLog : public QDialog
{
    Q_OBJECT
public:
    // `clipboard` null: Copy Log puts nothing anywhere. `printTarget` null:
    // the system's print dialog.
    FrmLog(ProgramState& state, Prompter& prompter, ClipboardPort* clipboard, PrintTarget* printTarget,
           QWidget* parent = nullptr);

    void onClear();
    void onCopy();
    void onPrint();

    QListView* list() const { return m_list; }
    QStringListModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void showCounts(const QString& events, const QString& size);

    ProgramState& m_state;
    Prompter& m_prompter;
    ClipboardPort* m_clipboard;
    PrintTarget* m_printTarget;
    QListView* m_list = nullptr;         // LST_LOG
    QStringListModel* m_model = nullptr;
    QPushButton* m_close = nullptr;      // CMD_CLOSE
    QPushButton* m_clear = nullptr;      // CMD_CLEAR
    QPushButton* m_copy = nullptr;       // CMD_COPY
    QPushButton* m_print = nullptr;      // CMD_PRINT
    QPushButton* m_help = nullptr;       // CMD_HELP
    ValuePanel* m_events = nullptr;      // LBL_LOG_EVENTS
    ValuePanel* m_size = nullptr;        // LBL_LOG_SIZE
};

// MNU_VIEW_LOG and the tool-bar button CMD_LOG: logs the viewing, then shows
// the log window over `owner` (the main window disabled meanwhile), or says
// that the log is empty.
class MainWindowApi;
void showActivityLog(QWidget* owner, MainWindowApi* main, ProgramState& state, Prompter& prompter,
                     ClipboardPort* clipboard, PrintTarget* printTarget);
