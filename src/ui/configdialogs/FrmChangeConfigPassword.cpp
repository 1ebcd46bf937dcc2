/*
 * Defines or changes the configuration password in a window of three masked boxes, a strength bar
 * and OK. Whether a password existed is read once, at construction, and decides whether the old
 * box is in use. Each edit of the new or confirm box works out again whether OK is on. onOk hands
 * the typed values to changeConfigPassword, wipes its copies, and then either moves focus for
 * another try or clears the boxes and accepts. The boxes are also cleared on reject and in the
 * destructor.
 */
#include "ui/configdialogs/FrmChangeConfigPassword.h"

#include "crypto/BlankPassword.h"
#include "crypto/SecretWipe.h"
#include "commands/ConfigurationCommands.h"
#include "config/ProgramState.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/PasswordStrengthDisplay.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

FrmChangeConfigPassword::FrmChangeConfigPassword(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
    , m_definedBefore(configPasswordDefined(c.state.config))
{
    setObjectName(QStringLiteral("FRM_CHANGE_CONFIG_PASSWORD"));
    setWindowTitle(QStringLiteral("Change Configuration Password"));
    setWindowIcon(DrawnIcons::windowIcon(true));

    auto* grid = new QGridLayout(this);
    auto* pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("PIC_LOCK"));
    pic->setPixmap(DrawnIcons::lockPicture(false, 48));
    pic->setAccessibleName(QStringLiteral("Lock"));
    // The picture spans rows 0 to 7: three caption/box pairs take six rows and the strength
    // caption and bar take two, which leaves row 8 for the buttons.
    grid->addWidget(pic, 0, 0, 8, 1, Qt::AlignTop);

    int row = 0;
    // Each call puts the caption on the current row and the box on the next, so `row` grows by two
    // per box; the three calls below fill rows 0 to 5.
    auto addBox = [&](const QString& caption, const char* name) {
        auto* label = new QLabel(caption, this);
        WindowSupport::makeHeading(label, 0);
        auto* box = new MaskedLineEdit(this, 64);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(300);
        label->setBuddy(box);
        grid->addWidget(label, row++, 1);
        grid->addWidget(box, row++, 1);
        return box;
    };
    m_oldPassword = addBox(QStringLiteral("O&ld Configuration Password"), "TXT_OLD_PASSWORD");
    m_newPassword = addBox(QStringLiteral("N&ew Configuration Password"), "TXT_NEW_PASSWORD");
    m_confirm = addBox(QStringLiteral("Con&firm New Password"), "TXT_CONFIRM");
    // The old password shows "X" for each character; the new ones "=".
    m_oldPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));
    m_oldPassword->setFont(font());

    auto* barCaption = new QLabel(QStringLiteral("Password Strength"), this);
    grid->addWidget(barCaption, row++, 1);
    m_strength = new StrengthBar(this);
    m_strength->setObjectName(QStringLiteral("BAR_STRENGTH"));
    m_strength->setAccessibleName(QStringLiteral("Password Strength"));
    // The bar starts empty, because textChanged only fires once something is typed.
    m_strength->setStrength(0);
    barCaption->setBuddy(m_strength);
    grid->addWidget(m_strength, row++, 1);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("CMD_OK"));
    m_ok->setDefault(true);
    // OK stays off until one of the textChanged handlers below turns it on.
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // The button box spans both columns, under the picture as well as the boxes.
    grid->addWidget(buttons, row, 0, 1, 2);

    // Without a password defined there is no old one to type: the box stays
    // off, in the window's own colour.
    m_oldPassword->setEnabled(m_definedBefore);
    if (!m_definedBefore) {
        QPalette pal = m_oldPassword->palette();
        pal.setColor(QPalette::Base, palette().color(QPalette::Window));
        m_oldPassword->setPalette(pal);
    }

    // OK stays off for a new password of spaces only.
    connect(m_newPassword, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Both handlers test the same condition, so an edit in either box updates OK; only the new
        // password feeds the strength bar.
        m_ok->setEnabled(configChangeOkEnabled(text, m_confirm->text()) && !isBlankPassword(text));
        m_strength->setStrength(configPasswordStrength(text));
    });
    connect(m_confirm, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_ok->setEnabled(configChangeOkEnabled(m_newPassword->text(), text) && !isBlankPassword(m_newPassword->text()));
    });
    connect(m_ok, &QPushButton::clicked, this, &FrmChangeConfigPassword::onOk);
    // Cancel goes to the overridden reject(), which wipes the boxes first, as QDialog also does
    // when Esc is pressed.
    connect(cancel, &QPushButton::clicked, this, &FrmChangeConfigPassword::reject);

    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    adjustSize();
    // The size is fixed to the hint that adjustSize settled on, so the window cannot be resized.
    setFixedSize(sizeHint());
    // The window opens at the main window's top-left corner.
    move(c.host.mainGeometry().topLeft());
    (m_definedBefore ? m_oldPassword : m_newPassword)->setFocus();
}

FrmChangeConfigPassword::~FrmChangeConfigPassword()
{
    // Wipes the boxes however the window ends, including when it is deleted without OK or Cancel.
    clearPasswords();
}

void FrmChangeConfigPassword::clearPasswords()
{
    for (QLineEdit* box : {m_oldPassword, m_newPassword, m_confirm})
        wipeLineEdit(box);
}

void FrmChangeConfigPassword::onOk()
{
    // onOk is public, so the blank check runs again here even though a disabled OK never calls it.
    if (isBlankPassword(m_newPassword->text())) {
        m_newPassword->setFocus();
        return;
    }
    // Whether the old box is enabled tells changeConfigPassword if an old password has to match.
    ConfigPasswordInput input{m_oldPassword->text(), m_oldPassword->isEnabled(), m_newPassword->text(),
                              m_confirm->text()};
    const ConfigPasswordCheck result = changeConfigPassword(m_c, input);
    // The copies in `input` are wiped before any of the returns below, whatever the result was.
    for (QString* typed : {&input.oldPassword, &input.newPassword, &input.confirm})
        SecretWipe::wipe(*typed);
    switch (result) {
    // On a mismatch the focus goes to the confirm box, and the other boxes keep their text for
    // another try.
    case ConfigPasswordCheck::Mismatch:
        m_confirm->setFocus();
        return;
    case ConfigPasswordCheck::TooShort:
    // Both a short password and a wrong old one put the focus on the new password box.
    case ConfigPasswordCheck::WrongOld:
        m_newPassword->setFocus();
        return;
    case ConfigPasswordCheck::Accepted:
        // The boxes are cleared before accept() closes the window.
        clearPasswords();
        accept();
        return;
    }
}

void FrmChangeConfigPassword::reject()
{
    clearPasswords();
    QDialog::reject();
}
