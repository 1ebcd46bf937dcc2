#pragma once

#include <QProgressBar>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;

// The strength bar BAR_STRENGTH: a sunken panel filled from the left,
// 0 to 100 percent. Used on its own by the generator options window (which
// rates options, not a typed password) and inside PasswordStrengthDisplay.
class StrengthBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit StrengthBar(QWidget* parent = nullptr);
    // Values outside 0..100 are pulled into range.
    void setStrength(int percent);
    int strength() const { return value(); }
};

// What the password dialogs show under a typed password: a caption with the
// strength bar and, when asked for, a caption with the password's signature
// LBL_SIGNATURE (the digest text of the trimmed password, or the question
// mark placeholder while the password is too short to be used).
//
// Typical use in a dialog that sets a file password:
//
//     auto* display = new PasswordStrengthDisplay(PasswordStrengthDisplay::WithSignature, this);
//     display->watch(txtPassword, cmdCreate);   // cmdCreate enabled only for 8+ characters
//     layout->addWidget(display);
//
// The captions and tool tips start as the new-file dialog has them; the other
// dialogs change them with the setters.
class PasswordStrengthDisplay : public QWidget
{
    Q_OBJECT
public:
    enum Parts { BarOnly, WithSignature };

    explicit PasswordStrengthDisplay(Parts parts, QWidget* parent = nullptr);

    // Follows `edit`: each change of its text rates it again. `confirm`, when
    // given, is enabled exactly while the password can be used (its trimmed
    // text is not empty and it has more than 7 characters); with BarOnly the
    // button is left alone. Shows the edit's current text at once.
    void watch(QLineEdit* edit, QAbstractButton* confirm = nullptr);

    // Rates `typed` and shows the result; what watch() runs on every change.
    void showPassword(const QString& typed);

    // Whether the last password shown can be used (see watch()).
    bool confirmAllowed() const { return m_confirmAllowed; }

    void setBarCaption(const QString& caption);
    void setBarToolTip(const QString& tip);
    void setSignatureCaption(const QString& caption);
    void setSignatureToolTip(const QString& tip);

    StrengthBar* bar() const { return m_bar; }
    QLabel* signatureLabel() const { return m_signature; } // null with BarOnly
    QLabel* barCaption() const { return m_barCaption; }
    QLabel* signatureCaption() const { return m_signatureCaption; }

Q_SIGNALS:
    void confirmAllowedChanged(bool allowed);

private:
    StrengthBar* m_bar = nullptr;
    QLabel* m_barCaption = nullptr;
    QLabel* m_signature = nullptr;
    QLabel* m_signatureCaption = nullptr;
    QAbstractButton* m_confirm = nullptr;
    bool m_confirmAllowed = false;
};
