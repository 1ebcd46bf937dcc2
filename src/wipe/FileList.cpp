#include "wipe/FileList.h"

#include "wipe/WipeFile.h"
#include "wipe/WipeTexts.h"

#include <QRegularExpression>

#include <algorithm>

namespace tswipe {

namespace {
constexpr int kNameRole = Qt::UserRole;
}

FileList::FileList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
}

void FileList::setPath(const QString& path)
{
    m_path = path;
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileList::refresh()
{
    clear();
    if (m_path.isEmpty())
        return;
    QStringList names;
    if (!file::listNames(m_path, &names, nullptr))
        return;
    // "*.*" means every file, with or without a dot in its name.
    const QRegularExpression pattern = QRegularExpression::fromWildcard(
        m_pattern == QStringLiteral("*.*") ? QStringLiteral("*") : m_pattern, Qt::CaseInsensitive);
    sortNames(&names);
    for (const QString& name : names) {
        // Matched as shown: bytes that are no UTF-8 would fail any pattern.
        const QString shown = displayName(name);
        if (!pattern.match(shown).hasMatch())
            continue;
        // Regular files and links only: pipes, sockets and devices are no
        // files to wipe, and a link to a directory is in the directory list.
        const QString path = joinPath(m_path, name);
        file::Entry entry;
        if (!file::inspect(path, &entry, nullptr) || !(entry.isRegular || entry.isSymLink))
            continue;
        file::Entry target;
        if (entry.isSymLink && file::inspect(path, &target, nullptr, file::Follow::Yes) && target.isDirectory)
            continue;
        auto* item = new QListWidgetItem(shown, this);
        item->setData(kNameRole, name);
    }
}

QString FileList::fileName(int row) const { return item(row)->data(kNameRole).toString(); }

void sortNames(QStringList* names)
{
    std::sort(names->begin(), names->end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

} // namespace tswipe
