// Whole wipe runs driven headless in a temporary directory.

#include "wipe/WipeEngine.h"
#include "wipe/WipeFile.h"
#include "wipe/WipeTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ScriptedAnswers.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <deque>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tswipe;

namespace {

void writeFile(const QString& path, const QByteArray& data, mode_t mode = 0644)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

bool existsEntry(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The window as a wipe run sees it, listing a real directory, recording what
// the run writes and answering message boxes from a queue (Yes/OK by default).
class FakeView : public WipeView, public ScriptedAnswers {
public:
    // Seeds the six captions a run reads before writing them. captions.at() in caption() throws
    // std::out_of_range for any Caption that was never seeded or written. The directory is then
    // listed so a test can select names right away.
    explicit FakeView(const QString& directory)
        : dir(directory)
    {
        captions[Caption::Total] = QStringLiteral("0/0");
        captions[Caption::TotalSize] = kbText(0);
        captions[Caption::Size] = kbText(0);
        captions[Caption::Time] = QStringLiteral("0:0:0");
        captions[Caption::CurrentFile] = kIdleText;
        captions[Caption::Selected] = QStringLiteral("Selected:");
        list();
    }

    // QDir::System brings in entries such as the FIFO used by FailureTest, and the sort is
    // case-insensitive by name. selected is rebuilt at the same length as names with every entry
    // false, so each re-list, including reloadFileList(), drops the earlier selection.
    void list()
    {
        names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        selected.assign(size_t(names.size()), false);
    }
    // Marks names by their index in names, which matches their index in selected. On an unknown
    // name, ASSERT_GE fails the test with that name and returns from select, so later names stay
    // unmarked. A duplicate name only sets the same flag again.
    void select(const QStringList& which)
    {
        for (const QString& name : which) {
            const int i = int(names.indexOf(name));
            ASSERT_GE(i, 0) << name.toStdString();
            selected[size_t(i)] = true;
        }
    }
    QString path(const QString& name) const { return joinPath(dir, name); }
    // Titles in the order the boxes were shown; most tests compare this whole list.
    QStringList titles() const
    {
        QStringList t;
        for (const Message& m : messages)
            t << m.title;
        return t;
    }
    // Returns a pointer into messages for the first box with that title, or null. A later
    // push_back can move the vector, so tests call this only after the run has ended.
    const Message* find(const QString& title) const
    {
        for (const Message& m : messages)
            if (m.title == title)
                return &m;
        return nullptr;
    }

    // Every getter reads a public field directly. A test can therefore change tag, exiting, names
    // or selected from a hook, and the engine sees the change at its next read.
    QString directoryPath() const override { return dir; }
    int fileCount() const override { return int(names.size()); }
    QString fileName(int index) const override { return names[index]; }
    bool isFileSelected(int index) const override { return selected[size_t(index)]; }
    QString caption(Caption which) const override { return captions.at(which); }
    QString wipeCaption() const override { return wipeCaptionText; }
    QString wipeTag() const override { return tag; }
    bool logoLit() const override { return lit; }
    bool exitRequested() const override { return exiting; }

    // Keeps the current text in captions and every text ever written in written. Tests use
    // written[...].front() for the first value a run wrote, which needs at least one write.
    void setCaption(Caption which, const QString& text) override
    {
        captions[which] = text;
        written[which].push_back(text);
    }
    // Any bar other than Bar::Current is recorded as the total bar. onBar runs after the value is
    // stored, so a hook sees the file exactly as it is when the bar moves.
    void setBar(Bar which, double percent) override
    {
        if (which == Bar::Current)
            currentBar.push_back(percent);
        else
            totalBar.push_back(percent);
        if (onBar)
            onBar(which, percent);
    }
    void setWipeCaption(const QString& caption) override { wipeCaptionText = caption; }
    void setWipeTag(const QString& t) override { tag = t; }
    // litHistory keeps every call in order, not only the final state.
    void setLogoLit(bool l) override
    {
        lit = l;
        litHistory.push_back(l);
    }
    // Tests read timers with operator[], so a timer that was never touched reads as false.
    void setTimerEnabled(Timer which, bool enabled) override { timers[which] = enabled; }
    // Each call is recorded. An empty list means the run never disabled the controls, i.e. it
    // never started.
    void setControlsEnabled(bool enabled) override { enableCalls.push_back(enabled); }
    // Counts reloads and re-lists the folder. This also clears every selection, as list() does.
    void reloadFileList() override
    {
        ++reloads;
        list();
    }
    // This is the engine's yield point. onEvents lets a test act in the middle of a run, for
    // example to click Stop, close the program or move the clock.
    void processEvents() override
    {
        if (onEvents)
            onEvents();
    }
    // Every box goes to ScriptedAnswers, which records it and answers from the queue.
    MsgAnswer message(const Message& m) override { return answer(m); }

    QString dir;
    QStringList names;
    std::vector<bool> selected;
    std::map<Caption, QString> captions;
    std::map<Caption, std::vector<QString>> written;
    std::vector<double> currentBar, totalBar;
    // Starts at the idle button caption, so tests can check the caption returns to it after a run.
    QString wipeCaptionText = kWipeCaption;
    QString tag;
    bool lit = false;
    bool exiting = false;
    std::vector<bool> litHistory;
    std::map<Timer, bool> timers;
    std::vector<bool> enableCalls;
    int reloads = 0;
    std::function<void(Bar, double)> onBar;
    std::function<void()> onEvents;
};

// One entry per wipe method, giving the expected current-bar values and the fill of each pass.
struct MethodCase {
    int method;
    std::vector<double> bars;  // BAR_CURRENT before and after the passes
    QByteArray fills;          // '1', '0' or 'R' (one random value) per pass
};

// gtest prints a failing parameter through this overload, so a failure names the method number.
void PrintTo(const MethodCase& c, std::ostream* os) { *os << "method " << c.method; }
class MethodTest : public ::testing::TestWithParam<MethodCase> {};

} // namespace

TEST_P(MethodTest, WritesEachPassOverTheWholeFileThenRemovesIt)
{
    // Each run uses a fresh temporary folder holding one 100-byte file of 'x'.
    const MethodCase& c = GetParam();
    QTemporaryDir tmp;
    writeFile(tmp.filePath("secret.doc"), QByteArray(100, 'x'));
    FakeView view(tmp.path());
    view.select({"secret.doc"});
    WipeEngine engine(view);
    engine.setMethod(c.method);

    // The file as it stands each time BAR_CURRENT moves: before the first
    // pass and after every pass.
    std::vector<QByteArray> snapshots;
    // Takes a snapshot at every positive current-bar value. The final reset to 0 is left out, so
    // the snapshots are one before the passes plus one after each pass.
    view.onBar = [&](Bar which, double percent) {
        if (which == Bar::Current && percent > 0)
            snapshots.push_back(readAll(view.path("secret.doc")));
    };
    engine.onWipeClicked();

    // The expected bar values get a trailing 0, the reset that ends every run.
    std::vector<double> expectedBars = c.bars;
    expectedBars.push_back(0);  // display reset
    EXPECT_EQ(view.currentBar, expectedBars);
    // Method 2 has four bars and fills "10R", giving 4 snapshots, which is 3 passes + 1.
    ASSERT_EQ(snapshots.size(), size_t(c.fills.size() + 1));
    EXPECT_EQ(snapshots[0], QByteArray(100, 'x'));
    for (int k = 0; k < c.fills.size(); ++k) {
        const QByteArray& after = snapshots[size_t(k + 1)];
        // Each pass leaves 102 bytes: the 100 original bytes overwritten plus the "\r\n" checked
        // on the next line.
        ASSERT_EQ(after.size(), 102) << "pass " << k;
        EXPECT_TRUE(after.endsWith("\r\n"));
        // For 'R' the fill is taken from the first byte and the whole 100 bytes must match it. A
        // random pass must therefore repeat one byte value, and that value must not be zero.
        const char fill = c.fills[k] == 'R' ? after[0] : c.fills[k];
        if (c.fills[k] == 'R') {
            EXPECT_NE(fill, '\0') << "a random pass never writes 0";
        }
        EXPECT_EQ(after.left(100), QByteArray(100, fill)) << "pass " << k;
    }

    // Both the wiped name and the throw-away name must be gone afterwards.
    EXPECT_FALSE(existsEntry(view.path("secret.doc")));
    EXPECT_FALSE(existsEntry(view.path(kThrowAwayName)));
    EXPECT_EQ(view.titles(), QStringList({"Warning", "Summary"}));
    // The text must match the program's wording exactly, including its spelling. 100 bytes report
    // as 1 kb.
    EXPECT_EQ(view.messages[1].text, QStringLiteral("1/1 File(s) successfuly wiped! \n\n"
                                                    "Total wiped space: 1 kb\n\n"
                                                    "Elapsed time: 0 Hrs. 0 Mins. 0 Sec. "));
    EXPECT_EQ(view.written[Caption::CurrentFile].front(), currentFileText(view.path("secret.doc")));
    // The total bar goes to 100 for the single file and is then reset to 0.
    EXPECT_EQ(view.totalBar, std::vector<double>({100, 0}));
}

// Method n moves the bar 2^n times in steps of 100/2^n and makes 2^n−1 passes. Method 3 therefore
// moves in steps of 12.5 over 8 values, with 7 fills. The generator names the cases Method1 to
// Method3.
INSTANTIATE_TEST_SUITE_P(Methods, MethodTest,
                         ::testing::Values(MethodCase{1, {50, 100}, "R"},
                                           MethodCase{2, {25, 50, 75, 100}, "10R"},
                                           MethodCase{3, {12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100}, "10RRRRR"}),
                         [](const auto& c) { return "Method" + std::to_string(c.param.method); });

TEST(WipeRun, SizesRoundUpToKilobytesAndBigFilesAreWrittenInPieces)
{
    QTemporaryDir tmp;
    // 2·1024·1024 + 3 = 2097155 bytes.
    const qint64 big = 2 * 1024 * 1024 + 3;  // more than two pieces
    writeFile(tmp.filePath("big.bin"), QByteArray(int(big), 'b'));
    writeFile(tmp.filePath("empty.txt"), QByteArray());
    writeFile(tmp.filePath("k1023"), QByteArray(1023, 'c'));
    writeFile(tmp.filePath("k1024"), QByteArray(1024, 'd'));
    FakeView view(tmp.path());
    // Selects every listed file; in name order these are big.bin, empty.txt, k1023 and k1024.
    view.select(view.names);
    WipeEngine engine(view);

    std::map<QString, QByteArray> afterPass;
    view.onBar = [&](Bar which, double percent) {
        // The bar reaches 100 after a file's last pass. engine.state().listIndex tells which file
        // that is, so each file's final contents are stored under its path.
        if (which == Bar::Current && percent == 100) {
            const QString current = view.path(view.names[engine.state().listIndex]);
            afterPass[current] = readAll(current);
        }
    };
    engine.onWipeClicked();

    // The expected sizes follow bytes/1024 + 1: 2097155 gives 2048+1 = 2049, 0 and 1023 give 1,
    // and 1024 gives 2. The sum is 2053.
    EXPECT_EQ(view.written[Caption::TotalSize].front(), "2053 kb");  // 2049 + 1 + 1 + 2
    // One size per file in list order, then "0 kb" when the display is reset.
    EXPECT_EQ(view.written[Caption::Size],
              std::vector<QString>({"2049 kb", "1 kb", "1 kb", "2 kb", "0 kb"}));
    // An empty file is left with only the appended "\r\n".
    EXPECT_EQ(afterPass[view.path("empty.txt")], QByteArray("\r\n"));
    const QByteArray bigPass = afterPass[view.path("big.bin")];
    ASSERT_EQ(bigPass.size(), big + 2);
    // Every byte of the big file must equal the first one, so one fill value spans the whole file
    // however it is written.
    EXPECT_EQ(bigPass.left(int(big)), QByteArray(int(big), bigPass[0]));
    EXPECT_TRUE(bigPass.endsWith("\r\n"));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(view.find("Summary")->text.startsWith("4/4 File(s) successfuly wiped! \n\nTotal wiped space: 2053 kb"));
}

TEST(WipeRun, ReadOnlyFilesAreWipedAndLinksRemovedApartWithoutTouchingTheTarget)
{
    QTemporaryDir tmp, elsewhere;
    writeFile(elsewhere.filePath("target.txt"), QByteArray(5000, 'p'));
    // Mode 0400: the run must wipe a file its owner cannot write.
    writeFile(tmp.filePath("readonly.txt"), "secret", 0400);
    // An absolute symlink to a file in another temporary folder, which must keep its 5000 bytes.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.filePath("target.txt")).constData(),
                        QFile::encodeName(tmp.filePath("link.txt")).constData()),
              0);
    FakeView view(tmp.path());
    view.select({"readonly.txt", "link.txt"});
    WipeEngine engine(view);
    engine.onWipeClicked();

    EXPECT_FALSE(existsEntry(view.path("readonly.txt")));
    EXPECT_FALSE(existsEntry(view.path("link.txt")));
    EXPECT_EQ(readAll(elsewhere.filePath("target.txt")), QByteArray(5000, 'p'));
    EXPECT_EQ(view.titles(), QStringList({"Warning", "Summary"}));
    // The link is neither a wiped file nor wiped space.
    EXPECT_EQ(view.find("Summary")->text, "1/1 File(s) successfuly wiped! \n\n"
                                          "Total wiped space: 1 kb\n\n"
                                          "Elapsed time: 0 Hrs. 0 Mins. 0 Sec. \n\n"
                                          "1 link was removed without wiping the file it points to.");
}

// Relative links to an unselected file in the same folder. The summary counts 0/0 files and uses
// the plural sentence, where the previous test uses the singular.
TEST(WipeRun, OnlyLinksSelectedStillSaysWhatWasRemoved)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath("target.txt"), "kept");
    for (const char* name : {"one", "two"}) {
        ASSERT_EQ(::symlink("target.txt", QFile::encodeName(tmp.filePath(name)).constData()), 0);
    }
    FakeView view(tmp.path());
    view.select({"one", "two"});
    WipeEngine engine(view);
    engine.onWipeClicked();

    EXPECT_EQ(readAll(view.path("target.txt")), QByteArray("kept"));
    EXPECT_EQ(view.titles(), QStringList({"Warning", "Summary"}));
    EXPECT_TRUE(view.find("Summary")->text.startsWith("0/0 File(s) successfuly wiped! \n\nTotal wiped space: 0 kb"));
    EXPECT_TRUE(view.find("Summary")->text.endsWith(
        "\n\n2 links were removed without wiping the files they point to."));
}

namespace {
struct HardLinkCase {
    const char* name;
    MsgAnswer answer;
    bool linkedWiped;
    QStringList titles;
    QString summaryStart;
};
void PrintTo(const HardLinkCase& c, std::ostream* os) { *os << c.name; }
class HardLinkTest : public ::testing::TestWithParam<HardLinkCase> {};
} // namespace

TEST_P(HardLinkTest, FilesWithOtherNamesAreWipedOnlyAfterYes)
{
    const HardLinkCase& c = GetParam();
    QTemporaryDir tmp, other;
    writeFile(tmp.filePath("linked.txt"), QByteArray(10, 'L'));
    writeFile(tmp.filePath("plain.txt"), QByteArray(10, 'P'));
    // A second name in another folder gives the data two names while only one is selected.
    ASSERT_EQ(::link(QFile::encodeName(tmp.filePath("linked.txt")).constData(),
                     QFile::encodeName(other.filePath("second name")).constData()),
              0);
    FakeView view(tmp.path());
    view.select({"linked.txt", "plain.txt"});
    // The first answer goes to the Warning box and the second to the Hard Links question.
    view.answers = {MsgAnswer::Yes, c.answer};
    WipeEngine engine(view);
    engine.onWipeClicked();

    EXPECT_EQ(view.titles(), c.titles);
    const Message* question = view.find("Hard Links");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->buttons, MsgButtons::YesNo);
    EXPECT_EQ(question->icon, MsgIcon::Exclamation);
    // Only the file with another name is listed, together with its count of names.
    EXPECT_TRUE(question->text.contains("\nlinked.txt (2 names)\n")) << question->text.toStdString();
    EXPECT_FALSE(question->text.contains("plain.txt"));

    // The plain file is wiped whatever the answer.
    EXPECT_FALSE(existsEntry(view.path("plain.txt")));
    EXPECT_EQ(existsEntry(view.path("linked.txt")), !c.linkedWiped);
    // The other name keeps the fill bytes after Yes and the data after No.
    const QByteArray left = readAll(other.filePath("second name"));
    // After Yes, the other name sees 12 bytes (10 overwritten plus "\r\n") that are no longer the
    // original 'L's.
    if (c.linkedWiped) {
        EXPECT_EQ(left.size(), 12);
        EXPECT_NE(left.left(10), QByteArray(10, 'L'));
    } else {
        EXPECT_EQ(left, QByteArray(10, 'L'));
    }
    EXPECT_TRUE(view.find("Summary")->text.startsWith(c.summaryStart));
}

// Yes counts both files (2/2, 2 kb). No drops the linked file from the run, leaving 1/1 and 1 kb.
INSTANTIATE_TEST_SUITE_P(
    Answers, HardLinkTest,
    ::testing::Values(HardLinkCase{"Yes", MsgAnswer::Yes, true, {"Warning", "Hard Links", "Summary"},
                                   "2/2 File(s) successfuly wiped! \n\nTotal wiped space: 2 kb"},
                      HardLinkCase{"No", MsgAnswer::No, false, {"Warning", "Hard Links", "Summary"},
                                   "1/1 File(s) successfuly wiped! \n\nTotal wiped space: 1 kb"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(WipeRun, DecliningEveryHardLinkedFileStartsNoRun)
{
    QTemporaryDir tmp, other;
    writeFile(tmp.filePath("a.txt"), "data");
    writeFile(tmp.filePath("b.txt"), "more");
    for (const char* name : {"a.txt", "b.txt"}) {
        ASSERT_EQ(::link(QFile::encodeName(tmp.filePath(name)).constData(),
                         QFile::encodeName(other.filePath(name)).constData()),
                  0);
    }
    FakeView view(tmp.path());
    view.select({"a.txt", "b.txt"});
    // Every selected file has another name, so answering No leaves nothing to wipe.
    view.answers = {MsgAnswer::Yes, MsgAnswer::No};
    WipeEngine engine(view);
    engine.onWipeClicked();

    // No Summary is shown and enableCalls stays empty: the run never starts, and a.txt keeps its
    // data.
    EXPECT_EQ(view.titles(), QStringList({"Warning", "Hard Links"}));
    // Each declined file appears on its own line, in list order.
    EXPECT_TRUE(view.messages[1].text.contains("\na.txt (2 names)\nb.txt (2 names)\n"));
    EXPECT_TRUE(view.enableCalls.empty());
    EXPECT_EQ(readAll(view.path("a.txt")), QByteArray("data"));
}

// When every name of the data is selected, all of it goes: nothing to ask.
TEST(WipeRun, AllNamesOfTheDataSelectedAsksNothing)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath("a.txt"), "data");
    // A hard link inside the same folder, so both names of the data are selected.
    ASSERT_EQ(::link(QFile::encodeName(tmp.filePath("a.txt")).constData(),
                     QFile::encodeName(tmp.filePath("b.txt")).constData()),
              0);
    FakeView view(tmp.path());
    view.select({"a.txt", "b.txt"});
    WipeEngine engine(view);
    engine.onWipeClicked();

    EXPECT_EQ(view.titles(), QStringList({"Warning", "Summary"}));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

namespace {
// One file name to test: its raw bytes on disk and the text the window is expected to show for it.
struct NameCase {
    const char* label;
    QByteArray bytes;   // the name on disk
    QString shown;      // how the window shows it
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }
class NameTest : public ::testing::TestWithParam<NameCase> {};
} // namespace

// Linux names are bytes: whatever they hold, the file is wiped under its own
// name and shown on one line.
TEST_P(NameTest, AnyNameIsWipedByItsBytesAndShownOnOneLine)
{
    const NameCase& c = GetParam();
    QTemporaryDir tmp;
    // The path is built from raw bytes, not from a QString, so the exact bytes reach the
    // filesystem.
    const QByteArray raw = QFile::encodeName(tmp.path()) + '/' + c.bytes;
    // O_EXCL makes sure the file is created fresh under those exact bytes.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "secret", 6), 6);
    ::close(fd);

    // decodeName and encodeName must round-trip to the same bytes, so the engine can reach the
    // file. displayName gives only the text shown on screen.
    const QString name = file::decodeName(c.bytes);
    EXPECT_EQ(file::encodeName(name), c.bytes);
    EXPECT_EQ(displayName(name), c.shown);

    FakeView view(tmp.path());
    // Replaces the listing made in the constructor with the decoded name, so the run gets exactly
    // the form that round-trips.
    view.names = QStringList{name};
    view.selected = {true};
    WipeEngine engine(view);
    engine.onWipeClicked();

    struct stat st;
    EXPECT_NE(::lstat(raw.constData(), &st), 0) << "still there";
    // The folder must be fully empty, including hidden and system entries and any throw-away name.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
    EXPECT_EQ(view.titles(), QStringList({"Warning", "Summary"}));
    EXPECT_EQ(view.written[Caption::CurrentFile].front(),
              currentFileText(displayName(joinPath(tmp.path(), name))));
    // currentFileText lowercases the path, as the WipeTexts test shows, so the ending is compared
    // in lower case.
    EXPECT_TRUE(view.written[Caption::CurrentFile].front().endsWith(c.shown.toLower()));
}

// Each label names the kind of byte sequence in its name. The shown text is compared character by
// character, so a change in how displayName renders one kind fails only that case.
INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    ::testing::Values(NameCase{"Latin1Byte", QByteArray("bad\377.txt"), QString::fromUtf8("bad\xEF\xBF\xBD.txt")},
                      NameCase{"Utf8", QByteArray("caf\xC3\xA9 \xF0\x9F\x94\x91"), QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x94\x91")},
                      NameCase{"EncodedSurrogate", QByteArray("s\xED\xB2\x80"), QString::fromUtf8("s\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")},
                      NameCase{"Overlong", QByteArray("o\xC0\xAF"), QString::fromUtf8("o\xEF\xBF\xBD\xEF\xBF\xBD")},
                      NameCase{"Truncated", QByteArray("t\xE2\x82"), QString::fromUtf8("t\xEF\xBF\xBD\xEF\xBF\xBD")},
                      NameCase{"Newline", QByteArray("new\nline.txt"), QString::fromUtf8("new\xE2\x90\x8Aline.txt")},
                      NameCase{"TabAndDelete", QByteArray("a\tb\x7F"), QString::fromUtf8("a\xE2\x90\x89" "b\xE2\x90\xA1")}),
    [](const auto& c) { return std::string(c.param.label); });
namespace {
struct FailureCase {
    const char* name;
    QStringList wiped;      // selected files that must be wiped
    QStringList vanished;   // selected files deleted after the list was read
    bool withPipe;          // a selected FIFO, which is never written
    QStringList titles;
    QString notice;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
class FailureTest : public ::testing::TestWithParam<FailureCase> {};
} // namespace

TEST_P(FailureTest, FailedFilesAreCountedAndTheRunGoesOn)
{
    const FailureCase& c = GetParam();
    QTemporaryDir tmp;
    // Both wiped and vanished files exist when the view lists the folder.
    for (const QString& name : c.wiped + c.vanished)
        writeFile(tmp.filePath(name), "data");
    if (c.withPipe) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.filePath("pipe")).constData(), 0644), 0);
    }
    FakeView view(tmp.path());
    // Selects everything listed, the FIFO included when it exists.
    view.select(view.names);
    // Deleting these after the listing makes the engine meet selected names that are no longer
    // there.
    for (const QString& name : c.vanished)
        QFile::remove(tmp.filePath(name));
    WipeEngine engine(view);
    engine.onWipeClicked();

    EXPECT_EQ(view.titles(), c.titles);
    const Message* notice = view.find("Tessarin - File Wipe Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text, c.notice);
    EXPECT_EQ(notice->icon, MsgIcon::Exclamation);
    for (const QString& name : c.wiped) {
        EXPECT_FALSE(existsEntry(view.path(name))) << name.toStdString();
    }
    if (c.withPipe) {
        // The FIFO stays because it is never written.
        EXPECT_TRUE(existsEntry(view.path("pipe")));
    }
    // A failed file must not leave a throw-away name behind.
    EXPECT_FALSE(existsEntry(view.path(kThrowAwayName)));
}

// OneFails: the only file vanished, so only the notice follows the Warning and no Summary is
// shown. SomeFail: the vanished file and the FIFO make 2 failures, hence the plural notice, while
// a.txt and z.txt are wiped.
INSTANTIATE_TEST_SUITE_P(
    Runs, FailureTest,
    ::testing::Values(FailureCase{"OneFails", {}, {"gone.txt"}, false, {"Warning", "Tessarin - File Wipe Notice"},
                                  "1 File was in use and could not be wiped"},
                      FailureCase{"SomeFail", {"a.txt", "z.txt"}, {"gone.txt"}, true,
                                  {"Warning", "Summary", "Tessarin - File Wipe Notice"},
                                  "2 Files were in use and could not be wiped"}),
    [](const auto& c) { return std::string(c.param.name); });

namespace {
// The folder changes while a run is under way, as someone sharing the
// machine could change it: the run goes on in the folder it opened, wipes
// only files that are still the ones selected, and leaves the rest alone.
struct RaceCase {
    const char* name;
    // The step at which the hook makes its one change.
    WipeEngine::Step when;
    const char* during;  // the selected file being wiped at that step, or null
    mode_t bMode;
    // Receives the path of G and the path of the outside file.
    std::function<void(const QString& g, const QString& victim)> change;
    QStringList gone;    // under G afterwards
    QStringList kept;
    bool bSkipped;       // the notice names b and why
};
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }
class RaceTest : public ::testing::TestWithParam<RaceCase> {};

// Raw on-disk bytes of a path, for the POSIX calls below.
QByteArray raw(const QString& path) { return QFile::encodeName(path); }

// Permission bits, including the setuid, setgid and sticky bits, of the entry itself (a link is
// not followed). mode_t(-1) is returned when the entry is missing.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(raw(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}
} // namespace

TEST_P(RaceTest, OnlyTheSelectedFilesAreTouchedWhateverTheFolderBecomes)
{
    const RaceCase& c = GetParam();
    QTemporaryDir g, outside;
    // sel is the folder the view lists. other/b shares a selected file's name, which shows whether
    // the run follows a swapped folder.
    ASSERT_TRUE(QDir(g.path()).mkdir("sel"));
    ASSERT_TRUE(QDir(g.path()).mkdir("other"));
    writeFile(g.filePath("sel/a"), "selected a");
    writeFile(g.filePath("sel/b"), "selected b", c.bMode);
    writeFile(g.filePath("other/b"), "not selected", 0600);
    // A file outside G whose contents and mode must survive every case.
    const QString victim = outside.filePath("victim");
    writeFile(victim, "outside file", 0640);

    FakeView view(g.filePath("sel"));
    view.select({"a", "b"});
    WipeEngine engine(view);
    bool changed = false;
    // Fires once: at the first matching step, and when during is set only while that selected file
    // is current.
    engine.setStepHook([&](WipeEngine::Step at) {
        if (changed || at != c.when || (c.during && view.names[engine.state().listIndex] != c.during))
            return;
        changed = true;
        c.change(g.path(), victim);
    });
    engine.onWipeClicked();

    // Guards against a case whose step never came, which would pass without testing anything.
    ASSERT_TRUE(changed);
    // The checks cover mode as well as contents, because a run that changes the mode of a
    // read-only file could change the wrong one.
    EXPECT_EQ(readAll(victim), QByteArray("outside file"));
    EXPECT_EQ(modeOf(victim), mode_t(0640));
    EXPECT_EQ(readAll(g.filePath("other/b")), QByteArray("not selected"));
    EXPECT_EQ(modeOf(g.filePath("other/b")), mode_t(0600));
    for (const QString& name : c.gone) {
        EXPECT_FALSE(existsEntry(g.filePath(name))) << name.toStdString();
    }
    for (const QString& name : c.kept) {
        EXPECT_TRUE(existsEntry(g.filePath(name))) << name.toStdString();
    }
    const Message* notice = view.find("Tessarin - File Wipe Notice");
    // When b is swapped, only a counts as wiped: 1 of 2.
    if (c.bSkipped) {
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text, "1 File was in use and could not be wiped\n\n"
                                "Left alone because the folder changed during the wipe:\n"
                                "b: no longer the file that was selected");
        EXPECT_TRUE(view.find("Summary")->text.startsWith("1/2 File(s) successfuly wiped!"));
    } else {
        EXPECT_EQ(notice, nullptr);
        EXPECT_TRUE(view.find("Summary")->text.startsWith("2/2 File(s) successfuly wiped!"));
    }
}

// FolderSwappedForALink turns sel into a relative link to other right after listing. The run must
// still empty sel.orig, the folder it opened, and leave the link. The other cases replace b with a
// hard link or a symlink to the outside file, before it is opened or between passes, and b must
// then be left alone and named in the notice.
INSTANTIATE_TEST_SUITE_P(
    Races, RaceTest,
    ::testing::Values(
        RaceCase{"FolderSwappedForALink", WipeEngine::Step::Listed, nullptr, 0644,
                 [](const QString& g, const QString&) {
                     ASSERT_EQ(::rename(raw(g + "/sel").constData(), raw(g + "/sel.orig").constData()), 0);
                     ASSERT_EQ(::symlink("other", raw(g + "/sel").constData()), 0);
                 },
                 {"sel.orig/a", "sel.orig/b"}, {"sel"}, false},
        RaceCase{"FileSwappedForAHardLinkBeforeItIsOpened", WipeEngine::Step::Listed, nullptr, 0644,
                 [](const QString& g, const QString& victim) {
                     ASSERT_EQ(::unlink(raw(g + "/sel/b").constData()), 0);
                     ASSERT_EQ(::link(raw(victim).constData(), raw(g + "/sel/b").constData()), 0);
                 },
                 {"sel/a"}, {"sel/b"}, true},
        RaceCase{"FileSwappedForAHardLinkBetweenPasses", WipeEngine::Step::PassWritten, "b", 0644,
                 [](const QString& g, const QString& victim) {
                     ASSERT_EQ(::unlink(raw(g + "/sel/b").constData()), 0);
                     ASSERT_EQ(::link(raw(victim).constData(), raw(g + "/sel/b").constData()), 0);
                 },
                 {"sel/a"}, {"sel/b"}, true},
        RaceCase{"ReadOnlyFileSwappedForALink", WipeEngine::Step::PassWritten, "b", 0444,
                 [](const QString& g, const QString& victim) {
                     ASSERT_EQ(::unlink(raw(g + "/sel/b").constData()), 0);
                     ASSERT_EQ(::symlink(raw(victim).constData(), raw(g + "/sel/b").constData()), 0);
                 },
                 {"sel/a"}, {"sel/b"}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WipeRun, ATakenThrowAwayNameIsPassedOverAndKept)
{
    // Occupies the first one or two throw-away names with other data.
    for (int taken : {1, 2}) {
        QTemporaryDir tmp;
        for (int n = 0; n < taken; ++n)
            writeFile(tmp.filePath(throwAwayName(n)), "someone else's file " + QByteArray::number(n));
        // Read-only, as in the earlier read-only test.
        writeFile(tmp.filePath("secret.txt"), QByteArray(10, 's'), 0400);
        FakeView view(tmp.path());
        view.select({"secret.txt"});
        WipeEngine engine(view);
        engine.onWipeClicked();

        EXPECT_FALSE(existsEntry(view.path("secret.txt"))) << taken;
        for (int n = 0; n < taken; ++n) {
            EXPECT_EQ(readAll(view.path(throwAwayName(n))), "someone else's file " + QByteArray::number(n));
        }
        // Only the pre-existing files remain, so the run left no throw-away name of its own.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), taken);
        EXPECT_EQ(view.titles(), QStringList({"Warning", "Summary"})) << taken;
    }
}

// Root renames in any directory, so the run goes to a child process that
// drops to an unprivileged user first; what it leaves is checked here.
TEST(WipeRun, ADirectoryThatCannotBeWrittenKeepsItsFiles)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath("a.txt"), "data", 0600);
    const QByteArray dir = QFile::encodeName(tmp.path());
    const QByteArray file = QFile::encodeName(tmp.filePath("a.txt"));
    // As root, the folder and file are handed to nobody (or 65534 if that user is unknown). After
    // the child drops to that owner, the 0500 mode still denies renaming and removal.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        uid = nobody ? nobody->pw_uid : 65534;
        gid = nobody ? nobody->pw_gid : 65534;
        ASSERT_EQ(::chown(dir.constData(), uid, gid), 0);
        ASSERT_EQ(::chown(file.constData(), uid, gid), 0);
    }
    // Mode 0500 allows listing and opening but not renaming or removing entries.
    ASSERT_EQ(::chmod(dir.constData(), 0500), 0);

    // The child sends its report back through this pipe.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(out[0]);
        // Groups and gid are dropped before uid, because once the uid is unprivileged they can no
        // longer be changed.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0))
            ::_exit(2);
        // Exits with 3 if the process is still root, where the folder mode would not stop it.
        if (::geteuid() == 0)
            ::_exit(3);
        FakeView view(tmp.path());
        view.select({"a.txt"});
        WipeEngine engine(view);
        engine.onWipeClicked();
        // The report is the box titles followed by the notice text, joined with '|'.
        QStringList report = view.titles();
        if (const Message* notice = view.find("Tessarin - File Wipe Notice"))
            report << notice->text;
        const QByteArray bytes = report.join(QLatin1Char('|')).toUtf8();
        // _exit ends the child without running exit handlers or static destructors from the test
        // process.
        const bool sent = ::write(out[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::_exit(sent ? 0 : 4);
    }
    ::close(out[1]);
    QByteArray report;
    char buffer[512];
    // Reads until EOF, which comes once the child exits. This works because the parent closed its
    // own write end first.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, int(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(dir.constData(), 0700);

    ASSERT_TRUE(WIFEXITED(status));
    // Exit codes 2 to 4 mark setup failures in the child, not wipe results.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: could not drop privileges, 3: still root, 4: no report";
    EXPECT_EQ(QString::fromUtf8(report),
              "Warning|Tessarin - File Wipe Notice|1 File was in use and could not be wiped");
    // Overwritten, but the name could not go: the file stays, mode as it was.
    EXPECT_EQ(readAll(tmp.filePath("a.txt")).size(), 6);
    EXPECT_FALSE(existsEntry(tmp.filePath(kThrowAwayName)));
    struct stat st;
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    // The file keeps its original 0600 mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

namespace {
// One way a Stop request reaches a run, and what each file should look like afterwards.
struct StopCase {
    const char* name;
    QStringList select;
    bool requestBeforeRun;   // the request is already there when the run starts
    bool byExit;             // the program is closed instead of Stop clicked
    MsgAnswer answer;
    bool aWiped;
    bool cWiped;
    QStringList titles;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
class StopTest : public ::testing::TestWithParam<StopCase> {};
} // namespace

TEST_P(StopTest, AStopRequestIsAnsweredBetweenFiles)
{
    const StopCase& c = GetParam();
    QTemporaryDir tmp;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        writeFile(tmp.filePath(name), "data");
    FakeView view(tmp.path());
    view.select(c.select);
    WipeEngine engine(view);
    // Puts the stop tag in place before the run starts.
    if (c.requestBeforeRun)
        view.tag = kStopTag;
    // Yes answers the Warning, and the second answer goes to "Stop Wiping?".
    view.answers = {MsgAnswer::Yes, c.answer};

    // A click on the button during the run, while a.txt is being wiped.
    bool clicked = false;
    // At the first yield, while a.txt is being wiped, the button must read Stop. The test then
    // clicks it, or sets exiting in place of the click.
    view.onEvents = [&] {
        if (!clicked && !c.requestBeforeRun) {
            clicked = true;
            EXPECT_EQ(view.wipeCaptionText, kStopCaption);
            if (c.byExit) {
                view.exiting = true;
            } else {
                engine.onWipeClicked();
                EXPECT_EQ(view.tag, kStopTag);
            }
        }
    };
    engine.onWipeClicked();

    EXPECT_EQ(view.titles(), c.titles);
    if (view.messages.size() > 1) {
        EXPECT_EQ(view.messages[1].text, "Stop the current wiping operation?");
    }
    // The file in hand is always finished first.
    EXPECT_EQ(existsEntry(view.path("a.txt")), !c.aWiped);
    // b.txt is never selected, so it always stays.
    EXPECT_TRUE(existsEntry(view.path("b.txt")));
    EXPECT_EQ(existsEntry(view.path("c.txt")), !c.cWiped);
    // Back to idle either way.
    EXPECT_EQ(view.wipeCaptionText, kWipeCaption);
    EXPECT_EQ(view.tag, QString());
    EXPECT_EQ(view.captions[Caption::CurrentFile], kIdleText);
    EXPECT_EQ(view.captions[Caption::Selected], "Selected:");
    EXPECT_FALSE(view.timers[Timer::Main]);
    EXPECT_FALSE(view.timers[Timer::Blink]);
    // The controls are disabled exactly once at the start and enabled once at the end.
    EXPECT_EQ(view.enableCalls, std::vector<bool>({false, true}));
    EXPECT_GE(view.reloads, 1);
}

// Yes stops after a.txt. No goes on and wipes c.txt, then shows the Summary. In AtUnselectedEntry
// the request is already present, so it is answered at the unselected a.txt before c.txt is
// reached. Exit finishes a.txt without asking and shows no Summary.
INSTANTIATE_TEST_SUITE_P(
    Answers, StopTest,
    ::testing::Values(StopCase{"Yes", {"a.txt", "c.txt"}, false, false, MsgAnswer::Yes, true, false, {"Warning", "Stop Wiping?"}},
                      StopCase{"No", {"a.txt", "c.txt"}, false, false, MsgAnswer::No, true, true,
                               {"Warning", "Stop Wiping?", "Summary"}},
                      // Only c.txt selected: the request is noticed at the unselected a.txt.
                      StopCase{"AtUnselectedEntry", {"c.txt"}, true, false, MsgAnswer::Yes, false, false,
                               {"Warning", "Stop Wiping?"}},
                      // Closing the program finishes the file in hand and asks nothing.
                      StopCase{"Exit", {"a.txt", "c.txt"}, false, true, MsgAnswer::Yes, true, false, {"Warning"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(WipeRun, ClockAndBlinkTickDuringTheRun)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath("a.txt"), "data");
    FakeView view(tmp.path());
    view.select({"a.txt"});
    QDateTime clock(QDate(2024, 5, 1), QTime(10, 0, 0));
    // The engine reads the time through this callback, so the test controls the clock.
    WipeEngine engine(view, [&] { return clock; });

    view.onEvents = [&] {
        EXPECT_TRUE(view.timers[Timer::Main]);
        EXPECT_TRUE(view.timers[Timer::Blink]);
        // Each yield advances the clock by 3661 s, which is 1 h 1 min 1 s.
        clock = clock.addSecs(3661);
        engine.onMainTimer();
        engine.onBlinkTimer();
    };
    engine.onWipeClicked();

    // Two event points per file: 1:1:1 after the first, 2:2:2 after the second.
    EXPECT_EQ(view.written[Caption::Time], std::vector<QString>({"1:1:1", "2:2:2", "0:0:0"}));
    EXPECT_TRUE(view.find("Summary")->text.endsWith("Elapsed time: 2 Hrs. 2 Mins. 2 Sec. "));
    // The expected sequence lights the logo once and then records it off three times, ending dark.
    EXPECT_EQ(view.litHistory, std::vector<bool>({true, false, false, false}));
}

TEST(WipeStart, NothingHappensWithoutASelectionOrWhenTheWarningIsDeclined)
{
    QTemporaryDir tmp;
    writeFile(tmp.filePath("a.txt"), "data");
    // The same checks run once without a selection and once with one.
    for (bool select : {false, true}) {
        FakeView view(tmp.path());
        if (select)
            view.select({"a.txt"});
        // The single No answers the Warning. With no selection the Error box takes it, and no
        // further box is expected.
        view.answers = {MsgAnswer::No};
        WipeEngine engine(view);
        engine.onWipeClicked();

        ASSERT_EQ(view.messages.size(), 1u);
        const Message& m = view.messages[0];
        if (select) {
            EXPECT_EQ(m.title, "Warning");
            EXPECT_EQ(m.text, "All files wiped can NEVER be recovered. Continue with file wipe?");
            EXPECT_EQ(m.buttons, MsgButtons::YesNo);
        } else {
            EXPECT_EQ(m.title, "Error");
            EXPECT_EQ(m.text, "No files selected to wipe!");
        }
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        // Either way the run never starts: no control toggles, the caption stays idle and the data
        // stays.
        EXPECT_TRUE(view.enableCalls.empty());
        EXPECT_EQ(view.wipeCaptionText, kWipeCaption);
        EXPECT_EQ(readAll(view.path("a.txt")), QByteArray("data"));
    }
}

TEST(WipeTexts, PathRulesAndFormats)
{
    // Joining onto the root folder must not double the slash, and the parent of a top-level folder
    // is "/".
    EXPECT_EQ(joinPath("/", "a.txt"), "/a.txt");
    EXPECT_EQ(joinPath("/home/ann", "a.txt"), "/home/ann/a.txt");
    EXPECT_EQ(parentDirectory("/tmp"), "/");
    EXPECT_EQ(parentDirectory("/home/ann"), "/home");
    // Each throw-away name has 54 characters and ends in ".---". Name 0 is kThrowAwayName, and
    // distinct numbers in the sample give distinct names.
    for (int n : {0, 1, 35, 36, 1000}) {
        const QString name = throwAwayName(n);
        EXPECT_EQ(name.size(), 54) << n;
        EXPECT_TRUE(name.endsWith(".---")) << n;
        EXPECT_EQ(n == 0, name == kThrowAwayName) << n;
        for (int m : {0, 1, 35, 36, 1000}) {
            EXPECT_EQ(n == m, name == throwAwayName(m)) << n << " " << m;
        }
    }
    // currentFileText lowercases the whole path.
    EXPECT_EQ(currentFileText("/Data/Report.DOC"), "wiping: /data/report.doc");
    EXPECT_EQ(elapsedText(0, 1, 5), "0:1:5");
    EXPECT_EQ(filterPattern("txt"), "*.txt");
    EXPECT_EQ(filterPattern(""), "*.*");
    // Zero yields an empty string, not "0".
    EXPECT_EQ(groupedNumber(0), "");
    EXPECT_EQ(groupedNumber(1234567), "1,234,567");
    EXPECT_EQ(generalDate(QDateTime(QDate(2002, 12, 31), QTime(23, 59, 58))), "12/31/2002 11:59:58 PM");
}
