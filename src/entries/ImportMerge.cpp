#include "entries/ImportMerge.h"

#include "entries/DateText.h"
#include "store/FixedText.h"

#include <QHash>

namespace ImportMerge {

namespace {

QByteArray titleKey(const EntryRecord& r)
{
    return r.value(EntryField::EntryTitle); // trimmed stored bytes
}

} // namespace

bool moreRecent(const QString& importedModified, const QString& openModified, const QDate& today)
{
    const QDate imported = DateText::parseShortDate(importedModified, today);
    if (!imported.isValid())
        return false;
    const QDate open = DateText::parseShortDate(openModified, today);
    return !open.isValid() || imported > open;
}

Result merge(EntryTable& table, const QVector<EntryRecord>& imported, const QDate& today)
{
    Result result;
    EntryTable merged = table;
    QHash<QByteArray, QVector<int>> slotsByTitle;
    for (int slot = 0; slot < merged.count(); ++slot)
        slotsByTitle[titleKey(merged.at(slot))].append(slot);

    for (const EntryRecord& entry : imported) {
        const QByteArray key = titleKey(entry);
        auto found = slotsByTitle.find(key);
        if (found != slotsByTitle.end() && !found->isEmpty()) {
            const QString importedDate = entry.text(EntryField::ModifiedDate);
            for (const int slot : *found) {
                if (moreRecent(importedDate, merged.at(slot).text(EntryField::ModifiedDate), today)) {
                    merged.at(slot) = entry;
                    ++result.replaced;
                }
            }
            continue;
        }
        if (merged.count() >= EntryTable::MaxEntries) {
            merged.wipe();
            return Result{0, 0, true};
        }
        slotsByTitle[key].append(merged.append(entry));
        ++result.appended;
    }
    table = merged;
    merged.wipe();
    return result;
}

} // namespace ImportMerge
