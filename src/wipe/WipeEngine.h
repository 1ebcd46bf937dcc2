#pragma once

#include "files/FileAccess.h"
#include "wipe/WipeView.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <functional>
#include <sys/stat.h>
#include <vector>

namespace tswipe {

// Window-level state of FRM_WIPE that a wipe run uses.
struct WipeState {
    int method = 1;           // 1, 2 or 3: the option chosen when the run starts
    int selectedCount = 0;    // selected entries of FIL_MAIN in the run
    int linkCount = 0;        // of those, symbolic links (removed, never wiped)
    qint64 totalSizeKb = 0;   // shown in LBL_TOTAL_SIZE
    QDateTime startTime;
    qint64 hours = 0;         // elapsed time of the last TMR_MAIN tick
    qint64 minutes = 0;
    qint64 seconds = 0;
    int listIndex = 0;        // FIL_MAIN entry being examined
};

// The wipe run of FRM_WIPE: starting and stopping from CMD_WIPE, the three
// methods, the timers' ticks and the selection count. Knows the window only
// through WipeView.
//
// A run touches only what was selected, even when the folder changes under
// it: the folder is opened once when the run starts and every selected entry
// is looked at through that descriptor; each file is then opened once and
// checked on its descriptor to be the entry that was looked at (same device
// and inode, a regular file, no more names than allowed), and every pass,
// the sync, the mode and the final rename and delete go through the file's
// and the folder's descriptors. A file that differs is left alone, counted
// as not wiped, and the notice says why.
class WipeEngine {
public:
    using Clock = std::function<QDateTime()>;

    // The points of a run at which a test may change the folder: after every
    // selected entry was looked at, after a file was opened, after each pass.
    enum class Step { Listed, Opened, PassWritten };
    using StepHook = std::function<void(Step)>;

    explicit WipeEngine(WipeView& view, Clock clock = {});

    WipeState& state() { return m_state; }
    const WipeState& state() const { return m_state; }
    bool isRunning() const { return m_running; }

    void setMethod(int method) { m_state.method = method; }
    // For tests: called at each Step.
    void setStepHook(StepHook hook) { m_stepHook = std::move(hook); }

    // Click of CMD_WIPE: starts a run, or during a run asks it to stop.
    void onWipeClicked();

    void onMainTimer();   // TMR_MAIN tick: elapsed time
    void onBlinkTimer();  // TMR_BLINK tick: logo blink

    // Counts the selected entries and shows "selected/total" in LBL_TOTAL.
    void selectionDisplay();

private:
    enum class Fill { Ones, Zeros, Random };
    enum class Outcome { Wiped, LinkRemoved, Failed };
    struct Tally {
        int progress = 1;
        int wiped = 0;
        int failed = 0;
        int links = 0;
    };

    // A selected entry as the run looked at it through the folder's descriptor.
    struct Listed {
        bool found = false;
        struct stat st {};
        nlink_t allowedLinks = 1; // more only for files whose other names were accepted
    };

    bool inRun(int index) const;
    void listSelection();
    int countSelected() const;
    bool leaveOutHardLinks();
    void beginRun();
    void measureSelection();
    void runMethod(int method);
    void run(const std::vector<Fill>& passes);
    void wipeEntry(int index, const std::vector<Fill>& passes, Tally* tally);
    void showResults(const Tally& tally);
    void resetDisplay();
    bool stopAnswered();

    Outcome wipeFile(int index, const std::vector<Fill>& passes);
    bool writePasses(int fd, qint64 length, const std::vector<Fill>& passes);
    int removeName(const QByteArray& name, const struct stat& expected);
    void step(Step at);
    unsigned char fillByte(Fill fill);
    QDateTime now() const;

    WipeView& m_view;
    Clock m_clock;
    WipeState m_state;
    QRandomGenerator m_random;
    std::vector<bool> m_leftOut;  // selected, but declined at the hard link question
    files::Fd m_folder;           // the run's folder, opened once
    std::vector<Listed> m_listed; // per entry of FIL_MAIN
    QStringList m_skipped;        // "name: why" of files left alone because they changed
    StepHook m_stepHook;
    bool m_running = false;
};

} // namespace tswipe
