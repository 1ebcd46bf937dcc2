/*
 * A Prompter for tests that shows nothing: every message and file choice is kept in public fields
 * the test reads afterwards, and replies come from queues the test fills before the code under
 * test asks. The callbacks let a test act at the moment a box appears or events are pumped.
 */
#pragma once

#include "platform/Prompter.h"

#include <QQueue>
#include <QVector>

#include <functional>

// Records every message and answers from a queue; once the queue is empty it
// presses the box's default button. Choosers answer from their own queues
// (empty = cancelled).
class ScriptedPrompter : public Prompter
{
public:
    MsgAnswer message(const Message& m) override
    {
        messages.append(m);
        if (onMessage)
            onMessage(m);
        // A queued answer is returned as is, even one that is not among the box's buttons; with
        // the queue empty the box's own default is returned, so an unscripted question takes the
        // default path.
        return answers.isEmpty() ? m.defaultButton : answers.dequeue();
    }
    QString chooseOpenFile(const FileChoice& c) override
    {
        choices.append(c);
        return openFiles.isEmpty() ? QString() : openFiles.dequeue();
    }
    QString chooseSaveFile(const FileChoice& c) override
    {
        choices.append(c);
        return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
    }
    // Folder requests are answered but not kept in choices, so choices only ever holds open and
    // save requests.
    QString chooseFolder(const QString&, const QString&) override
    {
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    void status(const QString& text) override { statuses.append(text); }
    void progress(int percent) override { percents.append(percent); }
    void processEvents() override
    {
        ++eventRuns;
        if (onEvents)
            onEvents();
    }

    QStringList titles() const
    {
        QStringList t;
        for (const Message& m : messages)
            t << m.title;
        return t;
    }

    QVector<Message> messages;
    QQueue<MsgAnswer> answers;
    QVector<FileChoice> choices;
    QQueue<QString> openFiles, saveFiles, folders;
    QStringList statuses;
    QVector<int> percents;
    int eventRuns = 0;
    std::function<void(const Message&)> onMessage;
    std::function<void()> onEvents;
};
