/*
 * Turns a typed configuration password into its stored 16-digit value. Typed passwords and
 * password changes are checked against that value by deriving again from the typed text.
 */
#include "config/ConfigPassword.h"

#include "config/ConfigRecord.h"
#include "store/Cp1252.h"
#include "store/FixedText.h"

#include <openssl/evp.h>

#include <array>

QString configPasswordKey(const QString& typed)
{
    QByteArray password = Cp1252::encode(FixedText::trimmed(typed));
    std::array<unsigned char, 8> out{};
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                     reinterpret_cast<const unsigned char*>(ConfigPasswordSalt),
                                     int(sizeof(ConfigPasswordSalt) - 1), ConfigPasswordRounds, EVP_sha256(),
                                     int(out.size()), out.data());
    // The encoded password bytes are zeroed once the derivation ends, whether it worked or not.
    password.fill('\0');
    if (ok != 1)
        return QString(); // matches nothing that is stored
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out.data()), int(out.size())).toHex());
}

bool configPasswordDefined(const CONFIG_RECORD& config)
{
    return FixedText::trimmed(config.CONFIG_PASSWORD) != ConfigValue::NoPassword;
}

bool configPasswordRequired(const CONFIG_RECORD& config)
{
    return isOn(config.REQUIRE_PASSWORD) && configPasswordDefined(config);
}

bool configPasswordMatches(const QString& typed, const QString& stored)
{
    const QString key = configPasswordKey(typed);
    // An empty key, from a failed derivation, is rejected, so it can never match an empty stored
    // field.
    return !key.isEmpty() && key == FixedText::trimmed(stored);
}

int configPasswordStrength(const QString& newPassword)
{
    // For example, 12 characters give 60, and 20 or more give 100. The size counts UTF-16 units.
    return qMin(100, 5 * int(newPassword.size()));
}

ConfigPasswordCheck checkConfigPasswordChange(const ConfigPasswordInput& in, const QString& stored)
{
    // Mismatch is checked first, so a short new password that differs from its confirmation
    // reports Mismatch, not TooShort.
    if (in.newPassword != in.confirm)
        return ConfigPasswordCheck::Mismatch;
    if (in.newPassword.size() < 8)
        return ConfigPasswordCheck::TooShort;
    if (in.oldInUse && !configPasswordMatches(in.oldPassword, stored))
        return ConfigPasswordCheck::WrongOld;
    return ConfigPasswordCheck::Accepted;
}
