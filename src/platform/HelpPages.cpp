/*
 * Finds the manual on disk, maps window and menu names to its page files, and opens a page in the
 * desktop browser. When xdg-open is present, it runs as a separate process; its exit status or a
 * failed start is reported later from signal handlers. Problems are shown in a warning box
 * parented to the active window.
 */
#include "platform/HelpPages.h"

#include "platform/OwnedWindows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace {

const char* const ContentsPage = "index.html";

void tellHelpProblem(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessarin - Help"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // This object name is not in the page table, so F1 on this box is resolved through its owner's
    // window by HelpKeyFilter::pageFor.
    box.setObjectName(QStringLiteral("MSG_HELP"));
    box.setTextFormat(Qt::PlainText);
    OwnedWindows::keepTitleAndLinesWhole(&box);
    box.exec();
}

// Hands the page to the freedesktop opener and waits for its answer without
// holding the window: xdg-open starts at once even where no browser is
// installed, and only its exit status says whether the page could be shown.
void openPage(const QString& path)
{
    const QString cannotOpen = QStringLiteral("No web browser could be started to show the manual:\n%1").arg(path);
    const QUrl url = QUrl::fromLocalFile(path);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open, only openUrl's immediate result can tell failure.
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            tellHelpProblem(cannotOpen);
        return;
    }
    // Parented to the application so it lives past this call. Each handler that finishes with the
    // process schedules its deletion.
    auto* run = new QProcess(qApp);
    run->setProgram(opener);
    run->setArguments({QString::fromLatin1(url.toEncoded())});
    // The opener gets no input and its output is discarded.
    run->setStandardInputFile(QProcess::nullDevice());
    run->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(run, &QProcess::finished, run, [run, cannotOpen](int code, QProcess::ExitStatus status) {
        run->deleteLater();
        // A crash or any non-zero exit means no browser showed the page.
        if (status != QProcess::NormalExit || code != 0)
            tellHelpProblem(cannotOpen);
    });
    QObject::connect(run, &QProcess::errorOccurred, run, [run, cannotOpen](QProcess::ProcessError error) {
        // Only a failure to start is handled here. In that case the process emits no finished
        // signal, so it is deleted here instead.
        if (error != QProcess::FailedToStart)
            return;
        run->deleteLater();
        tellHelpProblem(cannotOpen);
    });
    run->start();
}

} // namespace

const std::vector<HelpPage>& helpPages()
{
    // Built once on first call. Lookups take the first matching name, so the empty-named contents
    // entry answers for "". Several names may share one file, e.g. FRM_SPLASH and FRM_WELCOME.
    static const std::vector<HelpPage> pages = {
        {"", ContentsPage},
        {"FRM_MAIN", "main-window.html"},
        {"FRM_SPLASH", "welcome.html"},
        {"FRM_WELCOME", "welcome.html"},
        {"FRM_NEW_FILE", "new-file.html"},
        {"FRM_OPEN_PASSWORD", "open-file.html"},
        {"FRM_ADD", "add-edit-entry.html"},
        {"FRM_ADD_NOTES", "add-edit-notes.html"},
        {"FRM_NOTES", "notes.html"},
        {"FRM_PASSWORDS", "password-generator.html"},
        {"FRM_CHANGE_FILE_PASSWORD", "change-file-password.html"},
        {"FRM_CHANGE_FILE_TITLE", "change-file-title.html"},
        {"FRM_PROPERTIES", "file-properties.html"},
        {"FRM_ENCRYPTION", "encryption.html"},
        {"FRM_CONFIGURATION", "configuration.html"},
        {"FRM_CONFIG_PASSWORD", "configuration-password.html"},
        {"FRM_CHANGE_CONFIG_PASSWORD", "change-configuration-password.html"},
        {"FRM_DIRECTORY", "backup-directory.html"},
        {"FRM_FILE_PASSWORD", "unlock-window.html"},
        {"FRM_AUTO_TIMERS", "auto-timers.html"},
        {"FRM_SEARCH", "search.html"},
        {"FRM_EXPIRATIONS", "expired-entries.html"},
        {"FRM_LOG", "activity-log.html"},
        {"FRM_HIDE_FIELDS", "hide-entry-fields.html"},
        {"FRM_PROGRAMS", "program-shortcuts.html"},
        {"FRM_ABOUT", "about.html"},
        {"FRM_WIPE", "ts-wipe.html"},
        {"MNU_FILE", "menu-file.html"},
        {"MNU_SEND_TO", "menu-file.html"},
        {"MNU_EDIT", "menu-edit.html"},
        {"MNU_OPTIONS", "menu-options.html"},
        {"MNU_PROGRAMS", "menu-programs.html"},
        {"MNU_HELP", "menu-help.html"},
        {"MNU_TRAY", "menu-tray.html"},
        {"MNU_FILES", "menu-files.html"},
    };
    return pages;
}

QString helpPageFile(const QString& name)
{
    for (const HelpPage& p : helpPages()) {
        if (name == QLatin1String(p.name))
            return QString::fromLatin1(p.file);
    }
    // Any name missing from the table gets the contents page.
    return QString::fromLatin1(ContentsPage);
}

QString findManual(const QString& executableDir)
{
    const QDir exe(executableDir);
    // The portable "help" folder beside the executable is tried before the installed location.
    for (const QString& candidate : {exe.filePath(QStringLiteral("help")),
                                     exe.filePath(QStringLiteral("../share/tessarin/help"))}) {
        // A folder counts as the manual only if it holds the contents page.
        const QFileInfo contents(QDir(candidate).filePath(QString::fromLatin1(ContentsPage)));
        if (contents.isFile())
            return QDir::cleanPath(QDir(candidate).absolutePath());
    }
    return {};
}

void openHelpPage(const QString& page)
{
    const QString manual = findManual(QCoreApplication::applicationDirPath());
    if (manual.isEmpty()) {
        // The message names the installed location, resolved relative to the executable.
        tellHelpProblem(QStringLiteral("The Tessarin manual was not found. It belongs in\n%1\n"
                                       "(or in a folder named \"help\" beside the program).")
                            .arg(QDir::cleanPath(QCoreApplication::applicationDirPath()
                                                 + QStringLiteral("/../share/tessarin/help"))));
        return;
    }
    QString path = QDir(manual).filePath(helpPageFile(page));
    // A manual missing one page still opens at its contents.
    if (!QFileInfo(path).isFile())
        path = QDir(manual).filePath(QString::fromLatin1(ContentsPage));
    openPage(path);
}
