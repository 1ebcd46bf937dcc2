/*
 * Shuffles a password's characters into a different order, stirring a clock-derived seed into the
 * caller's RandomSource before each try.
 */
#include "passwords/Scramble.h"

#include "store/Clock.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/RandomSource.h"

#include <QList>

bool canScramble(const QString& password)
{
    for (QChar c : password)
        if (c != password.at(0))
            return true;
    return false;
}

QString SUB_SCRAMBLE(const QString& password, RandomSource& random, const Clock& clock, Error* error)
{
    if (error)
        *error = Error();
    if (!canScramble(password)) {
        if (error)
            *error = Error::make(Error::BadArgument, QStringLiteral("Tessarin"),
                                 QStringLiteral("A password of one repeated character cannot be scrambled."));
        return password;
    }

    const int n = int(password.size());
    QString result;
    do {
        random.stir(SUB_RANDOM_SEED(scrambleSeedText(clock.now())).toLatin1());
        QList<bool> used(n, false);
        result.clear();
        result.reserve(n);
        // Draws distinct positions by rejection, building a permutation of the password.
        while (result.size() < n) {
            const int at = random.index(n);
            if (used[at])
                continue;
            used[at] = true;
            result += password.at(at);
        }
    } while (result == password);
    return result;
}
