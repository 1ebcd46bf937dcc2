/*
 * Exercises the custom widgets one at a time: the code-page input filters, the masked password
 * edit, the bevelled panels and buttons, the flood bar, the drawn padlock, window placement,
 * accessibility and the test helper that answers modal windows. Drawing is checked by grabbing a
 * widget into an image and counting or sampling pixels of an exact colour. Where an accessible
 * action is involved, the tests process events between the action and the signal, because the
 * click or toggle is queued rather than run inside the action.
 */
#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/FloodBar.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/PanelButton.h"
#include "ui/widgets/PictureCheckBox.h"
#include "ui/widgets/ValuePanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QAccessible>

#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "WidgetDriving.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Cp1252Input, LineEditRefusesTypedAndPastedCharactersOutsideTheCodePage)
{
    QLineEdit edit;
    // Once restricted, any insert that holds a character outside code page 1252 is dropped whole
    // rather than filtered.
    restrictToCp1252(&edit);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    edit.insert(QStringLiteral("\u20ac")); // the euro sign is in the code page
    edit.insert(QStringLiteral("\u03a9")); // Greek omega is not
    edit.insert(QStringLiteral("x\u4e2dy")); // a paste with one bad character is refused whole
    EXPECT_EQ(edit.text(), QStringLiteral("ab\u20ac"));
}

TEST(Cp1252Input, PlainTextEditFiltersKeysAndPastesAndKeepsItsLimit)
{
    Cp1252PlainTextEdit edit;
    edit.setMaxLength(5);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    // A key event carrying omega as its text must be ignored just like a refused paste.
    QKeyEvent omega(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u03a9"));
    QApplication::sendEvent(&edit, &omega);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab"));

    QApplication::clipboard()->setText(QStringLiteral("c\u03a9"));
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab"));

    // A valid paste is cut at the limit: "ab" plus "cdefgh" gives "abcde". Typing after that is
    // refused.
    QApplication::clipboard()->setText(QStringLiteral("cdefgh"));
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcde")); // cut at the limit
    QTest::keyClicks(&edit, QStringLiteral("z"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abcde"));
}

TEST(MaskedEdit, ShowsEqualsSignsInBoldFixedPitch)
{
    // The second argument is the maximum length, checked below.
    MaskedLineEdit edit(nullptr, 100);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    // 61 is the code of '=', the character the password echo draws.
    EXPECT_TRUE(edit.styleSheet().contains(QStringLiteral("lineedit-password-character: 61")));
    EXPECT_TRUE(edit.font().bold());
    EXPECT_EQ(edit.maxLength(), 100);
    // The filter also applies here: the insert with omega is refused, so the field stays empty.
    edit.insert(QStringLiteral("p\u03a9"));
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(BevelPanel, OwnColoursAndTheWindowBackground)
{
    QWidget window;
    BevelPanel panel(QStringLiteral("A && B"), &window);
    // A panel with no colour of its own takes its parent window's background.
    EXPECT_EQ(panel.backgroundColor(), window.palette().color(QPalette::Window));
    // The colours are what is drawn: the text in its colour on the background.
    panel.resize(200, 40);
    panel.setBackgroundColor(Qt::black);
    panel.setTextColor(QColor(0, 220, 220));
    // This counts exact matches of colour c in a fresh grab of the panel.
    const auto drawn = [&panel](QColor c) {
        const QImage image = panel.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == c;
        return n;
    };
    // More than half of the 200×40 = 8000 pixels, so more than 4000, must be the background.
    EXPECT_GT(drawn(Qt::black), 200 * 40 / 2);
    EXPECT_GT(drawn(QColor(0, 220, 220)), 0);
    // An invalid colour clears the panel's own background, and it falls back to the window's.
    panel.setBackgroundColor(QColor());
    EXPECT_EQ(drawn(Qt::black), 0);
    EXPECT_GT(drawn(window.palette().color(QPalette::Window)), 200 * 40 / 2);
    // "&&" is drawn as one ampersand: narrower than the text as stored.
    EXPECT_LT(panel.textWidth(), panel.fontMetrics().horizontalAdvance(panel.text()));
}

TEST(PanelButton, LooksAndColoursFollowTheMouseAndKeysClick)
{
    PanelButton button(QStringLiteral("Add Entry"));
    // The three colours appear below as the text while pressed, while double-clicked and at rest.
    button.setLookColors(QColor(0, 128, 0), QColor(64, 64, 64), Qt::black);
    button.resize(80, 24);
    button.show();
    QSignalSpy clicks(&button, &PanelButton::clicked);

    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.look(), PanelButton::Look::Pressed);
    EXPECT_EQ(button.textColor(), QColor(0, 128, 0));
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_NE(button.look(), PanelButton::Look::Pressed);
    EXPECT_EQ(button.textColor(), QColor(Qt::black));
    EXPECT_EQ(clicks.count(), 1);

    // A double click that arrives during a press shows the second colour.
    QTest::mousePress(&button, Qt::LeftButton);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &dbl);
    EXPECT_EQ(button.textColor(), QColor(64, 64, 64));
    QTest::mouseRelease(&button, Qt::LeftButton);

    clicks.clear();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    // A disabled button emits nothing, even on a programmatic click.
    button.setEnabled(false);
    button.click();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Add Entry"));
}

TEST(FloodBar, PercentIsClamped)
{
    FloodBar bar;
    bar.setPercent(150);
    EXPECT_EQ(bar.percent(), 100);
    bar.setPercent(-3);
    EXPECT_EQ(bar.percent(), 0);
}

TEST(DrawnIcons, TheOpenPadlockKeepsItsShackleInsideThePicture)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        // The picture is 48 pixels. The first row with any opaque pixel must be between 1 and 11,
        // for both the open and the closed padlock.
        const QImage image = DrawnIcons::lockPicture(open, 48).toImage();
        int firstPainted = -1;
        for (int y = 0; y < image.height() && firstPainted < 0; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    firstPainted = y;
                    break;
                }
        EXPECT_GT(firstPainted, 0);  // not cut at the top edge
        EXPECT_LT(firstPainted, 12); // and still reaching up to it
    }
}

TEST(WindowSupport, AStoredPositionOffTheScreenIsMovedFullyOntoIt)
{
    // The available area is 1280×1000. For example, an 800-wide frame at x 2400 moves to 1280 −
    // 800 = 480, and one at y 800 that is 600 high moves to 1000 − 600 = 400.
    const QRect free(0, 0, 1280, 1000);
    struct Case {
        QRect frame;
        QPoint expected;
    };
    const Case cases[] = {
        {QRect(100, 50, 800, 600), QPoint(100, 50)},     // inside: unchanged
        {QRect(2400, 300, 800, 600), QPoint(480, 300)},  // from a second screen on the right
        {QRect(-900, -40, 800, 600), QPoint(0, 0)},      // above and to the left
        {QRect(900, 800, 800, 600), QPoint(480, 400)},   // hanging over the bottom right
        {QRect(10, 10, 1400, 1100), QPoint(0, 0)},       // larger than the screen: its corner shows
    };
    for (const Case& k : cases)
        EXPECT_EQ(WindowSupport::keptOnScreen(k.frame, free), k.expected) << k.frame.x() << "," << k.frame.y();
}

// Whatever the screen's size and scale, a window placed by the program lies
// on the available screen: centred, at a stored place far off, or larger
// than the screen (shrunk as far as it allows).
TEST(WindowSupport, PlacedWindowsLieWhollyOnTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // The real primary screen is used, so the checks hold for whatever geometry the test machine
    // has.
    const QRect free = screen->availableGeometry();
    const QPoint farOff = free.bottomRight() + QPoint(500, 500);
    struct Case
    {
        const char* name;
        QSize size;
        // A null top-left asks for centring. Otherwise the window is placed at that point, 500
        // pixels past the bottom-right corner.
        const QPoint* topLeft;
    };
    const Case cases[] = {
        {"centred", free.size() / 2, nullptr},
        {"larger than the screen, centred", free.size() * 2, nullptr},
        {"larger than the screen, stored far off", free.size() * 2, &farOff},
        {"stored far off", free.size() / 3, &farOff},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(c.size);
        WindowSupport::placeOnScreen(&window, c.topLeft);
        // The frame, title bar included, must lie inside the available area.
        EXPECT_TRUE(free.contains(window.frameGeometry())) << c.name;
    }
}

TEST(AccessibleWidgets, PanelButtonsArePushButtonsWithAPressActionAndPanelsSpeakTheirValue)
{
    PanelButton button(QStringLiteral("&Add Entry"));
    QSignalSpy clicks(&button, &PanelButton::clicked);
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(&button);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->role(), QAccessible::Button);
    // The mnemonic '&' is removed from the accessible name.
    EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("Add Entry"));
    ASSERT_TRUE(b->actionInterface());
    EXPECT_EQ(b->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The press answers the screen reader first; the click follows from the
    // event loop, so a window it opens cannot hold the answer.
    b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
    button.setEnabled(false);
    // A disabled button offers no actions and reports itself disabled.
    EXPECT_TRUE(b->actionInterface()->actionNames().isEmpty());
    EXPECT_TRUE(b->state().disabled);

    ValuePanel value(QStringLiteral("Entry Title"));
    // "&&" is read as one ampersand, and the panel's label comes first.
    value.setText(QStringLiteral("R&&D Lab"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&value)->text(QAccessible::Name),
              QStringLiteral("Entry Title: R&D Lab"));
    value.clear();
    // An empty panel reads only its label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&value)->text(QAccessible::Name), QStringLiteral("Entry Title"));
    ValuePanel secret(QStringLiteral("Password"));
    secret.setSecretMarker(QStringLiteral("?*?*"));
    secret.setText(QStringLiteral("hunter2"));
    // A secret panel reads its marker, never its text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&secret)->text(QAccessible::Name), QStringLiteral("Password: ?*?*"));
}

TEST(AccessibleWidgets, APictureCheckBoxIsACheckBoxWhoseToggleAnswersBeforeItRuns)
{
    PictureCheckBox box(QStringLiteral("&Require Configuration Password"));
    QSignalSpy toggles(&box, &QCheckBox::toggled);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
    ASSERT_TRUE(a && a->actionInterface());
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Require Configuration Password"));
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    // As with the button, the toggle is queued, and the check state changes only after events are
    // processed.
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(toggles.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_TRUE(a->state().checked);
    box.setEnabled(false);
    EXPECT_TRUE(a->actionInterface()->actionNames().isEmpty());
}

TEST(BevelPanel, ADisabledPanelGreysItsPicture)
{
    PanelButton button;
    QPixmap red(14, 14);
    red.fill(Qt::red);
    button.setPixmap(red);
    button.resize(22, 20);
    // The 14-pixel picture is sampled at the centre of the 22×20 button.
    const auto centre = [&button] { return button.grab().toImage().pixelColor(11, 10); };
    EXPECT_EQ(centre(), QColor(Qt::red));
    button.setEnabled(false);
    const QColor grey = centre();
    EXPECT_NE(grey, QColor(Qt::red));
    // After disabling, red and green are within 40 of each other, so the centre pixel has lost its
    // red tint.
    EXPECT_LT(qAbs(grey.red() - grey.green()), 40); // no longer red
}

// The test helper that answers modal windows: a window that never comes
// fails the test by name, and the window blocking in its place is closed.
TEST(ModalAnswer, AWindowThatNeverShowsFailsTheTestInsteadOfHangingIt)
{
    // The helper is given 200 ms, and FRM_OTHER blocks in exec instead of the expected window. The
    // helper must fail with the message below and close FRM_OTHER so that exec returns.
    // EXPECT_NONFATAL_FAILURE checks that the failure happens and contains the expected message.
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog other;
            other.setObjectName(QStringLiteral("FRM_OTHER"));
            const auto answer = whenShown(QStringLiteral("FRM_EXPECTED"), [](QWidget*) {}, 200);
            other.exec();
        },
        "the window FRM_EXPECTED was not shown within 200 ms, FRM_OTHER was shown instead");

    QDialog expected;
    expected.setObjectName(QStringLiteral("FRM_EXPECTED"));
    // When the expected window does show, the helper accepts it, so exec returns Accepted and
    // answered() is true.
    const auto answer = whenShown(QStringLiteral("FRM_EXPECTED"), [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    EXPECT_EQ(expected.exec(), QDialog::Accepted);
    EXPECT_TRUE(answer.answered());
}
