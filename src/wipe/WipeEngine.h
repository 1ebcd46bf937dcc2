#pragma once

#include "wipe/WipeView.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <functional>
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
class WipeEngine {
public:
    using Clock = std::function<QDateTime()>;

    explicit WipeEngine(WipeView& view, Clock clock = {});

    WipeState& state() { return m_state; }
    const WipeState& state() const { return m_state; }
    bool isRunning() const { return m_running; }

    void setMethod(int method) { m_state.method = method; }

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

    bool inRun(int index) const;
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

    Outcome wipeFile(const QString& directory, const QString& name, const std::vector<Fill>& passes);
    bool writePasses(const QString& path, qint64 length, const std::vector<Fill>& passes, bool writable);
    bool renameAndDelete(const QString& directory, const QString& path, QString* current);
    unsigned char fillByte(Fill fill);
    QDateTime now() const;

    WipeView& m_view;
    Clock m_clock;
    WipeState m_state;
    QRandomGenerator m_random;
    std::vector<bool> m_leftOut;  // selected, but declined at the hard link question
    bool m_running = false;
};

} // namespace tswipe
