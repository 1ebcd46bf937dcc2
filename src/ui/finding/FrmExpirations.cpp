/*
 * Builds and runs the expired-entries window. The constructor lays out a heading, the file name, a
 * list over a TitleRowsModel, the date and days-over panels and the buttons; load() then fills the
 * model from Expirations::expiredEntries and selects the first row. A row change, by click or by
 * selectRow(), reaches onRowChanged() through the list's currentChanged signal and reads that
 * entry's stored date from the table again through rowTexts(). Copying and printing use
 * listTexts(), which walks every row without touching the selection. Showing, locking and closing
 * keep m_state.expirationsWindowOpen and the main-window hold (m_hold) in step.
 */
#include "ui/finding/FrmExpirations.h"

#include "config/ProgramState.h"
#include "entries/DateText.h"
#include "entries/Expirations.h"
#include "platform/ClipboardPort.h"
#include "platform/MainWindowApi.h"
#include "store/Clock.h"
#include "store/FixedText.h"
#include "ui/finding/TitleRowsModel.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/KeptSize.h"
#include "ui/widgets/ValuePanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

namespace {

// Doubles every '&' in a copy of the text, e.g. "R&D" becomes "R&&D", so a label that treats '&'
// as a shortcut marker shows the ampersand itself.
QString displayed(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The size the person last gave the window; the next one opens with it.
QSize& keptSize()
{
    // One function-local static shared by every FrmExpirations during the run; it stays an invalid
    // QSize until a visible window is first resized.
    static QSize size;
    return size;
}

} // namespace

// No Qt parent is passed, so the window is neither destroyed with the main window nor disabled
// along with it; attachToOwner() below relates it to `owner` instead.
FrmExpirations::FrmExpirations(ProgramState& state, MainWindowApi& main, ClipboardPort* clipboard, QWidget* owner)
    : QDialog(nullptr, Qt::Dialog)
    , m_state(state)
    , m_main(main)
    , m_clipboard(clipboard)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("FRM_EXPIRATIONS"));
    setWindowTitle(QStringLiteral("Tessarin - Expired Entries"));
    setWindowIcon(DrawnIcons::windowIcon());
    // Closing deletes the object, so nothing may keep a raw pointer to it past close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("The following information entries have expired..."), this);
    heading->setObjectName(QStringLiteral("LBL_EXPIRATION_TITLE"));
    WindowSupport::makeHeading(heading);
    grid->addWidget(heading, 0, 0, 1, 4);

    auto* itemsFor = new QLabel(QStringLiteral("Expired Items For:"), this);
    itemsFor->setObjectName(QStringLiteral("LBL_EXPIRED_ITEMS"));
    m_fileName = new ValuePanel(QStringLiteral("Expired Items For"), this);
    m_fileName->setObjectName(QStringLiteral("LBL_FILE_NAME"));
    m_fileName->setElided(true);
    grid->addWidget(itemsFor, 1, 0);
    grid->addWidget(m_fileName, 1, 1, 1, 3);

    m_model = new TitleRowsModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("LST_EXPIRATIONS"));
    m_list->setAccessibleName(QStringLiteral("Expired entries"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setMinimumSize(380, 220);
    // Connected after setModel(), because setModel() gives the view a new selection model; a
    // connection made earlier would go to one that no longer drives the view.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &FrmExpirations::onRowChanged);
    grid->addWidget(m_list, 2, 0, 1, 4);

    // Stays hidden until load() finds both expired rows and unreadable dates.
    m_unreadable = new QLabel(this);
    m_unreadable->setObjectName(QStringLiteral("LBL_UNREADABLE"));
    m_unreadable->setWordWrap(true);
    m_unreadable->hide();
    grid->addWidget(m_unreadable, 3, 0, 1, 4);

    auto* dateLabel = new QLabel(QStringLiteral("Expiration Date:"), this);
    m_date = new ValuePanel(QStringLiteral("Expiration Date"), this);
    m_date->setObjectName(QStringLiteral("LBL_EXPIRATION_DATE"));
    m_date->setMinimumWidth(110);
    auto* daysLabel = new QLabel(QStringLiteral("Days Over:"), this);
    m_daysOver = new ValuePanel(QStringLiteral("Days Over"), this);
    m_daysOver->setObjectName(QStringLiteral("LBL_DAYS_OVER"));
    m_daysOver->setMinimumWidth(70);
    grid->addWidget(dateLabel, 4, 0);
    grid->addWidget(m_date, 4, 1);
    grid->addWidget(daysLabel, 4, 2, Qt::AlignRight);
    grid->addWidget(m_daysOver, 4, 3);

    auto* buttons = new QHBoxLayout;
    m_copy = new QPushButton(QStringLiteral("&Copy List"), this);
    m_copy->setObjectName(QStringLiteral("CMD_COPY"));
    // Copy and print stay disabled unless load() finds at least one expired row.
    m_copy->setEnabled(false);
    m_print = new QPushButton(QStringLiteral("&Print List"), this);
    m_print->setObjectName(QStringLiteral("CMD_PRINT"));
    m_print->setToolTip(QStringLiteral("Print the entry expiration information"));
    m_print->setEnabled(false);
    m_ok = new QPushButton(QStringLiteral("C&lose"), this);
    m_ok->setObjectName(QStringLiteral("CMD_OK"));
    m_ok->setDefault(true);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_print);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    grid->addLayout(buttons, 5, 0, 1, 4);
    // A larger window gives the room to the list.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    connect(m_copy, &QPushButton::clicked, this, &FrmExpirations::onCopy);
    connect(m_print, &QPushButton::clicked, this, &FrmExpirations::printRequested);
    // Close goes through close(), so closeEvent() releases the hold and clears the open flag.
    connect(m_ok, &QPushButton::clicked, this, &FrmExpirations::close);

    setSizeGripEnabled(true);
    // The window's minimum becomes its natural layout size, so the size grip cannot shrink it
    // below that.
    adjustSize();
    setMinimumSize(sizeHint());
    WindowSupport::attachToOwner(this, owner);
}

bool FrmExpirations::load(const QString& fileTitle)
{
    WindowSupport::centreOnScreen(this);
    KeptSize::restore(this, keptSize());
    // An injected clock, when the state has one, decides "today"; otherwise the system date does.
    const QDate today = m_state.clock ? m_state.clock->today() : QDate::currentDate();
    int unreadable = 0;
    // expiredEntries() also counts, through the pointer, the dates it could not read.
    const QVector<Expirations::Row> expired = Expirations::expiredEntries(m_state.file.table, today, &unreadable);
    QVector<QString> titles;
    QVector<int> indexes;
    titles.reserve(expired.size());
    indexes.reserve(expired.size());
    for (const Expirations::Row& row : expired) {
        titles.append(row.title);
        indexes.append(row.index);
    }
    // The two vectors are parallel: row i shows titles[i] and keeps table index indexes[i] as its
    // item data, which onRowChanged() and listTexts() read back.
    m_model->setRows(std::move(titles), std::move(indexes));
    const bool any = m_model->rowCount() > 0;
    // With no rows nothing else changes: the file name and unreadable note stay empty and hidden,
    // the buttons stay disabled and the caller gets false.
    if (any) {
        selectRow(0);
        m_copy->setEnabled(true);
        m_print->setEnabled(true);
        m_fileName->setText(displayed(fileTitle));
        m_unreadable->setText(Expirations::unreadableDatesText(unreadable));
        m_unreadable->setVisible(unreadable > 0);
    }
    WindowSupport::clearToolTipsWhenOff(this, m_state.config.TOOL_TIPS != 0);
    return any;
}

int FrmExpirations::rowCount() const
{
    return m_model->rowCount();
}

void FrmExpirations::selectRow(int row)
{
    // Out of range, including any row of an empty list, does nothing.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row);
    // setCurrentIndex() emits currentChanged only for a new index, so a row that is already
    // current refreshes its details by the direct call below.
    if (m_list->currentIndex() != index)
        m_list->setCurrentIndex(index); // shows the details through currentChanged
    else
        onRowChanged();
}

void FrmExpirations::onRowChanged()
{
    // row is -1 when nothing is current.
    const int row = m_list->currentIndex().row();
    const int index = m_model->itemData(row);
    const EntryTable& table = m_state.file.table;
    // Also catches an index that no longer fits the table, e.g. after entries were removed since
    // load(); the panels are then emptied rather than showing stale text.
    if (row < 0 || index < 0 || index >= table.count()) {
        m_date->clear();
        m_daysOver->clear();
        return;
    }
    QString date;
    QString days;
    rowTexts(index, date, days);
    m_date->setText(displayed(date));
    m_daysOver->setText(days);
}

void FrmExpirations::rowTexts(int index, QString& date, QString& daysOver) const
{
    // The text is read from the table now, not taken from the list, so later edits to the entry
    // show.
    const QString stored = m_state.file.table.text(index, EntryField::ExpirationDate);
    const QDate today = m_state.clock ? m_state.clock->today() : QDate::currentDate();
    const QDate day = DateText::parseShortDate(stored, today);
    // The date as this locale writes it; the text as stored when the entry
    // changed since the list was made and holds no date now.
    date = day.isValid() ? DateText::shortDate(day) : FixedText::trimmed(stored);
    // Whole days from the date to today: a date three days back gives "3", today gives "0", a
    // later date or an unreadable one gives an empty text.
    daysOver = day.isValid() && day <= today ? QString::number(day.daysTo(today)) : QString();
}

void FrmExpirations::listTexts(QStringList* titles, QStringList& dates, QStringList& daysOver) const
{
    const int rows = m_model->rowCount();
    const EntryTable& table = m_state.file.table;
    // Built from the list's own data, without selecting a row. Many entries
    // share a date: each stored text is read once.
    struct Texts
    {
        QString date;
        QString days;
    };
    // Keyed by the stored date text: rowTexts() depends only on that text and today, so rows
    // sharing the text get identical results.
    QHash<QString, Texts> seen;
    dates.reserve(rows);
    daysOver.reserve(rows);
    if (titles)
        titles->reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const int index = m_model->itemData(row);
        Texts texts;
        // A row whose index no longer fits the table still adds an empty date and days and its
        // title, so the three lists always stay the same length.
        if (index >= 0 && index < table.count()) {
            const QString stored = table.text(index, EntryField::ExpirationDate);
            auto it = seen.constFind(stored);
            if (it == seen.constEnd()) {
                rowTexts(index, texts.date, texts.days);
                it = seen.insert(stored, texts);
            }
            texts = *it;
        }
        dates << texts.date;
        daysOver << texts.days;
        if (titles)
            *titles << m_model->title(row);
    }
}

void FrmExpirations::rowsForPrinting(QStringList& titles, QStringList& expiredDates, QStringList& daysOver) const
{
    // Cleared first, because listTexts() only appends.
    titles.clear();
    expiredDates.clear();
    daysOver.clear();
    listTexts(&titles, expiredDates, daysOver);
}

void FrmExpirations::onCopy()
{
    if (m_model->rowCount() == 0)
        return;
    QStringList titles;
    QStringList dates;
    QStringList days;
    listTexts(&titles, dates, days);
    // Neither the clipboard indicator nor the log: the list names no secret.
    if (m_clipboard)
        m_clipboard->setText(Expirations::copyListText(dates, titles));
}

// ---------------------------------------------------------------- window

void FrmExpirations::holdMain()
{
    // Only one hold at a time, and none after closing, while hidden by a lock or before the window
    // is shown; repeated show events therefore take a single hold.
    if (m_closed || m_hiddenByLock || !isVisible() || m_hold.holding())
        return;
    if (m_main.alwaysOnTop())
        m_main.dropTopmost();
    // The hold is given back in setLocked() and closeEvent().
    m_hold = ::holdMain(&m_main);
}

void FrmExpirations::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set on every show, including the show after an unlock; cleared again when a lock hides the
    // window and when it closes.
    m_state.expirationsWindowOpen = true;
    holdMain();
    activateWindow();
    // The list takes the focus, so the arrow keys move through rows at once.
    m_list->setFocus();
}


void FrmExpirations::setLocked(bool locked)
{
    // After closing the window is about to be deleted, so lock changes are ignored.
    if (m_closed)
        return;
    // Locked while shown: hidden, and showEvent() retakes the hold and the flag when the unlock
    // shows it again.
    if (locked && isVisible()) {
        m_hiddenByLock = true;
        hide();
        // The tray and the unlock need the main window while this one is away.
        m_state.expirationsWindowOpen = false;
        m_hold.release();
    } else if (!locked && m_hiddenByLock) {
        m_hiddenByLock = false;
        show();
    } else if (locked && !isVisible()) {
        // Not shown yet: it waits for the unlock.
        m_hiddenByLock = true;
    }
}

void FrmExpirations::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resizes before the window is visible, such as adjustSize() in the constructor, do not
    // overwrite the size kept for the next window.
    if (isVisible())
        keptSize() = event->size();
}

void FrmExpirations::reject()
{
    // Escape goes through close() as well, so the delete-on-close and the bookkeeping in
    // closeEvent() happen as for the Close button.
    close();
}

void FrmExpirations::closeEvent(QCloseEvent* event)
{
    // A close can arrive more than once; the flag and the hold are handled the first time only.
    if (!m_closed) {
        m_closed = true;
        m_state.expirationsWindowOpen = false;
        m_hold.release();
    }
    // QDialog::closeEvent is skipped: for a visible dialog it calls reject(), which here calls
    // close() again.
    QWidget::closeEvent(event);
}
