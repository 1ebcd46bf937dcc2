/*
 * Tests the quick file list, which gathers the data files of a directory, and quickOpen, which
 * opens one of them through the same save question as other opens. The list tests create files
 * directly in the fixture's temporary directory and compare file names, not full paths, through
 * the names() helper.
 */
#include "CommandFixture.h"

#include "commands/QuickFileList.h"

#include <QFile>
#include <QFileInfo>

namespace {

class QuickFileListTest : public CommandTest
{
protected:
    // Reduces full paths to file names so the expectations do not depend on the temporary
    // directory.
    QStringList names(const QStringList& paths) const
    {
        QStringList n;
        for (const QString& p : paths)
            n << QFileInfo(p).fileName();
        return n;
    }
};

TEST_F(QuickFileListTest, ListsAtMostTwentyFilesByNameWithoutHiddenOnes)
{
    // An empty directory gives an empty list. tellNoDataFiles then shows one information box whose
    // last line is empty.
    EXPECT_TRUE(quickFileList(dir.path()).isEmpty());
    tellNoDataFiles(ctx);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tessarin - No Data Files Found"));
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompter.messages[0].lines,
              (QStringList{QStringLiteral("No data files were found (*.tsp) in the current program directory:"),
                           dir.path(), QString()}));

    // Neither hidden files, other names, names that only look alike, links
    // nor folders are listed: only the information file.
    for (const char* other : {".hidden.TSP", "notes.txt", "b.TSP.bak", "b.tspx", "TSP", "b_TSP", "b.TS"})
        writeAll(path(QLatin1String(other)), "x");
    QDir(dir.path()).mkdir(QStringLiteral("folder.TSP"));
    writeAll(path(QStringLiteral("b.TSP")), "x");
    // The link points at a listed file yet is still left out. It is removed afterwards so it takes
    // no place among the twenty.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("b.TSP")), path(QStringLiteral("link.TSP"))));
    EXPECT_EQ(quickFileList(dir.path()), QStringList{path(QStringLiteral("b.TSP"))}) << "the full path, nothing else";
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("link.TSP"))));
    // Nineteen more files, f02 to F20, alternate the case of both the name and the extension, so
    // together with b.TSP there are exactly twenty.
    for (int i = 2; i <= 20; ++i)
        writeAll(path(QStringLiteral("%1%2.%3")
                          .arg(QLatin1String(i % 2 ? "F" : "f"))
                          .arg(i, 2, 10, QLatin1Char('0'))
                          .arg(QLatin1String(i % 3 ? "TSP" : "tsp"))),
                 "x");
    QStringList twenty = names(quickFileList(dir.path()));
    ASSERT_EQ(twenty.size(), 20);
    EXPECT_EQ(twenty.first(), QStringLiteral("b.TSP"));
    EXPECT_EQ(twenty.mid(1, 3), (QStringList{QStringLiteral("f02.TSP"), QStringLiteral("F03.tsp"), QStringLiteral("f04.TSP")})) << "case does not sort";

    // Six more files make twenty-six. Only the first twenty by name are kept, so a.tsp leads and
    // F19.TSP is last, while F20 and f21 to f25 are dropped.
    for (int i = 21; i <= 25; ++i)
        writeAll(path(QStringLiteral("f%1.TSP").arg(i)), "x");
    writeAll(path(QStringLiteral("a.tsp")), "x");
    twenty = names(quickFileList(dir.path()));
    ASSERT_EQ(twenty.size(), 20);
    EXPECT_EQ(twenty.first(), QStringLiteral("a.tsp"));
    EXPECT_EQ(twenty.last(), QStringLiteral("F19.TSP"));
}

TEST_F(QuickFileListTest, QuickOpenAsksFirstAndOpensTheFileAgain)
{
    const QString first = writeFile(QStringLiteral("First"), {QStringLiteral("One")}, QString());
    const QString second = writeFile(QStringLiteral("Second"), {QStringLiteral("Two")}, QString());
    quickOpen(ctx, first);
    ASSERT_TRUE(state.fileOpen);
    EXPECT_EQ(state.file.path, first);

    // Unsaved changes and Cancel: the open file stays as it was.
    state.markChanged();
    // Cancel on the save question stops the open, so the first file stays open and still changed.
    prompter.answers.enqueue(MsgAnswer::Cancel);
    quickOpen(ctx, second);
    EXPECT_EQ(prompter.titles(), QStringList{QStringLiteral("Tessarin - Save Changes?")});
    EXPECT_EQ(state.file.path, first);
    EXPECT_TRUE(state.unsavedChanges());

    // No: the same file closes and opens again, unchanged on disk.
    prompter.answers.enqueue(MsgAnswer::No);
    // No discards the changes and opens the same path again, ending in the Saved state with the
    // main window enabled.
    quickOpen(ctx, first);
    EXPECT_EQ(state.file.path, first);
    EXPECT_EQ(state.stateTag, RunState::Saved);
    EXPECT_TRUE(windows.mainEnabled);
}

} // namespace
