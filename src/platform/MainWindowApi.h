#pragma once

#include "platform/WindowConcerns.h"

// What dialogs and entry logic ask of the main window: its command states,
// its entry view and the window itself. FRM_MAIN implements it. Keep it
// narrow: add a method only when a dialog really has to reach into the main
// window, and add it to the concern it belongs to.
class MainWindowApi : public CommandStates, public EntryViewPort, public MainFrame
{
};

// Does nothing and answers with defaults for everything MainWindowApi asks;
// `Api` is MainWindowApi or an interface built on it. A test double derives
// from NullMainWindow (or NullCommandHost) and overrides only what it checks.
template <class Api>
class NullMainWindowOf : public Api
{
public:
    void SUB_ENABLE(bool) override {}
    void setNoFileState() override {}
    void setNewFileState() override {}

    void rebuildList(int) override {}
    void showEntryCount(int) override {}
    void setFileTitle(const QString&) override {}
    QString currentEntryTitleText() const override { return QString(); }
    void clearView() override {}
    void setNotesButtonEnabled(bool) override {}
    void refreshNotesIndicator() override {}
    void greyNotesIndicator() override {}
    void armClipboardIndicator() override {}
    void copyToClipboard(const QString&) override {}

    // The first hold taken and the last one given back reach
    // setMainEnabled, where a double records the window's state.
    std::shared_ptr<MainHoldCount> holds() override
    {
        if (!m_holds)
            m_holds = std::make_shared<MainHoldCount>([this](bool held) { setMainEnabled(!held); });
        return m_holds;
    }
    virtual void setMainEnabled(bool) {}
    void dropTopmost() override {}
    bool alwaysOnTop() const override { return false; }
    QRect mainGeometry() const override { return QRect(); }
    void moveMain(int, int) override {}
    void minimizeMain() override {}
    bool mainMinimized() const override { return false; }
    bool mainVisible() const override { return true; }
    void showMain() override {}
    void hideMain() override {}
    void focusMain() override {}
    void lowerMain() override {}

private:
    std::shared_ptr<MainHoldCount> m_holds;
};

using NullMainWindow = NullMainWindowOf<MainWindowApi>;
