#pragma once

#include "wipe/WipeView.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <functional>
#include <vector>

namespace tswipe {

// Window-level state of FRM_WIPE that a wipe run uses.
struct WipeState {
    int method = 1;           // 1, 2 or 3, set by OPT_1..OPT_3
    int selectedCount = 0;    // selected entries of FIL_MAIN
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

    // One complete run over the selected entries with method 1, 2 or 3.
    void WIPE_1();
    void WIPE_2();
    void WIPE_3();

    void onMainTimer();   // TMR_MAIN tick: elapsed time
    void onBlinkTimer();  // TMR_BLINK tick: logo blink

    // Counts the selected entries and shows "selected/total" in LBL_TOTAL.
    void selectionDisplay();

private:
    enum class Fill { Ones, Zeros, Random };

    void run(const std::vector<Fill>& passes);
    bool wipeFile(const QString& directory, const QString& name,
                  const std::vector<Fill>& passes);
    bool stopAnswered();
    unsigned char fillByte(Fill fill);
    QDateTime now() const;

    WipeView& m_view;
    Clock m_clock;
    WipeState m_state;
    QRandomGenerator m_random;
    bool m_running = false;
};

} // namespace tswipe
