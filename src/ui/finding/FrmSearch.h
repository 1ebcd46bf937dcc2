#pragma once

#include "ui/widgets/PanelButton.h"
#include "ui/widgets/SpaceHold.h"

#include <QDialog>

class BevelPanel;
class FloodBar;
class MainWindowApi;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TitleRowsModel;
struct ProgramState;

// One of the eight category panels (PAN_FIELDS_1..8). Holding the mouse
// button on it, or Space while it has the keyboard focus, shows its field.
class CategoryPanel : public PanelButton
{
    Q_OBJECT
public:
    using PanelButton::PanelButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    SpaceHold m_space;
};

// FRM_SEARCH: finds every entry whose title, general information, user name,
// password, e-mail address, web address, associated file or notes hold a
// text, ignoring case. It lists the matching titles, shows which fields
// matched for the selected one, and the text of a field while its category
// is held down. It changes no entry.
//
// Lifetime: a window that does not block the main window. Created with
// `new`, it deletes itself when it closes; the main window keeps it through
// a QPointer.
class FrmSearch : public QDialog
{
    Q_OBJECT
public:
    FrmSearch(ProgramState& state, MainWindowApi& main, QWidget* parent = nullptr);

    // LBL_FILE_TITLE: the main window's file title.
    void setFileTitle(const QString& title);

    bool searching() const { return m_searching; }
    // How often, in milliseconds, a long search lets the window repaint its
    // progress and take clicks.
    void setEventsInterval(int ms) { m_eventsEveryMs = ms; }
    TitleRowsModel* results() const { return m_model; }

public Q_SLOTS:
    // The main window was locked: the window closes, its results with it
    // (nothing of the file stays on the screen). Unlocking leaves it closed.
    void setLocked(bool locked);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QHBoxLayout* buildSearchRow();
    void buildResults();
    void buildCategories();
    void buildDetails();

    void onTextChanged();
    void onSearch();
    void onResultChanged();
    void onClear();
    void showField(int category);
    void hideField();
    void greyCategories();
    void onActivated();

    ProgramState& m_state;
    MainWindowApi& m_main;

    QLineEdit* m_text = nullptr;            // TXT_SEARCH
    QPushButton* m_search = nullptr;        // CMD_SEARCH
    QPushButton* m_clear = nullptr;         // CMD_CLEAR
    QPushButton* m_close = nullptr;         // CMD_CLOSE
    BevelPanel* m_fileTitle = nullptr;      // LBL_FILE_TITLE
    QLabel* m_entries = nullptr;            // LBL_ENTRIES
    QListView* m_list = nullptr;            // LST_RESULTS
    TitleRowsModel* m_model = nullptr;
    QGroupBox* m_categoryFrame = nullptr;   // FRA_DETAILS
    CategoryPanel* m_categories[8] = {};    // PAN_FIELDS_1..PAN_FIELDS_8
    QWidget* m_details = nullptr;           // PIC_TEXT_DETAILS
    QLabel* m_detailsTitle = nullptr;       // LBL_DETAILS_TITLE
    QGroupBox* m_detailsFrame = nullptr;    // FRA_DETAILS_TEXT
    QLabel* m_detailsText = nullptr;        // LBL_TEXT_DETAILS
    FloodBar* m_progress = nullptr;         // PAN_PROGRESS

    int m_eventsEveryMs = 40;
    bool m_fresh = true;        // not yet activated since it was loaded
    bool m_searching = false;
    bool m_closing = false;
};
