/*
 * Builds and runs the dialog for the password generator options: what to draw from, which case,
 * special characters, length and excluded characters, with a live example and a strength bar.
 * loadOptions() fills the controls from the config with m_loading set, so no handler reacts.
 * Afterwards each change goes straight into m_state.config: storeControls() writes everything, the
 * exclusion box writes GEN_EXCLUDE alone. Each change then rates the options and draws a new
 * example. OK adds only the writing of the settings file, so Cancel leaves changes already made in
 * memory. The first rating and example appear in showEvent().
 */
#include "ui/entrydialogs/FrmPasswords.h"

#include "config/ConfigFile.h"
#include "config/ProgramState.h"
#include "entries/GeneratorOptionsRules.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/PasswordStrength.h"
#include "platform/ErrorBoxes.h"
#include "platform/Prompter.h"
#include "store/FixedText.h"
#include "ui/entrydialogs/EntryDialogControls.h"
#include "platform/ErrorPlaces.h"
#include "platform/HelpPages.h"
#include "ui/widgets/PasswordStrengthDisplay.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WindowSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cerrno>

namespace {

// Makes a named radio button; the caller places it and adds it to a group.
QRadioButton* option(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

FrmPasswords::FrmPasswords(ProgramState& state, Prompter& prompter)
    : QDialog(nullptr)
    , m_state(state)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("FRM_PASSWORDS"));
    setWindowTitle(QStringLiteral("Generated Password Options"));

    auto* layout = new QVBoxLayout(this);
    // The builders place their widgets on fixed grid rows, 0 to 6 from top to bottom, so their
    // order here does not change the layout.
    buildInstructions(layout);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    buildUseAndCase(grid);
    buildLength(grid);
    buildExclude(grid);
    buildExampleAndStrength(grid);
    buildButtons(layout);

    // Loading runs before any signal is connected, so setting the controls here cannot reach a
    // handler.
    loadOptions();
    connectControls();
    // A fixed window: nothing in it (the example least of all) resizes it.
    // Its size follows the layout as the window is shown, so a style or font
    // that differs from the one measured here never squeezes the example
    // under the button beside it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// ------------------------------------------------------------------ building

void FrmPasswords::buildInstructions(QVBoxLayout* layout)
{
    auto* instructions = new QLabel(QStringLiteral("Configure password options below..."), this);
    QFont bold = instructions->font();
    bold.setBold(true);
    instructions->setFont(bold);
    layout->addWidget(instructions);
}

void FrmPasswords::buildUseAndCase(QGridLayout* grid)
{
    // Two groups of three: what to draw from, and which case.
    auto* useLabel = new QLabel(QStringLiteral("Use:"), this);
    // The access keys across both groups differ ("&Both" for the source, "Bot&h" for the case), so
    // Alt+key picks a single button.
    m_letters = option(this, "OPT_LETTERS", QStringLiteral("&Letters"));
    m_numbers = option(this, "OPT_NUMBERS", QStringLiteral("&Numbers"));
    m_lettersNumbers = option(this, "OPT_LN", QStringLiteral("&Both"));
    m_useGroup = new QButtonGroup(this);
    grid->addWidget(useLabel, 0, 0);
    int column = 1;
    // The three buttons take columns 1 to 3, to the right of the label in column 0.
    for (QRadioButton* b : {m_letters, m_numbers, m_lettersNumbers}) {
        m_useGroup->addButton(b);
        grid->addWidget(b, 0, column++);
    }
    useLabel->setBuddy(m_letters);

    auto* caseLabel = new QLabel(QStringLiteral("Case:"), this);
    m_upper = option(this, "OPT_UPPER", QStringLiteral("&Upper"));
    m_lower = option(this, "OPT_LOWER", QStringLiteral("Lo&wer"));
    m_upperLower = option(this, "OPT_UL", QStringLiteral("Bot&h"));
    m_caseGroup = new QButtonGroup(this);
    grid->addWidget(caseLabel, 1, 0);
    column = 1;
    for (QRadioButton* b : {m_upper, m_lower, m_upperLower}) {
        m_caseGroup->addButton(b);
        grid->addWidget(b, 1, column++);
    }
    caseLabel->setBuddy(m_upper);

    m_special = new QCheckBox(QStringLiteral("Include &Special Characters in All Passwords (ie. @#$%)"), this);
    m_special->setObjectName(QStringLiteral("CHK_SPECIAL"));
    grid->addWidget(m_special, 2, 0, 1, 4);
}

void FrmPasswords::buildLength(QGridLayout* grid)
{
    auto* caption = new QLabel(QStringLiteral("Password Length:"), this);
    m_length = new QScrollBar(Qt::Horizontal, this);
    m_length->setObjectName(QStringLiteral("HSB_PASSWORD_LENGTH"));
    // A stored length outside this range is clamped by loadOptions() before it reaches the bar.
    m_length->setRange(MinPasswordLength, MaxPasswordLength);
    m_length->setSingleStep(1);
    m_length->setPageStep(5);
    m_length->setMinimumWidth(160);
    m_length->setAccessibleName(tr("Password length"));
    // A Tab stop like any other value: Left/Right and Down/Up step by one,
    // Page Down/Page Up by five.
    m_length->setFocusPolicy(Qt::StrongFocus);
    m_length->setInvertedControls(false);
    m_lengthLabel = new QLabel(this);
    m_lengthLabel->setObjectName(QStringLiteral("LBL_PASSWORD_LENGTH"));
    // The label is wide enough for three digits, so moving the length never changes its width.
    m_lengthLabel->setMinimumWidth(m_lengthLabel->fontMetrics().horizontalAdvance(QStringLiteral("999")));
    caption->setBuddy(m_length);
    grid->addWidget(caption, 3, 0);
    grid->addWidget(m_length, 3, 1, 1, 2);
    grid->addWidget(m_lengthLabel, 3, 3);
}

void FrmPasswords::buildExclude(QGridLayout* grid)
{
    auto* caption = new QLabel(QStringLiteral("Exclude Characters:"), this);
    m_exclude = new QLineEdit(this);
    m_exclude->setObjectName(QStringLiteral("TXT_EXCLUDE_CHARACTERS"));
    m_exclude->setMaxLength(MaxExcludeTyped);
    restrictToCp1252(m_exclude);
    caption->setBuddy(m_exclude);
    grid->addWidget(caption, 4, 0);
    grid->addWidget(m_exclude, 4, 1, 1, 3);
}

void FrmPasswords::buildExampleAndStrength(QGridLayout* grid)
{
    auto* exampleCaption = new QLabel(QStringLiteral("Example:"), this);
    m_example = new ElidedLabel(this);
    m_example->setObjectName(QStringLiteral("LBL_EXAMPLE"));
    m_example->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_example->setFont(monospacedBoldFont());
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_example->setAccessibleName(tr("Example password"));
    // Room for the longest password of the widest characters the generator
    // gives (a fixed-pitch face has one width; a stand-in face may not).
    int widest = 0;
    // Measures every printable ASCII character except space, '!' (33) through '~' (126).
    for (char c = '!'; c <= '~'; ++c)
        widest = qMax(widest, m_example->fontMetrics().horizontalAdvance(QLatin1Char(c)));
    // The width is the longest password in the widest character, plus the frame on both sides and
    // 6 spare pixels. For a length limit of 20, a widest character of 9 px and a 1 px frame: 20×9
    // + 2 + 6 = 188 px.
    m_example->setMinimumWidth(MaxPasswordLength * widest + 2 * m_example->frameWidth() + 6);
    // "&New" would share its key with "&Numbers".
    m_newExample = dialogButton(this, "CMD_EXAMPLE", QStringLiteral("N&ew"));
    m_newExample->setToolTip(QStringLiteral("Make another example password"));
    // With Tab focus only, a mouse click on the button leaves focus where it was.
    m_newExample->setFocusPolicy(Qt::TabFocus);
    exampleCaption->setBuddy(m_newExample);
    grid->addWidget(exampleCaption, 5, 0);
    grid->addWidget(m_example, 5, 1, 1, 2);
    grid->addWidget(m_newExample, 5, 3);

    auto* strengthCaption = new QLabel(QStringLiteral("Strength:"), this);
    m_strength = new StrengthBar(this);
    m_strength->setToolTip(QStringLiteral("General guide for password strength"));
    strengthCaption->setBuddy(m_strength);
    grid->addWidget(strengthCaption, 6, 0);
    grid->addWidget(m_strength, 6, 1, 1, 3);
}

void FrmPasswords::buildButtons(QVBoxLayout* layout)
{
    m_ok = dialogButton(this, "CMD_OK", QStringLiteral("&OK"));
    // As the default button, OK is pressed by Enter from any control.
    m_ok->setDefault(true);
    m_cancel = dialogButton(this, "CMD_CANCEL", QStringLiteral("&Cancel"));
    m_help = dialogButton(this, "CMD_HELP", QStringLiteral("&Help"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    row->addWidget(m_help);
    layout->addSpacing(6);
    layout->addLayout(row);
}

void FrmPasswords::loadOptions()
{
    // The stored options into the controls; no example is made meanwhile.
    m_loading = true;
    const GeneratorOptions o = GeneratorOptions::fromConfig(m_state.config);
    using Use = GeneratorOptions::Use;
    using Case = GeneratorOptions::Case;
    (o.use == Use::Letters ? m_letters : o.use == Use::Numbers ? m_numbers : m_lettersNumbers)->setChecked(true);
    (o.letterCase == Case::Upper ? m_upper : o.letterCase == Case::Lower ? m_lower : m_upperLower)
        ->setChecked(true);
    // The case choices are disabled when only numbers are drawn, since case has nothing to act on
    // then.
    for (QRadioButton* b : {m_upper, m_lower, m_upperLower})
        b->setEnabled(o.use != Use::Numbers);
    m_special->setChecked(o.special);
    // The label is set from the bar's clamped value, not the stored one. A stored length below
    // MinPasswordLength shows as MinPasswordLength.
    m_length->setValue(qBound(MinPasswordLength, o.length, MaxPasswordLength));
    m_lengthLabel->setText(QString::number(m_length->value()));
    m_exclude->setText(FixedText::trimmed(o.exclude));
    if (m_state.config.TOOL_TIPS == 0) {
        WindowSupport::clearToolTips(this);
        // The example label keeps its own tooltips, which clearToolTips() does not reach, so they
        // are turned off separately.
        m_example->setToolTipsShown(false);
    }
    m_loading = false;
}

void FrmPasswords::connectControls()
{
    tabStopOnChecked(m_useGroup);
    tabStopOnChecked(m_caseGroup);
    for (QRadioButton* b : {m_letters, m_numbers, m_lettersNumbers, m_upper, m_lower, m_upperLower})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                onOptionChanged();
        });
    connect(m_special, &QCheckBox::toggled, this, &FrmPasswords::onOptionChanged);
    connect(m_length, &QScrollBar::valueChanged, this, &FrmPasswords::onLengthChanged);
    connect(m_exclude, &QLineEdit::textChanged, this, &FrmPasswords::onExcludeChanged);
    connect(m_newExample, &QPushButton::clicked, this, &FrmPasswords::onExample);
    connect(m_ok, &QPushButton::clicked, this, &FrmPasswords::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &FrmPasswords::reject);
    connect(m_help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("FRM_PASSWORDS")); });
}

// ------------------------------------------------------------------ handlers

int FrmPasswords::optionsRating() const
{
    // The rating reads the controls, not the config, so it always matches what the window shows.
    return SUB_STRENGTH(m_length->value(), m_lettersNumbers->isChecked(), m_upperLower->isChecked(),
                        m_special->isChecked());
}

void FrmPasswords::showEvent(QShowEvent* event)
{
    // Each time the window is shown, it rates the options and draws a fresh example.
    QDialog::showEvent(event);
    m_strength->setStrength(optionsRating());
    onExample();
}

void FrmPasswords::storeControls()
{
    GeneratorOptions o;
    using Use = GeneratorOptions::Use;
    using Case = GeneratorOptions::Case;
    // A group with nothing checked is stored as Both.
    o.use = m_letters->isChecked() ? Use::Letters : m_numbers->isChecked() ? Use::Numbers : Use::Both;
    o.letterCase = m_upper->isChecked() ? Case::Upper : m_lower->isChecked() ? Case::Lower : Case::Both;
    o.special = m_special->isChecked();
    o.length = m_length->value();
    // The exclusion text is trimmed the same way onExcludeChanged() trims it.
    o.exclude = FixedText::trimmed(m_exclude->text());
    storeGeneratorOptions(m_state.config, o);
}

void FrmPasswords::onOptionChanged()
{
    if (m_loading)
        return;
    // This is the same rule loadOptions() applies, now read from the live "&Numbers" button.
    for (QRadioButton* b : {m_upper, m_lower, m_upperLower})
        b->setEnabled(!m_numbers->isChecked());
    // Every control is written at once, the exclusion text included, so the config matches the
    // whole window.
    storeControls();
    m_strength->setStrength(optionsRating());
    onExample();
}

void FrmPasswords::onLengthChanged(int length)
{
    // The label follows every value; onOptionChanged() does the storing, rating and example.
    m_lengthLabel->setText(QString::number(length));
    onOptionChanged();
}

void FrmPasswords::onExcludeChanged(const QString& text)
{
    if (m_loading)
        return;
    // When the text would exclude every digit 0 to 9, the user is warned and the last character is
    // cut.
    if (excludesAllDigits(text)) {
        tell(m_prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Exclusion Error"),
             {QStringLiteral("You can not exclude all of the numbers (0-9). This could potentially"),
              QStringLiteral("cause a system lock when using only numbers in passwords.")});
        // Runs this check again on the shorter text.
        m_exclude->setText(text.left(text.size() - 1));
        // The cursor moves to the end with no selection after the cut.
        m_exclude->end(false);
        return;
    }
    // Only the exclusions change here. The strength is not recomputed, because optionsRating()
    // does not use them.
    m_state.config.GEN_EXCLUDE = FixedText::trimmed(text);
    onExample();
}

void FrmPasswords::onExample()
{
    // While loading, or without a random source or clock in the state, no example is made and the
    // label keeps its last text.
    if (m_loading || !m_state.random || !m_state.clock)
        return;
    Error error;
    const QString example = SUB_GEN_PASSWORD(m_state.config, *m_state.random, *m_state.clock, &error);
    // An error is shown, but whatever text the generator returned is still put in the example.
    if (error)
        showStandardError(m_prompter, error, ErrorPlace::GeneratePassword);
    m_example->setFullText(example);
}

void FrmPasswords::onOk()
{
    storeControls();
    // errno is cleared first, so a value left from earlier calls is not blamed. After a failure, a
    // nonzero errno gives the error text; zero gives WriteIncomplete.
    errno = 0;
    if (!SUB_WRITE_CONFIG(m_state.programDir, m_state.config)) {
        // The options stay in effect for this run; the window stays open so
        // the person sees they were not kept (Cancel keeps them in memory).
        const int err = errno;
        const QString what = QStringLiteral("The settings file TS.CFG could not be written.");
        showStandardError(m_prompter,
                          err != 0 ? Error::fromErrno(err, QStringLiteral("Tessarin"))
                                   : Error::make(Error::WriteIncomplete, QStringLiteral("Tessarin"), what),
                          ErrorPlace::GeneratorOk);
        return;
    }
    // The dialog closes only after the options are both in memory and written to the file.
    accept();
}
