/*
 * Overrides the main window calls that entry commands make, appending one readable line per call
 * to calls so tests can compare the exact sequence. Setters also keep their last argument in a
 * field. Getters answer from public fields a test may set first: titleText, geometry and onTop.
 */
#pragma once

#include "platform/MainWindowApi.h"

#include <QStringList>

// Stands in for the main window: records what the entry commands ask of it.
class RecordingMainWindow : public NullMainWindow
{
public:
    void SUB_ENABLE(bool enabled) override { calls << QStringLiteral("SUB_ENABLE %1").arg(enabled); }
    void setNoFileState() override { calls << QStringLiteral("setNoFileState"); }
    void setMainEnabled(bool enabled) override
    {
        mainEnabled = enabled;
        calls << QStringLiteral("setMainEnabled %1").arg(enabled);
    }
    void dropTopmost() override { calls << QStringLiteral("dropTopmost"); }
    void rebuildList(int tableIndex) override
    {
        rebuiltAt = tableIndex;
        calls << QStringLiteral("rebuildList %1").arg(tableIndex);
    }
    void showEntryCount(int count) override { calls << QStringLiteral("showEntryCount %1").arg(count); }
    void setFileTitle(const QString& title) override { calls << QStringLiteral("setFileTitle ") + title; }
    QString currentEntryTitleText() const override { return titleText; }
    void setNotesButtonEnabled(bool enabled) override
    {
        notesButtonEnabled = enabled;
        calls << QStringLiteral("setNotesButtonEnabled %1").arg(enabled);
    }
    void refreshNotesIndicator() override { calls << QStringLiteral("refreshNotesIndicator"); }
    void armClipboardIndicator() override { calls << QStringLiteral("armClipboardIndicator"); }
    void copyToClipboard(const QString& text) override
    {
        copied << text;
        // The text goes to copied, not calls; the indicator is armed through the override, so
        // calls still shows armClipboardIndicator.
        armClipboardIndicator();
    }
    QStringList copied;
    QRect mainGeometry() const override { return geometry; }
    void moveMain(int left, int top) override
    {
        // The stored geometry moves too, so a later mainGeometry returns the new position.
        geometry.moveTo(left, top);
        calls << QStringLiteral("moveMain %1 %2").arg(left).arg(top);
    }
    bool alwaysOnTop() const override { return onTop; }

    QStringList calls;
    // Both start true so a change to false shows a call was made.
    bool mainEnabled = true;
    bool notesButtonEnabled = true;
    // -2 marks that rebuildList was never called and differs from any row index and from -1.
    int rebuiltAt = -2;
    QString titleText;
    QRect geometry{100, 100, 640, 480};
    bool onTop = false;
};
