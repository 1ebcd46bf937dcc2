/*
 * Runs the Change File Password window. The constructor lays out masked boxes for the old, new and
 * confirmed password, a strength panel, a no-password switch and the strong-form switch. It wires
 * each box's textChanged signal to a handler that works out again whether OK is enabled. OK
 * gathers the boxes into a ChangePasswordInput and hands it to changeFilePassword, then wipes
 * those copies. It then either closes the window or moves focus or a switch, as the result asks.
 * Accept, cancel and destruction each pass the boxes through clearPasswords.
 */
#include "ui/dialogs/FrmChangeFilePassword.h"

#include "crypto/BlankPassword.h"
#include "crypto/SecretWipe.h"
#include "commands/FileAdminCommands.h"
#include "store/InfoFile.h"
#include "ui/dialogs/StrongFormBox.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/PasswordStrengthDisplay.h"
#include "ui/widgets/WindowSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

FrmChangeFilePassword::FrmChangeFilePassword(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
    , m_fileHasPassword(c.state.file.header.hasPassword())
{
    setObjectName(QStringLiteral("FRM_CHANGE_FILE_PASSWORD"));
    setWindowTitle(QStringLiteral("Change File Password"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* grid = new QGridLayout(this);
    m_lock = new QLabel(this);
    m_lock->setObjectName(QStringLiteral("PIC_LOCK"));
    m_lock->setPixmap(DrawnIcons::lockPicture(false, 48));
    m_lock->setAccessibleName(QStringLiteral("Lock"));
    // The lock spans rows 0 to 5 of column 0, so the three captioned boxes stack beside it in
    // column 1.
    grid->addWidget(m_lock, 0, 0, 6, 1, Qt::AlignTop);

    int row = 0;
    // Each call puts a caption above its box and moves row on by two, so the three calls fill rows
    // 0 to 5. The buddy makes the caption's mnemonic focus the box.
    auto addBox = [&](const QString& caption, const char* name) {
        auto* label = new QLabel(caption, this);
        WindowSupport::makeHeading(label, 0);
        auto* box = new MaskedLineEdit(this, 100);
        box->setObjectName(QString::fromLatin1(name));
        label->setBuddy(box);
        grid->addWidget(label, row++, 1);
        grid->addWidget(box, row++, 1);
        return box;
    };
    m_oldPassword = addBox(QStringLiteral("O&ld File Password"), "TXT_OLD_PASSWORD");
    m_newPassword = addBox(QStringLiteral("N&ew File Password"), "TXT_NEW_PASSWORD");
    m_confirm = addBox(QStringLiteral("Con&firm New Password"), "TXT_CONFIRM");

    m_strength = new PasswordStrengthDisplay(PasswordStrengthDisplay::WithSignature, this);
    m_strength->setObjectName(QStringLiteral("PAN_STRENGTH"));
    // The panel is given an empty password so it has a defined state before anything is typed.
    m_strength->showPassword(QString());
    grid->addWidget(m_strength, row++, 1);

    m_noPassword = new QCheckBox(QStringLiteral("Do &not require a password for this file"), this);
    m_noPassword->setObjectName(QStringLiteral("CHK_NO_PASSWORD"));
    grid->addWidget(m_noPassword, row++, 1);

    // The row += 2 that follows allows two grid rows for the strong-form box, so the buttons land
    // on row 10, below the strength panel (row 6) and the no-password switch (row 7).
    m_strong = addStrongFormBox(this, grid, row);
    row += 2;
    // The switch starts from how the open file is saved now.
    m_strong->setChecked(savesStrong(c.state.file));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("CMD_OK"));
    m_ok->setDefault(true);
    // OK starts off; only the text handlers or the no-password switch turn it on.
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, row, 0, 1, 2);

    // A file with no password has no old password to type, so that box is greyed and the focus
    // starts in the new-password box instead.
    if (!m_fileHasPassword)
        m_oldPassword->setEnabled(false);

    connect(m_oldPassword, &QLineEdit::textChanged, this, &FrmChangeFilePassword::onOldChanged);
    connect(m_newPassword, &QLineEdit::textChanged, this, &FrmChangeFilePassword::onNewChanged);
    connect(m_confirm, &QLineEdit::textChanged, this, &FrmChangeFilePassword::onConfirmChanged);
    connect(m_noPassword, &QCheckBox::toggled, this, &FrmChangeFilePassword::onNoPasswordToggled);
    connect(m_ok, &QPushButton::clicked, this, &FrmChangeFilePassword::onOk);
    connect(cancel, &QPushButton::clicked, this, &FrmChangeFilePassword::reject);

    setMinimumWidth(420);
    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    move(c.host.mainGeometry().topLeft());
    (m_fileHasPassword ? m_oldPassword : m_newPassword)->setFocus();
}

FrmChangeFilePassword::~FrmChangeFilePassword()
{
    // Clearing here as well means the typed text does not outlive the window, however it was
    // closed.
    clearPasswords();
}

void FrmChangeFilePassword::clearPasswords()
{
    // All three boxes go through wipeLineEdit in one pass. This runs after a change, on cancel,
    // when the no-password switch is checked, and on destruction.
    for (QLineEdit* box : {m_oldPassword, m_newPassword, m_confirm})
        wipeLineEdit(box);
}

// OK stays off for a new password of spaces only, whichever box changes.
void FrmChangeFilePassword::onOldChanged()
{
    // OK needs both the shared rule for an old-password change and a new password that is not
    // blank.
    m_ok->setEnabled(changePasswordOkAfterOldChange(m_oldPassword->text(), m_newPassword->text(), m_confirm->text())
                     && !isBlankPassword(m_newPassword->text()));
}

void FrmChangeFilePassword::onNewChanged()
{
    // The strength panel is refreshed with every keystroke in the new-password box.
    m_ok->setEnabled(changePasswordOkAfterNewChange(m_newPassword->text()));
    m_strength->showPassword(m_newPassword->text());
}

void FrmChangeFilePassword::onConfirmChanged()
{
    m_ok->setEnabled(changePasswordOkAfterConfirmChange(m_newPassword->text(), m_confirm->text())
                     && !isBlankPassword(m_newPassword->text()));
}

void FrmChangeFilePassword::onNoPasswordToggled(bool checked)
{
    // Checking the switch empties and greys all three boxes and enables OK at once, since nothing
    // needs typing. Unchecking re-enables the old box only if the file has a password, and leaves
    // OK off until the boxes are filled again.
    if (checked) {
        clearPasswords();
        for (QLineEdit* box : {m_oldPassword, m_newPassword, m_confirm})
            box->setEnabled(false);
        m_ok->setEnabled(true);
    } else {
        m_oldPassword->setEnabled(m_fileHasPassword);
        m_newPassword->setEnabled(true);
        m_confirm->setEnabled(true);
        m_ok->setEnabled(false);
    }
    m_strong->setEnabled(!checked); // a file without password is plain
    // The lock picture follows the switch.
    m_lock->setPixmap(DrawnIcons::lockPicture(checked, 48));
}

void FrmChangeFilePassword::onOk()
{
    // A blank new password is turned back here, before changeFilePassword runs, unless no password
    // is wanted; focus returns to the new-password box.
    if (!m_noPassword->isChecked() && isBlankPassword(m_newPassword->text())) {
        m_newPassword->setFocus();
        return;
    }
    ChangePasswordInput input{m_oldPassword->text(), m_newPassword->text(), m_confirm->text(),
                              m_noPassword->isChecked(), m_strong->isChecked()};
    // changeFilePassword works on the copies held in input, and those copies are wiped right
    // after, whatever the result.
    const ChangePasswordResult result = changeFilePassword(m_c, input);
    for (QString* typed : {&input.oldPassword, &input.newPassword, &input.confirm})
        SecretWipe::wipe(*typed);
    // Only Changed closes the window. Every other result keeps it open and points at what needs
    // attention: a box, the no-password switch (cleared), or the strong-form switch (checked and
    // focused).
    switch (result) {
    case ChangePasswordResult::Changed:
        clearPasswords();
        QDialog::accept();
        return;
    case ChangePasswordResult::FocusOld:
        m_oldPassword->setFocus();
        return;
    case ChangePasswordResult::FocusNew:
        m_newPassword->setFocus();
        return;
    case ChangePasswordResult::FocusConfirm:
        m_confirm->setFocus();
        return;
    case ChangePasswordResult::UncheckNoPassword:
        m_noPassword->setChecked(false);
        return;
    case ChangePasswordResult::StayOpen:
        m_newPassword->setFocus();
        return;
    case ChangePasswordResult::CheckStrong:
        m_strong->setChecked(true);
        m_strong->setFocus();
        return;
    }
}

void FrmChangeFilePassword::reject()
{
    // Cancel, Esc and the close box all clear the boxes before the window closes.
    clearPasswords();
    QDialog::reject();
}
