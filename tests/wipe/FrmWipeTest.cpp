// FrmWipe on the offscreen platform, with message boxes answered by a script.

#include "wipe/FrmWipe.h"
#include "wipe/WipeTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ScriptedAnswers.h"

#include <deque>
#include <functional>

using namespace tswipe;

namespace {

class ScriptedPrompter : public WipePrompter, public ScriptedAnswers {
public:
    MsgAnswer message(const Message& m) override { return answer(m); }
    QString chooseFolder(const QString&, const QString&) override { return folder; }

    QString folder;
};

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class WipeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename T>
    T* control(const char* name)
    {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return control<QLabel>(name)->text(); }
    QString dirPath() { return window.directoryPath(); }

    // Types a path into TXT_NET and presses Enter, as a user would.
    void typePath(const QString& path)
    {
        auto* net = control<QLineEdit>("TXT_NET");
        net->setFocus();
        net->clear();
        QTest::keyClicks(net, path);
        QTest::keyClick(net, Qt::Key_Return);
    }
    QStringList listed()
    {
        QStringList names;
        auto* files = control<QListWidget>("FIL_MAIN");
        for (int i = 0; i < files->count(); ++i)
            names << files->item(i)->text();
        return names;
    }
    void clickItem(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        auto* files = control<QListWidget>("FIL_MAIN");
        const QList<QListWidgetItem*> items = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, modifiers, files->visualItemRect(items[0]).center());
    }

    ScriptedPrompter prompter;
    FrmWipe window{&prompter};
    QTemporaryDir tmp;
};

} // namespace

TEST_F(WipeWindow, SelectedFilesAreWipedEndToEnd)
{
    writeFile(tmp.filePath("a.txt"), QByteArray(3000, 'a'));
    writeFile(tmp.filePath("b.TXT"), "b");
    writeFile(tmp.filePath("c.log"), "c");
    writeFile(tmp.filePath(".hidden"), "h");
    typePath(tmp.path());
    ASSERT_EQ(dirPath(), tmp.path());
    EXPECT_EQ(listed(), QStringList({".hidden", "a.txt", "b.TXT", "c.log"}));
    EXPECT_EQ(text("LBL_TOTAL"), "0/4");

    clickItem("a.txt");
    clickItem(".hidden", Qt::ControlModifier);
    EXPECT_EQ(text("LBL_TOTAL"), "2/4");
    QTest::mouseClick(control<QRadioButton>("OPT_3"), Qt::LeftButton);
    EXPECT_EQ(window.engine().state().method, 3);

    // What the window shows while the summary is up.
    QString duringCaption, duringSelected, duringTotal, duringSize;
    int duringBar = -1;
    bool dirsEnabled = true;
    prompter.onMessage = [&](const Message& m) {
        if (m.title != "Summary")
            return;
        duringCaption = window.wipeCaption();
        duringSelected = text("LBL_SELECTED");
        duringTotal = text("LBL_TOTAL");
        duringSize = text("LBL_TOTAL_SIZE");
        duringBar = control<QProgressBar>("BAR_TOTAL")->value();
        dirsEnabled = control<QWidget>("DIR_MAIN")->isEnabled();
    };
    QTest::mouseClick(control<QWidget>("CMD_WIPE"), Qt::LeftButton);

    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "Warning");
    EXPECT_EQ(prompter.messages[1].text, "2/2 File(s) successfuly wiped! \n\n"
                                         "Total wiped space: 4 kb\n\n"
                                         "Elapsed time: 0 Hrs. 0 Mins. 0 Sec. ");
    EXPECT_EQ(duringCaption, "Stop");
    EXPECT_EQ(duringSelected, "Wiping:");
    EXPECT_EQ(duringTotal, "2/2");
    EXPECT_EQ(duringSize, "4 kb");
    EXPECT_EQ(duringBar, 1000);
    EXPECT_FALSE(dirsEnabled);

    EXPECT_EQ(listed(), QStringList({"b.TXT", "c.log"}));
    EXPECT_FALSE(QFile::exists(tmp.filePath("a.txt")));
    EXPECT_FALSE(QFile::exists(tmp.filePath(".hidden")));
    EXPECT_EQ(window.wipeCaption(), "Wipe Files");
    EXPECT_EQ(text("LBL_SELECTED"), "Selected:");
    EXPECT_EQ(text("LBL_TOTAL"), "0/2");
    EXPECT_EQ(text("LBL_CURRENT_FILE"), "< Idle >");
    EXPECT_EQ(text("LBL_TOTAL_SIZE"), "0 kb");
    EXPECT_TRUE(control<QWidget>("DIR_MAIN")->isEnabled());
    EXPECT_TRUE(control<QWidget>("CMD_RD")->isEnabled());
}

TEST_F(WipeWindow, PathsDrivesAndTheRemoveButton)
{
    EXPECT_EQ(window.windowTitle(), "Tessarin - Secure File Wipe");
    EXPECT_EQ(dirPath(), "/");
    EXPECT_FALSE(control<QWidget>("CMD_RD")->isEnabled());  // the root

    typePath(tmp.path());
    EXPECT_EQ(dirPath(), tmp.path());
    EXPECT_TRUE(control<QWidget>("CMD_RD")->isEnabled());

    typePath(tmp.filePath("no-such-directory"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Directory/Drive Error");
    EXPECT_EQ(prompter.messages[0].text, "The network path specified can not be found!");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(dirPath(), tmp.path());

    // A volume that cannot be listed: back to the root of the drive shown before.
    auto* drives = control<QComboBox>("DRV_MAIN");
    drives->addItem("/gone", tmp.filePath("unmounted"));
    drives->setCurrentIndex(drives->count() - 1);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "Drive Not Ready");
    EXPECT_EQ(prompter.messages[1].text,
              "The selected drive is not ready or available.\nPlease check the drive and try again!");
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(dirPath(), "/");

    // The folder browser; cancelling it changes nothing.
    prompter.folder = tmp.path();
    QTest::mouseClick(control<QPushButton>("CMD_BROWSE"), Qt::LeftButton);
    EXPECT_EQ(dirPath(), tmp.path());
    prompter.folder.clear();
    QTest::mouseClick(control<QPushButton>("CMD_BROWSE"), Qt::LeftButton);
    EXPECT_EQ(dirPath(), tmp.path());
    EXPECT_EQ(text("LBL_CURRENT_FILE"), "< Idle >");
}

TEST_F(WipeWindow, FilterNarrowsTheListToOneExtension)
{
    writeFile(tmp.filePath("a.txt"), "a");
    writeFile(tmp.filePath("B.TXT"), "b");
    writeFile(tmp.filePath("c.log"), "c");
    writeFile(tmp.filePath("README"), "r");
    typePath(tmp.path());
    auto* filterButton = control<QPushButton>("CMD_FILTER");
    auto* mask = control<QLineEdit>("MSK_FILTER");
    EXPECT_TRUE(mask->isHidden());

    QTest::mouseClick(filterButton, Qt::LeftButton);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_TRUE(mask->hasFocus());
    EXPECT_EQ(mask->cursorPosition(), 11);
    QTest::keyClicks(mask, "txt");
    QTest::keyClick(mask, Qt::Key_Return);
    EXPECT_TRUE(mask->isHidden());
    EXPECT_EQ(listed(), QStringList({"a.txt", "B.TXT"}));
    EXPECT_EQ(dirPath(), tmp.path());  // Enter here is not the typed path

    // An empty filter shows everything again, files without a dot included.
    QTest::mouseClick(filterButton, Qt::LeftButton);
    mask->clear();
    QTest::mouseClick(filterButton, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList({"a.txt", "B.TXT", "c.log", "README"}));
    EXPECT_EQ(text("LBL_TOTAL"), "0/4");
}

TEST_F(WipeWindow, RemoveDirectoryOnlyWhenEmpty)
{
    QDir(tmp.path()).mkdir("full");
    QDir(tmp.path()).mkdir("empty");
    writeFile(tmp.filePath("full/.hidden"), "h");

    typePath(tmp.filePath("full"));
    QTest::mouseClick(control<QPushButton>("CMD_RD"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "Delete Directory");
    EXPECT_EQ(prompter.messages[0].text, "Delete the current directory?\n" + tmp.filePath("full"));
    EXPECT_EQ(prompter.messages[1].title, "Directory Not Empty");
    EXPECT_EQ(prompter.messages[1].text, "The selected directory must be empty before it can be removed.\n"
                                         "Try wiping the files from this directory and try again.");
    EXPECT_TRUE(QFile::exists(tmp.filePath("full/.hidden")));

    typePath(tmp.filePath("empty"));
    prompter.answers = {MsgAnswer::No};
    QTest::mouseClick(control<QPushButton>("CMD_RD"), Qt::LeftButton);
    EXPECT_TRUE(QDir(tmp.filePath("empty")).exists());

    prompter.messages.clear();
    QTest::mouseClick(control<QPushButton>("CMD_RD"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "Tessarin - File Wipe");
    EXPECT_EQ(prompter.messages[1].text, "The directory has been deleted.");
    EXPECT_EQ(prompter.messages[1].icon, MsgIcon::None);
    EXPECT_FALSE(QDir(tmp.filePath("empty")).exists());
    EXPECT_EQ(dirPath(), tmp.path());
}

TEST_F(WipeWindow, DoubleClickShowsFileProperties)
{
    writeFile(tmp.filePath("empty.txt"), "");
    writeFile(tmp.filePath("big.txt"), QByteArray(1234567, 'x'));
    const QDateTime when(QDate(2002, 12, 31), QTime(23, 59, 58));
    for (const char* name : {"empty.txt", "big.txt"}) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(when, QFileDevice::FileModificationTime);
    }
    typePath(tmp.path());
    auto* files = control<QListWidget>("FIL_MAIN");
    for (const char* name : {"empty.txt", "big.txt"}) {
        QListWidgetItem* item = files->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        const QPoint at = files->visualItemRect(item).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "File Properties");
    EXPECT_EQ(prompter.messages[0].text, "File Path/Name: " + tmp.filePath("empty.txt")
                                             + "\nModified Date: 12/31/2002 11:59:58 PM\nFile Size:  Bytes");
    EXPECT_TRUE(prompter.messages[1].text.endsWith("File Size: 1,234,567 Bytes"));
}
