/*
 * Checks the help system against the manual's source folder. helpPages and helpPageFile map window
 * and menu object names to page files, and empty, unknown or wrongly cased names fall back to
 * index.html. The manual's own links and anchors must resolve, and the contents page must reach
 * every page. findManual looks for a folder holding index.html near the program. openHelpPage
 * hands a file URL to an external opener, which RecordingOpener captures; when the opener fails, a
 * warning box appears, caught by its name through whenShown.
 */
#include "platform/HelpPages.h"

#include "RecordingOpener.h"
#include "TestFiles.h"
#include "WidgetDriving.h"

#include <QLabel>
#include <QMessageBox>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The folder comes from a build definition, so the tests read the source pages, not an installed
// copy.
const QString ManualSource = QStringLiteral(TESSARIN_MANUAL_SOURCE);

QStringList manualPages()
{
    // Sorting by name keeps the order of any failures the same from run to run.
    return QDir(ManualSource).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// The targets of a page's href and src attributes.
QStringList linksOf(const QString& text)
{
    // Captures the text between double quotes after href= or src=, allowing spaces around the
    // equals sign.
    static const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList links;
    for (auto it = link.globalMatch(text); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

QSet<QString> idsOf(const QString& text)
{
    // The word boundary stops names that merely end in id, such as grid, from matching.
    static const QRegularExpression id(QStringLiteral("\\bid\\s*=\\s*\"([^\"]*)\""));
    QSet<QString> ids;
    for (auto it = id.globalMatch(text); it.hasNext();)
        ids << it.next().captured(1);
    return ids;
}

} // namespace

TEST(HelpPages, EveryNamedPageIsInTheManual)
{
    QSet<QString> names;
    for (const HelpPage& p : helpPages()) {
        EXPECT_TRUE(QFileInfo(QDir(ManualSource).filePath(QString::fromLatin1(p.file))).isFile()) << p.name << " " << p.file;
        // A name that appears twice fails here, so each name leads to exactly one file.
        EXPECT_FALSE(names.contains(QString::fromLatin1(p.name))) << "named twice: " << p.name;
        names << QString::fromLatin1(p.name);
    }
}

TEST(HelpPages, PagesByWindowAndMenuName)
{
    // MNU_SEND_TO shares the File menu's page, so several names may point to one file.
    const std::pair<const char*, const char*> cases[] = {
        {"", "index.html"},
        {"FRM_MAIN", "main-window.html"},
        {"FRM_CONFIGURATION", "configuration.html"},
        {"FRM_ADD", "add-edit-entry.html"},
        {"FRM_WIPE", "ts-wipe.html"},
        {"MNU_FILE", "menu-file.html"},
        {"MNU_SEND_TO", "menu-file.html"},
        {"FRM_NO_SUCH_WINDOW", "index.html"},
        {"frm_configuration", "index.html"}, // names are exact
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(helpPageFile(QString::fromLatin1(name)), QString::fromLatin1(file)) << name;
}

// Every page leads back to the contents, every local link and anchor
// resolves, and the contents reach every page.
TEST(HelpPages, ManualHangsTogether)
{
    const QStringList pages = manualPages();
    ASSERT_FALSE(pages.isEmpty());
    QSet<QString> reachedFromContents;
    for (const QString& page : pages) {
        const QString text = QString::fromUtf8(readAll(QDir(ManualSource).filePath(page)));
        const QStringList links = linksOf(text);
        // The contents page itself is exempt from needing a link back to index.html.
        if (page != QLatin1String("index.html")) {
            EXPECT_TRUE(links.contains(QStringLiteral("index.html"))) << qPrintable(page) << " has no way back";
        }
        for (const QString& link : links) {
            const QUrl url(link);
            // Links with a scheme lead out of the manual; only http, https and mailto are
            // accepted, and none of them is followed.
            if (!url.scheme().isEmpty()) {
                EXPECT_TRUE(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")
                            || url.scheme() == QLatin1String("mailto"))
                    << qPrintable(page) << ": " << qPrintable(link);
                continue;
            }
            // A bare fragment such as #top has an empty path and refers to the page it sits on.
            const QString target = url.path().isEmpty() ? page : url.path();
            const QString path = QDir(ManualSource).filePath(target);
            // An assertion, because the anchor check below reads this same file.
            ASSERT_TRUE(QFileInfo(path).isFile()) << qPrintable(page) << " links to missing " << qPrintable(link);
            if (url.hasFragment()) {
                EXPECT_TRUE(idsOf(QString::fromUtf8(readAll(path))).contains(url.fragment()))
                    << qPrintable(page) << " links to missing anchor " << qPrintable(link);
            }
            // Only the contents page's links count toward reaching a page; links between other
            // pages do not.
            if (page == QLatin1String("index.html"))
                reachedFromContents << target;
        }
        EXPECT_TRUE(text.contains(QLatin1String("<title>"))) << qPrintable(page);
    }
    for (const QString& page : pages) {
        if (page != QLatin1String("index.html")) {
            EXPECT_TRUE(reachedFromContents.contains(page)) << qPrintable(page) << " is not in the contents";
        }
    }
}

TEST(HelpPages, ManualIsFoundBesideOrBelowTheProgram)
{
    // In this temporary tree, bin stands for the program folder and share/tessarin/help for an
    // installed manual beside it, reached through bin/../share.
    QTemporaryDir root;
    const QDir r(root.path());
    ASSERT_TRUE(r.mkpath(QStringLiteral("bin")));
    const QString bin = r.filePath(QStringLiteral("bin"));
    EXPECT_EQ(findManual(bin), QString());

    // A folder without the contents page is no manual.
    ASSERT_TRUE(r.mkpath(QStringLiteral("share/tessarin/help")));
    // The folder exists but has no index.html, so no manual is found yet.
    EXPECT_EQ(findManual(bin), QString());
    writeAll(r.filePath(QStringLiteral("share/tessarin/help/index.html")), "<html></html>");
    EXPECT_EQ(findManual(bin), r.filePath(QStringLiteral("share/tessarin/help")));

    // A portable copy's own manual comes first.
    ASSERT_TRUE(r.mkpath(QStringLiteral("bin/help")));
    writeAll(r.filePath(QStringLiteral("bin/help/index.html")), "<html></html>");
    // With both folders present, bin/help is chosen over share/tessarin/help.
    EXPECT_EQ(findManual(bin), r.filePath(QStringLiteral("bin/help")));
}

// The test program lies in the build's bin folder, where the manual's build
// copy is found as an installed program finds its own.
TEST(HelpPages, OpensThePageInTheDesktopsBrowser)
{
    const QString manual = findManual(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(manual.isEmpty()) << "the build's copy of the manual is missing";
    const std::pair<const char*, const char*> cases[] = {
        {"FRM_CONFIGURATION", "configuration.html"},
        {"MNU_TRAY", "menu-tray.html"},
        {"", "index.html"},
        {"FRM_UNKNOWN", "index.html"},
    };
    // Each launch is recorded instead of starting a browser; exactly one argument, a file URL, is
    // expected per page.
    RecordingOpener opener;
    for (const auto& [name, file] : cases) {
        opener.clear();
        openHelpPage(QString::fromLatin1(name));
        const QStringList args = opener.arguments();
        ASSERT_EQ(args.size(), 1) << name;
        const QUrl url(args.first());
        EXPECT_TRUE(url.isLocalFile()) << qPrintable(args.first());
        // Empty and unknown names open index.html in the same manual folder.
        EXPECT_EQ(url.toLocalFile(), QDir(manual).filePath(QString::fromLatin1(file))) << name;
    }
}

// xdg-open starts even where no browser is installed; its failure is what
// tells the user, in the help warning, that the manual could not be shown.
TEST(HelpPages, AnOpenerThatFindsNoBrowserIsReported)
{
    RecordingOpener opener(3);
    QString told;
    // whenShown acts on the box named MSG_HELP as it appears: it records the title and text, then
    // accepts the box so the test does not block.
    const ModalAnswer warning = whenShown(QStringLiteral("MSG_HELP"), [&told](QWidget* box) {
        told = box->windowTitle() + QLatin1Char('|') + static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    openHelpPage(QStringLiteral("FRM_LOG"));
    // The warning can only follow the opener's result, so the test waits up to ten seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
    EXPECT_TRUE(told.startsWith(QStringLiteral("Tessarin - Help|No web browser could be started to show the manual:")))
        << qPrintable(told);
    // The message ends with the page that could not be shown, here the activity log's file for
    // FRM_LOG.
    EXPECT_TRUE(told.endsWith(QStringLiteral("activity-log.html"))) << qPrintable(told);
}
