/*
 * Lays out a caption and strength bar and, for WithSignature, a caption and signature label in one
 * vertical column. watch() connects a line edit's textChanged to showPassword. showPassword rates
 * each text with the passwords module and updates the bar, the signature, the confirm button and
 * confirmAllowedChanged. The caption and tool-tip setters only relabel widgets. The signature
 * setters do nothing with BarOnly, where those pointers stay null.
 */
#include "ui/widgets/PasswordStrengthDisplay.h"

#include "passwords/PasswordStrength.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

StrengthBar::StrengthBar(QWidget* parent)
    : QProgressBar(parent)
{
    setObjectName(QStringLiteral("BAR_STRENGTH"));
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    // Qt replaces %p with the percentage of the range; with the range 0..100 that is the value
    // itself.
    setFormat(QStringLiteral("%p%"));
    setAlignment(Qt::AlignCenter);
    setAccessibleName(tr("Password strength"));
}

void StrengthBar::setStrength(int percent)
{
    setValue(qBound(0, percent, 100));
}

PasswordStrengthDisplay::PasswordStrengthDisplay(Parts parts, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_barCaption = new QLabel(QStringLiteral("Password Strength"), this);
    m_bar = new StrengthBar(this);
    m_bar->setToolTip(QStringLiteral("General guide to password strength"));
    // A mnemonic added to the caption later through setBarCaption moves the focus to the bar.
    m_barCaption->setBuddy(m_bar);
    layout->addWidget(m_barCaption);
    layout->addWidget(m_bar);

    if (parts == WithSignature) {
        layout->addSpacing(4);
        m_signatureCaption = new QLabel(QStringLiteral("Password Signature"), this);
        m_signature = new QLabel(this);
        m_signature->setObjectName(QStringLiteral("LBL_SIGNATURE"));
        m_signature->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_signature->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_signature->setToolTip(QStringLiteral("SHA-1 Signature for password. (You don't need to remember this)"));
        m_signature->setAccessibleName(tr("Password signature"));
        // The five groups of eight line up better in a fixed-pitch font.
        m_signature->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_signatureCaption->setBuddy(m_signature);
        layout->addWidget(m_signatureCaption);
        layout->addWidget(m_signature);
    }
    // Shows what an empty password gives before any edit is watched, so the bar and signature do
    // not start blank. No button is touched here because m_confirm is still null.
    showPassword(QString());
}

void PasswordStrengthDisplay::watch(QLineEdit* edit, QAbstractButton* confirm)
{
    // The button is stored even when edit is null; it is then updated only on the next
    // showPassword call.
    m_confirm = confirm;
    if (edit) {
        // An earlier edit is never disconnected, so calling watch twice leaves both edits feeding
        // this display.
        connect(edit, &QLineEdit::textChanged, this, &PasswordStrengthDisplay::showPassword);
        showPassword(edit->text());
    }
}

void PasswordStrengthDisplay::showPassword(const QString& typed)
{
    // m_signature doubles as the mode flag, because it is created only for WithSignature.
    if (m_signature) {
        const PasswordSignature shown = passwordSignature(typed);
        m_signature->setText(shown.signature);
        m_bar->setStrength(shown.rating);
        if (m_confirm)
            m_confirm->setEnabled(shown.confirmEnabled);
        // The signal fires only on a change of state. Starting from false, the first usable text
        // emits true, and typing further characters into an already usable password emits nothing.
        if (shown.confirmEnabled != m_confirmAllowed) {
            m_confirmAllowed = shown.confirmEnabled;
            Q_EMIT confirmAllowedChanged(m_confirmAllowed);
        }
    } else {
        // BarOnly rates through a different function and never touches the confirm button or
        // m_confirmAllowed.
        m_bar->setStrength(typedPasswordRating(typed));
    }
}

void PasswordStrengthDisplay::setBarCaption(const QString& caption)
{
    m_barCaption->setText(caption);
}

void PasswordStrengthDisplay::setBarToolTip(const QString& tip)
{
    m_bar->setToolTip(tip);
}

void PasswordStrengthDisplay::setSignatureCaption(const QString& caption)
{
    if (m_signatureCaption)
        m_signatureCaption->setText(caption);
}

void PasswordStrengthDisplay::setSignatureToolTip(const QString& tip)
{
    if (m_signature)
        m_signature->setToolTip(tip);
}
