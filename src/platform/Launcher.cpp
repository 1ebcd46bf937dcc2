#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// "https:", "mailto:"...: a scheme of two characters or more, so a stray
// colon inside a name is no address.
QString schemeOf(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch m = scheme.match(target);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// What the system itself runs: a file we may execute that is a program image
// or a script with its interpreter line. A document that merely carries the
// execute bit (every file of some mounted drives does) goes to its
// application instead.
bool runnable(const QFileInfo& file)
{
    if (!file.isFile() || !file.isExecutable())
        return false;
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head.startsWith("#!") || head == QByteArray("\x7f" "ELF");
}

enum class Handler { Yes, No, Unknown };

// The desktop's default application for a MIME type, as xdg-mime tells it.
Handler defaultApplicationFor(const QString& mimeType)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return Handler::Unknown;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return Handler::Unknown;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return Handler::Unknown;
    return query.readAllStandardOutput().trimmed().isEmpty() ? Handler::No : Handler::Yes;
}

// A document is opened by an application of its own type or of a broader one
// (a C source by a text editor).
Handler documentHandler(const QString& mimeType)
{
    QStringList types{mimeType};
    types += QMimeDatabase().mimeTypeForName(mimeType).allAncestors();
    for (const QString& type : types) {
        const Handler h = defaultApplicationFor(type);
        if (h != Handler::No)
            return h;
    }
    return Handler::No;
}

bool openOnDesktop(const QString& target, bool localFile)
{
    // xdg-open itself, as the platform's opener would call it; also where the
    // window system plug-in offers no opener of its own.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return QProcess::startDetached(opener, {target});
    return QDesktopServices::openUrl(localFile ? QUrl::fromLocalFile(target) : QUrl(target));
}

} // namespace

DesktopLauncher::Plan DesktopLauncher::plan(const QString& given)
{
    Plan p;
    QString target = given;
    if (target.isEmpty())
        return p;
    const QString scheme = schemeOf(target);
    if (scheme == QLatin1String("file")) {
        target = QUrl(target).toLocalFile();
    } else if (!scheme.isEmpty()) {
        const QUrl url(target, QUrl::TolerantMode);
        p.kind = Kind::Address;
        p.target = url.isValid() ? url.toString(QUrl::FullyEncoded) : target;
        p.mimeType = QStringLiteral("x-scheme-handler/") + scheme;
        return p;
    } else if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
               || target.startsWith(QLatin1String("ftp."), Qt::CaseInsensitive)) {
        // The shell's own shorthand for web and ftp sites.
        return plan((target.at(0).toLower() == QLatin1Char('w') ? QStringLiteral("http://")
                                                                 : QStringLiteral("ftp://"))
                    + target);
    }
    if (target.isEmpty())
        return p;

    const QFileInfo file(target);
    if (!file.exists()) {
        // A bare program name is looked up as the shell would.
        if (!target.contains(QLatin1Char('/'))) {
            const QString found = QStandardPaths::findExecutable(target);
            if (!found.isEmpty()) {
                p.kind = Kind::Program;
                p.target = found;
            }
        }
        return p;
    }
    p.target = file.absoluteFilePath();
    if (runnable(file)) {
        p.kind = Kind::Program;
        return p;
    }
    p.kind = Kind::Document;
    p.mimeType = QMimeDatabase().mimeTypeForFile(file).name();
    return p;
}

int DesktopLauncher::open(const QString& target, const QString& parameters)
{
    const Plan p = plan(target);
    switch (p.kind) {
    case Kind::Missing:
        return LaunchResult::FileNotFound;
    case Kind::Program:
        // The parameters split into words as a shell would, but no shell:
        // nothing in them can start anything else.
        return QProcess::startDetached(p.target, QProcess::splitCommand(parameters)) ? LaunchResult::Started
                                                                                       : LaunchResult::NotStarted;
    case Kind::Document:
        if (documentHandler(p.mimeType) == Handler::No)
            return LaunchResult::NoAssociation;
        return openOnDesktop(p.target, true) ? LaunchResult::Started : LaunchResult::NoAssociation;
    case Kind::Address: {
        // Web addresses always find a browser through xdg-open's fall-backs,
        // even where no default is recorded for them.
        const bool web = p.mimeType.endsWith(QLatin1String("/http")) || p.mimeType.endsWith(QLatin1String("/https"));
        if (!web && defaultApplicationFor(p.mimeType) == Handler::No)
            return LaunchResult::NoAssociation;
        return openOnDesktop(p.target, false) ? LaunchResult::Started : LaunchResult::NoAssociation;
    }
    }
    return LaunchResult::NotStarted;
}
