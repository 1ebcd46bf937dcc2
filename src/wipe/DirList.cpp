/*
 * Shows a directory as a tree: the chain of its ancestors from "/" down, with its subdirectories
 * as children of the last one. Each row keeps its full path under kPathRole, so activating a row
 * is just setPath of that path. setPath checks the target; only if it can be listed does it store
 * the path, rebuild the rows through fill() and send pathChanged. A failure comes back as an
 * errno, or as openFailed when it started from the list.
 */
#include "wipe/DirList.h"

#include "wipe/FileList.h"
#include "wipe/WipeFile.h"
#include "wipe/WipeTexts.h"

#include <QDir>
#include <QHeaderView>
#include <QStyle>

#include <cerrno>

namespace tswipe {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

DirList::DirList(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(12);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        if (const int error = setPath(item->data(0, kPathRole).toString()))
            Q_EMIT openFailed(error);
    });
}

int DirList::setPath(const QString& path)
{
    // Relative paths are taken from the current directory, or from the root before there is one.
    // From "/home/user", ".." becomes "/home" and "docs" becomes "/home/user/docs".
    const QString clean = QDir::cleanPath(QDir(m_path.isEmpty() ? QDir::rootPath() : m_path).absoluteFilePath(path));
    file::Entry entry;
    int error = 0;
    if (!file::inspect(clean, &entry, &error, file::Follow::Yes))
        return error == ENOTDIR ? ENOTDIR : ENOENT;
    if (!entry.isDirectory)
        return ENOTDIR;
    if (!file::canList(clean, &error))
        return error;
    // Nothing has changed before this point, so a failing path leaves the previous directory
    // shown.
    m_path = clean;
    fill();
    Q_EMIT pathChanged(m_path);
    return 0;
}

void DirList::refresh() { fill(); }

void DirList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain "/", "/home", "/home/ann" down to the current directory.
    QStringList parts = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    auto* item = new QTreeWidgetItem(this, QStringList(QStringLiteral("/")));
    item->setData(0, kPathRole, QStringLiteral("/"));
    item->setIcon(0, open);
    QString soFar;
    for (const QString& part : parts) {
        soFar += QLatin1Char('/') + part;
        auto* child = new QTreeWidgetItem(item, QStringList(displayName(part)));
        child->setData(0, kPathRole, soFar);
        child->setIcon(0, open);
        item = child;
    }
    QTreeWidgetItem* current = item;

    // Directories only, and links to them: never pipes, sockets or devices.
    QStringList names;
    file::listNames(m_path, &names, nullptr);
    sortNames(&names);
    for (const QString& name : names) {
        const QString path = joinPath(m_path, name);
        file::Entry entry;
        if (!file::inspect(path, &entry, nullptr, file::Follow::Yes) || !entry.isDirectory)
            continue;
        auto* child = new QTreeWidgetItem(current, QStringList(displayName(name)));
        child->setData(0, kPathRole, path);
        child->setIcon(0, closed);
    }
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

} // namespace tswipe
