#include "platform/HelpKey.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The filter on the application, as the program installs it, recording the
// pages it asks for.
class HelpKey : public ::testing::Test
{
protected:
    void SetUp() override { qApp->installEventFilter(&filter); }
    void TearDown() override { qApp->removeEventFilter(&filter); }

    QStringList asked;
    HelpKeyFilter filter{[this](const QString& page) { asked << page; }};
};

// A named window with a text box that has the keyboard.
struct Window
{
    explicit Window(const char* name, QWidget* parent = nullptr)
        : dialog(parent)
    {
        dialog.setObjectName(QString::fromLatin1(name));
        auto* column = new QVBoxLayout(&dialog);
        edit = new QLineEdit(&dialog);
        column->addWidget(edit);
        dialog.show();
        edit->setFocus();
    }
    QDialog dialog;
    QLineEdit* edit = nullptr;
};

} // namespace

TEST_F(HelpKey, F1AsksForThePageOfTheWindowItWasPressedIn)
{
    Window configuration("FRM_CONFIGURATION");
    QTest::keyClick(configuration.edit, Qt::Key_F1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("FRM_CONFIGURATION")});

    // Ctrl+F1 is a program shortcut and Shift+F1 not help: both go on to the
    // control.
    asked.clear();
    QTest::keyClick(configuration.edit, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(configuration.edit, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(asked.isEmpty());

    // Holding the key down asks once.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(configuration.edit, &repeat);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(HelpKey, PagesOfOwnedWindowsMenusAndTheMainWindow)
{
    Window main("FRM_MAIN");
    Window configuration("FRM_CONFIGURATION", &main.dialog);
    Window unknown("SOME_WINDOW");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessarin - Test"), QStringLiteral("text"),
                    QMessageBox::Ok, &configuration.dialog);
    QMenu file(&main.dialog);
    file.setObjectName(QStringLiteral("MNU_FILE"));
    QMenu sendTo(&file);
    sendTo.setObjectName(QStringLiteral("MNU_SEND_TO"));
    QMenu unnamed(&configuration.dialog);

    const std::pair<QWidget*, const char*> cases[] = {
        {configuration.edit, "FRM_CONFIGURATION"},
        {&box, "FRM_CONFIGURATION"}, // a message box gives its window's page
        {&unnamed, "FRM_CONFIGURATION"},
        {&file, "MNU_FILE"},
        {&sendTo, "MNU_SEND_TO"},
        {main.edit, ""},              // the main window's F1 is the contents
        {unknown.edit, ""},
        {nullptr, ""},
    };
    for (const auto& [widget, page] : cases)
        EXPECT_EQ(HelpKeyFilter::pageFor(widget), QString::fromLatin1(page)) << page;
}
