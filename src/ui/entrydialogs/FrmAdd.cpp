/*
 * Implements the add/edit entry dialog. The constructor builds the controls row by row into one
 * grid, sets the tab order, connects the handlers, sets the expiration picker to tomorrow,
 * switches captions for edit mode, fixes the window size and then applies the masking and tool-tip
 * settings. Before show, the opener fills it with fillFromEntry or suggestIntoPasswordOnly;
 * showEvent then records the opening password, which onOk passes with input() to acceptEntry.
 * m_settingPicker marks date changes made by code so that only the user's edits drop a kept
 * expiration text. Nested notes and generator windows are recorded in m_child and rejected when
 * this window closes or is deleted. QPointer checks follow each call that can run an event loop,
 * since the window deletes itself on close.
 */
#include "ui/entrydialogs/FrmAdd.h"

#include "config/ProgramState.h"
#include "entries/DateText.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/Scramble.h"
#include "platform/ErrorBoxes.h"
#include "platform/Prompter.h"
#include "store/Clock.h"
#include "store/FixedText.h"
#include "platform/MainWindowApi.h"
#include "ui/ModalRun.h"
#include "ui/entrydialogs/DateBox.h"
#include "ui/entrydialogs/EntryDialogControls.h"
#include "ui/entrydialogs/EntryDialogs.h"
#include "platform/ErrorPlaces.h"
#include "platform/HelpPages.h"
#include "ui/entrydialogs/FrmAddNotes.h"
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/PanelButton.h"
#include "ui/widgets/WindowSupport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grey marks a placeholder or an inactive value, black a value in use.
const QColor Grey(128, 128, 128);
const QColor Black(0, 0, 0);

// Sets both roles so the colour applies to labels (WindowText) and to edit boxes (Text).
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

// Every text box gets a character limit and the restrictToCp1252 input restriction.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    restrictToCp1252(edit);
    return edit;
}

QPushButton* smallButton(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                         const QString& accessible)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAccessibleName(accessible);
    // A mouse click leaves the focus where it was; the handler then puts it
    // back into the password box.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// Created without a parent, so it is a top-level window; openEntryDialog attaches it to its owner
// separately.
FrmAdd::FrmAdd(EntryDialogMode mode, ProgramState& state, Prompter& prompter, MainWindowApi& main)
    : QDialog(nullptr)
    , m_mode(mode)
    , m_state(state)
    , m_prompter(prompter)
    , m_main(main)
{
    setObjectName(QStringLiteral("FRM_ADD"));
    setWindowTitle(QStringLiteral("Add a New Information Entry"));
    // Every QPointer `alive` check in this class exists because of this attribute: a close during
    // a nested call deletes the object.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(this);
    buildInstructions(outer);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    outer->addLayout(grid);
    buildTextBoxes(grid);
    buildPasswordOptions(grid);
    buildAssociatedFile(grid);
    buildExpiration(grid);
    buildButtons(outer);
    orderTabs();
    connectControls();

    // The default is tomorrow, not ticked. setPickerDate raises m_settingPicker, so this does not
    // count as a user edit.
    setPickerDate(today().addDays(1), false);
    if (m_mode == EntryDialogMode::Edit) {
        setWindowTitle(QStringLiteral("Edit a Current Information Entry"));
        m_add->setText(QStringLiteral("OK"));
        m_instructions->setText(QStringLiteral("Edit the current entry information below..."));
    }
    // Runs after the edit-mode captions are set, so the fixed size fits the final texts.
    fixGeometry();

    // Masking comes after fixGeometry, which has already reserved the height of the masked font.
    if (m_state.config.HIDE_PASSWORD == 1)
        setMasked(true);
    if (m_state.config.TOOL_TIPS == 0)
        WindowSupport::clearToolTips(this);
}

FrmAdd::~FrmAdd()
{
    // Deleted while its notes window or the generator options run: end that
    // window's loop too; the code waiting on it finds this window gone.
    if (m_child)
        m_child->reject();
    // The hold on the main window ends with this window (ModalRun.h).
}

// ------------------------------------------------------------------ building

void FrmAdd::buildInstructions(QVBoxLayout* outer)
{
    m_instructions = new QLabel(QStringLiteral("Fill in the new entry information below..."), this);
    m_instructions->setObjectName(QStringLiteral("LBL_INSTRUCTIONS"));
    QFont bold = m_instructions->font();
    bold.setBold(true);
    m_instructions->setFont(bold);
    outer->addWidget(m_instructions);
}

void FrmAdd::buildTextBoxes(QGridLayout* grid)
{
    // Limits are 128 characters, or 200 for the URL.
    m_title = textBox(this, "TXT_TITLE", 128);
    m_general = textBox(this, "TXT_GENERAL", 128);
    m_userName = textBox(this, "TXT_USER_NAME", 128);
    m_password = textBox(this, "TXT_PASSWORD", 128);
    m_password2 = textBox(this, "TXT_PASSWORD2", 128);
    m_email = textBox(this, "TXT_EMAIL", 128);
    m_url = textBox(this, "TXT_URL", 200);
    // The password boxes are left out, so focusing them does not select the password.
    for (QLineEdit* e : {m_title, m_general, m_userName, m_email, m_url})
        selectAllOnFocus(e);
    for (QLineEdit* e : {m_title, m_general, m_userName, m_email, m_url, m_password, m_password2})
        e->setMinimumWidth(240);
    for (QLineEdit* e : {m_password, m_password2}) {
        // The mask character is "=" whenever the boxes are masked.
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 61; }"));
        // Marks the input as sensitive and turns off prediction for input methods.
        e->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        // Shown in clear or not, a selection never leaves the program.
        keepOffPrimarySelection(e);
    }
    // However the window closes, the secrets in its boxes are overwritten.
    connect(this, &QDialog::finished, this, [this] {
        // Only the user name and the two password boxes are wiped; title, general, e-mail and URL
        // keep their text.
        for (QLineEdit* e : {m_password, m_password2, m_userName})
            wipeLineEdit(e);
    });

    // Two columns of captioned boxes.
    const auto captioned = [this, grid](const QString& caption, QWidget* box, int row, int column) {
        // Each caption sits on the row above its box, so rows go in steps of two: "User Name" on
        // row 4 and its box on row 5.
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row + 1, column);
    };
    captioned(QStringLiteral("Entry Title"), m_title, 0, 0);
    captioned(QStringLiteral("General Information"), m_general, 2, 0);
    captioned(QStringLiteral("User Name"), m_userName, 4, 0);
    captioned(QStringLiteral("E-Mail Address"), m_email, 6, 0);
    captioned(QStringLiteral("Web Site URL"), m_url, 8, 0);
    // The password column uses rows 0 to 3 of column 1; the options start on row 4.
    captioned(QStringLiteral("Password"), m_password, 0, 1);
    captioned(QStringLiteral("Retype Password (Optional)"), m_password2, 2, 1);
}

void FrmAdd::buildPasswordOptions(QGridLayout* grid)
{
    // Generate, mask, scramble, generator options.
    grid->addWidget(new QLabel(QStringLiteral("Password Options"), this), 4, 1);
    m_suggest = smallButton(this, "CMD_SUGGEST", QStringLiteral("Suggest"),
                            QStringLiteral("Generates a new, random, password"), tr("Suggest a password"));
    m_hide = smallButton(this, "CMD_HIDE", QStringLiteral("O"), QStringLiteral("Hides/Shows the password text"),
                         tr("Hide or show the password"));
    m_scramble = smallButton(this, "CMD_SCRAMBLE", QStringLiteral("Scramble"),
                             QStringLiteral("Scrambles the current password text"), tr("Scramble the password"));
    m_configPassword = smallButton(this, "CMD_CONFIG_PASSWORD", QStringLiteral("Options..."),
                                   QStringLiteral("Load password generator options window"),
                                   tr("Password generator options"));
    // Wide enough for "WW" plus 16 pixels, so both captions, "O" and "Ø", fit without a resize.
    m_hide->setFixedWidth(m_hide->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {m_suggest, m_hide, m_scramble, m_configPassword})
        row->addWidget(b);
    row->addStretch();
    grid->addLayout(row, 5, 1);
}

void FrmAdd::buildAssociatedFile(QGridLayout* grid)
{
    auto* caption = new QLabel(QStringLiteral("Associated File/Program"), this);
    grid->addWidget(caption, 6, 1);
    // Shows the placeholder in grey until a path is set. input() reads this text as it stands,
    // placeholder included.
    m_path = new BevelPanel(NoFileSpecified, this);
    m_path->setObjectName(QStringLiteral("LBL_APPLICATION_PATH"));
    m_path->setTextColor(Grey);
    m_path->setMinimumWidth(200);
    m_path->setAccessibleName(tr("Associated file or program"));
    caption->setBuddy(m_path);
    m_choosePath = smallButton(this, "CMD_PATH", QStringLiteral("..."), QString(), tr("Choose the associated file"));
    // Unlike the other small buttons, these two take the focus on click as well.
    m_choosePath->setFocusPolicy(Qt::StrongFocus);
    m_deletePath = smallButton(this, "CMD_DELETE", QString(QChar(0x00D7)),
                               QStringLiteral("Clear the currently associated file"), tr("Clear the associated file"));
    m_deletePath->setFocusPolicy(Qt::StrongFocus);
    m_deletePath->setEnabled(false);
    for (QPushButton* b : {m_choosePath, m_deletePath})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    auto* row = new QHBoxLayout;
    row->addWidget(m_path, 1);
    row->addWidget(m_choosePath);
    row->addWidget(m_deletePath);
    grid->addLayout(row, 7, 1);

    // Limited to 64 characters and disabled, showing its placeholder, until a file is chosen.
    m_commandLine = textBox(this, "TXT_COMMAND_LINE", 64);
    m_commandLine->setText(ParametersPlaceholder);
    m_commandLine->setEnabled(false);
    m_commandLine->setAccessibleName(tr("Parameters"));
    selectAllOnFocus(m_commandLine);
    grid->addWidget(m_commandLine, 8, 1);
}

void FrmAdd::buildExpiration(QGridLayout* grid)
{
    // A date with a tick box, or a number of days from today.
    m_expires = new QCheckBox(QStringLiteral("E&xpires:"), this);
    m_expires->setObjectName(QStringLiteral("CHK_EXPIRATION"));
    // Takes a whole date typed over its selection as well as section edits.
    m_expiration = new DateBox(this);
    m_expiration->setObjectName(QStringLiteral("DTP_EXPIRATION"));
    m_expiration->setCalendarPopup(true);
    m_expiration->setAccessibleName(tr("Expiration date"));
    m_days = new QCheckBox(QStringLiteral("Days &from now:"), this);
    m_days->setObjectName(QStringLiteral("CHK_DAYS"));
    // Stays disabled until the expiration is ticked; onPickerChanged enables it.
    m_days->setEnabled(false);
    // Starts at 30 to match the bar's first value.
    m_daysLabel = new QLabel(QStringLiteral("30"), this);
    m_daysLabel->setObjectName(QStringLiteral("LBL_DAYS"));
    // Wide enough for four digits, so no value up to 999 changes the layout.
    m_daysLabel->setMinimumWidth(m_daysLabel->fontMetrics().horizontalAdvance(QStringLiteral("9999")));
    m_daysLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(m_daysLabel, Grey);
    m_daysBar = new UpwardScrollBar(this);
    m_daysBar->setObjectName(QStringLiteral("VSB_DAYS"));
    // Ranges from 1 to 999 days. One step moves the value by 1 and a page by 10, so paging up from
    // 30 gives 40.
    m_daysBar->setRange(1, 999);
    m_daysBar->setSingleStep(1);
    m_daysBar->setPageStep(10);
    m_daysBar->setValue(30);
    // Matches the date box's height so the row stays even.
    m_daysBar->setFixedHeight(m_expiration->sizeHint().height());
    m_daysBar->setEnabled(false);
    m_daysBar->setAccessibleName(tr("Days from now"));
    m_daysLabel->setBuddy(m_daysBar);

    auto* row = new QHBoxLayout;
    row->addWidget(m_expires);
    row->addWidget(m_expiration);
    row->addSpacing(12);
    row->addWidget(m_days);
    row->addWidget(m_daysLabel);
    row->addWidget(m_daysBar);
    row->addStretch();
    // Row 10 spans both columns, below the tallest column.
    grid->addLayout(row, 10, 0, 1, 2);
}

void FrmAdd::buildButtons(QVBoxLayout* outer)
{
    m_notes = new PanelButton(QStringLiteral("Notes..."), this);
    m_notes->setObjectName(QStringLiteral("CMD_NOTES"));
    m_notes->setToolTip(QStringLiteral("Click to edit/view notes text. (Max. 800 Characters)"));
    m_notes->setLookColors(QColor(64, 64, 64), QColor(64, 64, 64), Black);
    m_notes->setMinimumSize(90, 26);
    m_add = dialogButton(this, "CMD_ADD", QStringLiteral("&Add Entry"));
    // Makes Enter trigger this button when no other button has the focus.
    m_add->setDefault(true);
    m_cancel = dialogButton(this, "CMD_CANCEL", QStringLiteral("&Cancel"));
    m_help = dialogButton(this, "CMD_HELP", QStringLiteral("&Help"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_notes);
    row->addStretch();
    row->addWidget(m_add);
    row->addWidget(m_cancel);
    row->addWidget(m_help);
    outer->addSpacing(6);
    outer->addLayout(row);
}

void FrmAdd::orderTabs()
{
    // Down the first column, then the passwords; the rest in the order built.
    setTabOrder(m_title, m_general);
    setTabOrder(m_general, m_userName);
    setTabOrder(m_userName, m_email);
    setTabOrder(m_email, m_url);
    setTabOrder(m_url, m_password);
    setTabOrder(m_password, m_password2);
}

void FrmAdd::connectControls()
{
    // The scramble button is enabled or disabled on each edit of the first password box.
    connect(m_password, &QLineEdit::textChanged, this, &FrmAdd::onPasswordChanged);
    connect(m_suggest, &QPushButton::clicked, this, &FrmAdd::onSuggest);
    connect(m_hide, &QPushButton::clicked, this, &FrmAdd::onHide);
    connect(m_scramble, &QPushButton::clicked, this, &FrmAdd::onScramble);
    connect(m_configPassword, &QPushButton::clicked, this, &FrmAdd::onConfigPassword);
    connect(m_choosePath, &QPushButton::clicked, this, &FrmAdd::onChoosePath);
    connect(m_deletePath, &QPushButton::clicked, this, &FrmAdd::onDeletePath);
    connect(m_expires, &QCheckBox::toggled, this, &FrmAdd::onExpiresToggled);
    connect(m_expiration, &QDateEdit::dateChanged, this, &FrmAdd::onPickerChanged);
    connect(m_days, &QCheckBox::toggled, this, &FrmAdd::onDaysToggled);
    connect(m_daysBar, &QScrollBar::valueChanged, this, &FrmAdd::onDaysMoved);
    connect(m_notes, &PanelButton::clicked, this, &FrmAdd::onNotes);
    connect(m_add, &QPushButton::clicked, this, &FrmAdd::onOk);
    // Cancel goes through reject() and so through done(), which rejects any open child first.
    connect(m_cancel, &QPushButton::clicked, this, &FrmAdd::reject);
    connect(m_help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("FRM_ADD")); });
}

void FrmAdd::fixGeometry()
{
    // The password boxes switch to a bold fixed-pitch font when masked: they
    // take the height of the taller font from the start, and the dialog keeps
    // its size, so the first mask neither grows nor moves anything.
    const QFont plain = m_password->font();
    // pointSize() is -1 for a font sized in pixels, so 10 points is used then.
    m_password->setFont(monospacedBoldFont(plain.pointSize() > 0 ? plain.pointSize() : 10));
    const int maskedHeight = m_password->sizeHint().height();
    m_password->setFont(plain);
    const int height = qMax(maskedHeight, m_password->sizeHint().height());
    for (QLineEdit* e : {m_password, m_password2})
        e->setFixedHeight(height);
    if (layout())
        layout()->activate();
    // The layout is activated first so sizeHint reflects the built controls.
    setFixedSize(sizeHint());
}

// ------------------------------------------------------------------- filling

QDate FrmAdd::today() const
{
    // Without a program clock, the system date is used.
    return m_state.clock ? m_state.clock->today() : QDate::currentDate();
}

void FrmAdd::fillFromEntry(const EntryRecord& record)
{
    const EntryDialogValues v = entryDialogValues(record, today());
    m_title->setText(v.title);
    m_general->setText(v.general);
    m_userName->setText(v.userName);
    m_password->setText(v.password);
    // Both boxes get the stored password, so the retype matches from the start.
    m_password2->setText(v.password);
    m_url->setText(v.url);
    m_email->setText(v.email);
    // A stored date ticks the picker and enables "Days from now" without ticking it. No date
    // leaves tomorrow, unticked.
    if (v.expiration.isValid()) {
        setPickerDate(v.expiration, true);
        m_days->setEnabled(true);
        m_days->setChecked(false);
    } else {
        setPickerDate(today().addDays(1), false);
    }
    // A stored date this system cannot read stays as it is until the user
    // sets the expiration here.
    m_keptExpiration = v.unreadableExpiration;
    if (!m_keptExpiration.isEmpty()) {
        // The accessible description is always set; the tool tip only when tool tips are on.
        const QString note = tr("Stored expiration: %1 (kept unless changed here)").arg(m_keptExpiration);
        m_expires->setAccessibleDescription(note);
        if (m_state.config.TOOL_TIPS != 0)
            m_expires->setToolTip(note);
    }
    // An empty stored path leaves the grey placeholder and the disabled parameters box.
    if (!v.applicationPath.isEmpty())
        setPath(v.applicationPath, v.parameters);
}

EntryInput FrmAdd::input() const
{
    EntryInput in;
    in.title = m_title->text();
    in.general = m_general->text();
    in.userName = m_userName->text();
    in.password = m_password->text();
    in.password2 = m_password2->text();
    in.url = m_url->text();
    in.email = m_email->text();
    // With the box unticked, expiration stays a default QDate, which is invalid.
    if (m_expires->isChecked())
        in.expiration = m_expiration->date();
    // Empty once the user has touched the expiration, since expirationEdited clears it.
    in.keptExpiration = m_keptExpiration;
    in.applicationPath = m_path->text();
    in.parameters = m_commandLine->text();
    return in;
}

void FrmAdd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on the first show only, after the opener has filled the boxes, so the recorded password
    // is the one the dialog opened with.
    if (!m_shown) {
        m_shown = true;
        m_openingPassword = FixedText::trimmed(m_password->text());
        m_title->setFocus();
    }
}

// ------------------------------------------------------------------ password

void FrmAdd::onPasswordChanged(const QString& text)
{
    // Scrambling needs at least three characters: "ab" disables the button, "abc" enables it.
    m_scramble->setEnabled(text.size() > 2);
}

void FrmAdd::onSuggest()
{
    // generate may show an error box, during which this window can be closed and deleted.
    const QPointer<FrmAdd> alive(this);
    suggest();
    if (alive)
        passwordButtonUsed(m_suggest);
}

void FrmAdd::onHide()
{
    setMasked(!m_masked);
    passwordButtonUsed(m_hide);
}

void FrmAdd::onScramble()
{
    const QPointer<FrmAdd> alive(this);
    scramble();
    if (alive)
        passwordButtonUsed(m_scramble);
}

// Both boxes switch together. The masked font is built from the dialog's font size, and the button
// shows "Ø" while masked and "O" otherwise.
void FrmAdd::setMasked(bool masked)
{
    m_masked = masked;
    for (QLineEdit* e : {m_password, m_password2}) {
        e->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        e->setFont(masked ? monospacedBoldFont(font().pointSize() > 0 ? font().pointSize() : 10) : font());
    }
    m_hide->setText(masked ? QString(QChar(0x00D8)) : QStringLiteral("O"));
}

void FrmAdd::passwordButtonUsed(QWidget* button)
{
    // A click leaves the keyboard in the password box; a key press on the
    // button keeps it on the button.
    if (!button->hasFocus())
        m_password->setFocus();
}

QString FrmAdd::generate()
{
    // Without a random source or a clock, the result is an empty string, which the callers still
    // put into the boxes.
    if (!m_state.random || !m_state.clock)
        return QString();
    Error error;
    const QString password = SUB_GEN_PASSWORD(m_state.config, *m_state.random, *m_state.clock, &error);
    // The error is reported, but the returned text is still used.
    if (error)
        showStandardError(m_prompter, error, ErrorPlace::GeneratePassword);
    return password;
}

void FrmAdd::suggest()
{
    const QPointer<FrmAdd> alive(this);
    const QString password = generate();
    if (!alive)
        return;
    m_password->setText(password);
    m_password2->setText(password);
}

void FrmAdd::suggestIntoPasswordOnly()
{
    // Only the first box is filled; the retype box is optional and stays empty.
    const QPointer<FrmAdd> alive(this);
    const QString password = generate();
    if (alive)
        m_password->setText(password);
}

void FrmAdd::scramble()
{
    const QString password = m_password->text();
    // A password of one repeated character, such as "aaaa", cannot be scrambled, so a warning
    // shows it instead.
    if (!canScramble(password)) {
        tell(m_prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Error"),
             {QStringLiteral("You can not scramble a password that contains all the same characters:"), QString(),
              password});
        return;
    }
    // Without a random source or a clock, nothing happens and no message is shown.
    if (!m_state.random || !m_state.clock)
        return;
    Error error;
    const QString scrambled = SUB_SCRAMBLE(password, *m_state.random, *m_state.clock, &error);
    if (error) {
        showStandardError(m_prompter, error, ErrorPlace::ScramblePassword); // may close this window
        return;
    }
    m_password->setText(scrambled);
    m_password2->setText(scrambled);
}

void FrmAdd::onConfigPassword()
{
    const QPointer<FrmAdd> alive(this);
    // The options open at the main window's corner, and childStarted records them in m_child while
    // they run.
    openGeneratorOptionsOver(m_state, m_prompter, this, m_main.mainGeometry().topLeft(),
                             [this](QDialog* options) { childStarted(options); });
    if (!alive)
        return; // closed from outside while the options were open
    // The options have closed, so there is no child to reject any more.
    m_child = nullptr;
}

// ----------------------------------------------------------- associated file

void FrmAdd::onChoosePath()
{
    FileChoice choice;
    choice.title = QStringLiteral("Select your associated file/program...");
    choice.startDirectory = QStringLiteral("/usr/bin");
    choice.filter = QStringLiteral("All Files (*)");
    const QPointer<FrmAdd> alive(this);
    const QString path = m_prompter.chooseOpenFile(choice);
    // An empty path means the choice was cancelled, and the current path stays.
    if (!alive || path.isEmpty())
        return;
    // Choosing a new file clears any parameters typed for the old one.
    setPath(path, QString());
}

void FrmAdd::setPath(const QString& path, const QString& parameters)
{
    // Paths keep their case: file names on this system are case-sensitive.
    m_path->setText(path);
    m_path->setTextColor(Black);
    // The tool tip shows the full path only while tool tips are on.
    m_path->setToolTip(m_state.config.TOOL_TIPS == 0 ? QString() : path);
    m_deletePath->setEnabled(true);
    m_commandLine->setText(parameters);
    m_commandLine->setEnabled(true);
}

void FrmAdd::onDeletePath()
{
    // Restores the same placeholders and disabled state the controls were built with.
    m_commandLine->setText(ParametersPlaceholder);
    m_commandLine->setEnabled(false);
    m_path->setText(NoFileSpecified);
    m_path->setTextColor(Grey);
    m_path->setToolTip(QString());
    m_deletePath->setEnabled(false);
}

// ---------------------------------------------------------------- expiration

void FrmAdd::setPickerDate(const QDate& date, bool ticked)
{
    // setDate and setChecked emit dateChanged and toggled. With the flag raised, onPickerChanged
    // returns at once, so filling from code neither clears m_keptExpiration nor unticks "Days from
    // now".
    m_settingPicker = true;
    m_expiration->setDate(date);
    m_expires->setChecked(ticked);
    m_expiration->setEnabled(ticked);
    m_settingPicker = false;
}

void FrmAdd::expirationEdited()
{
    // The user set the expiration: what they set is stored, not the old text.
    m_keptExpiration.clear();
}

void FrmAdd::onExpiresToggled(bool ticked)
{
    // Ticking or unticking counts as a user edit: through onPickerChanged it drops the kept text
    // and unticks "Days from now", which stays enabled only while ticked.
    m_expiration->setEnabled(ticked);
    onPickerChanged();
}

void FrmAdd::onPickerChanged()
{
    if (m_settingPicker)
        return;
    expirationEdited();
    // Any direct change to the picker unticks "Days from now", so the date and the days never
    // disagree.
    m_days->setChecked(false);
    m_days->setEnabled(m_expires->isChecked());
}

void FrmAdd::onDaysToggled(bool ticked)
{
    m_daysBar->setEnabled(ticked);
    setTextColor(m_daysLabel, ticked ? Black : Grey);
    // The picker is set from the bar's current value. Without the flag, setDate would reach
    // onPickerChanged and untick this box at once. Unticking it leaves the picker's date as it is.
    if (ticked) {
        expirationEdited();
        m_settingPicker = true;
        m_expiration->setDate(DateText::daysFromNow(today(), m_daysBar->value()));
        m_settingPicker = false;
    }
}

void FrmAdd::onDaysMoved(int days)
{
    // Each move of the bar updates the label and the picker. The same flag keeps "Days from now"
    // ticked while the picker follows.
    expirationEdited();
    m_daysLabel->setText(QString::number(days));
    m_settingPicker = true;
    m_expiration->setDate(DateText::daysFromNow(today(), days));
    m_settingPicker = false;
}

// --------------------------------------------------------------------- notes

void FrmAdd::onNotes()
{
    const QPointer<FrmAdd> alive(this);
    // Runs before the notes window's loop: it clears tool tips if they are off, places the window
    // beside this one and records it as m_child.
    const auto prepare = [this](FrmAddNotes& notes) {
        if (m_state.config.TOOL_TIPS == 0)
            WindowSupport::clearToolTips(&notes);
        notes.placeBeside(this);
        childStarted(&notes);
    };
    // Blocks until the notes window closes; it gets the state and the current title text.
    runModalWith<FrmAddNotes>(this, nullptr, prepare, m_state, m_title->text());
    if (!alive)
        return; // closed from outside while the notes were open
    m_child = nullptr;
}

// ------------------------------------------------------------------ closing

void FrmAdd::onOk()
{
    const QPointer<FrmAdd> alive(this);
    // acceptEntry can show messages and run loops, so the window may be gone on return.
    const EntryOkResult result = acceptEntry(m_mode, input(), m_openingPassword, m_state, m_prompter, m_main);
    if (!alive)
        return;
    // The box shows the URL that acceptEntry returns whenever it differs from what was typed.
    if (result.url != m_url->text())
        m_url->setText(result.url);
    // Any other outcome leaves the dialog open so the user can correct the entry.
    if (result.outcome == EntryOkResult::Close)
        QDialog::done(Accepted);
}

void FrmAdd::ownerGone()
{
    close(); // the main window is no more: its hold is forgotten, not given back
}

void FrmAdd::done(int result)
{
    // The nested window is rejected first, ending its loop before this dialog finishes, emits
    // finished and wipes its boxes.
    if (m_child)
        m_child->reject();
    QDialog::done(result);
}
