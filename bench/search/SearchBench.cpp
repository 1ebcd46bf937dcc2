// Times the search and expired-entries windows on the largest file, in one run:
//   a search for a text that about 1 % of the entries hold, through the search
//   window (text typed, "Search Now" clicked, rows listed)
//                                  / grep -F -i -c over the same eight fields,
//                                    one entry per line (target: at most 2x)
//   the expired-entries list of a file whose every entry has expired (ms),
//   and its Copy List (ms)
// Run under QT_QPA_PLATFORM=offscreen (set here when unset).
#include "../support/BenchTiming.h"
#include "../support/EverydayWords.h"

#include "config/ProgramState.h"
#include "entries/DateText.h"
#include "entries/Search.h"
#include "platform/ClipboardPort.h"
#include "platform/MainWindowApi.h"
#include "store/Clock.h"
#include "ui/finding/FrmExpirations.h"
#include "ui/finding/FrmSearch.h"
#include "ui/finding/TitleRowsModel.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include <sys/resource.h>

namespace {

const EntryField::Id kSearched[] = {EntryField::EntryTitle,   EntryField::GeneralInformation,
                                    EntryField::UserName,     EntryField::Password,
                                    EntryField::EMailAddress, EntryField::InternetUrl,
                                    EntryField::ApplicationPath, EntryField::EntryNotes};

// A file's worth of entries with fields of everyday lengths; every hundredth
// holds "Quokka" (in some case) in one of its searched fields.
void fill(EntryTable& table, const QString& expiration)
{
    EverydayWords words;
    std::mt19937& gen = words.generator();
    for (int i = 0; i < EntryTable::MaxEntries; ++i) {
        EntryRecord r;
        r.setText(EntryField::EntryTitle, words(2) + QStringLiteral(" %1").arg(i));
        r.setText(EntryField::GeneralInformation, words(int(gen() % 5)));
        r.setText(EntryField::UserName, QStringLiteral("user%1").arg(gen() % 100000));
        r.setText(EntryField::Password, QStringLiteral("Pw-%1-%2").arg(gen()).arg(gen() % 1000));
        r.setText(EntryField::EMailAddress, QStringLiteral("user%1@example.org").arg(i));
        r.setText(EntryField::InternetUrl, QStringLiteral("https://www.example.com/") + words(1));
        if (i % 3 == 0)
            r.setText(EntryField::ApplicationPath, QStringLiteral("/usr/bin/") + words(1));
        r.setText(EntryField::EntryNotes, words(int(gen() % 40)));
        r.setText(EntryField::ExpirationDate, expiration);
        if (i % 100 == 7) {
            const EntryField::Id f = kSearched[gen() % std::size(kSearched)];
            const char* spelling[] = {"Quokka", "QUOKKA", "quokka"};
            r.setText(f, (r.text(f) + QLatin1Char(' ') + QLatin1String(spelling[gen() % 3])).left(100));
        }
        table.append(r);
    }
}

// The eight fields' texts, one entry per line (line breaks in notes as
// spaces), as UTF-8.
bool writeLines(const EntryTable& table, const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (int i = 0; i < table.count(); ++i) {
        QStringList fields;
        for (EntryField::Id f : kSearched)
            fields << table.text(i, f);
        QString line = fields.join(QLatin1Char('\t'));
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += line.toUtf8() + '\n';
    }
    return out.write(text) == text.size();
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// User and system time of the finished child processes.
double childCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    NullMainWindow main;

    ProgramState state;
    state.programDir = dir.path();
    state.clock = &clock;
    state.fileOpen = true;
    fill(state.file.table, QStringLiteral("NONE"));
    const QString lines = dir.filePath(QStringLiteral("entries.txt"));
    if (!writeLines(state.file.table, lines)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(lines));
        return 1;
    }

    // Search through the window.
    auto* search = new FrmSearch(state, main);
    search->show();
    auto* text = search->findChild<QLineEdit*>(QStringLiteral("TXT_SEARCH"));
    auto* button = search->findChild<QPushButton*>(QStringLiteral("CMD_SEARCH"));
    text->setText(QStringLiteral("quokka"));
    // The window's search and grep take turns, so both meet the same load
    // of a shared machine; the best of each counts. CPU seconds (grep's
    // measured as a child process) are printed beside the wall-clock ones.
    int rows = 0;
    QByteArray grepCount;
    double window = 1e30, grep = 1e30, windowCpu = 1e30, grepCpu = 1e30;
    for (int run = 0; run < 25; ++run) {
        const double cpu0 = processCpuSeconds();
        window = std::min(window, bestOf(1, [&] {
            button->click();
            rows = search->results()->rowCount();
        }));
        windowCpu = std::min(windowCpu, processCpuSeconds() - cpu0);

        const double child0 = childCpuSeconds();
        grep = std::min(grep, bestOf(1, [&] {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("grep"), {QStringLiteral("-F"), QStringLiteral("-i"), QStringLiteral("-c"),
                                             QStringLiteral("quokka"), lines});
            p.waitForFinished(-1);
            grepCount = p.readAllStandardOutput().trimmed();
        }));
        grepCpu = std::min(grepCpu, childCpuSeconds() - child0);
    }
    std::printf("search, %d entries, %d rows (grep counts %s): window %.2f ms, grep -F -i -c %.2f ms, "
                "ratio %.2f (target <= 2); CPU %.2f ms / %.2f ms, ratio %.2f\n",
                state.file.table.count(), rows, grepCount.constData(), window * 1e3, grep * 1e3, window / grep,
                windowCpu * 1e3, grepCpu * 1e3, windowCpu / grepCpu);
    delete search;

    // The expired-entries list of a file where every entry has expired.
    ProgramState expired;
    expired.programDir = dir.path();
    expired.clock = &clock;
    expired.fileOpen = true;
    fill(expired.file.table, DateText::shortDate(QDate(2026, 3, 1)));
    int listed = 0;
    const double list = bestOf(5, [&] {
        FrmExpirations expirations(expired, main, nullptr, nullptr);
        expirations.load(QStringLiteral("Largest"));
        listed = expirations.rowCount();
    });
    std::printf("expired-entries list, %d entries, %d rows: %.2f ms\n", expired.file.table.count(), listed,
                list * 1e3);

    // Copy List of that window: the text is built from the list's data.
    struct Clipboard : ClipboardPort
    {
        bool setText(const QString& t) override
        {
            size = t.size();
            return true;
        }
        bool clearOwn() override { return true; }
        qsizetype size = 0;
    } clipboard;
    FrmExpirations copied(expired, main, &clipboard, nullptr);
    copied.load(QStringLiteral("Largest"));
    auto* copy = copied.findChild<QPushButton*>(QStringLiteral("CMD_COPY"));
    const double copyList = bestOf(5, [&] { copy->click(); });
    std::printf("expired-entries Copy List, %d rows, %lld characters: %.2f ms\n", copied.rowCount(),
                static_cast<long long>(clipboard.size), copyList * 1e3);
    return 0;
}
