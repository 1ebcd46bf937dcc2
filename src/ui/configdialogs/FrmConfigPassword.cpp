/*
 * Asks for the configuration password in a single masked box. Its OK button is on only while
 * configUnlockAllowed accepts the text. onUnlock copies the text, wipes the box, hides the window
 * and hands the copy to configUnlock. It then wipes the copy and accepts on success. Otherwise it
 * returns focus to the main window and rejects, so a wrong password closes the window instead of
 * asking again.
 */
#include "ui/configdialogs/FrmConfigPassword.h"

#include "crypto/SecretWipe.h"
#include "commands/ConfigurationCommands.h"
#include "config/ProgramState.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

FrmConfigPassword::FrmConfigPassword(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
{
    setObjectName(QStringLiteral("FRM_CONFIG_PASSWORD"));
    setWindowTitle(QStringLiteral("Configuration Password"));
    setWindowIcon(DrawnIcons::windowIcon(true));

    auto* grid = new QGridLayout(this);
    auto* pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("PIC_LOCK"));
    pic->setPixmap(DrawnIcons::lockPicture(false, 48));
    pic->setAccessibleName(QStringLiteral("Lock"));
    // The picture spans rows 0 to 2, beside the prompt, the caption and the box; the buttons take
    // row 3.
    grid->addWidget(pic, 0, 0, 3, 1, Qt::AlignTop);

    auto* prompt = new QLabel(QStringLiteral("Enter your configuragion settings password..."), this);
    prompt->setObjectName(QStringLiteral("LBL_PROMPT"));
    WindowSupport::makeHeading(prompt, 0);
    grid->addWidget(prompt, 0, 1);
    auto* caption = new QLabel(QStringLiteral("&Password"), this);
    grid->addWidget(caption, 1, 1);
    m_password = new MaskedLineEdit(this, 100);
    m_password->setObjectName(QStringLiteral("TXT_PASSWORD"));
    m_password->setToolTip(QStringLiteral("Enter your configuration options password"));
    m_password->setMinimumWidth(300);
    caption->setBuddy(m_password);
    grid->addWidget(m_password, 2, 1);

    m_unlock = new QPushButton(QStringLiteral("&OK"), this);
    m_unlock->setObjectName(QStringLiteral("CMD_UNLOCK"));
    // The button stays off until the textChanged handler finds the text allowed.
    m_unlock->setEnabled(false);
    grid->addWidget(WindowSupport::actionAndCancel(this, m_unlock), 3, 0, 1, 2);

    connect(m_password, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_unlock->setEnabled(configUnlockAllowed(text)); });
    connect(m_unlock, &QPushButton::clicked, this, &FrmConfigPassword::onUnlock);

    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    adjustSize();
    setFixedSize(sizeHint());
    move(c.host.mainGeometry().topLeft());
    m_password->setFocus();
}

FrmConfigPassword::~FrmConfigPassword()
{
    // Wipes the box even when the window closes without onUnlock.
    wipeLineEdit(m_password);
}

void FrmConfigPassword::onUnlock()
{
    // onUnlock is public, so the test runs here too and not only through the button's state.
    if (!configUnlockAllowed(m_password->text()))
        return;
    // From here on the typed text lives only in `typed`, which is wiped right after configUnlock
    // returns.
    QString typed = m_password->text();
    wipeLineEdit(m_password);
    // Out of the way before the answer, whichever it is.
    hide();
    const bool unlocked = configUnlock(m_c, typed);
    SecretWipe::wipe(typed);
    if (unlocked) {
        accept();
        return;
    }
    // Focus goes back to the main window before reject() closes this hidden one.
    m_c.host.focusMain();
    reject();
}
