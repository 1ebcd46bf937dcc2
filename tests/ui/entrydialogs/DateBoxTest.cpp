#include "ui/entrydialogs/DateBox.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A whole date typed over the selected text replaces the date, in the box's
// own form or any other this program reads; what is no date leaves it.
TEST(DateBox, AWholeDateTypedOverTheSelectionReplacesTheDate)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        const char* name;
        QLocale locale;
        const char* typed;
        Qt::Key end;       // pressed after the typing; Key_unknown: none
        QDate expected;    // from 10 December 2026
    };
    const Case cases[] = {
        {"en_US, the box's form", us, "11/10/2026", Qt::Key_unknown, QDate(2026, 11, 10)},
        {"en_US, short numbers", us, "1/5/2027", Qt::Key_unknown, QDate(2027, 1, 5)},
        {"de_DE, the box's form", de, "11.12.2026", Qt::Key_unknown, QDate(2026, 12, 11)},
        {"de_DE, short numbers and Enter", de, "1.3.2027", Qt::Key_Return, QDate(2027, 3, 1)},
        {"en_GB, the box's form", gb, "20/12/2026", Qt::Key_unknown, QDate(2026, 12, 20)},
        {"en_US, ISO and Enter", us, "2027-02-03", Qt::Key_Enter, QDate(2027, 2, 3)},
        {"en_US, no date", us, "soon", Qt::Key_Return, QDate(2026, 12, 10)},
        {"en_US, Escape", us, "11/1", Qt::Key_Escape, QDate(2026, 12, 10)},
    };
    const QLocale saved;
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        DateBox box;
        box.setDate(QDate(2026, 12, 10));
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&box, QString::fromLatin1(c.typed));
        if (c.end != Qt::Key_unknown)
            QTest::keyClick(&box, c.end);
        EXPECT_FALSE(box.typingWholeDate()) << c.name;
        EXPECT_EQ(box.date(), c.expected) << c.name;
        EXPECT_EQ(box.text(), c.locale.toString(c.expected, box.displayFormat())) << c.name;
    }
    QLocale::setDefault(saved);
}

// Leaving the box ends the typing with the typed date; typing into one
// section still changes only that section.
TEST(DateBox, LeavingTheBoxTakesTheTypedDateAndSectionsStillWork)
{
    QWidget window;
    auto* box = new DateBox(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setDate(QDate(2026, 12, 10));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("3/4/27"));
    EXPECT_TRUE(box->typingWholeDate());
    other->setFocus();
    EXPECT_FALSE(box->typingWholeDate());
    EXPECT_EQ(box->date(), QDate(2027, 3, 4));

    // The cursor in the year, nothing selected: the digits go to the year.
    box->setFocus();
    auto* edit = box->findChild<QLineEdit*>();
    edit->deselect();
    edit->setCursorPosition(int(edit->text().size()));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_8);
    EXPECT_FALSE(box->typingWholeDate());
    EXPECT_EQ(box->date(), QDate(2028, 3, 4));
}

} // namespace
