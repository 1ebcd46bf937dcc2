/*
 * Builds the SQLite export of the open file. databasePasswordOf decides what key the database
 * gets. MNU_DATABASE refuses a file whose stored password is blank, then asks before writing
 * through DatabaseExport::write with a progress callback. Once the question is answered, its copy
 * of the password is wiped either way, and it reports the written path or an error box built by
 * databaseErrorBox.
 */
#include "commands/ExportCommands.h"

#include "crypto/BlankPassword.h"
#include "crypto/SecretWipe.h"
#include "output/DatabaseExport.h"
#include "store/FixedText.h"
#include "store/InfoFile.h"

#include <QDir>

namespace {

Message databaseErrorBox(const Error& e)
{
    Message m;
    m.icon = MsgIcon::Error;
    m.title = QStringLiteral("Tessarin - Database Creation Error");
    // The box has four lines: the heading, the error number, the error's source and its
    // description.
    m.lines << QStringLiteral("An unknown error has occurred while creating the database:")
            << QStringLiteral("Error # ") + QString::number(e.number) << e.source << e.description;
    return m;
}

} // namespace

bool databasePasswordOf(const HeaderRecord& header, QString& password)
{
    const bool protectedFile = header.hasPassword();
    password = protectedFile ? FixedText::trimmed(header.text(HeaderField::FilePassword)) : QString();
    // False only for a protected file whose trimmed stored password is blank. A file without a
    // password yields an empty password and true, so its database is written without one.
    return !(protectedFile && isBlankPassword(password));
}

void MNU_DATABASE(CommandContext& c)
{
    ProgramState& s = c.state;
    if (!s.fileOpen)
        return;
    QString password;
    if (!databasePasswordOf(s.file.header, password)) {
        tell(c.prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Create Database"),
             {QStringLiteral("This file's password is made of spaces only, so it cannot protect"),
              QStringLiteral("a database. No database was created."), QString(),
              QStringLiteral("Give the file a new password (Change File Password), then"),
              QStringLiteral("create the database again.")});
        return;
    }
    const QString name =
        DatabaseExport::fileNameFor(s.file.header.text(HeaderField::FileTitle), s.file.path);
    // The name minus the length of DatabaseExport::Extension; the question shows it upper-cased
    // with ".DB" added.
    const QString base = name.left(name.size() - DatabaseExport::Extension.size());
    if (ask(c.prompter, MsgIcon::Question, QStringLiteral("Tessarin - Create Database?"),
            {QStringLiteral("Selecting this option will create an SQLite database file"),
             QStringLiteral("(.db) called '") + base.toUpper() + QStringLiteral(".DB' in the Tessarin program"),
             QStringLiteral("directory. The database will be password protected using the"),
             QStringLiteral("current data file password. Is this what you want to do?")})
        != MsgAnswer::Yes) {
        SecretWipe::wipe(password);
        return;
    }

    const MainHold hold = holdMain(&c.host);
    c.prompter.status(QStringLiteral("Creating Database..."));
    const QString path = QDir(s.programDir).filePath(name);
    const Error e = DatabaseExport::write(s.file.table, path, password, [&](int percent) {
        c.prompter.progress(percent);
        c.prompter.processEvents();
    });
    // The password is wiped before the result is reported. The status and progress are cleared
    // first, so the box appears over an idle window.
    SecretWipe::wipe(password);
    c.prompter.status(QString());
    c.prompter.progress(0);
    if (e)
        c.prompter.message(databaseErrorBox(e));
    else
        tell(c.prompter, MsgIcon::None, QString(),
             {QStringLiteral("The database was created successfully!"), QString(), path});
}
