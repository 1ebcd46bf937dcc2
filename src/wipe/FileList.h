#pragma once

#include <QListWidget>

namespace tswipe {

// The files of one directory that match a pattern (case ignored), hidden ones
// included; several can be selected with Shift and Ctrl.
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
    // The name of entry `row` as it is on disk; the list shows it readably.
    QString fileName(int row) const;

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// Orders names as the lists show them: case ignored, then case.
void sortNames(QStringList* names);

} // namespace tswipe
