/*
 * Builds the clipboard texts for entries. entryBlock writes ten caption-and-value lines for one
 * record, allEntries joins the blocks of every slot, titleList joins trimmed titles and
 * historyLines numbers the five password-history fields. Entry texts grow through
 * SecretWipe::append, and the value and block copies made here are wiped once appended.
 */
#include "entries/ClipboardTexts.h"

#include "crypto/SecretWipe.h"
#include "store/FixedText.h"

namespace ClipboardTexts {

namespace {

QString field(const EntryRecord& e, EntryField::Id id)
{
    // Values are trimmed with FixedText::trimmed before they are written.
    return FixedText::trimmed(e.text(id));
}

// One "Caption" tab value CR LF line. The block grows through
// SecretWipe::append and each value is overwritten once copied in, so the
// only copy of the secrets left is the block itself.
void addLine(QString& block, QStringView caption, const EntryRecord& e, EntryField::Id id, bool tab = true)
{
    QString value = field(e, id);
    SecretWipe::append(block, caption);
    // The tab is left out only for the current-entry e-mail line.
    if (tab)
        SecretWipe::append(block, u"\t");
    SecretWipe::append(block, value);
    SecretWipe::append(block, u"\r\n");
    SecretWipe::wipe(value);
}

} // namespace

QString entryBlock(const EntryRecord& e, Layout layout)
{
    QString block;
    // Reserving 1800 characters means appends up to that length need no reallocation.
    block.reserve(1800);
    addLine(block, u"Title: ", e, EntryField::EntryTitle);
    addLine(block, u"General: ", e, EntryField::GeneralInformation);
    addLine(block, u"User Name: ", e, EntryField::UserName);
    addLine(block, u"Password: ", e, EntryField::Password);
    addLine(block, u"Web URL: ", e, EntryField::InternetUrl);
    // Only the current-entry layout uses the long caption, and it also leaves out the tab.
    if (layout == Layout::CurrentEntry)
        addLine(block, u"E-Mail Address: ", e, EntryField::EMailAddress, false);
    else
        addLine(block, u"E-Mail Addr.: ", e, EntryField::EMailAddress);
    addLine(block, u"Expiration: ", e, EntryField::ExpirationDate);
    addLine(block, u"Created on: ", e, EntryField::CreatedDate);
    addLine(block, u"Modified on: ", e, EntryField::ModifiedDate);
    addLine(block, u"Entry Notes: ", e, EntryField::EntryNotes);
    // The extra CR LF leaves an empty line after each block.
    SecretWipe::append(block, u"\r\n");
    return block;
}

QString allEntries(const EntryTable& table, const std::function<void(int, int)>& progress)
{
    QString text;
    // An empty table gives last = -1: nothing is reserved or appended, and progress is never
    // called.
    const int last = table.slotCount() - 1;
    text.reserve((last + 1) * 600);
    for (int slot = 0; slot <= last; ++slot) {
        QString block = entryBlock(table.at(slot), Layout::AllEntries);
        SecretWipe::append(text, block);
        SecretWipe::wipe(block);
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
    // An empty list gives an empty text.
    return trimmed.join(QStringLiteral("\r\n"));
}

QStringList historyLines(const EntryRecord& e)
{
    // The empty string becomes the blank line under the heading.
    QStringList lines{QStringLiteral("The last five passwords for this entry were:"), QString()};
    const EntryField::Id slots[] = {EntryField::PasswordHistory1, EntryField::PasswordHistory2,
                                    EntryField::PasswordHistory3, EntryField::PasswordHistory4,
                                    EntryField::PasswordHistory5};
    for (int i = 0; i < 5; ++i) {
        const QString value = field(e, slots[i]);
        const QString number = QString::number(i + 1) + QStringLiteral(".)");
        // An empty slot shows only its number, as "3.)"; otherwise the line is "3.) " followed by
        // the value.
        lines << (value.isEmpty() ? number : number + QLatin1Char(' ') + value);
    }
    return lines;
}

} // namespace ClipboardTexts
