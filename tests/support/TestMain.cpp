#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// One main for every test program. Widget tests need a QApplication; the
// offscreen platform keeps them independent of a display. Dates and numbers
// are formatted for en_US so expected texts are stable on any machine.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
