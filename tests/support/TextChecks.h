#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Passes when every one of `parts` occurs in `text`, each after the end of the
// one before; says which is missing or out of place otherwise. (Comparing two
// indexOf() results passes when the first is missing, as -1 is less than any
// position.)
inline ::testing::AssertionResult appearInOrder(const QString& text, const QStringList& parts)
{
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) {
            return ::testing::AssertionFailure()
                << '"' << part.toStdString() << '"'
                << (text.contains(part) ? " comes too early in:\n" : " is missing from:\n") << text.toStdString();
        }
        from = at + part.size();
    }
    return ::testing::AssertionSuccess();
}
