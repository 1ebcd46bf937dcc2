#include "store/Error.h"

#include <cstring>

Error Error::fromErrno(int err, const QString& source, const QString& fallback)
{
    if (err == 0)
        return make(ReadFailed, source, fallback.isEmpty() ? QStringLiteral("Input/output error") : fallback);
    return make(err, source, fallback.isEmpty() ? QString::fromLocal8Bit(std::strerror(err)) : fallback);
}
