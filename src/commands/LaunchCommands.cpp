/*
 * Starts programs, documents and addresses for the main window's commands. Each command checks the
 * lock and what it needs, then builds a target: a trimmed path, the blank page or a mailto
 * address. It passes that target to SUB_RUN_FILE, which goes through launch() to the context's
 * Launcher and tells the person about a missing file or a file with no associated program. Whether
 * the main window is then minimized depends on MINIMIZE_ON_LAUNCH and, for each command, on the
 * launch result. The wipe commands call launch() directly and report only a missing program.
 */
#include "commands/LaunchCommands.h"

#include "commands/CommandSupport.h"
#include "commands/EntryCommands.h"
#include "config/ConfigRecord.h"
#include "output/LogEvents.h"
#include "platform/Launcher.h"
#include "store/FixedText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using CommandSupport::logEvent;

namespace {

const QString ProgramTitle = QStringLiteral("Tessarin");

// The entry under the cursor, or null when no file is open, the table is empty or the current
// index lies outside the table.
const EntryRecord* currentEntry(const ProgramState& s)
{
    const EntryTable& t = s.file.table;
    if (!s.fileOpen || t.isEmpty() || t.currentIndex() < 0 || t.currentIndex() >= t.count())
        return nullptr;
    return &t.at(t.currentIndex());
}

int launch(CommandContext& c, const QString& target, const QString& parameters)
{
    // Without a Launcher nothing starts and NotStarted comes back; none of the messages below
    // react to it.
    return c.launcher ? c.launcher->open(target, parameters) : LaunchResult::NotStarted;
}

void minimizeWhenConfigured(CommandContext& c)
{
    if (isOn(c.state.config.MINIMIZE_ON_LAUNCH))
        c.host.minimizeMain();
}

void tellWipeNotFound(CommandContext& c, const QString& wipeProgram)
{
    tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Run Error"),
         {QStringLiteral("The file 'ts-wipe' was not found. Please make"),
          QStringLiteral("sure that this file is located in the folder of"),
          QStringLiteral("the Tessarin program itself and try again."), QString(), QStringLiteral("Target = ") + wipeProgram});
}

const QString EmailSubject = QStringLiteral("User Name and Password Information");

} // namespace

int SUB_RUN_FILE(CommandContext& c, const QString& file, const QString& parameters)
{
    const QString target = FixedText::trimmed(file);
    // The parameters always get one leading space, even when empty: "" becomes " " and "-x"
    // becomes " -x".
    const QString params = QLatin1Char(' ') + FixedText::trimmed(parameters);
    const int result = launch(c, target, params);
    if (result == LaunchResult::NoAssociation) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - File Run Error"),
             {QStringLiteral("Their is no associated application for the file/link you are trying to open!"), target});
    } else if (result == LaunchResult::FileNotFound) {
        tell(c.prompter, MsgIcon::Error, QStringLiteral("Tessarin - Application Doesn't Exist"),
             {QStringLiteral("The application you are trying to run no longer exists:"), QString(), target, QString(),
              QStringLiteral("Modify the file path and try again")});
    }
    return result;
}

bool SUB_HTML(const QString& programDir)
{
    const QString path = QDir(programDir).filePath(BlankPageName);
    const QFileInfo info(path);
    // Nothing is written through a symbolic link or onto a directory of that name; false then.
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return false;
    QFile page(path);
    // Append mode: an existing page keeps its content and gets the seven lines added at its end.
    if (!page.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Only the owner may read and write the page.
    page.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray bytes;
    for (const char* line : {"<html>", "<head>", "<title>Blank Page</title>", "</head>", "<body>", "</body>",
                             "</html>"})
        bytes += QByteArray(line) + "\r\r\n";
    // True only when every byte was written and flushed.
    return page.write(bytes) == bytes.size() && page.flush();
}

void ensureBlankPage(const QString& programDir)
{
    const QFileInfo page(QDir(programDir).filePath(BlankPageName));
    // A dangling link reports exists() as false, so isSymLink() is tested too: a link of any kind
    // is left alone.
    if (!page.exists() && !page.isSymLink())
        SUB_HTML(programDir);
}

void MNU_LOAD_BROWSER(CommandContext& c)
{
    if (c.state.locked)
        return;
    ensureBlankPage(c.state.programDir);
    const int r = SUB_RUN_FILE(c, QDir(c.state.programDir).filePath(BlankPageName), QString());
    // Only a page with no associated program leaves the window as it is; a missing page still
    // minimizes it when configured.
    if (r != LaunchResult::NoAssociation)
        minimizeWhenConfigured(c);
}

void MNU_EMAIL(CommandContext& c)
{
    // Needs an unlocked window and a current entry; otherwise nothing is copied or opened.
    if (c.state.locked || !currentEntry(c.state))
        return;
    // The entry is copied before the hint and the new message, so it is ready to paste when the
    // mail program starts.
    MNU_COPY_ENTRY(c);
    tell(c.prompter, MsgIcon::None, ProgramTitle,
         {QStringLiteral("Press 'Ctrl + V' to paste the current entry information into"),
          QStringLiteral("your e-mail program when it starts. (Press OK to continue)")});
    // The whole subject is percent-encoded, so its spaces become %20; the recipient part stays
    // empty.
    SUB_RUN_FILE(c, QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(EmailSubject)),
                 QString());
    logEvent(c, QStringLiteral("FRM_MAIN: MNU_EMAIL_CLICK"), LogEvent::EMailProgramLoaded);
}

void runShortcut(CommandContext& c, int slot)
{
    // Slots run from 1 to 5; any other number does nothing.
    if (c.state.locked || slot < 1 || slot > 5)
        return;
    const CONFIG_RECORD& cfg = c.state.config;
    const QString paths[5] = {cfg.SHORTCUT_PATH_1, cfg.SHORTCUT_PATH_2, cfg.SHORTCUT_PATH_3, cfg.SHORTCUT_PATH_4,
                              cfg.SHORTCUT_PATH_5};
    const QString params[5] = {cfg.SHORTCUT_PARAMS_1, cfg.SHORTCUT_PARAMS_2, cfg.SHORTCUT_PARAMS_3,
                               cfg.SHORTCUT_PARAMS_4, cfg.SHORTCUT_PARAMS_5};
    // The stored path goes through pathSetting before launching, and the window is minimized
    // afterwards when configured, whatever the launch result.
    SUB_RUN_FILE(c, pathSetting(paths[slot - 1]), FixedText::trimmed(params[slot - 1]));
    minimizeWhenConfigured(c);
}

QString wipeProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ts-wipe"));
}

void MNU_WIPE(CommandContext& c, const QString& wipeProgram)
{
    if (c.state.locked)
        return;
    // Unlike the tray command, this one goes on to the configured minimizing after the not-found
    // message.
    if (launch(c, wipeProgram, QString()) == LaunchResult::FileNotFound)
        tellWipeNotFound(c, wipeProgram);
    minimizeWhenConfigured(c);
}

void MNU_TRAY_WIPE(CommandContext& c, const QString& wipeProgram)
{
    if (c.state.locked)
        return;
    // A missing program ends the tray command after the message; otherwise the window is minimized
    // whatever MINIMIZE_ON_LAUNCH says.
    if (launch(c, wipeProgram, QString()) == LaunchResult::FileNotFound) {
        tellWipeNotFound(c, wipeProgram);
        return;
    }
    c.host.minimizeMain();
}

QString mailtoAddress(const QString& address)
{
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@+,"));
}

void launchEntryLink(CommandContext& c, EntryLink link, const QString& shownText)
{
    // A panel showing nothing but spaces launches nothing, even when the entry holds a value.
    if (c.state.locked || FixedText::trimmed(shownText).isEmpty())
        return;
    const EntryRecord* e = currentEntry(c.state);
    if (!e)
        return;
    switch (link) {
    case EntryLink::Application: {
        const QString path = FixedText::trimmed(e->text(EntryField::ApplicationPath));
        // With no application path there is a message, and nothing starts.
        if (path.isEmpty()) {
            tell(c.prompter, MsgIcon::None, ProgramTitle,
                 {QStringLiteral("Their are no associated files or programs for the current entry.")});
            return;
        }
        const int r = SUB_RUN_FILE(c, path, FixedText::trimmed(e->text(EntryField::ApplicationParameters)));
        // The window is minimized only when the program was found and something could open it.
        if (r != LaunchResult::FileNotFound && r != LaunchResult::NoAssociation)
            minimizeWhenConfigured(c);
        return;
    }
    case EntryLink::Url:
    case EntryLink::Email: {
        const QString value = FixedText::trimmed(
            e->text(link == EntryLink::Url ? EntryField::InternetUrl : EntryField::EMailAddress));
        // For a web or mail link, an empty value is silent; a mail address is turned into a mailto
        // link before the launch.
        if (value.isEmpty())
            return;
        const int r = SUB_RUN_FILE(c, link == EntryLink::Url ? value : mailtoAddress(value), QString());
        if (r != LaunchResult::NoAssociation)
            minimizeWhenConfigured(c);
        return;
    }
    }
}
