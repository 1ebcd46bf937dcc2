/*
 * Builds the quick-open list of information files in the program directory, and opens a chosen
 * entry through the same unsaved-changes question and open routine that the Open command uses.
 */
#include "commands/QuickFileList.h"

#include "store/Records.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList quickFileList(const QString& programDir)
{
    const QDir dir(programDir);
    QStringList names;
    // Hidden files stay out: QDir leaves dot files out unless asked.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (f.isFile() && !f.isSymLink() && hasInfoFileExtension(f.fileName()))
            names << f.fileName();
    }
    // The sort ignores case and breaks ties by case, so the order is total: "a.tsp" and "A.TSP"
    // compare equal without case, then "A.TSP" comes first because 'A' is 65 and 'a' is 97.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList paths;
    for (const QString& name : names.mid(0, QuickFileListSize))
        paths << dir.filePath(name);
    return paths;
}

void tellNoDataFiles(CommandContext& c)
{
    tell(c.prompter, MsgIcon::Information, QStringLiteral("Tessarin - No Data Files Found"),
         {QStringLiteral("No data files were found (*.tsp) in the current program directory:"), c.state.programDir,
          QString()});
}

void quickOpen(CommandContext& c, const QString& path)
{
    if (unsavedChangesPrompt(c) == ChangesPrompt::Cancelled)
        return;
    if (c.state.notesWindowOpen)
        c.host.notesWindowBeforeOpen();
    openChosenFile(c, path, true);
}
