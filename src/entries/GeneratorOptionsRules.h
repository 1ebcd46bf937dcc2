#pragma once

#include "passwords/PasswordGenerator.h"

#include <QString>

struct CONFIG_RECORD;

// The exclude box of the generator options window takes at most this many.
constexpr int MaxExcludeTyped = 20;

// Whether the exclude text shuts out every digit: at least ten characters and
// all of 0 to 9 among them. Digits-only passwords could then never be made.
bool excludesAllDigits(const QString& exclude);

// Stores the options into the record's generator fields (one use and one case
// flag selected, -1; the others 0).
void storeGeneratorOptions(CONFIG_RECORD& config, const GeneratorOptions& options);
