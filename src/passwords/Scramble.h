#pragma once

#include "store/Error.h"

#include <QString>

class Clock;
class RandomSource;

// Whether a password can be scrambled at all: it must hold at least two
// different characters (case matters). The scramble button refuses the rest
// with its message.
bool canScramble(const QString& password);

// The characters of `password` in a new random order, never the order given.
// Each attempt stirs a seed made from the clock into `random` first. A
// password that cannot be scrambled comes back unchanged with *error set,
// instead of redrawing forever.
QString SUB_SCRAMBLE(const QString& password, RandomSource& random, const Clock& clock,
                     Error* error = nullptr);
