#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <vector>

class BevelPanel;
class EntryListModel;
class PanelButton;
class QFrame;
class QGridLayout;
class QListView;
class ValuePanel;

// PAN_VIEW of FRM_MAIN: the file title, the entry list LST_MAIN and the view
// of the current entry: value panels with their copy buttons, the dates, and
// the button row. It draws and reports; what a click means is decided by the
// window, through the signals.
class EntryView : public QWidget
{
    Q_OBJECT
public:
    // The value panels, in the order the view shows them.
    enum class Field { Title, General, UserName, Password, Url, Email, Application, Created, Modified, Expiration, Days };
    static constexpr int FieldCount = int(Field::Days) + 1;

    explicit EntryView(QWidget* parent = nullptr);

    ValuePanel* panel(Field field) const { return m_panels[size_t(field)]; }
    ValuePanel* fileTitle() const { return m_fileTitle; }            // LBL_FILE_TITLE
    ValuePanel* totalEntries() const { return m_totalEntries; }      // LBL_TOTAL_ENTRIES
    BevelPanel* notesIndicator() const { return m_notesIndicator; }  // PAN_NOTES
    QListView* list() const { return m_list; }                       // LST_MAIN
    EntryListModel* model() const { return m_model; }
    QLabel* lockedCover() const { return m_lockedCover; }            // PIC_LOCKED

    PanelButton* addButton() const { return m_add; }                 // CMD_ADD_ENTRY
    PanelButton* editButton() const { return m_edit; }               // CMD_EDIT_ENTRY
    PanelButton* deleteButton() const { return m_delete; }           // CMD_DELETE_ENTRY
    PanelButton* notesButton() const { return m_notes; }             // CMD_NOTES
    PanelButton* historyButton() const { return m_history; }         // CMD_PASSWORD_HISTORY
    PanelButton* clearHistoryButton() const { return m_clearHistory; } // CMD_CLEAR_HISTORY
    // PAN_COPY_GENERAL, _USER, _PASSWORD, _URL, _EMAIL, _EXPIRATION, _APP.
    const std::vector<PanelButton*>& copyButtons() const { return m_copyButtons; }
    // The copy panel beside `field`; null for a field without one.
    PanelButton* copyButton(Field field) const { return m_copyFor[size_t(field)]; }

    // The large view: the list shrinks to one line and the first six fields
    // take the width of the window.
    void setLarge(bool large);
    bool large() const { return m_large; }

    // Every entry panel emptied (not the file title or the total).
    void clearEntryPanels();
    // Hide-entry-items colours on or off.
    void setItemsHidden(bool hidden);
    static bool blackedOut(const BevelPanel* panel);

    // The full-text pop-up PIC_LONG_TEST: shown above `anchor` when `text`
    // needs more than `room` pixels, kept on the screen.
    void showLongText(QWidget* anchor, const QString& text, int room);
    void hideLongText();
    bool longTextShown() const;

Q_SIGNALS:
    void currentRowChanged();
    void rowDoubleClicked();
    void addClicked();
    void editClicked();
    void deleteClicked();
    void notesClicked();
    void notesReleased();
    void passwordPressed();
    void passwordReleased();
    // A click on the web address, e-mail address or associated file panel
    // (not the click that ends a right-button press, which shows the full
    // text instead); Enter or Space on the focused panel does the same.
    void linkClicked(EntryView::Field field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleAndList();
    void buildFields();
    QWidget* buildDates();
    QFrame* buildButtonRow();
    void buildLongText();
    PanelButton* addCopyButton(const char* name, const QString& field, const QString& spoken, QWidget* parent);
    QLabel* addCaption(const QString& text, const QString& name, QWidget* parent);
    void connectPanel(ValuePanel* panel, Field field);
    void panelPressed(ValuePanel* panel, Field field, Qt::MouseButton button);
    void panelReleased(ValuePanel* panel, Field field, bool release, Qt::MouseButton button);
    void panelClicked(Field field, Qt::MouseButton button);
    bool listViewportMouse(QEvent* event);

    QGridLayout* m_grid = nullptr;
    ValuePanel* m_fileTitle = nullptr;
    QLabel* m_fileTitleCaption = nullptr;
    QLabel* m_listCaption = nullptr;
    QFrame* m_listHolder = nullptr;
    QListView* m_list = nullptr;
    EntryListModel* m_model = nullptr;
    QLabel* m_lockedCover = nullptr;
    std::array<ValuePanel*, FieldCount> m_panels{};
    std::array<QLabel*, FieldCount> m_captions{};
    std::array<PanelButton*, FieldCount> m_copyFor{};
    std::vector<PanelButton*> m_copyButtons;
    QWidget* m_dates = nullptr;
    QFrame* m_buttonRow = nullptr;
    PanelButton* m_add = nullptr;
    PanelButton* m_edit = nullptr;
    PanelButton* m_delete = nullptr;
    PanelButton* m_notes = nullptr;
    PanelButton* m_history = nullptr;
    PanelButton* m_clearHistory = nullptr;
    BevelPanel* m_notesIndicator = nullptr;
    ValuePanel* m_totalEntries = nullptr;
    QFrame* m_longBox = nullptr;
    QLabel* m_longLabel = nullptr;
    bool m_large = false;
    // Per link panel: a right-button press showed the full text, so the
    // click that follows launches nothing.
    std::array<bool, FieldCount> m_skipClick{};
};
