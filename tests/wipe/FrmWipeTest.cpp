// FrmWipe on the offscreen platform, with message boxes answered by a script.

#include "wipe/FrmWipe.h"
#include "wipe/WipeFile.h"
#include "wipe/WipeTexts.h"

#include <QAccessible>
#include <QApplication>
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
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tswipe;

namespace {

// Stands in for the window's dialogs: every message goes to the scripted answer() of
// ScriptedAnswers, and every folder request returns the field below, ignoring the caption and
// start folder it is given.
class ScriptedPrompter : public WipePrompter, public ScriptedAnswers {
public:
    MsgAnswer message(const Message& m) override { return answer(m); }
    QString chooseFolder(const QString&, const QString&) override { return folder; }

    // What the folder browser returns; tests set it before clicking CMD_BROWSE, and an empty value
    // is how they model a cancelled browse.
    QString folder;
};

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // ASSERT in a helper ends only this helper, not the calling test, so a failed open still lets
    // the test run on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class WipeWindow : public ::testing::Test {
protected:
    // The window is shown and exposed before each test so that mouse clicks, key clicks and focus
    // changes reach real, laid-out widgets.
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename T>
    T* control(const char* name)
    {
        // Controls are found by object name, so a renamed control shows up here as a failure
        // naming the object, with a null pointer returned to the caller.
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return control<QLabel>(name)->text(); }
    QString dirPath() { return window.directoryPath(); }

    // Types a path into TXT_NET and presses Enter, as a user would.
    void typePath(const QString& path)
    {
        // Clearing first matters because TXT_NET may still hold the previous path; Return is what
        // makes the window load the typed path.
        auto* net = control<QLineEdit>("TXT_NET");
        net->setFocus();
        net->clear();
        QTest::keyClicks(net, path);
        QTest::keyClick(net, Qt::Key_Return);
    }
    QStringList listed()
    {
        // Item texts are read in display order, so comparisons against a QStringList also check
        // the sort order.
        QStringList names;
        auto* files = control<QListWidget>("FIL_MAIN");
        for (int i = 0; i < files->count(); ++i)
            names << files->item(i)->text();
        return names;
    }
    QStringList treeBelowCurrent()
    {
        QStringList names;
        // Only the direct children of the current tree item are read; with no current item the
        // list stays empty.
        QTreeWidgetItem* current = control<QTreeWidget>("DIR_MAIN")->currentItem();
        for (int i = 0; current && i < current->childCount(); ++i)
            names << current->child(i)->text(0);
        return names;
    }
    // Tab from DRV_MAIN round the window once, with the names of the
    // controls that get the focus.
    QStringList tabChain()
    {
        // The window is made active first, since key clicks and focus moves are only delivered to
        // the active window.
        QApplication::setActiveWindow(&window);
        control<QWidget>("DRV_MAIN")->setFocus(Qt::TabFocusReason);
        QStringList chain{QApplication::focusWidget()->objectName()};
        // The loop stops when focus comes back to DRV_MAIN; the cap of 30 tabs ends a chain that
        // never returns there instead of looping for ever, and the start control is not added a
        // second time.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            if (name == "DRV_MAIN")
                break;
            chain << name;
        }
        return chain;
    }
    void clickItem(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        auto* files = control<QListWidget>("FIL_MAIN");
        // Exactly one item must carry the name; the click then lands in the centre of that item's
        // rectangle in viewport coordinates, with the given modifiers.
        const QList<QListWidgetItem*> items = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, modifiers, files->visualItemRect(items[0]).center());
    }

    // Declared before the window, so the prompter is built first and outlives the window that
    // holds its address.
    ScriptedPrompter prompter;
    FrmWipe window{&prompter};
    // Each test gets a fresh temporary directory, created with the fixture and removed when the
    // fixture is destroyed.
    QTemporaryDir tmp;
};

} // namespace

TEST_F(WipeWindow, SelectedFilesAreWipedEndToEnd)
{
    // Four files, one of them hidden, so the listing shows that hidden files are offered for
    // wiping too.
    writeFile(tmp.filePath("a.txt"), QByteArray(3000, 'a'));
    writeFile(tmp.filePath("b.TXT"), "b");
    writeFile(tmp.filePath("c.log"), "c");
    writeFile(tmp.filePath(".hidden"), "h");
    typePath(tmp.path());
    ASSERT_EQ(dirPath(), tmp.path());
    // LBL_TOTAL reads selected over listed: none of the four files is selected yet.
    EXPECT_EQ(listed(), QStringList({".hidden", "a.txt", "b.TXT", "c.log"}));
    EXPECT_EQ(text("LBL_TOTAL"), "0/4");

    clickItem("a.txt");
    // Ctrl adds .hidden to the selection instead of replacing a.txt, giving 2 of 4.
    clickItem(".hidden", Qt::ControlModifier);
    EXPECT_EQ(text("LBL_TOTAL"), "2/4");
    QTest::mouseClick(control<QRadioButton>("OPT_3"), Qt::LeftButton);
    // Choosing OPT_3 shows up in the engine's state as method 3.
    EXPECT_EQ(window.engine().state().method, 3);

    // What the window shows while the summary is up.
    QString duringCaption, duringSelected, duringTotal, duringSize;
    int duringBar = -1;
    bool dirsEnabled = true;
    // The hook reads the window while the Summary message is being asked, that is, after the files
    // are wiped but before the window returns to idle.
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

    // Exactly two messages are expected: a Warning before the run and the Summary after it.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "Warning");
    // The two wiped files hold 3000 and 1 bytes, and the summary reports 4 kb.
    EXPECT_EQ(prompter.messages[1].text, "2/2 File(s) successfuly wiped! \n\n"
                                         "Total wiped space: 4 kb\n\n"
                                         "Elapsed time: 0 Hrs. 0 Mins. 0 Sec. ");
    // During the summary the counter reads wiped over selected (2/2), the bar is full at 1000 and
    // the directory tree is disabled.
    EXPECT_EQ(duringCaption, "Stop");
    EXPECT_EQ(duringSelected, "Wiping:");
    EXPECT_EQ(duringTotal, "2/2");
    EXPECT_EQ(duringSize, "4 kb");
    EXPECT_EQ(duringBar, 1000);
    EXPECT_FALSE(dirsEnabled);

    // Afterwards the wiped files are gone from both the list and the disk, and the counter goes
    // back to selected over listed (0/2).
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
    typePath("/");
    EXPECT_EQ(dirPath(), "/");
    EXPECT_FALSE(control<QWidget>("CMD_RD")->isEnabled());  // the root

    typePath(tmp.path());
    EXPECT_EQ(dirPath(), tmp.path());
    EXPECT_TRUE(control<QWidget>("CMD_RD")->isEnabled());

    // A path that does not exist raises a critical error and leaves the current directory as it
    // was.
    typePath(tmp.filePath("no-such-directory"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Directory/Drive Error");
    EXPECT_EQ(prompter.messages[0].text, "The network path specified can not be found!");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(dirPath(), tmp.path());

    // A volume that cannot be listed: back to the root of the drive shown before.
    auto* drives = control<QComboBox>("DRV_MAIN");
    // A drive entry whose data is a path that was never created; selecting it makes the window try
    // to list it.
    drives->addItem("/gone", tmp.filePath("unmounted"));
    drives->setCurrentIndex(drives->count() - 1);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "Drive Not Ready");
    EXPECT_EQ(prompter.messages[1].text,
              "The selected drive is not ready or available.\nPlease check the drive and try again!");
    // After the error the combo goes back to its first entry and the window to "/".
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(dirPath(), "/");

    // The folder browser; cancelling it changes nothing.
    prompter.folder = tmp.path();
    QTest::mouseClick(control<QPushButton>("CMD_BROWSE"), Qt::LeftButton);
    EXPECT_EQ(dirPath(), tmp.path());
    // An empty folder from the browser counts as a cancel, so the directory stays put and the
    // window stays idle.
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
    // The extension mask starts hidden and only appears through CMD_FILTER.
    EXPECT_TRUE(mask->isHidden());

    QTest::mouseClick(filterButton, Qt::LeftButton);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_TRUE(mask->hasFocus());
    EXPECT_EQ(mask->cursorPosition(), 11);
    // The mask gets just the extension; Return applies it and hides the mask again.
    QTest::keyClicks(mask, "txt");
    QTest::keyClick(mask, Qt::Key_Return);
    EXPECT_TRUE(mask->isHidden());
    // The filter matches B.TXT as well, so matching ignores case; a.txt is listed before B.TXT, so
    // sorting ignores case too.
    EXPECT_EQ(listed(), QStringList({"a.txt", "B.TXT"}));
    // Return in the mask only applies the filter; it is not taken as the TXT_NET path.
    EXPECT_EQ(dirPath(), tmp.path());  // Enter here is not the typed path

    // An empty filter shows everything again, files without a dot included.
    QTest::mouseClick(filterButton, Qt::LeftButton);
    // The click before this one opened the mask; it is cleared, and the next click closes it and
    // applies the empty filter.
    mask->clear();
    QTest::mouseClick(filterButton, Qt::LeftButton);
    // README has no dot yet is listed again; case-insensitive order puts it after c.log.
    EXPECT_EQ(listed(), QStringList({"a.txt", "B.TXT", "c.log", "README"}));
    EXPECT_EQ(text("LBL_TOTAL"), "0/4");
}

TEST_F(WipeWindow, RemoveDirectoryOnlyWhenEmpty)
{
    QDir(tmp.path()).mkdir("full");
    QDir(tmp.path()).mkdir("empty");
    // The only thing in full is a hidden file, so hidden entries count as contents when checking
    // for an empty directory.
    writeFile(tmp.filePath("full/.hidden"), "h");

    typePath(tmp.filePath("full"));
    QTest::mouseClick(control<QPushButton>("CMD_RD"), Qt::LeftButton);
    // Removing full takes two messages: the confirmation, which names the path, then the refusal.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "Delete Directory");
    EXPECT_EQ(prompter.messages[0].text, "Delete the current directory?\n" + tmp.filePath("full"));
    EXPECT_EQ(prompter.messages[1].title, "Directory Not Empty");
    EXPECT_EQ(prompter.messages[1].text, "The selected directory must be empty before it can be removed.\n"
                                         "Try wiping the files from this directory and try again.");
    EXPECT_TRUE(QFile::exists(tmp.filePath("full/.hidden")));

    typePath(tmp.filePath("empty"));
    // The confirmation is answered No, so the empty folder must survive.
    prompter.answers = {MsgAnswer::No};
    QTest::mouseClick(control<QPushButton>("CMD_RD"), Qt::LeftButton);
    EXPECT_TRUE(QDir(tmp.filePath("empty")).exists());

    // Messages are cleared so that the next click's confirmation and result sit at indexes 0 and
    // 1; with no No queued this time, the folder is removed.
    prompter.messages.clear();
    QTest::mouseClick(control<QPushButton>("CMD_RD"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "Tessarin - File Wipe");
    EXPECT_EQ(prompter.messages[1].text, "The directory has been deleted.");
    EXPECT_EQ(prompter.messages[1].icon, MsgIcon::None);
    EXPECT_FALSE(QDir(tmp.filePath("empty")).exists());
    // After removal the window moves to the parent of the deleted folder.
    EXPECT_EQ(dirPath(), tmp.path());
}

TEST_F(WipeWindow, DoubleClickShowsFileProperties)
{
    writeFile(tmp.filePath("empty.txt"), "");
    writeFile(tmp.filePath("big.txt"), QByteArray(1234567, 'x'));
    // A fixed time makes the Modified Date text predictable.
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
        // The single click selects the item before the double click asks for its properties.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "File Properties");
    // For a zero-byte file nothing is printed between "Size:" and "Bytes", which is why the
    // expected text has two spaces there.
    EXPECT_EQ(prompter.messages[0].text, "File Path/Name: " + tmp.filePath("empty.txt")
                                             + "\nModified Date: 12/31/2002 11:59:58 PM\nFile Size:  Bytes");
    // 1234567 bytes is expected with thousands separators, as 1,234,567.
    EXPECT_TRUE(prompter.messages[1].text.endsWith("File Size: 1,234,567 Bytes"));
}

TEST(WipeWindowStart, OpensInTheHomeFolderWithTheVolumesStillOffered)
{
    QTemporaryDir home;
    // HOME is swapped only around construction, so the window reads it while starting up; it is
    // then restored so that later tests see the real value.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    ScriptedPrompter prompter;
    FrmWipe window(&prompter);
    qputenv("HOME", savedHome);

    EXPECT_EQ(window.directoryPath(), home.path());
    // The home folder is not a root, so the remove button starts enabled.
    EXPECT_TRUE(window.findChild<QWidget*>("CMD_RD")->isEnabled());
    auto* drives = window.findChild<QComboBox*>("DRV_MAIN");
    // The root stays on offer as a volume even though the window opened elsewhere.
    EXPECT_GE(drives->findData(QStringLiteral("/")), 0);
    // The drive shown is the volume that holds the home folder.
    EXPECT_TRUE(home.path().startsWith(drives->currentData().toString())) << drives->currentText().toStdString();
    EXPECT_TRUE(prompter.messages.empty());
}

namespace {
struct ChooseCase {
    const char* name;
    // choose receives OPT_3 and the window, since some ways reach OPT_3 starting from another
    // control.
    std::function<void(QRadioButton*, QWidget* window)> choose;
};
// Lets gtest print a case by its name in failure output instead of as raw bytes.
void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.name; }
class ChooseMethod : public WipeWindow, public ::testing::WithParamInterface<ChooseCase> {};
} // namespace

// However "Most Secure..." is chosen, the run makes its eight steps.
TEST_P(ChooseMethod, TheMethodShownIsTheMethodUsed)
{
    writeFile(tmp.filePath("secret.txt"), QByteArray(100, 's'));
    typePath(tmp.path());
    clickItem("secret.txt");
    auto* most = control<QRadioButton>("OPT_3");
    // Each case selects OPT_3 in its own way: mouse, arrow keys, accessibility action or a plain
    // setChecked.
    GetParam().choose(most, &window);
    ASSERT_TRUE(most->isChecked());

    std::vector<int> steps;
    // Every value BAR_CURRENT takes during the run is recorded, in order.
    QObject::connect(control<QProgressBar>("BAR_CURRENT"), &QProgressBar::valueChanged,
                     [&](int value) { steps.push_back(value); });
    QTest::mouseClick(control<QWidget>("CMD_WIPE"), Qt::LeftButton);

    // Eight steps of 1000/8 = 125 each reach 1000, then the bar is reset to 0 once the file is
    // done.
    EXPECT_EQ(steps, std::vector<int>({125, 250, 375, 500, 625, 750, 875, 1000, 0}));
    EXPECT_FALSE(QFile::exists(tmp.filePath("secret.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChooseMethod,
    ::testing::Values(
        ChooseCase{"Mouse", [](QRadioButton* b, QWidget*) { QTest::mouseClick(b, Qt::LeftButton); }},
        ChooseCase{"ArrowKeys",
                   [](QRadioButton* b, QWidget* w) {
                       // Down from OPT_1 moves focus and the check to OPT_2, and a second Down,
                       // sent to whatever now has focus, moves them on to OPT_3.
                       auto* first = w->findChild<QRadioButton*>("OPT_1");
                       first->setFocus();
                       QTest::keyClick(first, Qt::Key_Down);
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                       (void)b;
                   }},
        ChooseCase{"AccessibleToggle",
                   [](QRadioButton* b, QWidget*) {
                       // The toggle action goes through the accessibility interface, as assistive
                       // tools would use it.
                       QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
                       ASSERT_NE(a->actionInterface(), nullptr);
                       a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                   }},
        ChooseCase{"Program", [](QRadioButton* b, QWidget*) { b->setChecked(true); }}),
    [](const auto& c) { return std::string(c.param.name); });

// Names are bytes: whatever they hold, the lists show them on one line and
// the files and folders can be wiped and removed.
TEST_F(WipeWindow, NamesOfAnyBytesAreListedShownOnOneLineAndWiped)
{
    const QByteArray dir = QFile::encodeName(tmp.path());
    for (const char* name : {"bad\377.txt", "new\nline.txt", "plain.txt"}) {
        // Raw POSIX calls are used because these names are arbitrary bytes, and one of them cannot
        // be formed as valid text.
        const int fd = ::open((dir + '/' + name).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "secret", 6), 6);
        ::close(fd);
    }
    // A folder whose name holds a byte that is not valid UTF-8, with one file inside that has the
    // same kind of name.
    ASSERT_EQ(::mkdir((dir + "/dir\351").constData(), 0700), 0);
    // The file is created empty; if open fails, close(-1) returns -1, so this one assert also
    // catches the failed open.
    ASSERT_EQ(::close(::open((dir + "/dir\351/inner\351").constData(), O_WRONLY | O_CREAT, 0600)), 0);
    typePath(tmp.path());

    // The expected list texts are spelled as UTF-8 byte escapes: the invalid byte shows as a
    // substitute character, and the newline as a visible symbol that keeps the item on one line.
    const QString bad = QString::fromUtf8("bad\xEF\xBF\xBD.txt");
    const QString newline = QString::fromUtf8("new\xE2\x90\x8Aline.txt");
    EXPECT_EQ(listed(), QStringList({bad, newline, "plain.txt"}));
    EXPECT_EQ(treeBelowCurrent(), QStringList({QString::fromUtf8("dir\xEF\xBF\xBD")}));

    QStringList summaries;
    prompter.onMessage = [&](const Message& m) {
        if (m.title == "Summary")
            summaries << m.text;
    };
    // List items are clicked by their displayed text, not by the raw bytes on disk.
    clickItem(bad);
    clickItem(newline, Qt::ControlModifier);
    QTest::mouseClick(control<QWidget>("CMD_WIPE"), Qt::LeftButton);
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_TRUE(summaries[0].startsWith("2/2 File(s) successfuly wiped!"));
    EXPECT_EQ(listed(), QStringList({"plain.txt"}));
    struct stat st;
    // lstat failing on the exact raw byte names shows the files themselves are gone; lstat also
    // checks the names without following links.
    EXPECT_NE(::lstat((dir + "/bad\377.txt").constData(), &st), 0);
    EXPECT_NE(::lstat((dir + "/new\nline.txt").constData(), &st), 0);

    // Into the folder, wipe what it holds, then remove it.
    auto* tree = control<QTreeWidget>("DIR_MAIN");
    // The folder is the first child of the current tree item, and Return on it opens it.
    QTreeWidgetItem* folder = tree->currentItem()->child(0);
    ASSERT_NE(folder, nullptr);
    tree->setCurrentItem(folder);
    QTest::keyClick(tree, Qt::Key_Return);
    // The expected path joins the raw folder name, turned into text by file::decodeName, onto the
    // temporary path.
    EXPECT_EQ(window.directoryPath(), tmp.filePath(file::decodeName("dir\351")));
    EXPECT_EQ(listed(), QStringList({QString::fromUtf8("inner\xEF\xBF\xBD")}));
    clickItem(QString::fromUtf8("inner\xEF\xBF\xBD"));
    QTest::mouseClick(control<QWidget>("CMD_WIPE"), Qt::LeftButton);
    prompter.messages.clear();
    QTest::mouseClick(control<QPushButton>("CMD_RD"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 2u);
    // The confirmation shows the folder name with the substitute character, and the removal still
    // reaches the real folder on disk.
    EXPECT_EQ(prompter.messages[0].text, "Delete the current directory?\n" + tmp.path() + QString::fromUtf8("/dir\xEF\xBF\xBD"));
    EXPECT_EQ(prompter.messages[1].text, "The directory has been deleted.");
    EXPECT_NE(::lstat((dir + "/dir\351").constData(), &st), 0);
    EXPECT_EQ(window.directoryPath(), tmp.path());
}

TEST_F(WipeWindow, TheTreeListsDirectoriesOnly)
{
    QDir(tmp.path()).mkdir("sub");
    writeFile(tmp.filePath("file.txt"), "f");
    // A named pipe and two symbolic links, one to the folder and one to the file, are added next
    // to the plain entries.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.filePath("pipe")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("sub", QFile::encodeName(tmp.filePath("to-sub")).constData()), 0);
    ASSERT_EQ(::symlink("file.txt", QFile::encodeName(tmp.filePath("to-file")).constData()), 0);
    typePath(tmp.path());
    // The link to a folder counts as a directory in the tree and the link to a file as a file in
    // the list, while the pipe shows in neither.
    EXPECT_EQ(treeBelowCurrent(), QStringList({"sub", "to-sub"}));
    EXPECT_EQ(listed(), QStringList({"file.txt", "to-file"}));
}

// What a screen reader says for each control, and the key that reaches it.
TEST_F(WipeWindow, EveryControlHasAnAccessibleNameAndAnAccessKey)
{
    // Each pair is an object name and the accessible name a screen reader should announce for it.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"DRV_MAIN", "Drive"},
        {"CMD_REFRESH_DIR", "Refresh directories"},
        {"CMD_RD", "Remove directory"},
        {"DIR_MAIN", "Directories"},
        {"CMD_FILTER", "File filter"},
        {"MSK_FILTER", "File filter extension"},
        {"CMD_REFRESH_FILE", "Refresh files"},
        {"FIL_MAIN", "Files to wipe"},
        {"TXT_NET", "Network path"},
        {"CMD_NET_REFRESH", "Go to path"},
        {"CMD_BROWSE", "Browse for folder"},
        {"CMD_WIPE", "Wipe Files"},
        {"CMD_EXIT", "Exit"},
    };
    for (const auto& [object, name] : names) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control<QWidget>(object));
        ASSERT_NE(a, nullptr) << object;
        EXPECT_EQ(a->text(QAccessible::Name), name) << object;
    }

    // A real directory is loaded so that CMD_RD is enabled and Alt+T has something to act on.
    typePath(tmp.path());
    struct Key {
        Qt::Key key;
        const char* focus;
    };
    QApplication::setActiveWindow(&window);
    for (const Key& k : {Key{Qt::Key_V, "DRV_MAIN"}, Key{Qt::Key_D, "DIR_MAIN"}, Key{Qt::Key_F, "FIL_MAIN"},
                         Key{Qt::Key_N, "TXT_NET"}, Key{Qt::Key_S, "OPT_1"}, Key{Qt::Key_M, "OPT_2"},
                         Key{Qt::Key_O, "OPT_3"}, Key{Qt::Key_E, "CMD_REFRESH_DIR"}, Key{Qt::Key_R, "CMD_REFRESH_FILE"},
                         Key{Qt::Key_L, "CMD_FILTER"}, Key{Qt::Key_B, "CMD_BROWSE"}, Key{Qt::Key_G, "CMD_NET_REFRESH"},
                         Key{Qt::Key_T, "CMD_RD"}, Key{Qt::Key_W, "CMD_WIPE"}, Key{Qt::Key_X, "CMD_EXIT"}}) {
        // Each shortcut starts from the same focus in TXT_NET.
        control<QWidget>("TXT_NET")->setFocus();
        auto* target = control<QWidget>(k.focus);
        bool pressed = false;
        QMetaObject::Connection c;
        // A button reached by its access key may act on press without keeping focus, so the
        // pressed signal also counts as reaching it.
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            c = QObject::connect(button, &QAbstractButton::pressed, [&] { pressed = true; });
        // Any prompt a button raises, such as the delete confirmation, is answered No so that the
        // run changes nothing.
        prompter.answers = {MsgAnswer::No};
        QTest::keyClick(&window, k.key, Qt::AltModifier);
        // The wait gives a button's delayed click, started by its mnemonic, time to finish.
        QTest::qWait(150);
        QObject::disconnect(c);
        EXPECT_TRUE(QApplication::focusWidget() == target || pressed) << k.focus;
        // For the options, reaching the button must also check it.
        if (QString(k.focus).startsWith("OPT_")) {
            EXPECT_TRUE(static_cast<QRadioButton*>(target)->isChecked()) << k.focus;
        }
        // Alt+L may have opened the filter mask, so it is closed again to keep each later key in
        // the same layout.
        if (auto* mask = control<QLineEdit>("MSK_FILTER"); mask->isVisible())
            QTest::mouseClick(control<QPushButton>("CMD_FILTER"), Qt::LeftButton);
    }
}

namespace {
struct TabCase {
    const char* name;
    const char* option;
    bool filterShown;
    // atRoot loads "/" instead of the temporary folder, which disables CMD_RD and takes it out of
    // the tab chain.
    bool atRoot;
};
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }
class TabOrder : public WipeWindow, public ::testing::WithParamInterface<TabCase> {};
} // namespace

TEST_P(TabOrder, HoldsInEveryState)
{
    const TabCase& c = GetParam();
    typePath(c.atRoot ? QStringLiteral("/") : tmp.path());
    QTest::mouseClick(control<QRadioButton>(c.option), Qt::LeftButton);
    if (c.filterShown)
        QTest::mouseClick(control<QPushButton>("CMD_FILTER"), Qt::LeftButton);

    QStringList expected{"DRV_MAIN", "CMD_REFRESH_DIR"};
    // CMD_RD is in the chain only when it is enabled, that is, away from the root.
    if (!c.atRoot)
        expected << "CMD_RD";
    expected << "DIR_MAIN" << "CMD_FILTER";
    // The mask is a tab stop only while it is shown.
    if (c.filterShown)
        expected << "MSK_FILTER";
    // Of the three options, only the checked one takes part in the chain, placed between
    // CMD_BROWSE and CMD_WIPE.
    expected << "CMD_REFRESH_FILE" << "FIL_MAIN" << "TXT_NET" << "CMD_NET_REFRESH" << "CMD_BROWSE" << c.option
             << "CMD_WIPE" << "CMD_EXIT";
    EXPECT_EQ(tabChain(), expected);
}

INSTANTIATE_TEST_SUITE_P(States, TabOrder,
                         ::testing::Values(TabCase{"Option1", "OPT_1", false, false},
                                           TabCase{"Option2", "OPT_2", false, false},
                                           TabCase{"Option3", "OPT_3", false, false},
                                           TabCase{"Option3FilterShown", "OPT_3", true, false},
                                           TabCase{"Option2AtTheRoot", "OPT_2", false, true}),
                         [](const auto& c) { return std::string(c.param.name); });
