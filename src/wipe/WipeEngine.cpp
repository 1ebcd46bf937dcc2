#include "wipe/WipeEngine.h"

#include "wipe/WipeFile.h"

#include "files/FileAccess.h"
#include "wipe/WipeTexts.h"

#include <QElapsedTimer>

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace tswipe {

namespace {

// While a long pass is written the window still gets its events this often,
// so it repaints and the clock runs.
constexpr qint64 kEventIntervalMs = 200;

// Throw-away names tried in one directory before the file counts as failed.
constexpr int kThrowAwayAttempts = 1000;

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

bool WipeEngine::inRun(int index) const
{
    const bool leftOut = size_t(index) < m_leftOut.size() && m_leftOut[size_t(index)];
    return !leftOut && m_view.isFileSelected(index);
}

int WipeEngine::countSelected() const
{
    int selected = 0;
    for (int i = 0; i < m_view.fileCount(); ++i) {
        if (inRun(i))
            ++selected;
    }
    return selected;
}

void WipeEngine::selectionDisplay()
{
    m_state.selectedCount = 0;
    for (int i = 0; i < m_view.fileCount(); ++i) {
        if (m_view.isFileSelected(i))
            ++m_state.selectedCount;
    }
    m_view.setCaption(Caption::Total, countText(m_state.selectedCount, m_view.fileCount()));
}

void WipeEngine::onWipeClicked()
{
    if (m_view.wipeCaption() == kStopCaption) {
        m_view.setWipeTag(kStopTag);
        return;
    }

    m_leftOut.assign(size_t(m_view.fileCount()), false);
    if (countSelected() == 0) {
        m_view.message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Error"),
                        QStringLiteral("No files selected to wipe!")});
        return;
    }
    if (m_view.message({MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Warning"),
                        QStringLiteral("All files wiped can NEVER be recovered. Continue with file wipe?")})
        != MsgAnswer::Yes)
        return;
    if (!leaveOutHardLinks())
        return;

    beginRun();
    measureSelection();
    runMethod(m_state.method);

    m_view.setCaption(Caption::Selected, QStringLiteral("Selected:"));
    m_view.setControlsEnabled(true);
    selectionDisplay();
    m_running = false;
}

// Overwriting a file with other names overwrites what those names show, and
// only the selected name goes. Such files are wiped only after a Yes; on No
// they are left out of the run. A file all of whose names are selected goes
// entirely and needs no question. False when nothing is left to wipe.
bool WipeEngine::leaveOutHardLinks()
{
    const QString directory = m_view.directoryPath();
    std::vector<std::pair<int, file::Entry>> shared;
    std::map<std::pair<quint64, quint64>, qint64> selectedNames;
    for (int i = 0; i < m_view.fileCount(); ++i) {
        file::Entry entry;
        if (!inRun(i) || !file::inspect(joinPath(directory, m_view.fileName(i)), &entry, nullptr))
            continue;
        if (entry.isRegular && entry.links > 1) {
            shared.emplace_back(i, entry);
            ++selectedNames[{entry.device, entry.inode}];
        }
    }
    QStringList lines;
    std::vector<int> linked;
    for (const auto& [index, entry] : shared) {
        if (selectedNames[{entry.device, entry.inode}] >= entry.links)
            continue;
        lines << displayName(m_view.fileName(index)) + QStringLiteral(" (%1 names)").arg(entry.links);
        linked.push_back(index);
    }
    if (linked.empty())
        return true;
    if (m_view.message({MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Hard Links"), hardLinksText(lines)})
        == MsgAnswer::Yes)
        return true;
    for (int i : linked)
        m_leftOut[size_t(i)] = true;
    return countSelected() > 0;
}

void WipeEngine::beginRun()
{
    m_running = true;
    m_view.setWipeCaption(kStopCaption);
    m_view.setControlsEnabled(false);
    m_state.startTime = now();
    m_state.hours = m_state.minutes = m_state.seconds = 0;
    m_view.setTimerEnabled(Timer::Main, true);
}

// Counts the entries of the run and adds up their sizes; a link adds no size.
void WipeEngine::measureSelection()
{
    m_state.selectedCount = 0;
    m_state.linkCount = 0;
    m_state.totalSizeKb = 0;
    const QString directory = m_view.directoryPath();
    for (int i = 0; i < m_view.fileCount(); ++i) {
        if (!inRun(i))
            continue;
        ++m_state.selectedCount;
        file::Entry entry;
        if (directory.isEmpty() || !file::inspect(joinPath(directory, m_view.fileName(i)), &entry, nullptr))
            continue;
        if (entry.isSymLink)
            ++m_state.linkCount;
        else
            m_state.totalSizeKb += sizeKb(entry.size);
    }

    m_view.setCaption(Caption::TotalSize, kbText(m_state.totalSizeKb));
    m_view.setCaption(Caption::Total, countText(m_state.selectedCount, m_view.fileCount()));
    m_view.setCaption(Caption::Selected, QStringLiteral("Wiping:"));
    m_view.setTimerEnabled(Timer::Blink, true);
}

void WipeEngine::runMethod(int method)
{
    switch (method) {
    case 2:
        run({Fill::Ones, Fill::Zeros, Fill::Random});
        break;
    case 3:
        run({Fill::Ones, Fill::Zeros, Fill::Random, Fill::Random, Fill::Random, Fill::Random, Fill::Random});
        break;
    default:
        run({Fill::Random});
        break;
    }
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
    Tally tally;
    bool stopped = false;
    const int count = m_view.fileCount();
    for (int i = 0; i < count; ++i) {
        m_state.listIndex = i;
        if (inRun(i))
            wipeEntry(i, passes, &tally);
        if (stopAnswered()) {
            stopped = true;
            break;
        }
    }
    if (!stopped)
        showResults(tally);
    resetDisplay();
}

void WipeEngine::wipeEntry(int index, const std::vector<Fill>& passes, Tally* tally)
{
    const Outcome outcome = wipeFile(m_view.directoryPath(), m_view.fileName(index), passes);
    m_view.setBar(Bar::Total, double(tally->progress) / qMax(m_state.selectedCount, 1) * 100);
    ++tally->progress;
    switch (outcome) {
    case Outcome::Wiped:
        ++tally->wiped;
        m_view.setCaption(Caption::Total, countText(tally->wiped, m_state.selectedCount - m_state.linkCount));
        break;
    case Outcome::LinkRemoved:
        ++tally->links;
        break;
    case Outcome::Failed:
        ++tally->failed;
        break;
    }
    m_view.processEvents();
}

void WipeEngine::showResults(const Tally& tally)
{
    m_view.setTimerEnabled(Timer::Main, false);
    m_view.setTimerEnabled(Timer::Blink, false);
    m_view.setLogoLit(false);
    if (tally.wiped != 0 || tally.links != 0) {
        QString text = summaryText(tally.wiped, m_state.selectedCount - m_state.linkCount,
                                   m_view.caption(Caption::TotalSize), m_state.hours, m_state.minutes,
                                   m_state.seconds);
        if (tally.links != 0)
            text += QStringLiteral("\n\n") + linksRemovedText(tally.links);
        m_view.message({MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Summary"), text});
    }
    if (tally.failed != 0) {
        m_view.message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Tessarin - File Wipe Notice"),
                        noticeText(tally.failed)});
    }
}

void WipeEngine::resetDisplay()
{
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
// it is safe. A symbolic link is removed, never written through: that would
// overwrite the file it points to. Pipes, sockets and devices are not ours to
// write either.
WipeEngine::Outcome WipeEngine::wipeFile(const QString& directory, const QString& name,
                                         const std::vector<Fill>& passes)
{
    const QString path = joinPath(directory, name);
    file::Entry entry;
    bool ok = file::inspect(path, &entry, nullptr);
    if (entry.exists && !entry.isRegular && !entry.isSymLink)
        ok = false;

    // Read-only files get their write bit for the wipe; a file that survives
    // gets its permissions back.
    const bool writable = entry.isRegular;
    bool modeChanged = false;
    if (writable && !(entry.mode & S_IWUSR)) {
        if (file::setMode(path, entry.mode | S_IWUSR, nullptr))
            modeChanged = true;
        else
            ok = false;
    }

    const qint64 length = entry.isSymLink ? 0 : entry.size;
    m_view.setCaption(Caption::Size, entry.isSymLink ? kbText(0) : kbText(sizeKb(length)));
    m_view.setCaption(Caption::CurrentFile, currentFileText(displayName(path)));
    m_view.processEvents();

    if (!writePasses(path, length, passes, writable))
        ok = false;

    QString current = path;
    if (ok && renameAndDelete(directory, path, &current))
        return entry.isSymLink ? Outcome::LinkRemoved : Outcome::Wiped;
    if (modeChanged)
        file::setMode(current, entry.mode, nullptr);
    return Outcome::Failed;
}

bool WipeEngine::writePasses(const QString& path, qint64 length, const std::vector<Fill>& passes, bool writable)
{
    bool ok = true;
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
    return ok;
}

// Renames the file to a throw-away name and deletes that. A name already
// taken is passed over for the next one; only what was renamed here is ever
// deleted. `current` is left at the name the file has in the end.
bool WipeEngine::renameAndDelete(const QString& directory, const QString& path, QString* current)
{
    for (int attempt = 0; attempt < kThrowAwayAttempts; ++attempt) {
        const QString throwAway = joinPath(directory, throwAwayName(attempt));
        const int error = files::renameNoReplace(file::encodeName(path), file::encodeName(throwAway));
        if (error == 0) {
            *current = throwAway;
            return file::removeFile(throwAway, nullptr);
        }
        if (error != EEXIST && error != ENOTEMPTY)
            return false;
    }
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
