#include "store/Error.h"

#include <cstring>

Error Error::fromErrno(int err, const QString& source, const QString& fallback)
{
    if (err == 0)
        return make(ReadFailed, source, fallback.isEmpty() ? QStringLiteral("Input/output error") : fallback);
    // The system's reason is always given, beside what the caller says (a
    // path, what was being done), unless that already holds it.
    const QString reason = QString::fromLocal8Bit(std::strerror(err));
    if (fallback.isEmpty() || fallback.contains(reason))
        return make(err, source, fallback.isEmpty() ? reason : fallback);
    return make(err, source, fallback + QStringLiteral(": ") + reason);
}
