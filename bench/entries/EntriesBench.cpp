// Copy All Entries and one delete at 32,767 entries. Each figure is printed
// beside a reference measured in the same run: the text against SHA-1 over
// the same records (what reading every byte once costs), the clipboard step
// against building the text, and a delete (remove + the list's one re-sort)
// against the 50 ms a keystroke may take.
#include "../support/BenchTiming.h"
#include "crypto/Digest.h"
#include "entries/ClipboardTexts.h"
#include "platform/SecureClipboard.h"
#include "store/EntryListModel.h"

#include <QCryptographicHash>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>

namespace {

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    EntryTable table;
    for (int i = 0; i < EntryTable::MaxEntries; ++i) {
        EntryRecord r;
        r.setText(EntryField::EntryTitle, QStringLiteral("Entry %1").arg((i * 7919) % EntryTable::MaxEntries));
        r.setText(EntryField::UserName, QStringLiteral("user%1").arg(i));
        r.setText(EntryField::Password, QStringLiteral("pw-%1-secret").arg(i));
        r.setText(EntryField::InternetUrl, QStringLiteral("https://example.org/%1").arg(i));
        r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        r.setText(EntryField::EntryNotes, QString(300, QLatin1Char('n')));
        table.append(r);
    }

    const double sha = bestOf(3, [&] {
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (int i = 0; i < table.slotCount(); ++i)
            h.addData(table.at(i).bytes());
        (void)h.result();
    });
    QString text;
    const double toText = bestOf(3, [&] { text = ClipboardTexts::allEntries(table); });
    SecureClipboard clipboard;
    const double toClipboard = bestOf(3, [&] { clipboard.setText(text); });

    // One delete as the window does it: the record out of the table, its
    // row out of the list (no re-sort). The copies are made outside the timing.
    double remove = 1e30;
    for (int run = 0; run < 3; ++run) {
        EntryTable copy = table;
        copy.at(0).setText(EntryField::UserName, QStringLiteral("detached")); // own the slots
        EntryListModel model;
        model.rebuild(copy);
        const int index = EntryTable::MaxEntries / 2;
        remove = std::min(remove, bestOf(1, [&] {
            copy.remove(index);
            model.removeEntry(index);
        }));
    }

    std::printf("Copy All Entries, %d entries (%.1f MB of text)\n", table.count(), text.size() * 2 / 1e6);
    std::printf("  SHA-1 over the records (reference)  %.3f s\n", sha);
    std::printf("  text built                          %.3f s   %.2f x reference\n", toText, toText / sha);
    std::printf("  put on the clipboard                %.3f s   %.2f x building the text\n", toClipboard,
                toClipboard / toText);
    std::printf("One delete at %d entries (the record and its row)\n", table.count());
    std::printf("  %.1f ms   %.2f x the 50 ms budget\n", remove * 1000, remove * 1000 / 50);
    return 0;
}
