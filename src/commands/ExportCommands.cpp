#include "commands/ExportCommands.h"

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
    m.lines << QStringLiteral("An unknown error has occurred while creating the database:")
            << QStringLiteral("Error # ") + QString::number(e.number) << e.source << e.description;
    return m;
}

} // namespace

void MNU_DATABASE(CommandContext& c)
{
    ProgramState& s = c.state;
    if (!s.fileOpen)
        return;
    const QString name =
        DatabaseExport::fileNameFor(s.file.header.text(HeaderField::FileTitle), s.file.path);
    const QString base = name.left(name.size() - DatabaseExport::Extension.size());
    if (ask(c.prompter, MsgIcon::Question, QStringLiteral("Tessarin - Create Database?"),
            {QStringLiteral("Selecting this option will create an SQLite database file"),
             QStringLiteral("(.db) called '") + base.toUpper() + QStringLiteral(".DB' in the Tessarin program"),
             QStringLiteral("directory. The database will be password protected using the"),
             QStringLiteral("current data file password. Is this what you want to do?")})
        != MsgAnswer::Yes)
        return;

    c.main.setMainEnabled(false);
    c.prompter.status(QStringLiteral("Creating Database..."));
    const QString path = QDir(s.programDir).filePath(name);
    const QString password =
        s.file.header.hasPassword() ? FixedText::trimmed(s.file.header.text(HeaderField::FilePassword)) : QString();
    const Error e = DatabaseExport::write(s.file.table, path, password, [&](int percent) {
        c.prompter.progress(percent);
        c.prompter.processEvents();
    });
    c.prompter.status(QString());
    c.prompter.progress(0);
    if (e)
        c.prompter.message(databaseErrorBox(e));
    else
        tell(c.prompter, MsgIcon::None, QString(),
             {QStringLiteral("The database was created successfully!"), QString(), path});
    c.main.setMainEnabled(true);
}
