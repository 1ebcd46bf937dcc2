#pragma once

#include "platform/Prompter.h"

#include <cstdio>

// The prompter when nobody is there to answer (a signal, the end of the
// session): every box takes its default button at once and its text goes to
// the standard error stream, every chooser is cancelled, and progress shows
// nothing.
class UnattendedPrompter : public Prompter
{
public:
    MsgAnswer message(const Message& m) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(m.title), qUtf8Printable(m.lines.join(QLatin1Char(' '))));
        return m.defaultButton;
    }
    QString chooseOpenFile(const FileChoice&) override { return QString(); }
    QString chooseSaveFile(const FileChoice&) override { return QString(); }
    QString chooseFolder(const QString&, const QString&) override { return QString(); }
    void status(const QString&) override {}
    void progress(int) override {}
    void processEvents() override {}
};
