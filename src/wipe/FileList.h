#pragma once

#include <QListWidget>

namespace tswipe {

// The files of one directory that match a pattern, hidden ones included;
// several can be selected with Shift and Ctrl.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Reads the directory again; the selection is cleared.
    void refresh();

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

} // namespace tswipe
