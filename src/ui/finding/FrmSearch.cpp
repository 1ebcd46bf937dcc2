/*
 * Builds and runs the search window and the CategoryPanel buttons it holds. The constructor
 * assembles the search row, the result list over a TitleRowsModel, a details box sharing the
 * list's grid cell and one CategoryPanel per Search category; typing enables "Search Now" through
 * Search::canSearch. onSearch() runs Search::findEntries with a progress callback that also pumps
 * events, then fills the model with titles and codes; each change of current row lights the
 * categories Search::categoriesOf reports for that row's code. Pressing a category shows that
 * field's text, and releasing, clearing, searching again or closing hides and wipes it.
 * m_searching, m_closing and m_fresh carry the state the handlers share.
 */
#include "ui/finding/FrmSearch.h"

#include "config/ProgramState.h"
#include "entries/Search.h"
#include "output/ActivityLog.h"
#include "output/LogEvents.h"
#include "platform/MainWindowApi.h"
#include "ui/finding/TitleRowsModel.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/FloodBar.h"
#include "ui/widgets/KeptSize.h"
#include "ui/widgets/WindowSupport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Caption colours for categories that the current result lacks and has.
const QColor kGrey(128, 128, 128);
const QColor kBlack(0, 0, 0);

QString displayed(const QString& text)
{
    // Doubles every '&', e.g. "R&D" becomes "R&&D", so shortcut-reading labels and group titles
    // show the ampersand itself.
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The size the person last gave the window; the next one opens with it.
QSize& keptSize()
{
    // One size shared by every search window during the run; invalid until a visible window is
    // first resized.
    static QSize size;
    return size;
}

} // namespace

// ---------------------------------------------------------------- CategoryPanel

void CategoryPanel::keyPressEvent(QKeyEvent* event)
{
    // The keyboard holds a category as the mouse does: shown while Space is
    // down.
    if (event->key() == Qt::Key_Space) {
        // A disabled panel swallows Space without showing anything; otherwise it looks pressed and
        // emits pressed(Qt::LeftButton), the signal FrmSearch connects to showField().
        if (isEnabled() && m_space.press(event)) {
            setLook(Look::Pressed);
            Q_EMIT pressed(Qt::LeftButton);
        }
        // Space never reaches PanelButton, whatever the outcome.
        return;
    }
    PanelButton::keyPressEvent(event);
}

void CategoryPanel::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // Emits released only when release() reports the key was held, mirroring the press;
        // FrmSearch then hides the field.
        if (m_space.release(event)) {
            setLook(Look::Resting);
            Q_EMIT released(Qt::LeftButton);
        }
        return;
    }
    PanelButton::keyReleaseEvent(event);
}

void CategoryPanel::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus with Space still held releases the panel, so the details box does not stay
    // open with no key down.
    if (m_space.leave()) {
        setLook(Look::Resting);
        Q_EMIT released(Qt::LeftButton);
    }
    PanelButton::focusOutEvent(event);
}

// ---------------------------------------------------------------- FrmSearch

FrmSearch::FrmSearch(ProgramState& state, MainWindowApi& main, QWidget* parent)
    : QDialog(parent, Qt::Dialog)
    , m_state(state)
    , m_main(main)
{
    setObjectName(QStringLiteral("FRM_SEARCH"));
    setWindowTitle(QStringLiteral("Tessarin - Data Search..."));
    setWindowIcon(DrawnIcons::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal and deleted on close, like the expirations window, but created with a Qt parent.
    setModal(false);

    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("Search all entry data for selected text..."), this);
    heading->setObjectName(QStringLiteral("LBL_INSTRUCTIONS"));
    WindowSupport::makeHeading(heading);
    grid->addWidget(heading, 0, 0, 1, 2);
    // The build steps create m_fileTitle, m_list, m_details, m_entries, m_progress and
    // m_categoryFrame, which the layout code below uses, so they run first.
    QHBoxLayout* searchRow = buildSearchRow();
    buildResults();
    buildCategories();
    buildDetails();

    auto* left = new QVBoxLayout;
    auto* resultsFor = new QHBoxLayout;
    auto* resultsLabel = new QLabel(QStringLiteral("Search Results For:"), this);
    resultsLabel->setObjectName(QStringLiteral("LBL_RESULTS"));
    resultsFor->addWidget(resultsLabel);
    resultsFor->addWidget(m_fileTitle, 1);
    left->addLayout(resultsFor);
    auto* listLabel = new QLabel(QStringLiteral("&Entry titles for search results..."), this);
    listLabel->setObjectName(QStringLiteral("LBL_LIST"));
    listLabel->setBuddy(m_list);
    left->addWidget(listLabel);
    // The details box lies over the result list while a category is held.
    auto* listArea = new QGridLayout;
    // Both widgets share one cell; the details box, added second, is hidden below and raised over
    // the list by showField().
    listArea->addWidget(m_list, 0, 0);
    listArea->addWidget(m_details, 0, 0);
    left->addLayout(listArea, 1);
    left->addWidget(m_entries);
    left->addWidget(m_progress);

    grid->addLayout(searchRow, 1, 0, 1, 2);
    grid->addLayout(left, 2, 0);
    grid->addWidget(m_categoryFrame, 2, 1);
    // A larger window gives the room to the result list.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);

    connect(m_text, &QLineEdit::textChanged, this, &FrmSearch::onTextChanged);
    connect(m_search, &QPushButton::clicked, this, &FrmSearch::onSearch);
    connect(m_clear, &QPushButton::clicked, this, &FrmSearch::onClear);
    connect(m_close, &QPushButton::clicked, this, &FrmSearch::close);

    // Loading.
    greyCategories();
    m_details->hide();
    WindowSupport::clearToolTipsWhenOff(this, state.config.TOOL_TIPS != 0);
    setSizeGripEnabled(true);
    adjustSize();
    setMinimumSize(sizeHint());
    // Applied after the minimum size is set, after adjustSize().
    KeptSize::restore(this, keptSize());
    m_text->setFocus();
}

QHBoxLayout* FrmSearch::buildSearchRow()
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search Stri&ng"), this);
    label->setObjectName(QStringLiteral("LBL_SEARCH"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("TXT_SEARCH"));
    m_text->setMaxLength(Search::MaxTextLength);
    m_text->setMinimumWidth(260);
    restrictToCp1252(m_text);
    label->setBuddy(m_text);

    m_search = new QPushButton(QStringLiteral("&Search Now"), this);
    m_search->setObjectName(QStringLiteral("CMD_SEARCH"));
    m_search->setDefault(true);
    // Enabled by onTextChanged() once the text passes Search::canSearch.
    m_search->setEnabled(false);
    m_clear = new QPushButton(QStringLiteral("Clear All"), this);
    m_clear->setObjectName(QStringLiteral("CMD_CLEAR"));
    // Enabled once a search finishes.
    m_clear->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CMD_CLOSE"));

    row->addWidget(label);
    row->addWidget(m_text, 1);
    row->addWidget(m_search);
    row->addWidget(m_clear);
    row->addWidget(m_close);
    return row;
}

void FrmSearch::buildResults()
{
    m_fileTitle = new BevelPanel(this);
    m_fileTitle->setObjectName(QStringLiteral("LBL_FILE_TITLE"));
    m_fileTitle->setAccessibleName(QStringLiteral("File title"));
    m_fileTitle->setElideLongText(true);
    m_fileTitle->setMinimumWidth(180);

    m_model = new TitleRowsModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("LST_RESULTS"));
    m_list->setAccessibleName(QStringLiteral("Search results"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setMinimumSize(320, 280);
    // The list stays disabled until a search has filled it.
    m_list->setEnabled(false);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &FrmSearch::onResultChanged);

    m_entries = new QLabel(Search::resultCountText(0), this);
    m_entries->setObjectName(QStringLiteral("LBL_ENTRIES"));

    m_progress = new FloodBar(this);
    m_progress->setObjectName(QStringLiteral("PAN_PROGRESS"));
    m_progress->setAccessibleName(QStringLiteral("Search progress"));
}

void FrmSearch::buildCategories()
{
    m_categoryFrame = new QGroupBox(QStringLiteral("Entry Categories"), this);
    m_categoryFrame->setObjectName(QStringLiteral("FRA_DETAILS"));
    auto* column = new QVBoxLayout(m_categoryFrame);
    auto* note = new QLabel(QStringLiteral("(Entry fields containing search string text Click on a field item to "
                                           "view the entry text.)"),
                            m_categoryFrame);
    note->setObjectName(QStringLiteral("LBL_NOTE"));
    note->setWordWrap(true);
    note->setMaximumWidth(180);
    column->addWidget(note);
    // Categories are numbered from 1: panel k is stored at m_categories[k - 1] and named with k
    // itself.
    for (int k = 1; k <= Search::CategoryCount; ++k) {
        const Search::Category& c = Search::category(k);
        auto* panel = new CategoryPanel(QString::fromLatin1(c.caption), m_categoryFrame);
        panel->setObjectName(QStringLiteral("PAN_FIELDS_%1").arg(k));
        panel->setMinimumSize(160, 26);
        // k is captured by value, so each panel shows its own category; the mouse button argument
        // is ignored.
        connect(panel, &PanelButton::pressed, this, [this, k](Qt::MouseButton) { showField(k); });
        connect(panel, &PanelButton::released, this, [this](Qt::MouseButton) { hideField(); });
        column->addWidget(panel);
        m_categories[k - 1] = panel;
    }
    column->addStretch(1);
}

void FrmSearch::buildDetails()
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("PIC_TEXT_DETAILS"));
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    box->setLineWidth(2);
    box->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(box);
    m_detailsTitle = new QLabel(box);
    m_detailsTitle->setObjectName(QStringLiteral("LBL_DETAILS_TITLE"));
    // Plain text, so an entry title or heading is never read as markup.
    m_detailsTitle->setTextFormat(Qt::PlainText);
    WindowSupport::makeHeading(m_detailsTitle);
    m_detailsFrame = new QGroupBox(box);
    m_detailsFrame->setObjectName(QStringLiteral("FRA_DETAILS_TEXT"));
    auto* inner = new QVBoxLayout(m_detailsFrame);
    m_detailsText = new QLabel(m_detailsFrame);
    m_detailsText->setObjectName(QStringLiteral("LBL_TEXT_DETAILS"));
    // Entry text is shown as it is: never read as markup.
    m_detailsText->setTextFormat(Qt::PlainText);
    m_detailsText->setWordWrap(true);
    m_detailsText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(m_detailsText, 1);
    column->addWidget(m_detailsTitle);
    column->addWidget(m_detailsFrame, 1);
    // Stored last; the constructor's layout code places it over the list.
    m_details = box;
}

// ---------------------------------------------------------------- behaviour

void FrmSearch::setFileTitle(const QString& title)
{
    m_fileTitle->setText(displayed(title));
    // The accessible description keeps the title without the doubled ampersands.
    m_fileTitle->setAccessibleDescription(title);
}

void FrmSearch::onTextChanged()
{
    // During a search the button stays disabled, showing "Searching...", whatever the text does;
    // onSearch() re-evaluates it at the end.
    if (!m_searching)
        m_search->setEnabled(Search::canSearch(m_text->text()));
}

void FrmSearch::greyCategories()
{
    for (CategoryPanel* panel : m_categories) {
        panel->setTextColor(kGrey);
        panel->setEnabled(false);
    }
}

void FrmSearch::onSearch()
{
    // processEvents() in the callback can deliver another search request, so a running search or
    // an unusable text returns at once.
    if (m_searching || !Search::canSearch(m_text->text()))
        return;
    m_searching = true;
    // The old results, the shown field and the lit categories are dropped before the new search
    // starts.
    hideField();
    m_model->clear();
    m_list->setEnabled(false);
    greyCategories();
    m_search->setText(QStringLiteral("Searching..."));
    m_search->setEnabled(false);
    m_clear->setEnabled(false);

    // A search of a large file lets the window repaint its progress and take
    // a click on "&Close" now and then; the table is read afresh each step.
    const QPointer<FrmSearch> self(this);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // Events are pumped at most about once every m_eventsEveryMs milliseconds, however often the
    // callback is called.
    const int every = m_eventsEveryMs;
    const QVector<Search::Hit> hits =
        Search::findEntries(m_state.file.table, m_text->text(), [&self, &sinceEvents, every](int percent) {
            // The callback answers false once the window is closing or gone.
            if (!self || self->m_closing)
                return false;
            self->m_progress->setPercent(percent);
            if (sinceEvents.elapsed() >= every) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            // Checked again, because the close may have arrived during processEvents().
            return self && !self->m_closing;
        });
    // After a close nothing else is touched; m_searching stays true, so this window starts no
    // further search.
    if (!self || m_closing)
        return;

    QVector<QString> titles;
    QVector<int> codes;
    titles.reserve(hits.size());
    codes.reserve(hits.size());
    for (const Search::Hit& hit : hits) {
        titles.append(hit.title);
        // Codes run parallel to titles; onResultChanged() reads a row's code back through
        // itemData() for Search::categoriesOf.
        codes.append(hit.code);
    }
    m_model->setRows(std::move(titles), std::move(codes));
    m_list->setEnabled(true);
    m_searching = false;
    m_search->setText(QStringLiteral("&Search Now"));
    m_search->setEnabled(Search::canSearch(m_text->text()));
    m_clear->setEnabled(true);
    // The progress bar is emptied for the next search.
    m_progress->setPercent(0);
    m_entries->setText(Search::resultCountText(int(hits.size())));
}

void FrmSearch::onResultChanged()
{
    // Greying first means a row with no categories, or no current row after the model is cleared,
    // leaves every panel grey and disabled.
    greyCategories();
    const int row = m_list->currentIndex().row();
    if (row < 0)
        return;
    for (int k : Search::categoriesOf(m_model->itemData(row))) {
        // Category numbers outside 1..CategoryCount are ignored.
        if (k >= 1 && k <= Search::CategoryCount) {
            m_categories[k - 1]->setEnabled(true);
            m_categories[k - 1]->setTextColor(kBlack);
        }
    }
}

void FrmSearch::showField(int category)
{
    const int row = m_list->currentIndex().row();
    if (row < 0)
        return;
    const QString title = m_model->title(row);
    // The entry is found by title, not by the row's code: with two entries of the same title, the
    // first one's text is shown.
    const int index = Search::firstEntryTitled(m_state.file.table, title);
    // No entry with that title in the table now: nothing is shown.
    if (index < 0)
        return;
    const Search::Category& c = Search::category(category);
    const QString text = Search::categoryText(m_state.file.table, index, category);
    m_detailsText->setText(text);
    // A screen reader reads the text itself, with the field it comes from.
    m_detailsText->setAccessibleName(text);
    m_detailsText->setAccessibleDescription(QString::fromLatin1(c.heading));
    m_detailsTitle->setText(QString::fromLatin1(c.heading));
    // A group box title reads '&' as a shortcut marker, hence displayed().
    m_detailsFrame->setTitle(displayed(title));
    m_details->show();
    // Raised so it lies above the list in their shared cell.
    m_details->raise();
}

void FrmSearch::hideField()
{
    m_details->hide();
    // The shown text (a password perhaps) does not stay behind in the window.
    m_detailsText->clear();
    m_detailsText->setAccessibleName(QString());
    m_detailsText->setAccessibleDescription(QString());
}

void FrmSearch::onClear()
{
    hideField();
    greyCategories();
    m_text->clear();
    m_model->clear();
    m_list->setEnabled(false);
    m_text->setFocus();
    // Back to the state before any search: empty text, no results, disabled list and a zero count.
    m_entries->setText(Search::resultCountText(0));
}

void FrmSearch::setLocked(bool locked)
{
    // A lock closes the window outright, dropping the results and any shown field text; unlocking
    // does not bring it back.
    if (locked)
        close();
}

void FrmSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show runs onActivated() from here; later activations come through
    // changeEvent().
    if (m_fresh)
        onActivated();
}

void FrmSearch::changeEvent(QEvent* event)
{
    // Every activation re-applies the stay-on-top flag while the main window is always on top.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        onActivated();
    QDialog::changeEvent(event);
}

void FrmSearch::onActivated()
{
    // Over an always-on-top main window the search window stays on top too;
    // otherwise it comes to the front once, when it first shows.
    if (m_main.alwaysOnTop()) {
        // windowHandle() can be null before the native window exists; the flag is then not set
        // this time.
        if (QWindow* w = windowHandle())
            w->setFlag(Qt::WindowStaysOnTopHint, true);
    } else if (m_fresh) {
        raise();
        activateWindow();
    }
    // Cleared after the first activation either way, so the raise happens once.
    m_fresh = false;
}

void FrmSearch::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resizes before the window is visible do not overwrite the kept size.
    if (isVisible())
        keptSize() = event->size();
}

void FrmSearch::reject()
{
    // Escape goes through close(), so closeEvent() stops a running search and wipes the shown
    // field.
    close();
}

void FrmSearch::closeEvent(QCloseEvent* event)
{
    // A search still running stops at its next step; the results go with
    // the window.
    m_closing = true;
    hideField();
    // QDialog::closeEvent is skipped: for a visible dialog it calls reject(), which here calls
    // close() again.
    QWidget::closeEvent(event);
}
