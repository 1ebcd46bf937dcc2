#pragma once

#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

class BevelPanel;
class FloodBar;

// The prompter of the running program: real message boxes and file
// dialogs, and the main window's status panel and progress bar for long work.
class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget* owner) : m_owner(owner) {}

    // The status panel (hidden while there is no status), its label and the
    // progress bar of the main window.
    void setStatusWidgets(QWidget* panel, BevelPanel* label, FloodBar* bar);

    MsgAnswer message(const Message& message) override;
    QString chooseOpenFile(const FileChoice& choice) override;
    QString chooseSaveFile(const FileChoice& choice) override;
    QString chooseFolder(const QString& title, const QString& startDirectory) override;

    // A text shows the status panel in the middle of its window and disables
    // the window; an empty text hides it and enables the window again.
    void status(const QString& text) override;
    void progress(int percent) override;
    void processEvents() override;

private:
    QWidget* dialogOwner() const;

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_panel;
    QPointer<BevelPanel> m_label;
    QPointer<FloodBar> m_bar;
    bool m_disabledOwner = false;
};
