/*
 * Checks the generator's exclude text and writes the chosen generator options into the
 * configuration record, selecting one flag in the use group and one in the case group.
 */
#include "entries/GeneratorOptionsRules.h"

#include "config/ConfigRecord.h"

bool excludesAllDigits(const QString& exclude)
{
    // Fewer than ten characters cannot hold all ten digits, so the scan is skipped. Example:
    // "0123456789" gives true, "012345678a" gives false.
    if (exclude.size() < 10)
        return false;
    for (char digit = '0'; digit <= '9'; ++digit)
        if (!exclude.contains(QLatin1Char(digit)))
            return false;
    return true;
}

void storeGeneratorOptions(CONFIG_RECORD& config, const GeneratorOptions& options)
{
    using Use = GeneratorOptions::Use;
    using Case = GeneratorOptions::Case;
    auto flag = [](bool selected) { return selected ? ConfigValue::Selected : ConfigValue::NotSelected; };
    config.GEN_LETTERS = flag(options.use == Use::Letters);
    config.GEN_NUMBERS = flag(options.use == Use::Numbers);
    config.GEN_LETTERS_NUMBERS = flag(options.use == Use::Both);
    config.GEN_UPPER = flag(options.letterCase == Case::Upper);
    config.GEN_LOWER = flag(options.letterCase == Case::Lower);
    config.GEN_UPPER_LOWER = flag(options.letterCase == Case::Both);
    // Special is stored as 1 or 0, not through the ConfigValue flags used above.
    config.GEN_SPECIAL = options.special ? 1 : 0;
    config.GEN_LENGTH = options.length;
    config.GEN_EXCLUDE = options.exclude;
}
