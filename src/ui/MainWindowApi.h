#pragma once

#include <QRect>
#include <QString>

// What dialogs and command logic ask of the main window. FRM_MAIN implements
// it; tests use a recording fake. Keep it narrow: add a method only when a
// dialog really has to reach into the main window.
class MainWindowApi
{
public:
    virtual ~MainWindowApi() = default;

    // Command states.
    virtual void SUB_ENABLE(bool enabled) = 0;
    virtual void setNoFileState() = 0;          // SUB_ENABLE(false) + the always-available set
    virtual void setMainEnabled(bool enabled) = 0;
    virtual void dropTopmost() = 0;             // dialog convention: leave always-on-top

    // The entry list and view. rebuildList selects the row of `tableIndex`
    // (or line 0 when -1) and shows that entry.
    virtual void rebuildList(int tableIndex) = 0;
    virtual void showEntryCount(int count) = 0; // LBL_TOTAL_ENTRIES
    virtual void setFileTitle(const QString& title) = 0;
    virtual QString currentEntryTitleText() const = 0; // LBL_TITLE as shown

    // The notes button and indicator of the main window.
    virtual void setNotesButtonEnabled(bool enabled) = 0;
    virtual void refreshNotesIndicator() = 0;   // from the current entry's stored notes
    virtual void armClipboardIndicator() = 0;

    virtual QRect mainGeometry() const = 0;
    virtual void moveMain(int left, int top) = 0;
    virtual bool alwaysOnTop() const = 0;
};
