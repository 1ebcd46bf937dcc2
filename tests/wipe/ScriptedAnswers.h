#pragma once

#include "wipe/WipeView.h"

#include <deque>
#include <ostream>
#include <functional>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Records every message box a test run shows and answers from a queue;
// Yes (or OK) once the queue is empty.
struct ScriptedAnswers {
    tswipe::MsgAnswer answer(const tswipe::Message& m)
    {
        messages.push_back(m);
        if (onMessage)
            onMessage(m);
        if (!answers.empty()) {
            const tswipe::MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return m.buttons == tswipe::MsgButtons::YesNo ? tswipe::MsgAnswer::Yes : tswipe::MsgAnswer::Ok;
    }

    std::vector<tswipe::Message> messages;
    std::deque<tswipe::MsgAnswer> answers;
    std::function<void(const tswipe::Message&)> onMessage;
};
