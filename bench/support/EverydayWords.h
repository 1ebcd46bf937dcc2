#pragma once

// Text of everyday words for the benches' entries, the same on every run.

#include <QString>

#include <iterator>
#include <random>

class EverydayWords
{
public:
    explicit EverydayWords(unsigned seed = 2026) : m_gen(seed) {}

    // `n` words drawn at random, separated by spaces.
    QString operator()(int n)
    {
        static const char* const kWords[] = {"account", "bank",   "mail",    "server", "login", "home",   "office",
                                             "travel",  "shop",   "forum",   "router", "cloud", "backup", "music",
                                             "photo",   "family", "savings", "wiki",   "code",  "print"};
        QString s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += QLatin1Char(' ');
            s += QString::fromLatin1(kWords[m_gen() % std::size(kWords)]);
        }
        return s;
    }

    // The same draws, for a bench's own choices between the words.
    std::mt19937& generator() { return m_gen; }

private:
    std::mt19937 m_gen;
};
