/*
 * Runs the Create a New Information File window. The constructor places the title, password and
 * confirm boxes, a strength panel, a no-password switch and the strong-form switch in a grid.
 * Typing in the password or confirm box works out again whether Create is enabled. Create passes
 * copies of the inputs to createNewFile, with a callback that hides the window, then wipes the
 * password copies and closes or moves focus by the result. m_done stops a second Create after
 * success and makes cancelNewFile run at most once.
 */
#include "ui/dialogs/FrmNewFile.h"

#include "crypto/SecretWipe.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/widgets/WindowSupport.h"
#include "ui/dialogs/StrongFormBox.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/PasswordStrengthDisplay.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmNewFile::FrmNewFile(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
{
    setObjectName(QStringLiteral("FRM_NEW_FILE"));
    setWindowTitle(QStringLiteral("Create a New Information File"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* grid = new QGridLayout(this);
    m_lock = new QLabel(this);
    m_lock->setObjectName(QStringLiteral("PIC_LOCK"));
    m_lock->setPixmap(DrawnIcons::lockPicture(false, 48));
    // The lock spans rows 0 to 5, beside the title, password and confirm rows.
    grid->addWidget(m_lock, 0, 0, 6, 1, Qt::AlignTop);

    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        WindowSupport::makeHeading(l, 0);
        return l;
    };

    auto* titleCaption = caption(QStringLiteral("File &Name"));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("TXT_FILE_TITLE"));
    // Titles are held to 64 characters and, through restrictToCp1252, to what that filter lets
    // through.
    m_title->setMaxLength(64);
    m_title->setToolTip(QStringLiteral("The title of the new file; it is also its file name"));
    restrictToCp1252(m_title);
    selectAllOnFocus(m_title);
    titleCaption->setBuddy(m_title);
    grid->addWidget(titleCaption, 0, 1);
    grid->addWidget(m_title, 1, 1);

    auto* passwordCaption = caption(QStringLiteral("&Password"));
    m_password = new MaskedLineEdit(this, 100);
    m_password->setObjectName(QStringLiteral("TXT_PASSWORD"));
    m_password->setToolTip(QStringLiteral("The file password, at least 8 characters"));
    passwordCaption->setBuddy(m_password);
    grid->addWidget(passwordCaption, 2, 1);
    grid->addWidget(m_password, 3, 1);

    auto* confirmCaption = caption(QStringLiteral("C&onfirm Password"));
    m_confirm = new MaskedLineEdit(this, 100);
    m_confirm->setObjectName(QStringLiteral("TXT_CONFIRM"));
    m_confirm->setToolTip(QStringLiteral("Type the password again"));
    confirmCaption->setBuddy(m_confirm);
    grid->addWidget(confirmCaption, 4, 1);
    grid->addWidget(m_confirm, 5, 1);

    m_create = new QPushButton(QStringLiteral("&Create"), this);
    m_create->setObjectName(QStringLiteral("CMD_CREATE"));
    // Create starts off; only the password handlers or the no-password switch turn it on.
    m_create->setEnabled(false);

    m_strength = new PasswordStrengthDisplay(PasswordStrengthDisplay::WithSignature, this);
    m_strength->setObjectName(QStringLiteral("PAN_STRENGTH"));
    grid->addWidget(m_strength, 6, 1);
    // The panel is given an empty password so it has a defined state before anything is typed.
    m_strength->showPassword(QString());

    m_noPassword = new QCheckBox(QStringLiteral("Do not require a password for this &file"), this);
    m_noPassword->setObjectName(QStringLiteral("CHK_NO_PASSWORD"));
    m_noPassword->setToolTip(QStringLiteral("Store this file without a password (not recommended)"));
    grid->addWidget(m_noPassword, 7, 1);

    // The strong-form box starts at row 8, and the buttons go on row 10, below it.
    m_strong = addStrongFormBox(this, grid, 8);

    grid->addWidget(WindowSupport::actionAndCancel(this, m_create), 10, 0, 1, 2);

    connect(m_password, &QLineEdit::textChanged, this, &FrmNewFile::passwordChanged);
    connect(m_confirm, &QLineEdit::textChanged, this, &FrmNewFile::confirmChanged);
    connect(m_noPassword, &QCheckBox::toggled, this, &FrmNewFile::noPasswordToggled);
    connect(m_create, &QPushButton::clicked, this, &FrmNewFile::onCreate);

    setMinimumWidth(440);
    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    WindowSupport::centreOnScreen(this);
    m_title->setFocus();
}

void FrmNewFile::passwordChanged()
{
    // The title box has no change handler of its own. Its text is weighed only when the confirm
    // box changes and again inside createNewFile.
    m_create->setEnabled(createEnabledAfterPasswordChange(m_password->text()));
    m_strength->showPassword(m_password->text());
}

void FrmNewFile::confirmChanged()
{
    // Create depends on all three texts at once, so typing in the confirm box re-checks the title
    // as well.
    m_create->setEnabled(createEnabledAfterConfirmChange(m_title->text(), m_password->text(), m_confirm->text()));
}

void FrmNewFile::noPasswordToggled(bool checked)
{
    // Both directions wipe both boxes. After unchecking, the boxes are empty and Create stays off
    // until they are filled again.
    wipeLineEdit(m_password);
    wipeLineEdit(m_confirm);
    m_password->setEnabled(!checked);
    m_confirm->setEnabled(!checked);
    m_create->setEnabled(checked);
    m_strong->setEnabled(!checked); // a file without password is plain
    m_lock->setPixmap(DrawnIcons::lockPicture(checked, 48));
}

void FrmNewFile::onCreate()
{
    // Once a file has been created, any later click returns at once instead of creating it twice.
    if (m_done)
        return;
    NewFileInput input{m_title->text(), m_password->text(), m_confirm->text(), m_noPassword->isChecked(),
                       m_strong->isChecked()};
    // The callback lets createNewFile hide the window at the point it chooses, for example before
    // it shows a message.
    const NewFileResult result = createNewFile(m_c, input, [this] { hide(); });
    // Only the password copies are wiped; the title is not secret.
    SecretWipe::wipe(input.password);
    SecretWipe::wipe(input.confirm);
    // Only Created closes the window. The Focus results put the cursor where the problem is, and
    // StayOpen leaves focus where it was.
    switch (result) {
    case NewFileResult::Created:
        m_done = true;
        wipeLineEdit(m_password);
        wipeLineEdit(m_confirm);
        QDialog::accept();
        return;
    case NewFileResult::FocusTitle:
        m_title->setFocus();
        break;
    case NewFileResult::FocusPassword:
        m_password->setFocus();
        break;
    case NewFileResult::FocusConfirm:
        m_confirm->setFocus();
        break;
    case NewFileResult::StayOpen:
        break;
    }
}

void FrmNewFile::reject()
{
    wipeLineEdit(m_password);
    wipeLineEdit(m_confirm);
    // cancelNewFile runs only if no file was created and no cancel has happened yet. Closing after
    // Created therefore skips it, and a second reject does nothing more than close.
    if (!m_done) {
        m_done = true;
        cancelNewFile(m_c);
    }
    QDialog::reject();
}
