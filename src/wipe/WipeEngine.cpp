#include "wipe/WipeEngine.h"

#include "wipe/WipeFile.h"
#include "wipe/WipeTexts.h"

#include <QElapsedTimer>

#include <sys/stat.h>

namespace tswipe {

namespace {

// While a long pass is written the window still gets its events this often,
// so it repaints and the clock runs.
constexpr qint64 kEventIntervalMs = 200;

} // namespace

WipeEngine::WipeEngine(WipeView& view, Clock clock)
    : m_view(view)
    , m_clock(std::move(clock))
{
}

QDateTime WipeEngine::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void WipeEngine::selectionDisplay()
{
    const int count = m_view.fileCount();
    m_state.selectedCount = 0;
    for (int i = 0; i < count; ++i) {
        if (m_view.isFileSelected(i))
            ++m_state.selectedCount;
    }
    m_view.setCaption(Caption::Total, countText(m_state.selectedCount, count));
}

void WipeEngine::onWipeClicked()
{
    if (m_view.wipeCaption() == kStopCaption) {
        m_view.setWipeTag(kStopTag);
        return;
    }

    const int count = m_view.fileCount();
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        if (m_view.isFileSelected(i))
            ++selected;
    }
    if (selected == 0) {
        m_view.message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Error"),
                        QStringLiteral("No files selected to wipe!")});
        return;
    }
    if (m_view.message({MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Warning"),
                        QStringLiteral("All files wiped can NEVER be recovered. Continue with file wipe?")})
        != MsgAnswer::Yes)
        return;

    m_running = true;
    m_view.setWipeCaption(kStopCaption);
    m_view.ENABLE(false);
    m_state.startTime = now();
    m_state.hours = m_state.minutes = m_state.seconds = 0;
    m_view.setTimerEnabled(Timer::Main, true);

    m_state.selectedCount = 0;
    m_state.totalSizeKb = 0;
    const QString directory = m_view.directoryPath();
    for (int i = 0; i < count; ++i) {
        if (!m_view.isFileSelected(i))
            continue;
        file::Entry entry;
        if (!directory.isEmpty() && file::inspect(joinPath(directory, m_view.fileName(i)), &entry, nullptr))
            m_state.totalSizeKb += sizeKb(entry.size);
        ++m_state.selectedCount;
    }

    m_view.setCaption(Caption::TotalSize, kbText(m_state.totalSizeKb));
    m_view.setCaption(Caption::Total, countText(m_state.selectedCount, count));
    m_view.setCaption(Caption::Selected, QStringLiteral("Wiping:"));
    m_view.setTimerEnabled(Timer::Blink, true);

    switch (m_state.method) {
    case 2:
        WIPE_2();
        break;
    case 3:
        WIPE_3();
        break;
    default:
        WIPE_1();
        break;
    }

    m_view.setCaption(Caption::Selected, QStringLiteral("Selected:"));
    m_view.ENABLE(true);
    selectionDisplay();
    m_running = false;
}

void WipeEngine::WIPE_1() { run({Fill::Random}); }

void WipeEngine::WIPE_2() { run({Fill::Ones, Fill::Zeros, Fill::Random}); }

void WipeEngine::WIPE_3()
{
    run({Fill::Ones, Fill::Zeros, Fill::Random, Fill::Random, Fill::Random, Fill::Random, Fill::Random});
}

unsigned char WipeEngine::fillByte(Fill fill)
{
    switch (fill) {
    case Fill::Ones:
        return '1';
    case Fill::Zeros:
        return '0';
    case Fill::Random:
        break;
    }
    // Int(r * 255 + 1): one value from 1 to 255 for the whole pass.
    return static_cast<unsigned char>(int(m_random.generateDouble() * 255 + 1));
}

void WipeEngine::run(const std::vector<Fill>& passes)
{
    m_random.seed(QRandomGenerator::system()->generate());
    int progress = 1;
    int wiped = 0;
    int failed = 0;
    bool stopped = false;

    const int count = m_view.fileCount();
    for (int i = 0; i < count; ++i) {
        m_state.listIndex = i;
        if (m_view.isFileSelected(i)) {
            const bool ok = wipeFile(m_view.directoryPath(), m_view.fileName(i), passes);
            const int selected = qMax(m_state.selectedCount, 1);
            m_view.setBar(Bar::Total, double(progress) / selected * 100);
            ++progress;
            if (ok) {
                ++wiped;
                m_view.setCaption(Caption::Total, countText(wiped, m_state.selectedCount));
            } else {
                ++failed;
            }
            m_view.processEvents();
        }
        if (stopAnswered()) {
            stopped = true;
            break;
        }
    }

    if (!stopped) {
        m_view.setTimerEnabled(Timer::Main, false);
        m_view.setTimerEnabled(Timer::Blink, false);
        m_view.setLogoLit(false);
        if (wiped != 0) {
            m_view.message({MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Summary"),
                            summaryText(wiped, m_state.selectedCount, m_view.caption(Caption::TotalSize),
                                        m_state.hours, m_state.minutes, m_state.seconds)});
        }
        if (failed != 0) {
            m_view.message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Tessarin - File Wipe Notice"),
                            noticeText(failed)});
        }
    }

    m_view.setBar(Bar::Total, 0);
    m_view.setBar(Bar::Current, 0);
    m_view.setCaption(Caption::CurrentFile, kIdleText);
    m_view.setWipeTag(QString());
    m_view.setWipeCaption(kWipeCaption);
    m_view.setCaption(Caption::Time, QStringLiteral("0:0:0"));
    m_view.setCaption(Caption::Size, kbText(0));
    m_view.setCaption(Caption::TotalSize, kbText(0));
    m_view.reloadFileList();
    m_view.setTimerEnabled(Timer::Blink, false);
    m_view.setLogoLit(false);
}

bool WipeEngine::stopAnswered()
{
    if (m_view.exitRequested()) {
        m_view.setTimerEnabled(Timer::Main, false);
        return true;
    }
    if (m_view.wipeTag() != kStopTag)
        return false;
    if (m_view.message({MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Stop Wiping?"),
                        QStringLiteral("Stop the current wiping operation?")})
        == MsgAnswer::Yes) {
        m_view.setTimerEnabled(Timer::Main, false);
        return true;
    }
    m_view.setWipeTag(QString());
    return false;
}

// Overwrites, renames and deletes one file. Every step is attempted as far as
// it is safe; false means the file could not be wiped completely.
bool WipeEngine::wipeFile(const QString& directory, const QString& name, const std::vector<Fill>& passes)
{
    bool ok = true;
    const QString path = joinPath(directory, name);

    file::Entry entry;
    if (!file::inspect(path, &entry, nullptr))
        ok = false;
    // A link is removed, never written through: that would overwrite the file
    // it points to. Pipes, sockets and devices are not ours to write either.
    const bool writable = entry.isRegular;
    if (entry.exists && !entry.isRegular && !entry.isSymLink)
        ok = false;

    // Read-only files get their write bit for the wipe; a file that survives
    // gets its permissions back.
    bool modeChanged = false;
    if (writable && !(entry.mode & S_IWUSR)) {
        if (file::setMode(path, entry.mode | S_IWUSR, nullptr))
            modeChanged = true;
        else
            ok = false;
    }

    const qint64 length = entry.size;
    m_view.setCaption(Caption::Size, kbText(sizeKb(length)));
    m_view.setCaption(Caption::CurrentFile, currentFileText(path));
    m_view.processEvents();

    const double steps = double(passes.size() + 1);
    m_view.setBar(Bar::Current, 1 / steps * 100);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (size_t k = 0; k < passes.size(); ++k) {
        const unsigned char fill = fillByte(passes[k]);
        if (writable) {
            const double from = double(k + 1) / steps * 100;
            const double to = double(k + 2) / steps * 100;
            auto afterPiece = [&](qint64 written) {
                if (sinceEvents.elapsed() < kEventIntervalMs)
                    return;
                m_view.setBar(Bar::Current, from + (to - from) * double(written) / double(length));
                m_view.processEvents();
                sinceEvents.restart();
            };
            if (!file::overwrite(path, length, fill, afterPiece, nullptr))
                ok = false;
        }
        m_view.setBar(Bar::Current, double(k + 2) / steps * 100);
    }

    // Only a file whose passes all succeeded goes, and only what was renamed
    // here is deleted: a name already taken by the throw-away name must not
    // cost that other file its life.
    QString current = path;
    if (ok) {
        const QString throwAway = joinPath(directory, kThrowAwayName);
        if (file::renameNoReplace(path, throwAway, nullptr)) {
            current = throwAway;
            if (file::removeFile(throwAway, nullptr))
                return true;
        }
        ok = false;
    }
    if (modeChanged)
        file::setMode(current, entry.mode, nullptr);
    return false;
}

void WipeEngine::onMainTimer()
{
    const qint64 secs = qMax<qint64>(0, m_state.startTime.secsTo(now()));
    m_state.hours = secs / 3600;
    m_state.minutes = (secs / 60) % 60;
    m_state.seconds = secs % 60;
    m_view.setCaption(Caption::Time, elapsedText(m_state.hours, m_state.minutes, m_state.seconds));
}

void WipeEngine::onBlinkTimer() { m_view.setLogoLit(!m_view.logoLit()); }

} // namespace tswipe
