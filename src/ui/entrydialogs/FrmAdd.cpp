#include "ui/entrydialogs/FrmAdd.h"

#include "ui/widgets/BevelPanel.h"
#include "store/Clock.h"
#include "ui/widgets/Cp1252Input.h"
#include "entries/DateText.h"
#include "ui/entrydialogs/DialogSupport.h"
#include "ui/entrydialogs/EntryDialogs.h"
#include "platform/ErrorBoxes.h"
#include "store/FixedText.h"
#include "ui/entrydialogs/FrmAddNotes.h"
#include "platform/MainWindowApi.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/PanelButton.h"
#include "passwords/PasswordGenerator.h"
#include "config/ProgramState.h"
#include "platform/Prompter.h"
#include "passwords/Scramble.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QColor Grey(128, 128, 128);
const QColor Black(0, 0, 0);

void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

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
    b->setAutoDefault(false);
    // A mouse click leaves the focus where it was; the handler then puts it
    // back into the password box.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

FrmAdd::FrmAdd(EntryDialogMode mode, ProgramState& state, Prompter& prompter, MainWindowApi& main,
               QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_state(state)
    , m_prompter(prompter)
    , m_main(main)
{
    setObjectName(QStringLiteral("FRM_ADD"));
    setWindowTitle(QStringLiteral("Add a New Information Entry"));
    build();

    setPickerDate(today().addDays(1), false);
    if (m_state.config.HIDE_PASSWORD == 1)
        setMasked(true);
    if (m_state.config.TOOL_TIPS == 0)
        WindowSupport::clearToolTips(this);

    if (m_mode == EntryDialogMode::Edit) {
        setWindowTitle(QStringLiteral("Edit a Current Information Entry"));
        m_add->setText(QStringLiteral("OK"));
        m_instructions->setText(QStringLiteral("Edit the current entry information below..."));
    }
}

void FrmAdd::build()
{
    auto* outer = new QVBoxLayout(this);
    m_instructions = new QLabel(QStringLiteral("Fill in the new entry information below..."), this);
    m_instructions->setObjectName(QStringLiteral("LBL_INSTRUCTIONS"));
    QFont bold = m_instructions->font();
    bold.setBold(true);
    m_instructions->setFont(bold);
    outer->addWidget(m_instructions);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    outer->addLayout(grid);

    // Two columns of captioned boxes.
    auto captioned = [this, grid](const QString& caption, QWidget* box, int row, int column) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row + 1, column);
        return label;
    };

    m_title = textBox(this, "TXT_TITLE", 128);
    m_general = textBox(this, "TXT_GENERAL", 128);
    m_userName = textBox(this, "TXT_USER_NAME", 128);
    m_password = textBox(this, "TXT_PASSWORD", 128);
    m_password2 = textBox(this, "TXT_PASSWORD2", 128);
    m_email = textBox(this, "TXT_EMAIL", 128);
    m_url = textBox(this, "TXT_URL", 200);
    for (QLineEdit* e : {m_title, m_general, m_userName, m_email, m_url})
        selectAllOnFocus(e);
    for (QLineEdit* e : {m_title, m_general, m_userName, m_email, m_url, m_password, m_password2})
        e->setMinimumWidth(240);
    for (QLineEdit* e : {m_password, m_password2}) {
        // The mask character is "=" whenever the boxes are masked.
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 61; }"));
        e->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    }

    captioned(QStringLiteral("Entry Title"), m_title, 0, 0);
    captioned(QStringLiteral("General Information"), m_general, 2, 0);
    captioned(QStringLiteral("User Name"), m_userName, 4, 0);
    captioned(QStringLiteral("E-Mail Address"), m_email, 6, 0);
    captioned(QStringLiteral("Web Site URL"), m_url, 8, 0);
    captioned(QStringLiteral("Password"), m_password, 0, 1);
    captioned(QStringLiteral("Retype Password (Optional)"), m_password2, 2, 1);

    // Password Options: generate, mask, scramble, generator options.
    auto* optionsCaption = new QLabel(QStringLiteral("Password Options"), this);
    grid->addWidget(optionsCaption, 4, 1);
    auto* options = new QHBoxLayout;
    m_suggest = smallButton(this, "CMD_SUGGEST", QStringLiteral("Suggest"),
                            QStringLiteral("Generates a new, random, password"), tr("Suggest a password"));
    m_hide = smallButton(this, "CMD_HIDE", QStringLiteral("O"), QStringLiteral("Hides/Shows the password text"),
                         tr("Hide or show the password"));
    m_scramble = smallButton(this, "CMD_SCRAMBLE", QStringLiteral("Scramble"),
                             QStringLiteral("Scrambles the current password text"), tr("Scramble the password"));
    m_configPassword = smallButton(this, "CMD_CONFIG_PASSWORD", QStringLiteral("Options..."),
                                   QStringLiteral("Load password generator options window"),
                                   tr("Password generator options"));
    m_hide->setFixedWidth(m_hide->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    for (QPushButton* b : {m_suggest, m_hide, m_scramble, m_configPassword})
        options->addWidget(b);
    options->addStretch();
    grid->addLayout(options, 5, 1);

    // Associated file or program with its parameters.
    auto* pathCaption = new QLabel(QStringLiteral("Associated File/Program"), this);
    grid->addWidget(pathCaption, 6, 1);
    auto* pathRow = new QHBoxLayout;
    m_path = new BevelPanel(NoFileSpecified, this);
    m_path->setObjectName(QStringLiteral("LBL_APPLICATION_PATH"));
    m_path->setTextColor(Grey);
    m_path->setMinimumWidth(200);
    m_path->setAccessibleName(tr("Associated file or program"));
    pathCaption->setBuddy(m_path);
    m_choosePath = smallButton(this, "CMD_PATH", QStringLiteral("..."), QString(), tr("Choose the associated file"));
    m_choosePath->setFocusPolicy(Qt::StrongFocus);
    m_deletePath = smallButton(this, "CMD_DELETE", QString(QChar(0x00D7)),
                               QStringLiteral("Clear the currently associated file"), tr("Clear the associated file"));
    m_deletePath->setFocusPolicy(Qt::StrongFocus);
    m_deletePath->setEnabled(false);
    for (QPushButton* b : {m_choosePath, m_deletePath})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_choosePath);
    pathRow->addWidget(m_deletePath);
    grid->addLayout(pathRow, 7, 1);
    m_commandLine = textBox(this, "TXT_COMMAND_LINE", 64);
    m_commandLine->setText(ParametersPlaceholder);
    m_commandLine->setEnabled(false);
    m_commandLine->setAccessibleName(tr("Parameters"));
    selectAllOnFocus(m_commandLine);
    grid->addWidget(m_commandLine, 8, 1);

    // Expiration: a date with a tick box, or a number of days from today.
    auto* expiry = new QHBoxLayout;
    m_expires = new QCheckBox(QStringLiteral("E&xpires:"), this);
    m_expires->setObjectName(QStringLiteral("CHK_EXPIRATION"));
    m_expiration = new QDateEdit(this);
    m_expiration->setObjectName(QStringLiteral("DTP_EXPIRATION"));
    m_expiration->setCalendarPopup(true);
    m_expiration->setDisplayFormat(DateText::shortDateFormat());
    m_expiration->setAccessibleName(tr("Expiration date"));
    m_days = new QCheckBox(QStringLiteral("Days &from now:"), this);
    m_days->setObjectName(QStringLiteral("CHK_DAYS"));
    m_days->setEnabled(false);
    m_daysLabel = new QLabel(QStringLiteral("30"), this);
    m_daysLabel->setObjectName(QStringLiteral("LBL_DAYS"));
    m_daysLabel->setMinimumWidth(m_daysLabel->fontMetrics().horizontalAdvance(QStringLiteral("9999")));
    m_daysLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(m_daysLabel, Grey);
    m_daysBar = new QScrollBar(Qt::Vertical, this);
    m_daysBar->setObjectName(QStringLiteral("VSB_DAYS"));
    m_daysBar->setRange(1, 999);
    m_daysBar->setSingleStep(1);
    m_daysBar->setPageStep(10);
    m_daysBar->setValue(30);
    m_daysBar->setInvertedAppearance(true); // the top end is 999
    m_daysBar->setInvertedControls(false);
    m_daysBar->setFixedHeight(m_expiration->sizeHint().height());
    m_daysBar->setEnabled(false);
    m_daysBar->setAccessibleName(tr("Days from now"));
    m_daysLabel->setBuddy(m_daysBar);
    expiry->addWidget(m_expires);
    expiry->addWidget(m_expiration);
    expiry->addSpacing(12);
    expiry->addWidget(m_days);
    expiry->addWidget(m_daysLabel);
    expiry->addWidget(m_daysBar);
    expiry->addStretch();
    grid->addLayout(expiry, 10, 0, 1, 2);

    // Notes and the dialog's buttons.
    auto* buttons = new QHBoxLayout;
    m_notes = new PanelButton(QStringLiteral("Notes..."), this);
    m_notes->setObjectName(QStringLiteral("CMD_NOTES"));
    m_notes->setToolTip(QStringLiteral("Click to edit/view notes text. (Max. 800 Characters)"));
    m_notes->setLookColors(QColor(64, 64, 64), QColor(64, 64, 64), Black);
    m_notes->setMinimumSize(90, 26);
    m_add = new QPushButton(QStringLiteral("&Add Entry"), this);
    m_add->setObjectName(QStringLiteral("CMD_ADD"));
    m_add->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    m_cancel->setAutoDefault(false);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("CMD_HELP"));
    m_help->setAutoDefault(false);
    buttons->addWidget(m_notes);
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    outer->addSpacing(6);
    outer->addLayout(buttons);

    setTabOrder(m_title, m_general);
    setTabOrder(m_general, m_userName);
    setTabOrder(m_userName, m_email);
    setTabOrder(m_email, m_url);
    setTabOrder(m_url, m_password);
    setTabOrder(m_password, m_password2);

    connect(m_password, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_scramble->setEnabled(text.size() > 2); });
    connect(m_suggest, &QPushButton::clicked, this, [this] { suggest(); passwordButtonUsed(); });
    connect(m_hide, &QPushButton::clicked, this, [this] { setMasked(!m_masked); passwordButtonUsed(); });
    connect(m_scramble, &QPushButton::clicked, this, [this] { scramble(); passwordButtonUsed(); });
    connect(m_configPassword, &QPushButton::clicked, this, &FrmAdd::configurePassword);
    connect(m_choosePath, &QPushButton::clicked, this, &FrmAdd::choosePath);
    connect(m_deletePath, &QPushButton::clicked, this, &FrmAdd::clearPath);
    connect(m_expires, &QCheckBox::toggled, this, [this](bool ticked) {
        m_expiration->setEnabled(ticked);
        pickerChanged();
    });
    connect(m_expiration, &QDateEdit::dateChanged, this, &FrmAdd::pickerChanged);
    connect(m_days, &QCheckBox::toggled, this, &FrmAdd::daysTicked);
    connect(m_daysBar, &QScrollBar::valueChanged, this, &FrmAdd::daysMoved);
    connect(m_notes, &PanelButton::clicked, this, &FrmAdd::editNotes);
    connect(m_add, &QPushButton::clicked, this, &FrmAdd::ok);
    connect(m_cancel, &QPushButton::clicked, this, &FrmAdd::reject);
    connect(m_help, &QPushButton::clicked, this, &FrmAdd::helpRequested);
}

QDate FrmAdd::today() const
{
    return m_state.clock ? m_state.clock->today() : QDate::currentDate();
}

void FrmAdd::fillFromEntry(const EntryRecord& record)
{
    const EntryDialogValues v = entryDialogValues(record, today());
    m_title->setText(v.title);
    m_general->setText(v.general);
    m_userName->setText(v.userName);
    m_password->setText(v.password);
    m_password2->setText(v.password);
    m_url->setText(v.url);
    m_email->setText(v.email);
    if (v.expiration.isValid()) {
        setPickerDate(v.expiration, true);
        m_days->setEnabled(true);
        m_days->setChecked(false);
    } else {
        setPickerDate(today().addDays(1), false);
    }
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
    if (m_expires->isChecked())
        in.expiration = m_expiration->date();
    in.applicationPath = m_path->text();
    in.parameters = m_commandLine->text();
    return in;
}

void FrmAdd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        m_openingPassword = FixedText::trimmed(m_password->text());
        m_title->setFocus();
    }
}

void FrmAdd::setMasked(bool masked)
{
    m_masked = masked;
    for (QLineEdit* e : {m_password, m_password2}) {
        e->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        e->setFont(masked ? monospacedBoldFont(font().pointSize() > 0 ? font().pointSize() : 10) : font());
    }
    m_hide->setText(masked ? QString(QChar(0x00D8)) : QStringLiteral("O"));
}

void FrmAdd::passwordButtonUsed()
{
    QWidget* sender = qobject_cast<QWidget*>(QObject::sender());
    if (!sender || !sender->hasFocus())
        m_password->setFocus();
}

QString FrmAdd::generate()
{
    if (!m_state.random || !m_state.clock)
        return QString();
    Error error;
    const QString password = SUB_GEN_PASSWORD(m_state.config, *m_state.random, *m_state.clock, &error);
    if (error)
        showStandardError(m_prompter, error, QStringLiteral("MOD_MAIN: SUB_GEN_PASSWORD"));
    return password;
}

void FrmAdd::suggest()
{
    const QString password = generate();
    m_password->setText(password);
    m_password2->setText(password);
}

void FrmAdd::suggestIntoPasswordOnly()
{
    m_password->setText(generate());
}

void FrmAdd::scramble()
{
    const QString password = m_password->text();
    if (!canScramble(password)) {
        tell(m_prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Error"),
             {QStringLiteral("You can not scramble a password that contains all the same characters:"), QString(),
              password});
        return;
    }
    if (!m_state.random || !m_state.clock)
        return;
    Error error;
    const QString scrambled = SUB_SCRAMBLE(password, *m_state.random, *m_state.clock, &error);
    if (error) {
        showStandardError(m_prompter, error, QStringLiteral("MOD_MAIN: SUB_SCRAMBLE"));
        return;
    }
    m_password->setText(scrambled);
    m_password2->setText(scrambled);
}

void FrmAdd::configurePassword()
{
    openGeneratorOptions(m_state, m_prompter, nullptr, this);
}

void FrmAdd::choosePath()
{
    FileChoice choice;
    choice.title = QStringLiteral("Select your associated file/program...");
    choice.startDirectory = QStringLiteral("/usr/bin");
    choice.filter = QStringLiteral("All Files (*)");
    const QString path = m_prompter.chooseOpenFile(choice);
    if (path.isEmpty())
        return;
    setPath(path, QString());
}

void FrmAdd::setPath(const QString& path, const QString& parameters)
{
    // Paths keep their case: file names on this system are case-sensitive.
    m_path->setText(path);
    m_path->setTextColor(Black);
    m_path->setToolTip(m_state.config.TOOL_TIPS == 0 ? QString() : path);
    m_deletePath->setEnabled(true);
    m_commandLine->setText(parameters);
    m_commandLine->setEnabled(true);
}

void FrmAdd::clearPath()
{
    m_commandLine->setText(ParametersPlaceholder);
    m_commandLine->setEnabled(false);
    m_path->setText(NoFileSpecified);
    m_path->setTextColor(Grey);
    m_path->setToolTip(QString());
    m_deletePath->setEnabled(false);
}

void FrmAdd::setPickerDate(const QDate& date, bool ticked)
{
    m_settingPicker = true;
    m_expiration->setDate(date);
    m_expires->setChecked(ticked);
    m_expiration->setEnabled(ticked);
    m_settingPicker = false;
}

void FrmAdd::pickerChanged()
{
    if (m_settingPicker)
        return;
    m_days->setChecked(false);
    m_days->setEnabled(m_expires->isChecked());
}

void FrmAdd::daysTicked(bool ticked)
{
    m_daysBar->setEnabled(ticked);
    setTextColor(m_daysLabel, ticked ? Black : Grey);
    if (ticked) {
        m_settingPicker = true;
        m_expiration->setDate(DateText::daysFromNow(today(), m_daysBar->value()));
        m_settingPicker = false;
    }
}

void FrmAdd::daysMoved(int days)
{
    m_daysLabel->setText(QString::number(days));
    m_settingPicker = true;
    m_expiration->setDate(DateText::daysFromNow(today(), days));
    m_settingPicker = false;
}

void FrmAdd::editNotes()
{
    FrmAddNotes notes(m_state, m_title->text(), this);
    if (m_state.config.TOOL_TIPS == 0)
        WindowSupport::clearToolTips(&notes);
    notes.placeBeside(this);
    notes.exec();
}

void FrmAdd::ok()
{
    const EntryOkResult result = acceptEntry(m_mode, input(), m_openingPassword, m_state, m_prompter, m_main);
    if (result.url != m_url->text())
        m_url->setText(result.url);
    if (result.outcome == EntryOkResult::Close) {
        m_finished = true;
        QDialog::done(Accepted);
    }
}

void FrmAdd::done(int result)
{
    if (!m_finished) {
        m_finished = true;
        m_main.setMainEnabled(true);
    }
    QDialog::done(result);
}

void FrmAdd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Q_EMIT helpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}
