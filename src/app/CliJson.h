#pragma once

#include "store/Records.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

namespace Cli {

// The dump's JSON document: checksum (computed, match, stored), every entry
// with its seventeen fields, the file's form and its header without the file
// password; keys sorted, four spaces per level, as QJsonDocument indents. It
// is written by hand, in pieces of about a megabyte handed to `sink`: building
// a QJsonDocument of a large file costs several times the reading. Its
// "entries" array is also what `create --from` reads.
void writeDumpJson(const QString& form, const HeaderRecord& header, const QVector<EntryRecord>& entries,
                   const QString& computed, bool match, const std::function<void(const QByteArray&)>& sink);

} // namespace Cli
