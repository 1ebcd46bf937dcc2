#pragma once

#include "platform/MainHold.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class ClipboardPort;
class MainWindowApi;
class QLabel;
class QListView;
class QPushButton;
class TitleRowsModel;
class ValuePanel;
struct ProgramState;

// FRM_EXPIRATIONS: every entry of the open file whose expiration date has
// been reached, with the date and the days it is overdue; the list can be
// copied and printed. While it is open the main window is disabled.
//
// Lifetime: a window that does not block the code that opened it (it may
// come up in the middle of opening a file). Created with `new`, it deletes
// itself when it closes; the main window keeps it through a QPointer. It is
// no child of the main window, which it disables.
class FrmExpirations : public QDialog
{
    Q_OBJECT
public:
    // `owner` is the window it stays above; `clipboard` takes "&Copy List"
    // (none: the copy does nothing).
    FrmExpirations(ProgramState& state, MainWindowApi& main, ClipboardPort* clipboard, QWidget* owner);

    // Fills the list from the entry table. True when some entry has expired:
    // the first row is then selected, the copy and print buttons enabled and
    // the window ready to show. False leaves it empty and hidden.
    bool load(const QString& fileTitle);

    int rowCount() const;
    TitleRowsModel* rows() const { return m_model; }

    // What the printed list holds: each row's title, expiration date and days
    // over as the details show them, taken from the list's data (no row is
    // selected for it).
    void rowsForPrinting(QStringList& titles, QStringList& expiredDates, QStringList& daysOver) const;

    // Selects a row and shows its details, as a click does.
    void selectRow(int row);

public Q_SLOTS:
    // While the main window is locked the window is hidden, so no entry
    // title stays on the screen, and the main window is enabled for the
    // unlock; unlocking shows it again.
    void setLocked(bool locked);

Q_SIGNALS:
    // "&Print List" was clicked.
    void printRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void onRowChanged();
    void onCopy();
    void holdMain();
    // The date (as this locale writes it) and days over of the entry at a
    // table index.
    void rowTexts(int index, QString& date, QString& daysOver) const;
    // Every row's date and days over, and its title when `titles` is given.
    void listTexts(QStringList* titles, QStringList& dates, QStringList& daysOver) const;

    ProgramState& m_state;
    MainWindowApi& m_main;
    ClipboardPort* m_clipboard = nullptr;
    QPointer<QWidget> m_owner;
    MainHold m_hold;                        // the main window, while shown

    QListView* m_list = nullptr;            // LST_EXPIRATIONS
    TitleRowsModel* m_model = nullptr;
    ValuePanel* m_fileName = nullptr;       // LBL_FILE_NAME
    ValuePanel* m_date = nullptr;           // LBL_EXPIRATION_DATE
    ValuePanel* m_daysOver = nullptr;       // LBL_DAYS_OVER
    QLabel* m_unreadable = nullptr;         // LBL_UNREADABLE: how many dates cannot be read
    QPushButton* m_ok = nullptr;            // CMD_OK
    QPushButton* m_copy = nullptr;          // CMD_COPY
    QPushButton* m_print = nullptr;         // CMD_PRINT

    bool m_hiddenByLock = false;
    bool m_closed = false;
};
