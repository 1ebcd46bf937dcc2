#pragma once

#include <QTreeWidget>

namespace tswipe {

// The directory list: the path from the root down to the current directory,
// then the directories inside it. Double click (or Enter) opens one.
class DirList : public QTreeWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Shows `path`; on failure keeps the previous directory and returns errno.
    int setPath(const QString& path);
    void refresh();

Q_SIGNALS:
    void pathChanged(const QString& path);
    // A directory chosen in the list could not be opened.
    void openFailed(int error);

private:
    void fill();

    QString m_path;
};

} // namespace tswipe
