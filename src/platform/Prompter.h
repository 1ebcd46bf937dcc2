#pragma once

#include "store/ProgressSink.h"

#include <QString>
#include <QStringList>

// The one narrow way logic talks to the person at the screen: message boxes,
// file and folder choosers, and (inherited) status text, progress and a
// chance to let pending window events run. The program implements it with
// real dialogs and the main window's status panel; tests implement it with a
// script that records every message and answers from a queue.

enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct Message
{
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;        // the program's own title when empty ("Tessarin")
    QStringList lines;    // shown joined by "\n"
    // The button that Enter presses; Yes for Yes/No boxes unless told otherwise.
    MsgAnswer defaultButton = MsgAnswer::Ok;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct FileChoice
{
    QString title;
    QString startDirectory;
    QString filter;       // Qt form, e.g. "Information Files (*.TSP *.tsp);;All Files (*)"
    QString suggestedName;
};

class Prompter : public ProgressSink
{
public:
    virtual MsgAnswer message(const Message& message) = 0;

    // Empty when cancelled.
    virtual QString chooseOpenFile(const FileChoice& choice) = 0;
    virtual QString chooseSaveFile(const FileChoice& choice) = 0;
    virtual QString chooseFolder(const QString& title, const QString& startDirectory) = 0;
};

// Convenience for the common one-button boxes.
inline MsgAnswer tell(Prompter& p, MsgIcon icon, const QString& title, const QStringList& lines)
{
    return p.message(Message{icon, MsgButtons::Ok, title, lines, MsgAnswer::Ok});
}
inline MsgAnswer ask(Prompter& p, MsgIcon icon, const QString& title, const QStringList& lines,
                     MsgAnswer defaultButton = MsgAnswer::Yes)
{
    return p.message(Message{icon, MsgButtons::YesNo, title, lines, defaultButton});
}
