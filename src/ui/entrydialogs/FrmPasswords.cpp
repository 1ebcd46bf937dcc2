#include "ui/entrydialogs/FrmPasswords.h"

#include "config/ConfigFile.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/entrydialogs/DialogSupport.h"
#include "platform/ErrorBoxes.h"
#include "store/FixedText.h"
#include "entries/GeneratorOptionsRules.h"
#include "ui/widgets/MaskedEdit.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/PasswordStrength.h"
#include "ui/entrydialogs/PasswordStrengthDisplay.h"
#include "config/ProgramState.h"
#include "platform/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QRadioButton* option(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

FrmPasswords::FrmPasswords(ProgramState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("FRM_PASSWORDS"));
    setWindowTitle(QStringLiteral("Generated Password Options"));

    auto* layout = new QVBoxLayout(this);
    auto* instructions = new QLabel(QStringLiteral("Configure password options below..."), this);
    QFont bold = instructions->font();
    bold.setBold(true);
    instructions->setFont(bold);
    layout->addWidget(instructions);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    // Two groups of three: what to draw from, and which case.
    auto* useLabel = new QLabel(QStringLiteral("Use:"), this);
    m_letters = option(this, "OPT_LETTERS", QStringLiteral("&Letters"));
    m_numbers = option(this, "OPT_NUMBERS", QStringLiteral("&Numbers"));
    m_lettersNumbers = option(this, "OPT_LN", QStringLiteral("&Both"));
    auto* useGroup = new QButtonGroup(this);
    grid->addWidget(useLabel, 0, 0);
    int column = 1;
    for (QRadioButton* b : {m_letters, m_numbers, m_lettersNumbers}) {
        useGroup->addButton(b);
        grid->addWidget(b, 0, column++);
    }
    useLabel->setBuddy(m_letters);

    auto* caseLabel = new QLabel(QStringLiteral("Case:"), this);
    m_upper = option(this, "OPT_UPPER", QStringLiteral("&Upper"));
    m_lower = option(this, "OPT_LOWER", QStringLiteral("Lo&wer"));
    m_upperLower = option(this, "OPT_UL", QStringLiteral("Bot&h"));
    auto* caseGroup = new QButtonGroup(this);
    grid->addWidget(caseLabel, 1, 0);
    column = 1;
    for (QRadioButton* b : {m_upper, m_lower, m_upperLower}) {
        caseGroup->addButton(b);
        grid->addWidget(b, 1, column++);
    }
    caseLabel->setBuddy(m_upper);

    m_special = new QCheckBox(QStringLiteral("Include &Special Characters in All Passwords (ie. @#$%)"), this);
    m_special->setObjectName(QStringLiteral("CHK_SPECIAL"));
    grid->addWidget(m_special, 2, 0, 1, 4);

    auto* lengthCaption = new QLabel(QStringLiteral("Password Length:"), this);
    m_length = new QScrollBar(Qt::Horizontal, this);
    m_length->setObjectName(QStringLiteral("HSB_PASSWORD_LENGTH"));
    m_length->setRange(MinPasswordLength, MaxPasswordLength);
    m_length->setSingleStep(1);
    m_length->setPageStep(5);
    m_length->setMinimumWidth(160);
    m_length->setAccessibleName(tr("Password length"));
    m_lengthLabel = new QLabel(this);
    m_lengthLabel->setObjectName(QStringLiteral("LBL_PASSWORD_LENGTH"));
    m_lengthLabel->setMinimumWidth(m_lengthLabel->fontMetrics().horizontalAdvance(QStringLiteral("999")));
    lengthCaption->setBuddy(m_length);
    grid->addWidget(lengthCaption, 3, 0);
    grid->addWidget(m_length, 3, 1, 1, 2);
    grid->addWidget(m_lengthLabel, 3, 3);

    auto* excludeCaption = new QLabel(QStringLiteral("Exclude Characters:"), this);
    m_exclude = new QLineEdit(this);
    m_exclude->setObjectName(QStringLiteral("TXT_EXCLUDE_CHARACTERS"));
    m_exclude->setMaxLength(MaxExcludeTyped);
    restrictToCp1252(m_exclude);
    excludeCaption->setBuddy(m_exclude);
    grid->addWidget(excludeCaption, 4, 0);
    grid->addWidget(m_exclude, 4, 1, 1, 3);

    auto* exampleCaption = new QLabel(QStringLiteral("Example:"), this);
    m_example = new QLabel(this);
    m_example->setObjectName(QStringLiteral("LBL_EXAMPLE"));
    m_example->setTextFormat(Qt::PlainText);
    m_example->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_example->setFont(monospacedBoldFont());
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_example->setAccessibleName(tr("Example password"));
    auto* exampleButton = new QPushButton(QStringLiteral("&New"), this);
    exampleButton->setObjectName(QStringLiteral("CMD_EXAMPLE"));
    exampleButton->setToolTip(QStringLiteral("Make another example password"));
    exampleButton->setAutoDefault(false);
    exampleButton->setFocusPolicy(Qt::TabFocus);
    exampleCaption->setBuddy(exampleButton);
    grid->addWidget(exampleCaption, 5, 0);
    grid->addWidget(m_example, 5, 1, 1, 2);
    grid->addWidget(exampleButton, 5, 3);

    auto* strengthCaption = new QLabel(QStringLiteral("Strength:"), this);
    m_strength = new StrengthBar(this);
    m_strength->setToolTip(QStringLiteral("General guide for password strength"));
    strengthCaption->setBuddy(m_strength);
    grid->addWidget(strengthCaption, 6, 0);
    grid->addWidget(m_strength, 6, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    cancel->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("CMD_HELP"));
    help->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Loading: the stored options into the controls.
    const GeneratorOptions o = GeneratorOptions::fromConfig(state.config);
    using Use = GeneratorOptions::Use;
    using Case = GeneratorOptions::Case;
    (o.use == Use::Letters ? m_letters : o.use == Use::Numbers ? m_numbers : m_lettersNumbers)->setChecked(true);
    (o.letterCase == Case::Upper ? m_upper : o.letterCase == Case::Lower ? m_lower : m_upperLower)
        ->setChecked(true);
    for (QRadioButton* b : {m_upper, m_lower, m_upperLower})
        b->setEnabled(o.use != Use::Numbers);
    m_special->setChecked(o.special);
    m_length->setValue(qBound(MinPasswordLength, o.length, MaxPasswordLength));
    m_lengthLabel->setText(QString::number(m_length->value()));
    m_exclude->setText(FixedText::trimmed(o.exclude));
    if (state.config.TOOL_TIPS == 0)
        WindowSupport::clearToolTips(this);
    m_loading = false;

    for (QRadioButton* b : {m_letters, m_numbers, m_lettersNumbers, m_upper, m_lower, m_upperLower})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optionChanged();
        });
    connect(m_special, &QCheckBox::toggled, this, &FrmPasswords::optionChanged);
    connect(m_length, &QScrollBar::valueChanged, this, [this](int value) {
        m_lengthLabel->setText(QString::number(value));
        optionChanged();
    });
    connect(m_exclude, &QLineEdit::textChanged, this, &FrmPasswords::excludeChanged);
    connect(exampleButton, &QPushButton::clicked, this, &FrmPasswords::newExample);
    connect(ok, &QPushButton::clicked, this, &FrmPasswords::ok);
    connect(cancel, &QPushButton::clicked, this, &FrmPasswords::reject);
    connect(help, &QPushButton::clicked, this, &FrmPasswords::helpRequested);
}

int FrmPasswords::optionsRating() const
{
    return SUB_STRENGTH(m_length->value(), m_lettersNumbers->isChecked(), m_upperLower->isChecked(),
                        m_special->isChecked());
}

void FrmPasswords::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_strength->setStrength(optionsRating());
    newExample();
}

void FrmPasswords::storeControls()
{
    GeneratorOptions o;
    using Use = GeneratorOptions::Use;
    using Case = GeneratorOptions::Case;
    o.use = m_letters->isChecked() ? Use::Letters : m_numbers->isChecked() ? Use::Numbers : Use::Both;
    o.letterCase = m_upper->isChecked() ? Case::Upper : m_lower->isChecked() ? Case::Lower : Case::Both;
    o.special = m_special->isChecked();
    o.length = m_length->value();
    o.exclude = FixedText::trimmed(m_exclude->text());
    storeGeneratorOptions(m_state.config, o);
}

void FrmPasswords::optionChanged()
{
    if (m_loading)
        return;
    for (QRadioButton* b : {m_upper, m_lower, m_upperLower})
        b->setEnabled(!m_numbers->isChecked());
    storeControls();
    m_strength->setStrength(optionsRating());
    newExample();
}

void FrmPasswords::excludeChanged(const QString& text)
{
    if (m_loading)
        return;
    if (excludesAllDigits(text)) {
        tell(m_prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Exclusion Error"),
             {QStringLiteral("You can not exclude all of the numbers (0-9). This could potentially"),
              QStringLiteral("cause a system lock when using only numbers in passwords.")});
        // Runs this check again on the shorter text.
        m_exclude->setText(text.left(text.size() - 1));
        m_exclude->end(false);
        return;
    }
    m_state.config.GEN_EXCLUDE = FixedText::trimmed(text);
    newExample();
}

void FrmPasswords::newExample()
{
    if (m_loading || !m_state.random || !m_state.clock)
        return;
    Error error;
    const QString example = SUB_GEN_PASSWORD(m_state.config, *m_state.random, *m_state.clock, &error);
    if (error)
        showStandardError(m_prompter, error, QStringLiteral("MOD_MAIN: SUB_GEN_PASSWORD"));
    m_example->setText(example);
}

void FrmPasswords::ok()
{
    storeControls();
    // A configuration file that cannot be written is not reported; the
    // options stay in effect for this run.
    SUB_WRITE_CONFIG(m_state.programDir, m_state.config);
    accept();
}

void FrmPasswords::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Q_EMIT helpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}
