// Times the database export of a full file (32,767 entries) and prints it as a
// ratio against a reference measured in the same run: the same rows inserted
// into a plain in-memory database through one prepared statement in one
// transaction (what the engine itself costs, without the file, the cipher or
// the rename). Target: at most 1.5 for a file without password.
#include "../support/BenchTiming.h"
#include "output/DatabaseExport.h"

#include "store/FixedText.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

EntryTable fullTable()
{
    EntryTable table;
    for (int i = 0; i < EntryTable::MaxEntries; ++i) {
        EntryRecord r;
        r.setText(EntryField::EntryTitle, QStringLiteral("Entry %1").arg(i));
        r.setText(EntryField::UserName, QStringLiteral("user%1").arg(i));
        r.setText(EntryField::Password, QStringLiteral("pw-%1-secret").arg(i));
        r.setText(EntryField::InternetUrl, QStringLiteral("https://example.org/%1").arg(i));
        r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        r.setText(EntryField::EntryNotes, QString(300, QLatin1Char('n')));
        table.append(r);
    }
    return table;
}

// The reference: the same columns and rows into ":memory:".
void insertInMemory(const EntryTable& table)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    QStringList cols, marks;
    for (const QString& n : DatabaseExport::columnNames()) {
        cols << QLatin1Char('"') + n + QStringLiteral("\" TEXT NOT NULL DEFAULT ''");
        marks << QStringLiteral("?");
    }
    sqlite3_exec(db, ("CREATE TABLE t (" + cols.join(QStringLiteral(", ")) + ")").toUtf8().constData(), nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = ("INSERT INTO t VALUES (" + marks.join(QStringLiteral(", ")) + ")").toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (int slot = 0; slot < table.slotCount(); ++slot) {
        QByteArray values[EntryField::Count];
        for (int f = 0; f < EntryField::Count; ++f) {
            values[f] = FixedText::trimmed(table.text(slot, EntryField::Id(f))).toUtf8();
            sqlite3_bind_text(st, f + 1, values[f].constData(), int(values[f].size()), SQLITE_STATIC);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const EntryTable table = fullTable();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Bench.db"));

    const double reference = bestOf(3, [&] { insertInMemory(table); });
    const double plain = bestOf(3, [&] { DatabaseExport::write(table, path, QString()); });
    const double keyed = bestOf(3, [&] { DatabaseExport::write(table, path, QStringLiteral("pass word 12")); });

    EntryTable one;
    one.append(table.at(0));
    const double keyOnly = bestOf(3, [&] { DatabaseExport::write(one, path, QStringLiteral("pass word 12")); });

    std::printf("export of %d entries\n", table.count());
    std::printf("  in-memory insert (reference)   %.3f s\n", reference);
    std::printf("  export, no password            %.3f s   %.2f x reference (target <= 1.5)\n", plain,
                plain / reference);
    std::printf("  export, SQLCipher              %.3f s   %.2f x reference\n", keyed, keyed / reference);
    std::printf("    of which the fixed key derivation (one-entry export) %.3f s; the rest %.2f x reference\n",
                keyOnly, (keyed - keyOnly) / reference);
    return 0;
}
