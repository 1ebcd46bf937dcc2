/*
 * Drives a PasswordStrengthDisplay through the line edit and button it watches, and checks the
 * strength bar, the button's enabled state and the signature label. In WithSignature mode the
 * label shows the placeholder until the password is usable, then a 44-character digest. In BarOnly
 * mode there is no label, and the button is left as it was.
 */
#include "ui/widgets/PasswordStrengthDisplay.h"

#include <QLabel>
#include <QStringList>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Five groups of eight question marks.
const QString Placeholder = QStringList(5, QString(8, QLatin1Char('?'))).join(QLatin1Char('-'));

// One password to type and what the display must show for it: the bar value and whether the button
// ends up enabled.
struct Typed
{
    QString text;
    int bar;
    bool confirm;
};

TEST(PasswordStrengthDisplay, FollowsTheTypedPassword)
{
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* create = new QPushButton(&dialog);
    auto* display = new PasswordStrengthDisplay(PasswordStrengthDisplay::WithSignature, &dialog);
    display->watch(edit, create);

    // The bar values fit five points per character, capped at 100: 7 gives 35, 19 gives 95 and 30
    // gives 100. Eight characters is the shortest case that enables the button.
    const Typed cases[] = {
        {QString(), 0, false},
        {QStringLiteral("abcdefg"), 35, false},
        {QStringLiteral("abcdefgh"), 40, true},
        {QStringLiteral("        "), 40, false},          // only spaces: not usable
        {QString(30, QLatin1Char('x')), 100, true},      // pasted at once: full
        {QString(19, QLatin1Char('x')), 95, true},
    };
    for (const Typed& c : cases) {
        edit->setText(c.text);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(display->bar()->value(), c.bar);
        EXPECT_EQ(create->isEnabled(), c.confirm);
        const QString signature = display->signatureLabel()->text();
        if (c.confirm) {
            // Five groups of eight plus four dashes: 40 + 4 = 44.
            EXPECT_EQ(signature.size(), 44);
            EXPECT_NE(signature, Placeholder);
        } else {
            EXPECT_EQ(signature, Placeholder);
        }
    }
}

TEST(PasswordStrengthDisplay, SignatureIsTheDigestOfTheTrimmedPassword)
{
    PasswordStrengthDisplay display(PasswordStrengthDisplay::WithSignature);
    display.showPassword(QStringLiteral("  password  "));
    const QString padded = display.signatureLabel()->text();
    display.showPassword(QStringLiteral("password"));
    EXPECT_EQ(display.signatureLabel()->text(), padded);
    // SHA-1 of "password", words as five groups of eight.
    EXPECT_EQ(padded, QStringLiteral("5BAA61E4-C9B93F3F-0682250B-6CF8331B-7EE68FD8"));
    EXPECT_EQ(display.findChild<QLabel*>(QStringLiteral("LBL_SIGNATURE")), display.signatureLabel());
    EXPECT_NE(display.findChild<QProgressBar*>(QStringLiteral("BAR_STRENGTH")), nullptr);
}

TEST(PasswordStrengthDisplay, BarOnlyLeavesTheButtonAlone)
{
    QLineEdit edit;
    QPushButton ok;
    ok.setEnabled(false);
    // BarOnly builds no signature label, and the button keeps its disabled state even for a
    // ten-character password that scores 50.
    PasswordStrengthDisplay display(PasswordStrengthDisplay::BarOnly);
    display.watch(&edit, &ok);
    edit.setText(QStringLiteral("abcdefghij"));
    EXPECT_EQ(display.bar()->value(), 50);
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_EQ(display.signatureLabel(), nullptr);
}

} // namespace
