#pragma once

#include "passwords/RandomSource.h"

#include <QList>

#include <gtest/gtest.h>

// Hands out a fixed list of draws, so a test can steer every decision, and
// counts the values stirred in.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<double> draws) : m_draws(std::move(draws)) {}

    double next() override
    {
        if (m_next >= m_draws.size()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0.0;
        }
        return m_draws.at(m_next++);
    }
    void stir(const QByteArray&) override { ++stirs; }

    bool allDrawn() const { return m_next == m_draws.size(); }
    int stirs = 0;

private:
    QList<double> m_draws;
    qsizetype m_next = 0;
};
