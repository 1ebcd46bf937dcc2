/*
 * Builds the main window's entry view: the file title, the entry list with a cover picture for the
 * locked state, a value panel and caption per field with copy buttons, the dates block and the
 * command row, all placed in one grid that setLarge rebuilds for the small or large layout. Panel
 * presses go through connectPanel to panelPressed, panelReleased and panelClicked, which emit the
 * view's signals for the password and links. A right press on a panel or list row too narrow for
 * its text shows the text whole in a floating box; a release or leaving hides it. Panels, captions
 * and copy buttons are kept in arrays indexed by Field.
 */
#include "ui/main/EntryView.h"

#include "store/EntryListModel.h"
#include "store/FixedText.h"
#include "ui/main/EntryDisplay.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/PanelButton.h"
#include "ui/widgets/ValuePanel.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>

namespace {

using Field = EntryView::Field;

// One field beside the list: its panel's object name, the caption shown above it, and whether it
// is drawn and handled as a link.
struct FieldLook
{
    Field field;
    const char* panel;
    const char* caption;
    bool link;
};

// The fields beside the list, in their order; the first six move in the
// large view.
const FieldLook SideFields[] = {
    {Field::Title, "LBL_TITLE", "Entry Title", false},
    {Field::General, "LBL_GENERAL", "General Information", false},
    {Field::UserName, "LBL_USER_NAME", "User Name", false},
    {Field::Password, "LBL_PASSWORD", "Password  (Click To View)", false},
    {Field::Url, "LBL_URL", "Web Site URL", true},
    {Field::Email, "LBL_EMAIL", "E-Mail Address", true},
    {Field::Application, "LBL_APPLICATION", "Associated File or Program", true},
};
// Seven fields; the small layout gives each two grid rows, so this count also sets how many rows
// the list spans and where the dates and button row go.
constexpr int SideFieldCount = int(std::size(SideFields));
// SideFields[6], the associated file, is the one left in column 1 in the large layout.
constexpr int LargeViewFields = 6;

// One copy button: its object name, the field name put into its tool tip and the text a screen
// reader hears.
struct CopyLook
{
    Field field;
    const char* name;
    const char* fieldName; // in the tool tip
    const char* spoken;    // what a screen reader hears
};

// Expiration has no entry here; its copy button is made in buildDates beside the dates.
const CopyLook CopyButtons[] = {
    {Field::General, "PAN_COPY_GENERAL", "General Information", "Copy general information"},
    {Field::UserName, "PAN_COPY_USER", "User Name", "Copy user name"},
    {Field::Password, "PAN_COPY_PASSWORD", "Password", "Copy password"},
    {Field::Url, "PAN_COPY_URL", "Web Site URL", "Copy web site URL"},
    {Field::Email, "PAN_COPY_EMAIL", "E-Mail Address", "Copy e-mail address"},
    {Field::Application, "PAN_COPY_APP", "Associated File or Program", "Copy associated file or program"},
};

// The nine panels hide-entry-items blacks out.
const Field Hideable[] = {Field::Title, Field::General, Field::UserName, Field::Password, Field::Url,
                          Field::Email, Field::Expiration, Field::Days, Field::Application};

// Only these three fields are made activatable, get clicks, take the pressed colour and show a
// pointing cursor.
bool isLink(Field f)
{
    return f == Field::Url || f == Field::Email || f == Field::Application;
}

// A bold copy of the widget's font, used for captions and most panels.
QFont boldFont(const QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

} // namespace

// The copy-button list is filled only after buildFields and buildDates have made every button it
// reads from m_copyFor, and setLarge(false) then places all widgets in the small layout.
EntryView::EntryView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PAN_VIEW"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(2, 2, 2, 2);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(1);

    buildTitleAndList();
    buildFields();
    m_dates = buildDates();
    m_buttonRow = buildButtonRow();
    buildLongText();
    // In the order the command states name them.
    for (Field f : {Field::General, Field::UserName, Field::Password, Field::Url, Field::Email, Field::Expiration,
                    Field::Application})
        m_copyButtons.push_back(m_copyFor[size_t(f)]);
    setLarge(false);
}

// A bold caption label with the given object name, used for the title, list and field captions.
QLabel* EntryView::addCaption(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(boldFont(l));
    return l;
}

// Builds the file title panel and the entry list, and routes right presses on both to the floating
// long-text box.
void EntryView::buildTitleAndList()
{
    m_fileTitle = new ValuePanel(QStringLiteral("File Title"), this);
    m_fileTitle->setObjectName(QStringLiteral("LBL_FILE_TITLE"));
    m_fileTitle->setFont(boldFont(this));
    m_fileTitle->setToolTip(QStringLiteral("Title of the open information file"));
    // A 64-character title must not widen the list column.
    m_fileTitle->setElided(true);
    m_fileTitleCaption = addCaption(QStringLiteral("File Title"), QStringLiteral("LBL_FILE_TITLE_CAPTION"), this);
    // Only in the small layout and only with a title: mode 1 undoes the doubled ampersands, so the
    // box shows each "&" once.
    connect(m_fileTitle, &ValuePanel::pressed, this, [this](Qt::MouseButton b) {
        if (b == Qt::RightButton && !m_large && !m_fileTitle->text().isEmpty())
            showLongText(m_fileTitle, FixedText::trimmed(SUB_AMPERSAND(m_fileTitle->text(), 1)),
                         m_fileTitle->contentsRect().width());
    });
    // Releasing the button or leaving the panel hides the box, so it never outlasts the press.
    connect(m_fileTitle, &ValuePanel::released, this, &EntryView::hideLongText);
    connect(m_fileTitle, &ValuePanel::left, this, &EntryView::hideLongText);

    m_listCaption = addCaption(QStringLiteral("&Information List"), QStringLiteral("LBL_LIST_CAPTION"), this);
    m_listHolder = new QFrame(this);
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
    // The list's background takes the window colour so it matches the rest of the view.
    QPalette lp = m_list->palette();
    lp.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_list->setPalette(lp);
    m_model = new EntryListModel(this);
    m_list->setModel(m_model);
    m_listCaption->setBuddy(m_list);
    holder->addWidget(m_list);
    // The filter sends viewport mouse events to listViewportMouse, which consumes right presses on
    // rows so they show the row's text instead of changing the selection.
    m_list->viewport()->installEventFilter(this);
    // currentChanged is used rather than a click signal, so keyboard moves through the list also
    // reach currentRowChanged.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &EntryView::currentRowChanged);
    connect(m_list, &QListView::doubleClicked, this, &EntryView::rowDoubleClicked);

    // Drawn over the list while the file is locked; it is a child of the list holder and setLarge
    // sizes it to the holder.
    m_lockedCover = new QLabel(m_listHolder);
    m_lockedCover->setObjectName(QStringLiteral("PIC_LOCKED"));
    m_lockedCover->setPixmap(DrawnIcons::lockPicture(false, 64));
    m_lockedCover->setAlignment(Qt::AlignCenter);
    m_lockedCover->setAutoFillBackground(true);
    m_lockedCover->hide();
}

// Creates each side panel with its caption, named after the panel plus "_CAPTION", stores both by
// Field and wires their presses, then makes the six copy buttons, stored by Field in m_copyFor.
void EntryView::buildFields()
{
    for (const FieldLook& f : SideFields) {
        const QString caption = QString::fromLatin1(f.caption);
        auto* panel = new ValuePanel(caption, this);
        panel->setObjectName(QString::fromLatin1(f.panel));
        panel->setFont(boldFont(this));
        panel->setTextColor(f.link ? ViewColor::Link : ViewColor::Value);
        panel->setMinimumWidth(120);
        m_panels[size_t(f.field)] = panel;
        m_captions[size_t(f.field)] = addCaption(caption, panel->objectName() + QStringLiteral("_CAPTION"), this);
        connectPanel(panel, f.field);
    }
    for (const CopyLook& c : CopyButtons)
        m_copyFor[size_t(c.field)] = addCopyButton(c.name, QString::fromLatin1(c.fieldName),
                                                   QString::fromLatin1(c.spoken), this);
    ValuePanel* password = panel(Field::Password);
    // The password panel is given the marker that stands for a password not being revealed.
    password->setSecretMarker(HiddenPasswordMarker);
    password->setToolTip(QStringLiteral("Hold the left mouse button here to see the password"));
    for (Field f : {Field::Url, Field::Email, Field::Application})
        panel(f)->setCursor(Qt::PointingHandCursor);
}

// Copy buttons carry only an icon, so the tool tip names the field and the accessible name gives
// the spoken text; no click handling is connected here.
PanelButton* EntryView::addCopyButton(const char* name, const QString& field, const QString& spoken, QWidget* parent)
{
    auto* copy = new PanelButton(QString(), parent);
    copy->setObjectName(QString::fromLatin1(name));
    copy->setPixmap(DrawnIcons::toolIcon(QStringLiteral("copy")).pixmap(14, 14));
    copy->setFixedSize(22, 20);
    copy->setLookColors(QColor(0, 0, 192), QColor(0, 0, 192), Qt::black);
    copy->setToolTip(QStringLiteral("Copy the %1 to the clipboard").arg(field));
    copy->setAccessibleName(spoken);
    return copy;
}

// Lays out created, modified and expiration as caption and panel pairs in rows 0 to 2, then the
// days panel and the expiration copy button in columns 2 and 3.
QWidget* EntryView::buildDates()
{
    auto* dates = new QWidget(this);
    dates->setObjectName(QStringLiteral("PAN_DATES"));
    auto* dl = new QGridLayout(dates);
    dl->setContentsMargins(0, 4, 0, 0);
    dl->setHorizontalSpacing(4);
    struct DateLook {
        Field field;
        const char* name;
        const char* caption;
    };
    const DateLook looks[] = {
        {Field::Created, "LBL_CREATED", "Created:"},
        {Field::Modified, "LBL_MODIFIED", "Modified:"},
        {Field::Expiration, "LBL_EXPIRATION", "Expiration:"},
    };
    int row = 0;
    for (const DateLook& d : looks) {
        const QString caption = QString::fromLatin1(d.caption);
        auto* cap = new QLabel(caption, dates);
        cap->setObjectName(QString::fromLatin1(d.name) + QStringLiteral("_CAPTION"));
        // The panel's name is the caption without its last character, so "Created:" gives
        // "Created".
        auto* panel = new ValuePanel(caption.chopped(1), dates);
        panel->setObjectName(QString::fromLatin1(d.name));
        // Only the expiration panel gets the value colour here; the days colour is set below and
        // later by setItemsHidden.
        if (d.field == Field::Expiration)
            panel->setTextColor(ViewColor::Value);
        m_panels[size_t(d.field)] = panel;
        m_captions[size_t(d.field)] = cap;
        connectPanel(panel, d.field);
        dl->addWidget(cap, row, 0);
        dl->addWidget(panel, row, 1);
        ++row;
    }
    auto* days = new ValuePanel(QStringLiteral("Days until expiration"), dates);
    days->setObjectName(QStringLiteral("LBL_DAYS"));
    days->setToolTip(QStringLiteral("Days until the entry expires"));
    days->setAlignment(Qt::AlignCenter);
    days->setFont(boldFont(this));
    days->setFixedWidth(60);
    days->setTextColor(ViewColor::Value);
    m_panels[size_t(Field::Days)] = days;
    connectPanel(days, Field::Days);
    // Row 2 is the expiration row, so the days and its copy button sit on the same line as the
    // expiration date.
    dl->addWidget(days, 2, 2);
    PanelButton* copy = addCopyButton("PAN_COPY_EXPIRATION", QStringLiteral("Expiration Date"),
                                      QStringLiteral("Copy expiration date"), dates);
    m_copyFor[size_t(Field::Expiration)] = copy;
    dl->addWidget(copy, 2, 3);
    // Column 1, the value panels, takes the spare width.
    dl->setColumnStretch(1, 1);
    return dates;
}

// Builds the sunken command row: add, edit, delete, notes with its indicator, password history and
// clear history, then the total-entries count pushed to the right by a stretch.
QFrame* EntryView::buildButtonRow()
{
    auto* buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PAN_BUTTONS"));
    buttons->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(3, 3, 3, 3);
    // Each button gets three colours passed to setLookColors in the order press, double-click,
    // release, as the parameter names give; an invalid QColor() is passed where a button gets
    // none.
    auto button = [&](const char* name, const char* caption, const char* tip, QColor press, QColor dbl,
                      QColor release) {
        auto* b = new PanelButton(QString::fromLatin1(caption), buttons);
        b->setObjectName(QString::fromLatin1(name));
        b->setLookColors(press, dbl, release);
        b->setToolTip(QString::fromLatin1(tip));
        b->setAccessibleDescription(QString::fromLatin1(tip));
        b->setMinimumHeight(26);
        b->setMinimumWidth(90);
        b->setTextColor(Qt::black);
        bl->addWidget(b);
        return b;
    };
    const QColor grey(64, 64, 64);
    m_add = button("CMD_ADD_ENTRY", "Add Entry", "Add a new entry (control + insert)", QColor(0, 128, 0), grey,
                   Qt::black);
    m_edit = button("CMD_EDIT_ENTRY", "Edit Entry", "Edit the currently selected entry (shift + insert)",
                    QColor(128, 128, 0), grey, Qt::black);
    m_delete = button("CMD_DELETE_ENTRY", "Delete Entry", "Delete the currently selected entry (shift + delete)",
                      QColor(128, 0, 0), grey, Qt::black);
    m_notes = button("CMD_NOTES", "Notes...", "View and edit the notes of this entry (n)", QColor(), grey, QColor());
    m_notesIndicator = new BevelPanel(buttons);
    m_notesIndicator->setObjectName(QStringLiteral("PAN_NOTES"));
    m_notesIndicator->setFixedSize(10, 10);
    // Starts in the grey off colour; its tool tip says it turns red when the entry has notes.
    m_notesIndicator->setBackgroundColor(ViewColor::NotesOff);
    m_notesIndicator->setAccessibleName(QStringLiteral("Notes indicator"));
    m_notesIndicator->setToolTip(QStringLiteral("Red when the entry has notes"));
    bl->addWidget(m_notesIndicator, 0, Qt::AlignVCenter);
    m_history = button("CMD_PASSWORD_HISTORY", "Password History...", "View password history for the current entry", QColor(),
                       QColor(), QColor());
    // No caption: the close icon and the accessible name stand for it, and its fixed width of 30
    // replaces the 90 minimum the helper set.
    m_clearHistory = button("CMD_CLEAR_HISTORY", "", "Clear all password history for the current entry", QColor(), QColor(),
                            QColor());
    m_clearHistory->setAccessibleName(QStringLiteral("Clear password history"));
    m_clearHistory->setPixmap(DrawnIcons::toolIcon(QStringLiteral("close")).pixmap(16, 16));
    m_clearHistory->setMinimumWidth(0);
    m_clearHistory->setFixedWidth(30);
    bl->addStretch(1);
    auto* totalCaption = new QLabel(QStringLiteral("Total Entries"), buttons);
    totalCaption->setObjectName(QStringLiteral("LBL_TOTAL_ENTRIES_CAPTION"));
    m_totalEntries = new ValuePanel(QStringLiteral("Total Entries"), buttons);
    m_totalEntries->setObjectName(QStringLiteral("LBL_TOTAL_ENTRIES"));
    m_totalEntries->setAlignment(Qt::AlignCenter);
    m_totalEntries->setFixedWidth(70);
    m_totalEntries->setFont(boldFont(this));
    bl->addWidget(totalCaption);
    bl->addWidget(m_totalEntries);

    // Only add, edit, delete and notes are connected here; notes also reports its release.
    connect(m_add, &PanelButton::clicked, this, &EntryView::addClicked);
    connect(m_edit, &PanelButton::clicked, this, &EntryView::editClicked);
    connect(m_delete, &PanelButton::clicked, this, &EntryView::deleteClicked);
    connect(m_notes, &PanelButton::clicked, this, &EntryView::notesClicked);
    connect(m_notes, &PanelButton::released, this, &EntryView::notesReleased);
    return buttons;
}

// Builds the hidden floating box that showLongText fills and places; plain text format keeps
// stored titles from being read as markup.
void EntryView::buildLongText()
{
    // A pop-up window of its own, so it is never cut at the main window's
    // edge; it takes no focus and has no task-bar entry.
    m_longBox = new QFrame(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_longBox->setObjectName(QStringLiteral("PIC_LONG_TEST"));
    m_longBox->setAttribute(Qt::WA_ShowWithoutActivating);
    m_longBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_longBox->setAutoFillBackground(true);
    QPalette tp = m_longBox->palette();
    tp.setColor(QPalette::Window, QColor(255, 255, 225));
    tp.setColor(QPalette::WindowText, Qt::black);
    m_longBox->setPalette(tp);
    auto* ll = new QHBoxLayout(m_longBox);
    ll->setContentsMargins(2, 1, 2, 1);
    m_longLabel = new QLabel(m_longBox);
    m_longLabel->setObjectName(QStringLiteral("LBL_LONG_TEST"));
    m_longLabel->setTextFormat(Qt::PlainText);
    m_longLabel->setFont(boldFont(this));
    ll->addWidget(m_longLabel);
    m_longBox->hide();
}

// Captures the panel and its Field in each handler; leaving the panel calls panelReleased with
// release false, so the box hides but the password is not released and a pressed link keeps its
// pressed colour until a real release.
void EntryView::connectPanel(ValuePanel* panel, Field field)
{
    connect(panel, &ValuePanel::pressed, this, [this, panel, field](Qt::MouseButton b) {
        panelPressed(panel, field, b);
    });
    connect(panel, &ValuePanel::released, this, [this, panel, field](Qt::MouseButton b) {
        panelReleased(panel, field, true, b);
    });
    connect(panel, &ValuePanel::left, this, [this, panel, field] { panelReleased(panel, field, false, Qt::NoButton); });
    if (isLink(field)) {
        panel->setActivatable(true);
        connect(panel, &ValuePanel::clicked, this, [this, field](Qt::MouseButton b) { panelClicked(field, b); });
    }
}

// A right press on a link sets the field's skip flag, so the click that ends it is swallowed once:
// right press on Url then release clears the flag and emits nothing, the next left click emits
// linkClicked(Url). Other buttons never emit.
void EntryView::panelClicked(Field field, Qt::MouseButton button)
{
    bool& skip = m_skipClick[size_t(field)];
    if (skip) {
        skip = false;
        return;
    }
    if (button == Qt::LeftButton)
        Q_EMIT linkClicked(field);
}

// Right press shows cut text whole in the small layout and marks links to skip their click; a left
// press on the password asks to reveal it; any other press on a link that is not blacked out turns
// it the pressed colour.
void EntryView::panelPressed(ValuePanel* panel, Field field, Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        if (isLink(field))
            m_skipClick[size_t(field)] = true;
        if (!m_large && !panel->text().isEmpty())
            showLongText(panel, FixedText::trimmed(SUB_AMPERSAND(panel->text(), 1)), panel->contentsRect().width());
        return;
    }
    if (field == Field::Password && button == Qt::LeftButton) {
        Q_EMIT passwordPressed();
        return;
    }
    // A blacked-out panel keeps its black text, so a hidden link stays unreadable while pressed.
    if (isLink(field) && !blackedOut(panel))
        panel->setTextColor(ViewColor::LinkPressed);
}

// Runs on release and on leave: the box always hides, but the password is released and a link gets
// its link colour back only on a real release.
void EntryView::panelReleased(ValuePanel* panel, Field field, bool release, Qt::MouseButton button)
{
    hideLongText();
    if (field == Field::Password && release && button == Qt::LeftButton)
        Q_EMIT passwordReleased();
    if (isLink(field) && release && !blackedOut(panel))
        panel->setTextColor(ViewColor::Link);
}

// Only the list viewport is handled here; a true from listViewportMouse stops the event before the
// list sees it.
bool EntryView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && listViewportMouse(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// A right press or double-click over an empty list goes on to the list; with rows, x is fixed at 2
// so only the pointer's height picks the row, and a press below the last row hides the box and is
// swallowed. Release and leave hide the box but still reach the list.
bool EntryView::listViewportMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::RightButton || m_model->rowCount() == 0)
            return false;
        const int y = m->position().toPoint().y();
        const QModelIndex at = m_list->indexAt(QPoint(2, y));
        if (!at.isValid()) {
            hideLongText();
            return true;
        }
        // Spaces on both sides keep the text off the box's edges, and the text is measured against
        // the whole viewport width.
        const QString text = QLatin1Char(' ') + FixedText::trimmed(at.data().toString()) + QLatin1Char(' ');
        showLongText(m_list, text, m_list->viewport()->width());
        // When shown, the box is moved from its place above the list to the pressed row, 5 pixels
        // in and 8 above the pointer.
        if (m_longBox->isVisible())
            m_longBox->move(m_list->viewport()->mapToGlobal(QPoint(5, y - 8)));
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        hideLongText();
        return false;
    default:
        return false;
    }
}

// Removing the layout items leaves the widgets as children of the view, so this can rebuild either
// layout any number of times.
void EntryView::setLarge(bool large)
{
    m_large = large;
    // Take everything out, then place it for the chosen layout.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);

    m_grid->addWidget(m_fileTitleCaption, 0, 0);
    m_grid->addWidget(m_fileTitle, 1, 0);
    m_grid->addWidget(m_listCaption, 2, 0);
    // The caption goes on row across the panel and copy button, the panel on row + 1 over span
    // columns, and the copy button, if the field has one, just after it.
    auto place = [this](const FieldLook& f, int row, int column, int span) {
        m_grid->addWidget(m_captions[size_t(f.field)], row, column, 1, span + 1);
        m_grid->addWidget(m_panels[size_t(f.field)], row + 1, column, 1, span);
        if (PanelButton* copy = m_copyFor[size_t(f.field)])
            m_grid->addWidget(copy, row + 1, column + span);
    };
    if (!large) {
        m_list->setMinimumHeight(0);
        m_listHolder->setMaximumHeight(QWIDGETSIZE_MAX);
        // Small layout: the list fills column 0 over rows 3 to 14, beside the seven fields in
        // column 1 on rows 0 to 13; dates go on row 15 and buttons on row 16.
        m_grid->addWidget(m_listHolder, 3, 0, 2 * SideFieldCount - 2, 1);
        for (int i = 0; i < SideFieldCount; ++i)
            place(SideFields[i], 2 * i, 1, 1);
        m_grid->addWidget(m_dates, 2 * SideFieldCount + 1, 0, 1, 3);
        m_grid->addWidget(m_buttonRow, 2 * SideFieldCount + 2, 0, 1, 3);
        // Row 14, the list's last row below the fields, takes the spare height.
        m_grid->setRowStretch(2 * SideFieldCount, 1);
    } else {
        // One line of the list stays at the top of its frame; the first six
        // fields take almost the whole width beneath it, the associated file
        // keeps its place beside the list.
        const int line = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : fontMetrics().height() + 4;
        // The holder is capped at one row plus the list frame on both sides and 2 pixels; the row
        // height comes from the list or, with nothing to measure, the font height plus 4.
        m_listHolder->setMaximumHeight(line + 2 * m_list->frameWidth() + 2);
        m_grid->addWidget(m_listHolder, 3, 0, 1, 2);
        // Large layout: the first six fields take rows 4 to 15 over columns 0 and 1 with copy
        // buttons in column 2; the associated file takes rows 16 and 17 in column 1, dates row 18
        // and buttons row 19.
        int row = 4;
        for (int i = 0; i < LargeViewFields; ++i, row += 2)
            place(SideFields[i], row, 0, 2);
        place(SideFields[LargeViewFields], row, 1, 1);
        row += 2;
        m_grid->addWidget(m_dates, row++, 0, 1, 3);
        m_grid->addWidget(m_buttonRow, row++, 0, 1, 3);
        // Row 14 now holds a field caption, so the small layout's stretch on it is removed.
        m_grid->setRowStretch(2 * SideFieldCount, 0);
    }
    m_grid->setColumnStretch(0, 4);
    m_grid->setColumnStretch(1, 5);
    // The locked cover is sized to the holder's current rectangle.
    m_lockedCover->setGeometry(m_listHolder->rect());
}

// Empties the field panels; captions and copy buttons are left as they are.
void EntryView::clearEntryPanels()
{
    for (ValuePanel* p : m_panels)
        p->clear();
}

// A panel counts as blacked out only when it has its own background and that background is black,
// as setItemsHidden paints it.
bool EntryView::blackedOut(const BevelPanel* panel)
{
    return panel->hasOwnBackground() && panel->backgroundColor() == QColor(Qt::black);
}

// Hiding paints the nine panels black on black; showing resets background and text colour, then
// recolours days: a negative count such as "-3" is overdue, while "0", empty text or a non-number
// get the value colour.
void EntryView::setItemsHidden(bool hidden)
{
    for (Field f : Hideable) {
        ValuePanel* p = panel(f);
        if (hidden) {
            p->setBackgroundColor(Qt::black);
            p->setTextColor(Qt::black);
        } else {
            p->setBackgroundColor(QColor());
            p->setTextColor(isLink(f) ? ViewColor::Link : ViewColor::Value);
        }
    }
    if (hidden)
        return;
    ValuePanel* days = panel(Field::Days);
    bool ok = false;
    const int n = days->text().toInt(&ok);
    days->setTextColor(ok && n < 0 ? ViewColor::Overdue : ViewColor::Value);
}

// Shows the box only when the text's natural width exceeds room, otherwise hides any open box:
// with room 150, text needing 200 pixels shows, text needing 120 does not.
void EntryView::showLongText(QWidget* anchor, const QString& text, int room)
{
    m_longLabel->setText(text);
    m_longBox->adjustSize();
    if (m_longLabel->sizeHint().width() <= room) {
        hideLongText();
        return;
    }
    // The box is placed just above the anchor, 2 pixels clear of its top edge.
    QPoint at = anchor->mapToGlobal(QPoint(0, -m_longBox->height() - 2));
    QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Kept on the screen, however long the text.
        const QRect free = screen->availableGeometry();
        // Text wider than the free screen area is cut with an ellipsis to that width less 8
        // pixels.
        if (m_longBox->width() > free.width()) {
            m_longLabel->setText(m_longLabel->fontMetrics().elidedText(text, Qt::ElideRight, free.width() - 8));
            m_longBox->adjustSize();
        }
        // Clamps the box inside the free area; qMax keeps the bounds in order when the box is
        // still wider or taller than the screen.
        at.setX(qBound(free.left(), at.x(), qMax(free.left(), free.right() + 1 - m_longBox->width())));
        at.setY(qBound(free.top(), at.y(), qMax(free.top(), free.bottom() + 1 - m_longBox->height())));
    }
    m_longBox->move(at);
    m_longBox->show();
    m_longBox->raise();
}

void EntryView::hideLongText()
{
    m_longBox->hide();
}

bool EntryView::longTextShown() const
{
    return m_longBox->isVisible();
}
