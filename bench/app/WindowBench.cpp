// Times the main window's paths against the store alone, in the same run:
//   open of the largest file through the window (password accepted to list
//   shown and line 0 selected)        / the store's read of the same file
//   selecting a row and filling the view, at 32,767 entries (ms per row)
//   start-up to the main window shown, splash off, no last file (ms)
// Run under QT_QPA_PLATFORM=offscreen (set here when unset).
#include "output/ActivityLog.h"
#include "store/Clock.h"
#include "config/ConfigFile.h"
#include "store/EntryListModel.h"
#include "ui/main/FrmMain.h"
#include "store/InfoFile.h"
#include "store/KeyDerivation.h"
#include "config/ProgramState.h"
#include "passwords/RandomSource.h"

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

double seconds(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Answers every box with its default and shows nothing.
class QuietPrompter : public Prompter
{
public:
    MsgAnswer message(const Message& m) override { return m.defaultButton; }
    QString chooseOpenFile(const FileChoice&) override { return {}; }
    QString chooseSaveFile(const FileChoice&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// A program state around the bench directory: not a first run, no last file.
void prepare(ProgramState& state, const QString& dir, const Clock& clock, RandomSource& random)
{
    state.programDir = dir;
    state.clock = &clock;
    state.random = &random;
    SUB_READ_CONFIG(dir, state.config);
    state.config.FIRST_RUN = 0;
    state.config.LAST_OPENED = 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString password = QStringLiteral("bench-password-1");
    const QString key = deriveKey(password);
    FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));

    InfoFile big;
    initNewFile(big, dir.path(), QStringLiteral("Largest"), password, true, clock);
    std::mt19937 gen(7);
    for (int i = 0; i < EntryTable::MaxEntries; ++i) {
        EntryRecord r;
        r.setText(EntryField::EntryTitle, QStringLiteral("Entry %1 %2").arg(gen() % 100000).arg(i));
        r.setText(EntryField::UserName, QStringLiteral("user%1").arg(i));
        r.setText(EntryField::Password, QStringLiteral("pw-%1-secret").arg(i));
        r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        big.table.append(r);
    }
    if (SUB_ENCRYPT(big, true, clock)) {
        std::fprintf(stderr, "could not write the bench file\n");
        return 1;
    }
    const QString path = big.path;

    // --- Start-up with the splash off and no last file.
    double startup = 0;
    SeededRandom random(QByteArray("bench"));
    {
        ProgramState state;
        prepare(state, dir.path(), clock, random);
        QuietPrompter prompter;
        std::unique_ptr<FrmMain> w;
        startup = seconds([&] {
            w = std::make_unique<FrmMain>(state, &prompter);
            w->loadAndShow();
            while (state.stateTag == RunState::Start)
                QApplication::processEvents();
        });
        w->exitProgram();
    }

    // --- Open through the window against the store's read alone.
    ProgramState state;
    prepare(state, dir.path(), clock, random);
    QuietPrompter prompter;
    FrmMain w(state, &prompter);
    w.loadAndShow();
    while (state.stateTag == RunState::Start)
        QApplication::processEvents();

    const int rounds = 5;
    double store = 1e30, window = 1e30;
    for (int i = 0; i < rounds; ++i) {
        store = std::min(store, seconds([&] {
            FileContent content;
            readFile(path, key, content);
            content.wipe();
        }));
        window = std::min(window, seconds([&] {
            SUB_LOAD_FILE(w.context(), path, key);
            QApplication::processEvents(); // the list is painted
        }));
        if (w.listModel()->rowCount() != EntryTable::MaxEntries || !w.list()->currentIndex().isValid()) {
            std::fprintf(stderr, "the window did not show the file\n");
            return 1;
        }
    }

    // --- Selecting rows.
    const int picks = 2000;
    std::uniform_int_distribution<int> row(0, EntryTable::MaxEntries - 1);
    const double select = seconds([&] {
        for (int i = 0; i < picks; ++i)
            w.list()->setCurrentIndex(w.listModel()->index(row(gen)));
    });

    std::printf("open 32,767 entries: window %.1f ms, store read %.1f ms, ratio %.3f (target <= 1.15)\n",
                window * 1000, store * 1000, window / store);
    std::printf("select a row and fill the view at 32,767 entries: %.3f ms per row (target < 2 ms)\n",
                select * 1000 / picks);
    std::printf("start-up to the main window shown, splash off, no last file: %.1f ms\n", startup * 1000);
    state.stateTag = RunState::Saved;
    w.exitProgram();
    return 0;
}
