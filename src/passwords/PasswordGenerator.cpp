/*
 * Builds passwords from the generator options and a seed taken from the current moment.
 * SUB_GEN_PASSWORD stirs the digit text that SUB_RANDOM_SEED derives from generatorSeedText into
 * the caller's RandomSource. generatePassword then draws letters and digits, rejects the excluded
 * ones, applies the case option and overwrites positions with special characters. SUB_RANDOM_SEED
 * runs its own SeededRandom through restarts on texts derived from the digest, so the same text
 * always gives the same result.
 */
#include "passwords/PasswordGenerator.h"

#include "store/Clock.h"
#include "config/ConfigRecord.h"
#include "store/Cp1252.h"
#include "crypto/Digest.h"
#include "store/FixedText.h"
#include "passwords/RandomSource.h"

#include <QLocale>

#include <array>

namespace {

// Draws a number Int(r * 1998 + 1998), four digits from 1998 to 3995.
inline int fourDigits(RandomSource& random)
{
    return int(random.next() * 1998 + 1998);
}

inline int digitAt(const QByteArray& digits, int i)
{
    return digits.at(i) - '0';
}

inline char charAtRandom(const QByteArray& text, RandomSource& random)
{
    return text.at(random.index(int(text.size())));
}

// Characters of the exclude text as the generator compares them: per ASCII
// code, whether it is excluded without regard to case (letters and digits)
// and whether it is excluded exactly (special characters).
struct Exclusions
{
    std::array<bool, 128> upper{};
    std::array<bool, 128> exact{};

    explicit Exclusions(const QString& exclude)
    {
        for (QChar c : FixedText::trimmed(exclude)) {
            if (c.unicode() < 128)
                exact[c.unicode()] = true;
            const QChar u = c.toUpper();
            if (u.unicode() < 128)
                upper[u.unicode()] = true;
        }
    }

    // The candidate is uppercased first, so excluding 'a' also rejects 'A', and the case option
    // applied later cannot bring back an excluded letter.
    bool excludesCandidate(char c) const { return upper[static_cast<unsigned char>(QChar::toUpper(c))]; }

    bool anySpecialAllowed() const
    {
        for (QChar s : SpecialCharacters)
            if (!exact[s.unicode()])
                return true;
        return false;
    }

    // Checking 'A'..'Z' also answers for the small letters, because candidates are compared in
    // upper case.
    bool anyAllowed(char from, char to) const
    {
        for (char c = from; c <= to; ++c)
            if (!excludesCandidate(c))
                return true;
        return false;
    }
};

// With Letters, capitals and small letters each come half the time. With Both, a capital, a small
// letter or a digit each come a third of the time.
char drawCandidate(GeneratorOptions::Use use, RandomSource& random)
{
    const auto capital = [&] { return char(random.index(26) + 'A'); };
    const auto small = [&] { return char(random.index(26) + 'a'); };
    const auto digit = [&] { return char(random.index(10) + '0'); };
    switch (use) {
    case GeneratorOptions::Use::Letters:
        return random.index(2) == 0 ? capital() : small();
    case GeneratorOptions::Use::Numbers:
        return digit();
    case GeneratorOptions::Use::Both:
        break;
    }
    switch (random.index(3)) {
    case 0:
        return capital();
    case 1:
        return small();
    default:
        return digit();
    }
}

} // namespace

GeneratorOptions GeneratorOptions::fromConfig(const CONFIG_RECORD& c)
{
    GeneratorOptions o;
    if (c.GEN_LETTERS != 0)
        o.use = Use::Letters;
    else if (c.GEN_NUMBERS != 0)
        o.use = Use::Numbers;
    else
        o.use = Use::Both;
    if (c.GEN_UPPER != 0)
        o.letterCase = Case::Upper;
    else if (c.GEN_LOWER != 0)
        o.letterCase = Case::Lower;
    else
        o.letterCase = Case::Both;
    // Only the value 1 turns specials on; any other non-zero value leaves them off.
    o.special = c.GEN_SPECIAL == 1;
    o.length = c.GEN_LENGTH;
    o.exclude = c.GEN_EXCLUDE;
    return o;
}

QString SUB_RANDOM_SEED(const QString& text)
{
    const QByteArray digest = Digest::textOf(Cp1252::encode(text)).toLatin1();

    qint64 accumulator = 0;
    for (char c : digest)
        accumulator += c + 139;
    SeededRandom random(QByteArray::number(accumulator));

    QByteArray s1;
    s1.reserve(digest.size() * 4);
    // Each digest byte plus a draw of 1998..3995 is appended in decimal; a byte of 65 gives
    // 2063..4060.
    for (char c : digest)
        s1 += QByteArray::number(c + fourDigits(random));
    random.restart(s1);

    QByteArray s2;
    s2.reserve(s1.size() * 4);
    // One four-digit draw per character of s1 makes s2 four times as long, so s1 is the shorter
    // text below.
    for (qsizetype i = 0; i < s1.size(); ++i)
        s2 += QByteArray::number(fourDigits(random));

    // Pairs of digits, one from each text, combined by exclusive or.
    QByteArray s3;
    const qsizetype shorter = qMin(s1.size(), s2.size());
    // Walks digit pairs, dropping an odd last digit. Two values up to 99 give an XOR up to 127,
    // e.g. 37 ^ 58 = 31.
    for (qsizetype i = 0; i + 1 < shorter; i += 2) {
        const int a = digitAt(s1, int(i)) * 10 + digitAt(s1, int(i + 1));
        const int b = digitAt(s2, int(i)) * 10 + digitAt(s2, int(i + 1));
        s3 += QByteArray::number(a ^ b);
    }
    random.restart(s3);

    QByteArray s4;
    s4.reserve(s3.size() * 2);
    // Each s3 position adds one character picked from s3 and one digit 0..8, so s4 is twice as
    // long as s3.
    for (qsizetype i = 0; i < s3.size(); ++i) {
        s4 += charAtRandom(s3, random);
        s4 += char('0' + random.index(9));
    }

    QByteArray t;
    t.reserve(200);
    for (int i = 0; i < 200; ++i)
        t += charAtRandom(s4, random);
    random.restart(t);

    QByteArray s5;
    for (qsizetype i = 0; i < s3.size(); ++i)
        s5 += QByteArray::number(digitAt(s3, int(i)) ^ digitAt(s4, random.index(int(s4.size()))));
    random.stir(s5);

    QByteArray s6;
    s6.reserve(s5.size());
    for (qsizetype i = 0; i < s5.size(); ++i)
        s6 += charAtRandom(s5, random);
    return QString::fromLatin1(s6);
}

QString generatorSeedText(const QDateTime& now)
{
    const QLocale locale;
    // Seconds since midnight with two decimals (13:05:07.250 gives "47107.25"), then the locale's
    // short date and long time.
    const double seconds = now.time().msecsSinceStartOfDay() / 1000.0;
    return QString::number(seconds, 'f', 2) + locale.toString(now.date(), QLocale::ShortFormat)
        + locale.toString(now.time(), QLocale::LongFormat);
}

QString scrambleSeedText(const QDateTime& now)
{
    const QLocale locale;
    const double seconds = now.time().msecsSinceStartOfDay() / 1000.0;
    return QString::number(seconds, 'f', 2) + locale.toString(now, QLocale::ShortFormat)
        + locale.toString(now.date(), QLocale::ShortFormat);
}

QString generatePassword(const GeneratorOptions& options, RandomSource& random, Error* error)
{
    if (error)
        *error = Error();
    // A length of 2 becomes 4; a length of 30 becomes 25.
    const int length = qBound(MinPasswordLength, options.length, MaxPasswordLength);
    const Exclusions excluded(options.exclude);

    // A stored exclude text can hold all ten digits (the options window stops
    // that, a hand-edited file does not); drawing would then never end.
    const bool letters = options.use != GeneratorOptions::Use::Numbers;
    const bool digits = options.use != GeneratorOptions::Use::Letters;
    // Fails only when no kind the option allows has a character left. With Both and every letter
    // excluded, drawing still ends because digits remain.
    if (!(letters && excluded.anyAllowed('A', 'Z')) && !(digits && excluded.anyAllowed('0', '9'))) {
        if (error)
            *error = Error::make(Error::BadArgument, QStringLiteral("Tessarin"),
                                 QStringLiteral("The excluded characters leave no character "
                                                "to make a password from."));
        return QString();
    }

    QByteArray result;
    result.reserve(length);
    // Rejected candidates are redrawn until there are `length` accepted characters.
    while (result.size() < length) {
        const char c = drawCandidate(options.use, random);
        if (!excluded.excludesCandidate(c))
            result += c;
    }

    if (options.letterCase == GeneratorOptions::Case::Upper)
        result = result.toUpper();
    else if (options.letterCase == GeneratorOptions::Case::Lower)
        result = result.toLower();

    // The stored exclude text holds at most 24 characters, fewer than the 32
    // specials; the check only matters for a longer text handed in directly.
    if (options.special && excluded.anySpecialAllowed()) {
        // Makes length / 3 placements, so 3 for a length of 10. Positions are drawn independently
        // and may repeat, so fewer positions can end up special. Excluded specials are redrawn
        // without counting.
        for (int placed = 0; placed < length / 3;) {
            const int position = int(random.next() * length);
            const QChar special = SpecialCharacters.at(random.index(int(SpecialCharacters.size())));
            if (excluded.exact[special.unicode()])
                continue;
            result[position] = char(special.unicode());
            ++placed;
        }
    }
    return QString::fromLatin1(result);
}

QString SUB_GEN_PASSWORD(const CONFIG_RECORD& config, RandomSource& random, const Clock& clock, Error* error)
{
    // Stirs rather than restarts, so the clock seed adds to the state the source already holds.
    random.stir(SUB_RANDOM_SEED(generatorSeedText(clock.now())).toLatin1());
    return generatePassword(GeneratorOptions::fromConfig(config), random, error);
}
