#pragma once

#include "platform/ClipboardPort.h"

#include <QStringList>

// The clipboard of the tests: records what the program puts there and how
// often it clears its own; `refuses` plays a clipboard that takes nothing.
class ClipboardDouble : public ClipboardPort
{
public:
    bool setText(const QString& t) override
    {
        texts << t;
        text = t;
        return !refuses;
    }
    bool clearOwn() override
    {
        ++clears;
        return true;
    }

    QStringList texts; // everything put there, oldest first
    QString text;      // the last of them
    int clears = 0;
    bool refuses = false;
};
