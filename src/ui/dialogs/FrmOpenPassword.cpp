/*
 * Runs the Decrypt Information File window for one path. The path is shown as given, and the typed
 * password goes to the validator the caller supplied. The validator's result decides whether the
 * box is selected for another try or the window closes. The window itself opens nothing. m_done
 * makes Decrypt and Cancel do their closing work only once.
 */
#include "ui/dialogs/FrmOpenPassword.h"

#include "crypto/SecretWipe.h"
#include "ui/widgets/WindowSupport.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

FrmOpenPassword::FrmOpenPassword(CommandContext& c, const QString& path, PasswordValidator check, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_check(std::move(check))
{
    setObjectName(QStringLiteral("FRM_OPEN_PASSWORD"));
    setWindowTitle(QStringLiteral("Decrypt Information File"));
    setWindowIcon(DrawnIcons::windowIcon(true));

    auto* grid = new QGridLayout(this);
    auto* pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("PIC_LOCK"));
    pic->setPixmap(DrawnIcons::lockPicture(false, 48));
    grid->addWidget(pic, 0, 0, 4, 1, Qt::AlignTop);

    auto* fileHeading = new QLabel(QStringLiteral("File Name"), this);
    WindowSupport::makeHeading(fileHeading, 0);
    grid->addWidget(fileHeading, 0, 1);
    auto* fileName = new QLabel(path, this); // as it is: another case names another file
    fileName->setObjectName(QStringLiteral("LBL_FILE_NAME"));
    fileName->setTextFormat(Qt::PlainText);
    fileName->setWordWrap(true);
    fileName->setMinimumWidth(320);
    // The path can be selected and copied, but not edited.
    fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(fileName, 1, 1);

    auto* prompt = new QLabel(QStringLiteral("&Enter your file decryption password..."), this);
    prompt->setObjectName(QStringLiteral("LBL_ENTER_PASSWORD"));
    grid->addWidget(prompt, 2, 1);
    m_password = new MaskedLineEdit(this, 100);
    m_password->setObjectName(QStringLiteral("TXT_PASSWORD"));
    m_password->setToolTip(QStringLiteral("Type the password of this file"));
    prompt->setBuddy(m_password);
    grid->addWidget(m_password, 3, 1);

    auto* unlock = new QPushButton(QStringLiteral("&Decrypt"), this);
    unlock->setObjectName(QStringLiteral("CMD_UNLOCK"));
    grid->addWidget(WindowSupport::actionAndCancel(this, unlock), 4, 0, 1, 2);
    connect(unlock, &QPushButton::clicked, this, &FrmOpenPassword::onUnlock);

    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    adjustSize();
    // The window is pinned at its natural size once laid out.
    setFixedSize(sizeHint());
    move(c.host.mainGeometry().topLeft()); // at the main window's top-left corner
    m_password->setFocus();
}

void FrmOpenPassword::onUnlock()
{
    // After the window has closed, a late click does nothing.
    if (m_done)
        return;
    QString typed = m_password->text();
    // A strong file's key takes about half a second to derive; the window
    // keeps painting meanwhile and shows that it is at work.
    setCursor(Qt::BusyCursor);
    // Without a validator the attempt counts as ClosedAfterFive, so the window closes at once.
    const UnlockResult result = m_check ? m_check(typed) : UnlockResult::ClosedAfterFive;
    unsetCursor();
    SecretWipe::wipe(typed); // overwritten unless the box still holds it
    switch (result) {
    // Refused leaves the box and focus untouched. Wrong selects the typed text so the next attempt
    // replaces it.
    case UnlockResult::Refused:
        break;
    case UnlockResult::Wrong:
        m_password->setFocus();
        m_password->selectAll();
        break;
    // Both closing results wipe the box and end in accept, so exec() returns Accepted for each.
    case UnlockResult::ClosedAfterFive:
    case UnlockResult::Accepted:
        wipeLineEdit(m_password);
        m_done = true;
        QDialog::accept();
        break;
    }
}

void FrmOpenPassword::reject()
{
    // The box is wiped only if no closing result has already done so.
    if (!m_done) {
        m_done = true;
        wipeLineEdit(m_password);
    }
    QDialog::reject();
}
