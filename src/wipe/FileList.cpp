#include "wipe/FileList.h"

#include "wipe/WipeFile.h"
#include "wipe/WipeTexts.h"

#include <QDir>

namespace tswipe {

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
    // "*.*" means every file, with or without a dot in its name.
    const QString filter = m_pattern == QStringLiteral("*.*") ? QStringLiteral("*") : m_pattern;
    const QStringList names = QDir(m_path).entryList(QStringList(filter),
                                                     QDir::Files | QDir::Hidden | QDir::System,
                                                     QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // Regular files and links only: pipes, sockets and devices are no
        // files to wipe.
        file::Entry entry;
        if (file::inspect(joinPath(m_path, name), &entry, nullptr) && (entry.isRegular || entry.isSymLink))
            addItem(name);
    }
}

} // namespace tswipe
