// The entry list and the view of the current entry inside FRM_MAIN.

#include "ui/main/FrmMain.h"

#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/main/EntryDisplay.h"
#include "store/EntryListModel.h"
#include "store/FixedText.h"
#include "ui/entrydialogs/FrmNotes.h"
#include "ui/widgets/PanelButton.h"
#include "config/ProgramState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>

namespace {

struct Field
{
    const char* panel;
    const char* caption;
    const char* copy;       // copy panel, or null
    bool link;
};

// In the order the view shows them; the first six move in the large view.
const Field Fields[] = {
    {"LBL_TITLE", "Entry Title", nullptr, false},
    {"LBL_GENERAL", "General Information", "PAN_COPY_GENERAL", false},
    {"LBL_USER_NAME", "User Name", "PAN_COPY_USER", false},
    {"LBL_PASSWORD", "Password  (Click To View)", "PAN_COPY_PASSWORD", false},
    {"LBL_URL", "Web Site URL", "PAN_COPY_URL", true},
    {"LBL_EMAIL", "E-Mail Address", "PAN_COPY_EMAIL", true},
    {"LBL_APPLICATION", "Associated File or Program", "PAN_COPY_APP", true},
};
constexpr int LargeViewFields = 6;

// The nine panels hide-entry-items blacks out.
const char* const Hideable[] = {"LBL_TITLE", "LBL_GENERAL", "LBL_USER_NAME", "LBL_PASSWORD", "LBL_URL",
                                "LBL_EMAIL", "LBL_EXPIRATION", "LBL_DAYS", "LBL_APPLICATION"};

QString tipFor(const QString& caption)
{
    return QStringLiteral("Copy the %1 to the clipboard").arg(caption);
}

} // namespace

void FrmMain::buildView()
{
    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("PAN_VIEW"));
    m_grid = new QGridLayout(m_view);
    m_grid->setContentsMargins(2, 2, 2, 2);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(1);

    auto caption = [this](const QString& text, const QString& name) {
        auto* l = new QLabel(text, m_view);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    QFont valueFont = font();
    valueFont.setBold(true);

    m_fileTitle = new BevelPanel(m_view);
    m_fileTitle->setObjectName(QStringLiteral("LBL_FILE_TITLE"));
    m_fileTitle->setFont(valueFont);
    m_fileTitle->setAccessibleName(QStringLiteral("File Title"));
    m_fileTitle->setToolTip(QStringLiteral("Title of the open information file"));
    m_fileTitle->installEventFilter(this);
    m_captions.insert(QStringLiteral("LBL_FILE_TITLE"), caption(QStringLiteral("File Title"), QStringLiteral("LBL_FILE_TITLE_CAPTION")));

    m_listCaption = caption(QStringLiteral("&Information List"), QStringLiteral("LBL_LIST_CAPTION"));
    m_listHolder = new QFrame(m_view);
    m_listHolder->setObjectName(QStringLiteral("PAN_LST_HOLDER"));
    auto* holder = new QVBoxLayout(m_listHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(m_listHolder);
    m_list->setObjectName(QStringLiteral("LST_MAIN"));
    m_list->setAccessibleName(QStringLiteral("Information List"));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows carry the stored, padded title; the padding must not end in "...".
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::PreventContextMenu);
    m_list->setToolTip(QStringLiteral("Select an entry to view it; double-click to edit it"));
    QPalette lp = m_list->palette();
    lp.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_list->setPalette(lp);
    m_model = new EntryListModel(this);
    m_list->setModel(m_model);
    m_listCaption->setBuddy(m_list);
    holder->addWidget(m_list);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showCurrentEntry(); });
    connect(m_list, &QListView::doubleClicked, this, [this] { editEntry(); });
    m_controls.insert(QStringLiteral("LST_MAIN"), m_list);

    m_lockedCover = new QLabel(m_listHolder);
    m_lockedCover->setObjectName(QStringLiteral("PIC_LOCKED"));
    static_cast<QLabel*>(m_lockedCover)->setPixmap(DrawnIcons::lockPicture(false, 64));
    static_cast<QLabel*>(m_lockedCover)->setAlignment(Qt::AlignCenter);
    m_lockedCover->setAutoFillBackground(true);
    m_lockedCover->hide();

    for (const Field& f : Fields) {
        const QString name = QString::fromLatin1(f.panel);
        auto* panel = new BevelPanel(m_view);
        panel->setObjectName(name);
        panel->setFont(valueFont);
        panel->setTextColor(f.link ? ViewColor::Link : ViewColor::Value);
        panel->setAccessibleName(QString::fromLatin1(f.caption));
        panel->setMinimumWidth(120);
        panel->installEventFilter(this);
        m_panels.insert(name, panel);
        QLabel* cap = caption(QString::fromLatin1(f.caption), name + QStringLiteral("_CAPTION"));
        m_captions.insert(name, cap);
        if (f.copy) {
            auto* copy = new PanelButton(QString(), m_view);
            copy->setObjectName(QString::fromLatin1(f.copy));
            copy->setPixmap(DrawnIcons::toolIcon(QStringLiteral("copy")).pixmap(14, 14));
            copy->setFixedSize(22, 20);
            copy->setLookColors(QColor(0, 0, 192), QColor(0, 0, 192), Qt::black);
            copy->setToolTip(tipFor(QString::fromLatin1(f.caption)));
            copy->setAccessibleName(tipFor(QString::fromLatin1(f.caption)));
            m_buttons.insert(copy->objectName(), copy);
            m_controls.insert(copy->objectName(), copy);
        }
    }
    m_panels.value(QStringLiteral("LBL_PASSWORD"))->setToolTip(QStringLiteral("Hold the left mouse button here to see the password"));
    m_panels.value(QStringLiteral("LBL_URL"))->setCursor(Qt::PointingHandCursor);
    m_panels.value(QStringLiteral("LBL_EMAIL"))->setCursor(Qt::PointingHandCursor);
    m_panels.value(QStringLiteral("LBL_APPLICATION"))->setCursor(Qt::PointingHandCursor);

    // Dates and expiry.
    auto* dates = new QWidget(m_view);
    dates->setObjectName(QStringLiteral("PAN_DATES"));
    auto* dl = new QGridLayout(dates);
    dl->setContentsMargins(0, 4, 0, 0);
    dl->setHorizontalSpacing(4);
    const char* dateNames[3] = {"LBL_CREATED", "LBL_MODIFIED", "LBL_EXPIRATION"};
    const char* dateCaptions[3] = {"Created:", "Modified:", "Expiration:"};
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(dateNames[i]);
        auto* cap = new QLabel(QString::fromLatin1(dateCaptions[i]), dates);
        cap->setObjectName(name + QStringLiteral("_CAPTION"));
        auto* panel = new BevelPanel(dates);
        panel->setObjectName(name);
        panel->setAccessibleName(QString::fromLatin1(dateCaptions[i]).chopped(1));
        if (i == 2)
            panel->setTextColor(ViewColor::Value);
        m_panels.insert(name, panel);
        m_captions.insert(name, cap);
        dl->addWidget(cap, i, 0);
        dl->addWidget(panel, i, 1);
    }
    auto* days = new BevelPanel(dates);
    days->setObjectName(QStringLiteral("LBL_DAYS"));
    days->setAccessibleName(QStringLiteral("Days until expiration"));
    days->setToolTip(QStringLiteral("Days until the entry expires"));
    days->setAlignment(Qt::AlignCenter);
    days->setFont(valueFont);
    days->setFixedWidth(60);
    days->setTextColor(ViewColor::Value);
    m_panels.insert(QStringLiteral("LBL_DAYS"), days);
    dl->addWidget(days, 2, 2);
    auto* copyExp = new PanelButton(QString(), dates);
    copyExp->setObjectName(QStringLiteral("PAN_COPY_EXPIRATION"));
    copyExp->setPixmap(DrawnIcons::toolIcon(QStringLiteral("copy")).pixmap(14, 14));
    copyExp->setFixedSize(22, 20);
    copyExp->setLookColors(QColor(0, 0, 192), QColor(0, 0, 192), Qt::black);
    copyExp->setToolTip(tipFor(QStringLiteral("Expiration Date")));
    copyExp->setAccessibleName(tipFor(QStringLiteral("Expiration Date")));
    m_buttons.insert(copyExp->objectName(), copyExp);
    m_controls.insert(copyExp->objectName(), copyExp);
    dl->addWidget(copyExp, 2, 3);
    dl->setColumnStretch(1, 1);
    m_controls.insert(QStringLiteral("PAN_DATES"), dates);

    // The button panels under the view.
    auto* buttons = new QFrame(m_view);
    buttons->setObjectName(QStringLiteral("PAN_BUTTONS"));
    static_cast<QFrame*>(buttons)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(3, 3, 3, 3);
    struct B {
        const char* name;
        const char* caption;
        const char* tip;
        QColor press, dbl, release;
    };
    const B defs[] = {
        {"CMD_ADD_ENTRY", "Add Entry", "Add a new entry (control + insert)", QColor(0, 128, 0), QColor(64, 64, 64), Qt::black},
        {"CMD_EDIT_ENTRY", "Edit Entry", "Edit the currently selected entry (shift + insert)", QColor(128, 128, 0), QColor(64, 64, 64), Qt::black},
        {"CMD_DELETE_ENTRY", "Delete Entry", "Delete the currently selected entry (shift + delete)", QColor(128, 0, 0), QColor(64, 64, 64), Qt::black},
        {"CMD_NOTES", "Notes...", "View and edit the notes of this entry (n)", QColor(), QColor(64, 64, 64), QColor()},
        {"CMD_PASSWORD_HISTORY", "Password History...", "Earlier passwords of this entry", QColor(), QColor(), QColor()},
        {"CMD_CLEAR_HISTORY", "", "Clear the password history of this entry", QColor(), QColor(), QColor()},
    };
    for (const B& d : defs) {
        auto* b = new PanelButton(QString::fromLatin1(d.caption), buttons);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setLookColors(d.press, d.dbl, d.release);
        b->setToolTip(QString::fromLatin1(d.tip));
        b->setAccessibleName(QString::fromLatin1(d.tip));
        b->setMinimumHeight(26);
        b->setTextColor(Qt::black);
        m_buttons.insert(b->objectName(), b);
        m_controls.insert(b->objectName(), b);
        if (qstrcmp(d.name, "CMD_CLEAR_HISTORY") == 0) {
            b->setPixmap(DrawnIcons::toolIcon(QStringLiteral("close")).pixmap(16, 16));
            b->setFixedWidth(30);
        } else {
            b->setMinimumWidth(90);
        }
        bl->addWidget(b);
        if (qstrcmp(d.name, "CMD_NOTES") == 0) {
            m_notesIndicator = new BevelPanel(buttons);
            m_notesIndicator->setObjectName(QStringLiteral("PAN_NOTES"));
            m_notesIndicator->setFixedSize(10, 10);
            m_notesIndicator->setBackgroundColor(ViewColor::NotesOff);
            m_notesIndicator->setAccessibleName(QStringLiteral("Notes indicator"));
            m_notesIndicator->setToolTip(QStringLiteral("Red when the entry has notes"));
            bl->addWidget(m_notesIndicator, 0, Qt::AlignVCenter);
        }
    }
    bl->addStretch(1);
    auto* totalCaption = new QLabel(QStringLiteral("Total Entries"), buttons);
    totalCaption->setObjectName(QStringLiteral("LBL_TOTAL_ENTRIES_CAPTION"));
    m_totalEntries = new BevelPanel(buttons);
    m_totalEntries->setObjectName(QStringLiteral("LBL_TOTAL_ENTRIES"));
    m_totalEntries->setAccessibleName(QStringLiteral("Total Entries"));
    m_totalEntries->setAlignment(Qt::AlignCenter);
    m_totalEntries->setFixedWidth(70);
    m_totalEntries->setFont(valueFont);
    bl->addWidget(totalCaption);
    bl->addWidget(m_totalEntries);
    m_controls.insert(QStringLiteral("PAN_BUTTONS"), buttons);

    PanelButton* add = m_buttons.value(QStringLiteral("CMD_ADD_ENTRY"));
    connect(add, &PanelButton::clicked, this, [this] {
        resetLockAndExitCounters();
        addEntry();
    });
    connect(m_buttons.value(QStringLiteral("CMD_EDIT_ENTRY")), &PanelButton::clicked, this, [this] { editEntry(); });
    connect(m_buttons.value(QStringLiteral("CMD_DELETE_ENTRY")), &PanelButton::clicked, this,
            [this] { resetLockAndExitCounters(); });
    PanelButton* notes = m_buttons.value(QStringLiteral("CMD_NOTES"));
    connect(notes, &PanelButton::clicked, this, [this] { openNotes(); });
    connect(notes, &PanelButton::released, this, [this, notes] {
        const int i = m_state.file.table.currentIndex();
        const bool hasNotes = m_state.fileOpen && !m_state.file.table.isEmpty()
            && !FixedText::trimmed(m_state.file.table.text(i, EntryField::EntryNotes)).isEmpty();
        if (m_state.notesWindowOpen && hasNotes) {
            notes->setTextColor(ViewColor::NotesOn);
            m_notesIndicator->setBackgroundColor(ViewColor::NotesOn);
        } else if (!m_state.notesWindowOpen && !hasNotes) {
            notes->setTextColor(Qt::black);
            m_notesIndicator->setBackgroundColor(ViewColor::NotesOff);
        }
    });

    // The full-text pop-up, parked until a right button is held.
    m_longBox = new QFrame(centralWidget() ? centralWidget() : this);
    m_longBox->setObjectName(QStringLiteral("PIC_LONG_TEST"));
    static_cast<QFrame*>(m_longBox)->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_longBox->setAutoFillBackground(true);
    QPalette tp = m_longBox->palette();
    tp.setColor(QPalette::Window, QColor(255, 255, 225));
    m_longBox->setPalette(tp);
    auto* ll = new QHBoxLayout(m_longBox);
    ll->setContentsMargins(2, 1, 2, 1);
    m_longLabel = new QLabel(m_longBox);
    m_longLabel->setObjectName(QStringLiteral("LBL_LONG_TEST"));
    m_longLabel->setTextFormat(Qt::PlainText);
    m_longLabel->setFont(valueFont);
    ll->addWidget(m_longLabel);
    m_longBox->hide();

    layoutView(false);
}

void FrmMain::layoutView(bool large)
{
    // Take everything out, then place it for the chosen layout.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);

    QWidget* dates = m_controls.value(QStringLiteral("PAN_DATES"));
    QWidget* buttons = m_controls.value(QStringLiteral("PAN_BUTTONS"));
    m_grid->addWidget(m_captions.value(QStringLiteral("LBL_FILE_TITLE")), 0, 0);
    m_grid->addWidget(m_fileTitle, 1, 0);
    m_grid->addWidget(m_listCaption, 2, 0);

    const int fieldCount = int(std::size(Fields));
    if (!large) {
        m_list->setMinimumHeight(0);
        m_listHolder->setMaximumHeight(QWIDGETSIZE_MAX);
        m_grid->addWidget(m_listHolder, 3, 0, 2 * fieldCount - 2, 1);
        for (int i = 0; i < fieldCount; ++i) {
            const QString name = QString::fromLatin1(Fields[i].panel);
            m_grid->addWidget(m_captions.value(name), 2 * i, 1, 1, 2);
            m_grid->addWidget(m_panels.value(name), 2 * i + 1, 1);
            if (Fields[i].copy)
                m_grid->addWidget(m_buttons.value(QString::fromLatin1(Fields[i].copy)), 2 * i + 1, 2);
        }
        m_grid->addWidget(dates, 2 * fieldCount + 1, 0, 1, 3);
        m_grid->addWidget(buttons, 2 * fieldCount + 2, 0, 1, 3);
        m_grid->setColumnStretch(0, 4);
        m_grid->setColumnStretch(1, 5);
        m_grid->setRowStretch(2 * fieldCount, 1);
    } else {
        // One line of the list stays at the top of its frame; the first six
        // fields take almost the whole width beneath it.
        const int line = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : fontMetrics().height() + 4;
        m_listHolder->setMaximumHeight(line + 2 * m_list->frameWidth() + 2);
        m_grid->addWidget(m_listHolder, 3, 0, 1, 2);
        int row = 4;
        for (int i = 0; i < fieldCount; ++i) {
            const QString name = QString::fromLatin1(Fields[i].panel);
            m_grid->addWidget(m_captions.value(name), row++, 0, 1, 2);
            m_grid->addWidget(m_panels.value(name), row, 0, 1, 2);
            if (Fields[i].copy)
                m_grid->addWidget(m_buttons.value(QString::fromLatin1(Fields[i].copy)), row, 2);
            ++row;
            if (i + 1 == LargeViewFields)
                Q_UNUSED(0);
        }
        m_grid->addWidget(dates, row++, 0, 1, 3);
        m_grid->addWidget(buttons, row++, 0, 1, 3);
        m_grid->setRowStretch(2 * fieldCount, 0);
    }
    m_lockedCover->setGeometry(m_listHolder->rect());
}

// ---------------------------------------------------------------- list

void FrmMain::rebuildList(int tableIndex)
{
    const QString tag = m_state.stateTag;
    m_state.stateTag = QStringLiteral("Pause");
    m_model->rebuild(m_state.file.table);
    m_state.stateTag = tag;
    if (m_model->rowCount() == 0) {
        clearPanels();
        return;
    }
    int row = tableIndex >= 0 ? m_model->rowOf(tableIndex) : 0;
    if (row < 0)
        row = 0;
    const QModelIndex index = m_model->index(row);
    // Setting the same current index again would show nothing new.
    if (m_list->currentIndex() == index)
        showCurrentEntry();
    else
        m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

void FrmMain::showEntryCount(int count)
{
    m_totalEntries->setText(QString::number(count));
}

void FrmMain::setFileTitle(const QString& title)
{
    m_fileTitle->setText(displayForm(title));
}

QString FrmMain::currentEntryTitleText() const
{
    return m_panels.value(QStringLiteral("LBL_TITLE"))->text();
}

void FrmMain::setNotesButtonEnabled(bool enabled)
{
    m_buttons.value(QStringLiteral("CMD_NOTES"))->setEnabled(enabled);
}

void FrmMain::refreshNotesIndicator()
{
    if (!m_state.fileOpen || m_state.file.table.isEmpty()) {
        greyNotesIndicator();
        return;
    }
    showNotesIndicator(m_state.file.table.currentIndex());
}

void FrmMain::clearPanels()
{
    for (BevelPanel* p : std::as_const(m_panels))
        p->clear();
}

void FrmMain::clearView()
{
    m_model->clear();
    clearPanels();
    m_fileTitle->clear();
    m_totalEntries->clear();
}

void FrmMain::typeToFind(const QString& character)
{
    const QString wanted = character.left(1).toUpper();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString text = m_model->index(row).data().toString();
        if (text.startsWith(wanted, Qt::CaseInsensitive)) {
            m_list->setCurrentIndex(m_model->index(row));
            return;
        }
    }
}

// ---------------------------------------------------------------- view

void FrmMain::showCurrentEntry()
{
    resetLockAndExitCounters();
    if (m_state.stateTag == QLatin1String("Pause"))
        return;
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const int index = m_model->tableIndex(current.row());
    if (index < 0 || index >= m_state.file.table.slotCount())
        return;
    m_state.file.table.setCurrentIndex(index);
    const EntryRecord& r = m_state.file.table.at(index);

    m_panels.value(QStringLiteral("LBL_TITLE"))->setText(displayForm(r.text(EntryField::EntryTitle)));
    m_panels.value(QStringLiteral("LBL_GENERAL"))->setText(displayForm(r.text(EntryField::GeneralInformation)));
    m_panels.value(QStringLiteral("LBL_USER_NAME"))->setText(displayForm(r.text(EntryField::UserName)));
    m_panels.value(QStringLiteral("LBL_PASSWORD"))
        ->setText(r.value(EntryField::Password).isEmpty() ? QString() : HiddenPasswordMarker);
    m_panels.value(QStringLiteral("LBL_URL"))->setText(displayForm(r.text(EntryField::InternetUrl)));
    m_panels.value(QStringLiteral("LBL_EMAIL"))->setText(displayForm(r.text(EntryField::EMailAddress)));
    m_panels.value(QStringLiteral("LBL_CREATED"))->setText(displayForm(r.text(EntryField::CreatedDate)));
    m_panels.value(QStringLiteral("LBL_MODIFIED"))->setText(displayForm(r.text(EntryField::ModifiedDate)));
    m_panels.value(QStringLiteral("LBL_APPLICATION"))
        ->setText(displayForm(r.text(EntryField::ApplicationPath).toLower()));
    showExpiry(index);
    showNotesIndicator(index);
}

void FrmMain::showExpiry(int index)
{
    const QDate today = m_state.clock ? m_state.clock->today() : QDate::currentDate();
    const ExpiryDisplay d = expiryDisplay(m_state.file.table.text(index, EntryField::ExpirationDate), today);
    if (!d.valid)
        return;
    BevelPanel* days = m_panels.value(QStringLiteral("LBL_DAYS"));
    m_panels.value(QStringLiteral("LBL_EXPIRATION"))->setText(d.expiration);
    days->setText(d.days);
    if (!panelBlackedOut(days))
        days->setTextColor(d.daysColor);
}

void FrmMain::showNotesIndicator(int index)
{
    const bool hasNotes = !FixedText::trimmed(m_state.file.table.text(index, EntryField::EntryNotes)).isEmpty();
    PanelButton* notes = m_buttons.value(QStringLiteral("CMD_NOTES"));
    if (m_state.stateTag == QLatin1String("Start")) {
        if (hasNotes) {
            notes->setTextColor(ViewColor::NotesOn);
            m_notesIndicator->setBackgroundColor(ViewColor::NotesOn);
        }
        return;
    }
    if (m_state.notesWindowOpen && m_notes)
        m_notes->followCurrentEntry();
    notes->setTextColor(hasNotes ? ViewColor::NotesOn : QColor(Qt::black));
    m_notesIndicator->setBackgroundColor(hasNotes ? ViewColor::NotesOn : ViewColor::NotesOff);
}

bool FrmMain::panelBlackedOut(BevelPanel* panel) const
{
    return panel->hasOwnBackground() && panel->backgroundColor() == QColor(Qt::black);
}

bool FrmMain::hideItemsOn() const
{
    return m_hideChecked;
}

bool FrmMain::largeView() const
{
    return m_largeChecked;
}

void FrmMain::setHideColours(bool hidden)
{
    for (const char* n : Hideable) {
        BevelPanel* p = m_panels.value(QString::fromLatin1(n));
        if (hidden) {
            p->setBackgroundColor(Qt::black);
            p->setTextColor(Qt::black);
        } else {
            p->setBackgroundColor(QColor());
        }
    }
    if (hidden)
        return;
    for (const char* n : {"LBL_TITLE", "LBL_GENERAL", "LBL_USER_NAME", "LBL_PASSWORD", "LBL_EXPIRATION"})
        m_panels.value(QString::fromLatin1(n))->setTextColor(ViewColor::Value);
    for (const char* n : {"LBL_URL", "LBL_EMAIL", "LBL_APPLICATION"})
        m_panels.value(QString::fromLatin1(n))->setTextColor(ViewColor::Link);
    BevelPanel* days = m_panels.value(QStringLiteral("LBL_DAYS"));
    bool ok = false;
    const int n = days->text().toInt(&ok);
    days->setTextColor(ok && n < 0 ? ViewColor::Overdue : ViewColor::Value);
}

void FrmMain::MNU_HIDE_CLICK()
{
    const bool on = !m_hideChecked;
    m_hideChecked = on;
    m_actions.value(QStringLiteral("MNU_HIDE"))->setChecked(on);
    m_state.config.HIDE_ITEMS = on ? 1 : 0;
    setHideColours(on);
    if (m_state.log)
        m_state.log->append(on ? LogEvent::EntryItemsHidden : LogEvent::EntryItemsVisible);
}

void FrmMain::toggleHideItems()
{
    MNU_HIDE_CLICK();
}

void FrmMain::MNU_LARGE_VIEW_CLICK()
{
    refreshNotesIndicator();
    m_largeChecked = !m_largeChecked;
    m_actions.value(QStringLiteral("MNU_LARGE_VIEW"))->setChecked(m_largeChecked);
    layoutView(m_largeChecked);
    if (m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtTop);
}

// ---------------------------------------------------------------- pointer

void FrmMain::showLongText(QWidget* anchor, const QString& text, int room)
{
    m_longLabel->setText(text);
    m_longBox->adjustSize();
    if (m_longLabel->sizeHint().width() <= room) {
        hideLongText();
        return;
    }
    QWidget* parent = m_longBox->parentWidget();
    QPoint at = parent->mapFromGlobal(anchor->mapToGlobal(QPoint(0, -m_longBox->height() - 2)));
    at.setX(qBound(0, at.x(), qMax(0, parent->width() - m_longBox->width())));
    at.setY(qMax(0, at.y()));
    m_longBox->move(at);
    m_longBox->raise();
    m_longBox->show();
}

void FrmMain::hideLongText()
{
    m_longBox->hide();
}

void FrmMain::passwordPressed()
{
    BevelPanel* p = m_panels.value(QStringLiteral("LBL_PASSWORD"));
    if (p->text().isEmpty() || m_state.locked || !m_state.fileOpen || m_state.file.table.isEmpty())
        return;
    if (panelBlackedOut(p))
        p->setTextColor(ViewColor::Revealed);
    p->setText(displayForm(m_state.file.table.text(m_state.file.table.currentIndex(), EntryField::Password)));
    m_revealing = true;
}

void FrmMain::passwordReleased()
{
    hideLongText();
    if (m_fileTitle->text().isEmpty())
        return;
    BevelPanel* p = m_panels.value(QStringLiteral("LBL_PASSWORD"));
    if (panelBlackedOut(p))
        p->setTextColor(Qt::black);
    if (!p->text().isEmpty())
        p->setText(HiddenPasswordMarker);
    m_revealing = false;
}
