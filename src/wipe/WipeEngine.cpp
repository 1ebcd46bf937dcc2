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
    listSelection();
    if (!leaveOutHardLinks()) {
        m_folder.reset();
        return;
    }

    beginRun();
    measureSelection();
    step(Step::Listed);
    runMethod(m_state.method);
    m_folder.reset();
    m_listed.clear();

    m_view.setCaption(Caption::Selected, QStringLiteral("Selected:"));
    m_view.setControlsEnabled(true);
    selectionDisplay();
    m_running = false;
}

// Overwriting a file with other names overwrites what those names show, and
// only the selected name goes. Such files are wiped only after a Yes; on No
// they are left out of the run. A file all of whose names are selected goes
// entirely and needs no question. False when nothing is left to wipe.
void WipeEngine::listSelection()
{
    m_listed.assign(size_t(m_view.fileCount()), Listed());
    m_skipped.clear();
    m_folder.reset();
    const QString directory = m_view.directoryPath();
    if (directory.isEmpty()
        || files::openFolder(file::encodeName(directory), files::Links::Follow, &m_folder) != 0)
        return;
    for (int i = 0; i < m_view.fileCount(); ++i) {
        Listed& listed = m_listed[size_t(i)];
        if (inRun(i))
            listed.found = files::statAt(m_folder.get(), file::encodeName(m_view.fileName(i)), &listed.st) == 0;
    }
}

bool WipeEngine::leaveOutHardLinks()
{
    std::vector<std::pair<int, Listed*>> shared;
    std::map<std::pair<quint64, quint64>, qint64> selectedNames;
    for (int i = 0; i < m_view.fileCount(); ++i) {
        Listed& listed = m_listed[size_t(i)];
        if (!inRun(i) || !listed.found)
            continue;
        if (S_ISREG(listed.st.st_mode) && listed.st.st_nlink > 1) {
            shared.emplace_back(i, &listed);
            ++selectedNames[{quint64(listed.st.st_dev), quint64(listed.st.st_ino)}];
        }
    }
    QStringList lines;
    std::vector<int> linked;
    for (const auto& [index, listed] : shared) {
        const qint64 names = qint64(listed->st.st_nlink);
        if (selectedNames[{quint64(listed->st.st_dev), quint64(listed->st.st_ino)}] >= names) {
            listed->allowedLinks = listed->st.st_nlink; // every name goes
            continue;
        }
        lines << displayName(m_view.fileName(index)) + QStringLiteral(" (%1 names)").arg(names);
        linked.push_back(index);
    }
    if (linked.empty())
        return true;
    if (m_view.message({MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Hard Links"), hardLinksText(lines)})
        == MsgAnswer::Yes) {
        for (int i : linked)
            m_listed[size_t(i)].allowedLinks = m_listed[size_t(i)].st.st_nlink;
        return true;
    }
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
    for (int i = 0; i < m_view.fileCount(); ++i) {
        if (!inRun(i))
            continue;
        ++m_state.selectedCount;
        const Listed& listed = m_listed[size_t(i)];
        if (!listed.found)
            continue;
        if (S_ISLNK(listed.st.st_mode))
            ++m_state.linkCount;
        else
            m_state.totalSizeKb += sizeKb(qint64(listed.st.st_size));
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
    const Outcome outcome = wipeFile(index, passes);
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
        QString text = noticeText(tally.failed);
        if (!m_skipped.isEmpty())
            text += QStringLiteral("\n\nLeft alone because the folder changed during the wipe:\n")
                + m_skipped.join(QLatin1Char('\n'));
        m_view.message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Tessarin - File Wipe Notice"), text});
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

void WipeEngine::step(Step at)
{
    if (m_stepHook)
        m_stepHook(at);
}

// Overwrites, renames and deletes one file. Every step is attempted as far as
// it is safe. A symbolic link is removed, never written through: that would
// overwrite the file it points to. Pipes, sockets and devices are not ours to
// write either. The file is opened once, as the entry that was looked at when
// the run started; a read-only one gets its write bit on that descriptor and,
// if it survives, its mode back the same way.
WipeEngine::Outcome WipeEngine::wipeFile(int index, const std::vector<Fill>& passes)
{
    const QString name = m_view.fileName(index);
    const QString path = joinPath(m_view.directoryPath(), name);
    const QByteArray native = file::encodeName(name);
    const Listed& listed = m_listed[size_t(index)];
    const bool isLink = listed.found && S_ISLNK(listed.st.st_mode);
    const bool isRegular = listed.found && S_ISREG(listed.st.st_mode);

    int code = listed.found && (isRegular || isLink) ? 0 : ENOENT;
    files::Fd fd;
    bool modeChanged = false;
    struct stat opened = listed.st;
    if (isRegular) {
        code = files::openListedForWriteAt(m_folder.get(), native, listed.st, listed.allowedLinks, &fd, &modeChanged);
        if (code == 0 && ::fstat(fd.get(), &opened) != 0)
            code = errno;
    }
    const qint64 length = fd.valid() ? qint64(opened.st_size) : 0;

    m_view.setCaption(Caption::Size, kbText(sizeKb(length)));
    m_view.setCaption(Caption::CurrentFile, currentFileText(displayName(path)));
    m_view.processEvents();
    if (fd.valid())
        step(Step::Opened);

    if (!writePasses(fd.get(), length, passes) && code == 0)
        code = EIO;
    if (code == 0) {
        code = removeName(native, opened);
        if (code == 0)
            return isLink ? Outcome::LinkRemoved : Outcome::Wiped;
    }
    if (modeChanged)
        ::fchmod(fd.get(), listed.st.st_mode & 07777);
    if (code == files::Changed || code == files::HardLinked) {
        m_skipped << displayName(name) + QStringLiteral(": ")
                + (code == files::Changed ? QStringLiteral("no longer the file that was selected")
                                          : QStringLiteral("it has other names now"));
    }
    return Outcome::Failed;
}

// The passes over the open file `fd`; with no file (-1) only the bar moves.
bool WipeEngine::writePasses(int fd, qint64 length, const std::vector<Fill>& passes)
{
    bool ok = true;
    const double steps = double(passes.size() + 1);
    m_view.setBar(Bar::Current, 1 / steps * 100);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (size_t k = 0; k < passes.size(); ++k) {
        const unsigned char fill = fillByte(passes[k]);
        if (fd >= 0) {
            const double from = double(k + 1) / steps * 100;
            const double to = double(k + 2) / steps * 100;
            auto afterPiece = [&](qint64 written) {
                if (sinceEvents.elapsed() < kEventIntervalMs)
                    return;
                m_view.setBar(Bar::Current, from + (to - from) * double(written) / double(length));
                m_view.processEvents();
                sinceEvents.restart();
            };
            if (files::overwritePass(fd, length, fill, afterPiece) != 0)
                ok = false;
            step(Step::PassWritten);
        }
        m_view.setBar(Bar::Current, double(k + 2) / steps * 100);
    }
    return ok;
}

// Renames the name to a throw-away name and deletes that, both in the run's
// folder and only while the name stands for `expected`. A throw-away name
// already taken is passed over for the next one; only what was renamed here
// is ever deleted, and something swapped in between the look and the rename
// goes back to its name.
int WipeEngine::removeName(const QByteArray& name, const struct stat& expected)
{
    struct stat now;
    if (const int err = files::statAt(m_folder.get(), name, &now))
        return err;
    if (!files::sameFile(now, expected))
        return files::Changed;
    for (int attempt = 0; attempt < kThrowAwayAttempts; ++attempt) {
        const QByteArray throwAway = file::encodeName(throwAwayName(attempt));
        const int err = files::renameNoReplaceAt(m_folder.get(), name, m_folder.get(), throwAway);
        if (err == EEXIST || err == ENOTEMPTY)
            continue;
        if (err != 0)
            return err;
        const int removed = files::unlinkIfSameAt(m_folder.get(), throwAway, expected);
        if (removed == files::Changed)
            files::renameNoReplaceAt(m_folder.get(), throwAway, m_folder.get(), name);
        if (removed == 0)
            files::syncFolder(m_folder.get());
        return removed;
    }
    return EEXIST;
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
