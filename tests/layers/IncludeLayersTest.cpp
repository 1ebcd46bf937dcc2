// The folders of src/ and which of them each may include, as the libraries
// link today. A header from a folder a library does not link may still
// compile (every library sees all of src/), so the graph is kept here: an
// include outside its row fails with the file and line.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Layer
{
    QString folder;
    // Logic folders use QtCore alone: no GUI or widget headers.
    bool qtCoreOnly;
    // Folders (or single headers, "folder/Header.h") it may include besides
    // its own.
    QStringList mayInclude;
};

const QStringList kBelowEntries = {"platform", "passwords", "output", "config", "store", "crypto", "files"};

QStringList plus(QStringList list, const QStringList& more)
{
    list += more;
    return list;
}

std::vector<Layer> layers()
{
    const QStringList entries = plus({"entries"}, kBelowEntries);
    const QStringList commands = plus({"commands"}, entries);
    const QStringList widgets = {"ui/widgets", "platform", "passwords", "config", "store", "crypto"};
    const QStringList windows = plus({"ui", "ui/widgets"}, entries);
    return {
        // Every open, write, rename and delete of the user's files.
        {"files", true, {}},
        {"crypto", true, {}},
        {"store", true, {"crypto", "files"}},
        {"config", true, {"store", "crypto", "files"}},
        {"passwords", true, {"config", "store", "crypto", "files"}},
        {"output", true, {"config", "store", "crypto", "files"}},
        // The desktop's services and the interfaces logic reaches the windows through.
        {"platform", false, {"output", "config", "store", "crypto", "files"}},
        {"entries", true, kBelowEntries},
        {"commands", true, entries},
        // TS Wipe stands alone but for the file layer and the list of mounted volumes.
        {"wipe", false, {"files", "platform/Volumes.h", "platform/HelpKey.h", "platform/OwnedWindows.h"}},
        {"ui/widgets", false, {"platform", "passwords", "config", "store", "crypto"}},
        // The modal run shared by the windows (src/ui itself).
        {"ui", false, widgets},
        {"ui/entrydialogs", false, windows},
        {"ui/finding", false, windows},
        {"ui/output", false, windows},
        {"ui/dialogs", false, plus({"ui", "ui/widgets"}, commands)},
        {"ui/configdialogs", false, plus({"ui", "ui/widgets", "ui/entrydialogs"}, commands)},
        {"ui/main", false,
         plus({"ui", "ui/widgets", "ui/entrydialogs", "ui/finding", "ui/output", "ui/dialogs", "ui/configdialogs"},
              commands)},
        {"app", false,
         plus({"ui", "ui/widgets", "ui/entrydialogs", "ui/finding", "ui/output", "ui/dialogs", "ui/configdialogs",
               "ui/main"},
              commands)},
    };
}

// The layer a file or an include path ("ui/main/FrmMain.h") belongs to: its
// first folder, or its first two under ui/ (files right in ui/ are "ui").
QString layerOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() > 2 && parts.at(0) == QLatin1String("ui"))
        return parts.at(0) + QLatin1Char('/') + parts.at(1);
    return parts.at(0);
}

// Every include of every .h and .cpp under `root` that its layer does not
// allow, as "path:line: message" with the path relative to `root`.
QStringList wrongIncludes(const QString& root, const std::vector<Layer>& table, const QString& qtCoreHeaders)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^">]+)[">])"));
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();

    for (const QString& file : files) {
        const QString own = layerOf(file);
        const Layer* layer = nullptr;
        for (const Layer& l : table)
            if (l.folder == own)
                layer = &l;
        if (!layer) {
            found << file + QStringLiteral(":1: folder \"%1\" has no row in the layer table").arg(own);
            continue;
        }
        QFile f(QDir(root).filePath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << file + QStringLiteral(":1: cannot be read");
            continue;
        }
        QTextStream in(&f);
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNo;
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            const bool quoted = m.captured(1) == QLatin1String("\"");
            const QString target = m.captured(2);
            const QString where = file + QLatin1Char(':') + QString::number(lineNo) + QStringLiteral(": ");

            if (!quoted && layer->qtCoreOnly && target.startsWith(QLatin1Char('Q'))) {
                const QString module = target.contains(QLatin1Char('/')) ? target.section(QLatin1Char('/'), 0, 0)
                                                                         : QStringLiteral("QtCore");
                if (module != QLatin1String("QtCore")
                    || !QFileInfo::exists(qtCoreHeaders + QLatin1Char('/') + target.section(QLatin1Char('/'), -1))) {
                    found << where
                                 + QStringLiteral("<%1> is not a QtCore header; %2 uses QtCore only").arg(target, own);
                }
                continue;
            }
            // Project headers are named from src/; a plain name is the
            // folder's own (or a generated file).
            if (!target.contains(QLatin1Char('/')) || !QFileInfo::exists(QDir(root).filePath(target)))
                continue;
            const QString theirs = layerOf(target);
            if (theirs == own || layer->mayInclude.contains(theirs) || layer->mayInclude.contains(target))
                continue;
            found << where
                         + QStringLiteral("\"%1\" is in %2, which %3 may not include (it may include: %4)")
                               .arg(target, theirs, own,
                                    layer->mayInclude.isEmpty() ? QStringLiteral("nothing")
                                                                : layer->mayInclude.join(QStringLiteral(", ")));
        }
    }
    return found;
}

QString qtCoreHeaderDir() { return QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtCore"); }

void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(IncludeLayers, SourceTreeKeepsToTheTable)
{
    ASSERT_TRUE(QFileInfo(qtCoreHeaderDir() + QStringLiteral("/QString")).exists())
        << "QtCore's headers are not where Qt says: " << qtCoreHeaderDir().toStdString();
    const QString root = QStringLiteral(TESSARIN_SOURCE_DIR);
    const QStringList wrong = wrongIncludes(root, layers(), qtCoreHeaderDir());
    for (const QString& w : wrong)
        ADD_FAILURE() << "src/" << w.toStdString();
}

// The checker itself, on a small tree: each kind of wrong include is named
// with its file and line, and allowed ones pass.
TEST(IncludeLayers, WrongIncludesAreNamedWithFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    writeText(root + "/store/Records.h", "#pragma once\n");
    writeText(root + "/crypto/Digest.h", "#pragma once\n");
    writeText(root + "/platform/Volumes.h", "#pragma once\n");
    writeText(root + "/platform/Prompter.h", "#pragma once\n");
    writeText(root + "/ui/main/FrmMain.h", "#pragma once\n");
    writeText(root + "/store/Records.cpp", "#include \"store/Records.h\"\n"
                                           "#include \"crypto/Digest.h\"\n"
                                           "#include \"Local.h\"\n"
                                           "#include <QString>\n"
                                           "\n"
                                           "#include \"ui/main/FrmMain.h\"\n"
                                           "  #  include <QWidget>\n"
                                           "#include <QtGui/QColor>\n"
                                           "// #include \"ui/main/FrmMain.h\"\n");
    writeText(root + "/wipe/WipeFile.cpp", "#include \"platform/Volumes.h\"\n"
                                           "#include <QWidget>\n"
                                           "#include \"platform/Prompter.h\"\n");
    writeText(root + "/stray/Stray.cpp", "\n");

    const QStringList wrong = wrongIncludes(root, layers(), qtCoreHeaderDir());
    ASSERT_EQ(wrong.size(), 5) << wrong.join('\n').toStdString();
    EXPECT_TRUE(wrong.at(0).startsWith("store/Records.cpp:6: \"ui/main/FrmMain.h\" is in ui/main, which store"))
        << wrong.at(0).toStdString();
    EXPECT_TRUE(wrong.at(1).startsWith("store/Records.cpp:7: <QWidget> is not a QtCore header"))
        << wrong.at(1).toStdString();
    EXPECT_TRUE(wrong.at(2).startsWith("store/Records.cpp:8: <QtGui/QColor> is not a QtCore header"))
        << wrong.at(2).toStdString();
    EXPECT_TRUE(wrong.at(3).startsWith("stray/Stray.cpp:1: folder \"stray\" has no row")) << wrong.at(3).toStdString();
    EXPECT_TRUE(wrong.at(4).startsWith("wipe/WipeFile.cpp:3: \"platform/Prompter.h\" is in platform"))
        << wrong.at(4).toStdString();
}
