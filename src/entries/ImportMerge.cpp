#include "entries/ImportMerge.h"

#include "entries/DateText.h"
#include "store/FixedText.h"


#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ImportMerge {

namespace {

// The trimmed title, viewed in place in the record's bytes. The views stay
// valid for the whole merge: every record they point into is held either by
// the table (until the swap at the end) or by the imported entries.
std::string_view titleKey(const EntryRecord& r)
{
    const FieldLayout& f = EntryField::layout(EntryField::EntryTitle);
    const char* data = r.data() + f.offset;
    int start = 0;
    int length = 0;
    FixedText::trimRange(data, f.width, start, length);
    return std::string_view(data + start, size_t(length));
}

// Slots by title: the first slot of each title, and the rare further ones.
struct TitleIndex
{
    std::unordered_map<std::string_view, int> first;
    std::unordered_map<std::string_view, std::vector<int>> more;

    void add(std::string_view key, int slot)
    {
        const auto [it, inserted] = first.emplace(key, slot);
        if (!inserted)
            more[key].push_back(slot);
    }
};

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
    // A copy shares every record's bytes with the table until one is
    // replaced, so copying and dropping it is cheap.
    EntryTable merged = table;
    QVector<int> replacedSlots;
    TitleIndex index;
    index.first.reserve(size_t(merged.count() + imported.size()));
    for (int slot = 0; slot < merged.count(); ++slot)
        index.add(titleKey(table.at(slot)), slot);

    auto replaceIfOlder = [&](const EntryRecord& entry, int slot) {
        if (!moreRecent(entry.text(EntryField::ModifiedDate), merged.at(slot).text(EntryField::ModifiedDate), today))
            return false;
        merged.at(slot) = entry;
        replacedSlots.append(slot);
        ++result.replaced;
        return true;
    };
    for (const EntryRecord& entry : imported) {
        const std::string_view key = titleKey(entry);
        const auto found = index.first.find(key);
        if (found != index.first.end()) {
            bool taken = replaceIfOlder(entry, found->second);
            const auto further = index.more.find(key);
            if (further != index.more.end()) {
                for (const int slot : further->second)
                    taken = replaceIfOlder(entry, slot) || taken;
            }
            if (!taken)
                ++result.kept;
            continue;
        }
        if (merged.count() >= EntryTable::MaxEntries) {
            Result full;
            full.tooMany = true;
            return full;
        }
        index.add(key, merged.append(entry));
        ++result.appended;
    }
    std::swap(table, merged);
    // The replaced entries' old text is owned by nothing else now: overwrite it.
    // (Slots appended by this merge were never the table's.)
    for (const int slot : replacedSlots) {
        if (slot < merged.count())
            merged.at(slot).wipe();
    }
    return result;
}

QString countsLine(const Result& result)
{
    return QStringLiteral("Added: %1, replaced: %2, kept: %3.").arg(result.appended).arg(result.replaced).arg(result.kept);
}

} // namespace ImportMerge
