#pragma once

#include "store/Error.h"

#include <QDateTime>
#include <QString>

struct CONFIG_RECORD;
class Clock;
class RandomSource;

// The 32 special characters the generator mixes in, in the order the random
// index uses.
inline const QString SpecialCharacters = QStringLiteral("~`!@#$%^&*()_-+={}|[]\\:;'<>?,./\"");

constexpr int MinPasswordLength = 4;
constexpr int MaxPasswordLength = 25;

// The generator options as the generator uses them.
struct GeneratorOptions
{
    enum class Use { Letters, Numbers, Both };
    enum class Case { Upper, Lower, Both };

    Use use = Use::Both;
    Case letterCase = Case::Both;
    bool special = false;
    int length = 6;       // clamped to 4..25 when used
    QString exclude;      // characters never used; compared after trimming

    // The options stored in the configuration record. A record that breaks the
    // one-of-three rule (none or several flags set) reads as the first set
    // flag, or as "both" when none is set.
    static GeneratorOptions fromConfig(const CONFIG_RECORD& config);
};

// Makes a long digit text out of `text` through its digest text and a series of
// restarts of a generator of its own; the result depends on `text` only.
// Callers stir it into their generator.
QString SUB_RANDOM_SEED(const QString& text);

// The seed texts the generator and the scramble build from the current moment.
QString generatorSeedText(const QDateTime& now);
QString scrambleSeedText(const QDateTime& now);

// One password from `options`, drawn from `random` without seeding it. When
// the exclude text leaves no character to draw from (digits only with all ten
// digits excluded), the result is empty and *error says why.
QString generatePassword(const GeneratorOptions& options, RandomSource& random, Error* error = nullptr);

// One new password from the generator options in `config`: stirs the seed
// made from the clock into `random`, then draws as generatePassword() does.
QString SUB_GEN_PASSWORD(const CONFIG_RECORD& config, RandomSource& random, const Clock& clock,
                         Error* error = nullptr);
