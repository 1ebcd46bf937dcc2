/*
 * Builds the two error boxes as plain Message values for a Prompter to show. Both list the error
 * number, source and description; they differ in title, the optional place line, and a closing
 * hint about a corrupt file.
 */
#include "platform/ErrorBoxes.h"

Message standardErrorBox(const Error& error, const QString& place)
{
    Message m;
    m.icon = MsgIcon::Error;
    m.title = QStringLiteral("Tessarin - Unknown Error");
    m.lines << QStringLiteral("An unknown error has occurred: Error # ") + QString::number(error.number)
            << error.source << error.description;
    if (!place.isEmpty())
        m.lines << place;
    return m;
}

Message encryptionErrorBox(const Error& error)
{
    Message m;
    m.icon = MsgIcon::Error;
    m.title = QStringLiteral("Tessarin - Encryption Error");
    // An empty line separates the hint from the error's details.
    m.lines << QStringLiteral("An unknown error has occurred: Error # ") + QString::number(error.number)
            << error.source << error.description << QString()
            << QStringLiteral("This error could also be due to a corrupt data file. Try opening another file.");
    return m;
}
