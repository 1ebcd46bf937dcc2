// Times opening the activity log window on a log of 100,000 lines and prints
// it as a ratio against reading and decoding the same file alone (readLog),
// measured in the same run: the window's own cost is the list it fills.
#include "../support/BenchTiming.h"
#include "config/ConfigFile.h"
#include "config/ProgramState.h"
#include "output/ActivityLog.h"
#include "platform/Prompter.h"
#include "store/Clock.h"
#include "ui/output/FrmLog.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class SilentPrompter : public Prompter
{
public:
    // "No" to the archive question: the bench reads the whole log each time.
    MsgAnswer message(const Message& m) override
    {
        return m.defaultButton == MsgAnswer::Yes ? MsgAnswer::No : m.defaultButton;
    }
    QString chooseOpenFile(const FileChoice&) override { return {}; }
    QString chooseSaveFile(const FileChoice&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    void status(const QString&) override {}
    void progress(int) override {}
    void processEvents() override {}
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramState state;
    state.programDir = dir.path();
    SUB_SET_CONFIG(state.config);
    Clock clock;
    state.clock = &clock;

    QByteArray content;
    for (int i = 0; i < 100000; ++i)
        content += "12/31/2025 11:59:58 PM \x95 ENTRY MODIFIED - Entry number " + QByteArray::number(i) + "\r\n";
    QFile f(logFilePath(dir.path()));
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return 1;
    f.close();

    SilentPrompter prompter; // answers No to the archive question
    const double window = bestOf(3, [&] {
        FrmLog w(state, prompter, nullptr, nullptr);
        w.show();
        QApplication::processEvents();
        if (w.model()->rowCount() != 100000)
            std::printf("wrong row count\n");
    });
    const double read = bestOf(3, [&] {
        LogContents c;
        readLog(dir.path(), c);
    });
    std::printf("log window, 100,000 lines (%lld bytes): opened and shown in %.3f s; readLog alone %.3f s; ratio %.2f\n",
                static_cast<long long>(content.size()), window, read, window / read);
    std::fflush(stdout);
    return 0;
}
