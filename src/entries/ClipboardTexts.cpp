#include "entries/ClipboardTexts.h"

#include "store/FixedText.h"

namespace ClipboardTexts {

namespace {

QString field(const EntryRecord& e, EntryField::Id id)
{
    return FixedText::trimmed(e.text(id));
}

} // namespace

QString entryBlock(const EntryRecord& e, Layout layout)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    QString block;
    block.reserve(1800);
    block += QStringLiteral("Title: ") + tab + field(e, EntryField::EntryTitle) + crlf;
    block += QStringLiteral("General: ") + tab + field(e, EntryField::GeneralInformation) + crlf;
    block += QStringLiteral("User Name: ") + tab + field(e, EntryField::UserName) + crlf;
    block += QStringLiteral("Password: ") + tab + field(e, EntryField::Password) + crlf;
    block += QStringLiteral("Web URL: ") + tab + field(e, EntryField::InternetUrl) + crlf;
    if (layout == Layout::CurrentEntry)
        block += QStringLiteral("E-Mail Address: ") + field(e, EntryField::EMailAddress) + crlf;
    else
        block += QStringLiteral("E-Mail Addr.: ") + tab + field(e, EntryField::EMailAddress) + crlf;
    block += QStringLiteral("Expiration: ") + tab + field(e, EntryField::ExpirationDate) + crlf;
    block += QStringLiteral("Created on: ") + tab + field(e, EntryField::CreatedDate) + crlf;
    block += QStringLiteral("Modified on: ") + tab + field(e, EntryField::ModifiedDate) + crlf;
    block += QStringLiteral("Entry Notes: ") + tab + field(e, EntryField::EntryNotes) + crlf;
    block += crlf;
    return block;
}

QString allEntries(const EntryTable& table, const std::function<void(int, int)>& progress)
{
    QString text;
    const int last = table.slotCount() - 1;
    text.reserve((last + 1) * 600);
    for (int slot = 0; slot <= last; ++slot) {
        text += entryBlock(table.at(slot), Layout::AllEntries);
        if (progress)
            progress(slot, last);
    }
    return text;
}

QString titleList(const QStringList& titles)
{
    QStringList trimmed;
    trimmed.reserve(titles.size());
    for (const QString& t : titles)
        trimmed << FixedText::trimmed(t);
    return trimmed.join(QStringLiteral("\r\n"));
}

QStringList historyLines(const EntryRecord& e)
{
    QStringList lines{QStringLiteral("The last five passwords for this entry were:"), QString()};
    const EntryField::Id slots[] = {EntryField::PasswordHistory1, EntryField::PasswordHistory2,
                                    EntryField::PasswordHistory3, EntryField::PasswordHistory4,
                                    EntryField::PasswordHistory5};
    for (int i = 0; i < 5; ++i) {
        const QString value = field(e, slots[i]);
        const QString number = QString::number(i + 1) + QStringLiteral(".)");
        lines << (value.isEmpty() ? number : number + QLatin1Char(' ') + value);
    }
    return lines;
}

} // namespace ClipboardTexts
