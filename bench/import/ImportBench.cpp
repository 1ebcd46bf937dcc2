// Imports a file of 32,767 entries into an open file of 32,767 other entries
// (so nothing matches and nothing may be appended past the limit: the merge
// compares every title and stops at the limit) and one of 16,000 into 16,000
// others (every entry appended), and prints each as a ratio against reading
// the imported file alone with the store, measured in the same run. Target:
// at most 1.3 (the merge must not be quadratic).
#include "../support/BenchTiming.h"
#include "entries/ImportMerge.h"
#include "store/Clock.h"
#include "store/InfoFile.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

EntryRecord entry(const QString& prefix, int i)
{
    EntryRecord r;
    r.setText(EntryField::EntryTitle, QStringLiteral("%1 %2").arg(prefix).arg(i));
    r.setText(EntryField::Password, QStringLiteral("pw-%1").arg(i));
    r.setText(EntryField::ModifiedDate, QStringLiteral("1/1/2026"));
    r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
    return r;
}

void run(const QString& dir, int entries)
{
    InfoFile imported;
    initNewFile(imported, dir, QStringLiteral("Imported%1").arg(entries), QString(), false, Clock());
    EntryTable open;
    for (int i = 0; i < entries; ++i) {
        imported.table.append(entry(QStringLiteral("Imported"), i));
        open.append(entry(QStringLiteral("Open"), i));
    }
    SUB_ENCRYPT(imported, false, Clock());
    const QDate today(2026, 3, 7);

    const double read = bestOf(3, [&] {
        FileContent c;
        readFile(imported.path, QStringLiteral("*"), c);
    });
    const double import = bestOf(3, [&] {
        FileContent c;
        readFile(imported.path, QStringLiteral("*"), c);
        EntryTable table = open;
        ImportMerge::merge(table, c.entries, today);
    });
    std::printf("import of %d entries into %d others\n", entries, entries);
    std::printf("  store read of the imported file (reference)  %.3f s\n", read);
    std::printf("  read + merge                                 %.3f s   %.2f x reference (target <= 1.3)\n", import,
                import / read);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    run(dir.path(), 16000);
    run(dir.path(), EntryTable::MaxEntries);
    return 0;
}
