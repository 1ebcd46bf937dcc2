// The installation a user makes with `cmake --install build --prefix DIR`:
// the programs, the manual where the installed program looks for it, the
// icons of the hicolor theme and two menu entries the desktop accepts.

#include "platform/HelpPages.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProcessResult
{
    int exitCode = -1;
    QString output;
};

ProcessResult runProcess(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// One installation for all tests of this file, into a prefix whose path has
// a space in it.
class Installation : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        prefix = QDir(root->path()).filePath(QStringLiteral("my prefix"));
        result = new ProcessResult(runProcess(QStringLiteral(CMAKE_COMMAND),
                             {QStringLiteral("--install"), QStringLiteral(TESSARIN_BUILD_DIR), QStringLiteral("--prefix"), prefix}));
    }
    static void TearDownTestSuite()
    {
        delete result;
        delete root;
    }
    void SetUp() override { ASSERT_EQ(result->exitCode, 0) << qPrintable(result->output); }
    static QString at(const QString& relative) { return QDir(prefix).filePath(relative); }

    static QTemporaryDir* root;
    static QString prefix;
    static ProcessResult* result;
};

QTemporaryDir* Installation::root = nullptr;
QString Installation::prefix;
ProcessResult* Installation::result = nullptr;

} // namespace

TEST_F(Installation, ProgramsLandInBinAndFindTheirManual)
{
    for (const char* program : {"bin/tessarin", "bin/tessarin-cli", "bin/ts-wipe"}) {
        const QFileInfo f(at(QString::fromLatin1(program)));
        EXPECT_TRUE(f.isFile() && f.isExecutable()) << program;
    }
    // The installed program looks for the manual from its own folder.
    EXPECT_EQ(findManual(at(QStringLiteral("bin"))), at(QStringLiteral("share/tessarin/help")));
    for (const HelpPage& p : helpPages())
        EXPECT_TRUE(QFileInfo(at(QStringLiteral("share/tessarin/help/")) + QString::fromLatin1(p.file)).isFile()) << p.file;
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("share/tessarin/help/manual.css"))).isFile());
}

TEST_F(Installation, IconsAreDrawnAtEverySizeOfTheTheme)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        for (const char* name : {"tessarin", "ts-wipe"}) {
            const QImage icon(at(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(name))));
            EXPECT_EQ(icon.size(), QSize(size, size)) << name << " " << size;
            // Drawn, not blank: some pixel is opaque.
            bool drawn = false;
            for (int y = 0; y < icon.height() && !drawn; ++y)
                for (int x = 0; x < icon.width() && !drawn; ++x)
                    drawn = qAlpha(icon.pixel(x, y)) == 255;
            EXPECT_TRUE(drawn) << name << " " << size;
        }
    }
}

TEST_F(Installation, MenuEntriesPassTheDesktopsCheckAndStartTheInstalledPrograms)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-validate is missing (scripts/deps.sh installs it)";
    const std::pair<const char*, const char*> entries[] = {{"tessarin", "Tessarin"}, {"ts-wipe", "TS Wipe"}};
    for (const auto& [program, name] : entries) {
        const QString file = at(QStringLiteral("share/applications/%1.desktop").arg(QLatin1String(program)));
        ASSERT_TRUE(QFileInfo(file).isFile()) << program;
        const ProcessResult check = runProcess(validate, {file});
        EXPECT_EQ(check.exitCode, 0) << program;
        EXPECT_TRUE(check.output.trimmed().isEmpty()) << qPrintable(check.output); // not even a hint

        const QString text = QString::fromUtf8(readAll(file));
        EXPECT_TRUE(text.contains(QStringLiteral("\nName=%1\n").arg(QLatin1String(name)))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=%1\n").arg(QLatin1String(program)))) << qPrintable(text);
        // The program by its installed path, quoted for the space in it.
        EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"%1\"\n").arg(at(QStringLiteral("bin/") + QLatin1String(program)))))
            << qPrintable(text);
    }
}

// The manual page and the bash completion of tessarin-cli land where man and
// bash-completion look, and both know every command the program lists.
TEST_F(Installation, CommandLineManualPageAndCompletionCoverEveryCommand)
{
    QFile page(at(QStringLiteral("share/man/man1/tessarin-cli.1")));
    QFile completion(at(QStringLiteral("share/bash-completion/completions/tessarin-cli")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    ASSERT_TRUE(completion.open(QIODevice::ReadOnly));
    const QString pageText = QString::fromUtf8(page.readAll());
    const QString completionText = QString::fromUtf8(completion.readAll());
    EXPECT_EQ(runProcess(QStringLiteral("bash"), {QStringLiteral("-n"), completion.fileName()}).exitCode, 0);

    const ProcessResult help = runProcess(at(QStringLiteral("bin/tessarin-cli")), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    const QString list = help.output.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList commands;
    for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        commands << line.trimmed().section(QLatin1Char(' '), 0, 0);
    ASSERT_GE(commands.size(), 14) << qPrintable(help.output);
    const QRegularExpression completed(QStringLiteral("local commands=\"([^\"]*)\""));
    const QStringList inCompletion = completed.match(completionText).captured(1).split(QLatin1Char(' '));
    for (const QString& c : commands) {
        EXPECT_TRUE(pageText.contains(QStringLiteral(".BI \"%1 ").arg(c)) || pageText.contains(QStringLiteral(".B %1\n").arg(c)))
            << qPrintable(c);
        EXPECT_TRUE(inCompletion.contains(c)) << qPrintable(c);
    }
    // Every exit status the program names is in the page.
    for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n", ".B 4\n"})
        EXPECT_TRUE(pageText.contains(QLatin1String(status))) << status;
}
