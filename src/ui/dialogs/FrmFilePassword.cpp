/*
 * Runs the Unlock Window dialog, which asks for the open file's password. The file title from the
 * header, trimmed, is shown above the box. Unlock copies the typed text, wipes the box, hides the
 * window and passes the copy to unlockWindowAttempt. Each result maps through done to an Outcome
 * code, so exec() returns Unlocked, WrongPassword or TooManyFailures. Rejected comes only from
 * Cancel, Esc or the close box.
 */
#include "ui/dialogs/FrmFilePassword.h"

#include "crypto/SecretWipe.h"
#include "store/FixedText.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

FrmFilePassword::FrmFilePassword(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
{
    setObjectName(QStringLiteral("FRM_FILE_PASSWORD"));
    setWindowTitle(QStringLiteral("Unlock Window"));
    setWindowIcon(DrawnIcons::windowIcon(true));

    auto* grid = new QGridLayout(this);
    auto* pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("PIC_LOCK"));
    pic->setPixmap(DrawnIcons::lockPicture(false, 48));
    pic->setAccessibleName(QStringLiteral("Tessarin is locked"));
    // The lock spans rows 0 to 2, beside the prompt, the file name and the box.
    grid->addWidget(pic, 0, 0, 3, 1, Qt::AlignTop);

    auto* enter = new QLabel(QStringLiteral("&Enter your password to unlock Tessarin..."), this);
    enter->setObjectName(QStringLiteral("LBL_ENTER_PASSWORD"));
    QFont bold = enter->font();
    bold.setBold(true);
    enter->setFont(bold);
    grid->addWidget(enter, 0, 1, 1, 2);

    auto* passwordFor = new QLabel(QStringLiteral("Password for:"), this);
    passwordFor->setObjectName(QStringLiteral("LBL_PASSWORD"));
    grid->addWidget(passwordFor, 1, 1);
    auto* fileName =
        new QLabel(FixedText::trimmed(c.state.file.header.text(HeaderField::FileTitle)), this);
    fileName->setObjectName(QStringLiteral("LBL_FILE_NAME"));
    // Plain text shows the title literally, whatever characters it holds.
    fileName->setTextFormat(Qt::PlainText);
    fileName->setMinimumWidth(220);
    grid->addWidget(fileName, 1, 2);

    m_password = new MaskedLineEdit(this, 100);
    m_password->setObjectName(QStringLiteral("TXT_PASSWORD"));
    m_password->setToolTip(QStringLiteral("Enter the password for the currently open file"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    enter->setBuddy(m_password);
    grid->addWidget(m_password, 2, 1, 1, 2);

    auto* unlock = new QPushButton(QStringLiteral("&Unlock"), this);
    unlock->setObjectName(QStringLiteral("CMD_UNLOCK"));
    grid->addWidget(WindowSupport::actionAndCancel(this, unlock), 3, 0, 1, 3);
    connect(unlock, &QPushButton::clicked, this, &FrmFilePassword::onUnlock);

    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    // adjustSize followed by setFixedSize(sizeHint()) pins the window at its natural size, so it
    // cannot be resized.
    adjustSize();
    setFixedSize(sizeHint());
    move(c.host.mainGeometry().topLeft()); // at the main window's top-left corner
    m_password->setFocus();
}

void FrmFilePassword::onUnlock()
{
    // The text is copied before the box is wiped. During the attempt this copy is the only place
    // the password is held, and it is wiped as soon as the attempt returns.
    QString typed = m_password->text();
    wipeLineEdit(m_password);
    // Out of the way before any message, and before the window unlocks.
    hide();
    const WindowUnlock result = unlockWindowAttempt(m_c, typed);
    SecretWipe::wipe(typed);
    // Every result closes the window. After WrongPassword it is up to the caller whether to show
    // it again.
    switch (result) {
    case WindowUnlock::Wrong:
        done(WrongPassword);
        break;
    case WindowUnlock::Terminate:
        done(TooManyFailures);
        break;
    case WindowUnlock::Unlocked:
        done(Unlocked);
        break;
    }
}
