#pragma once

#include "store/EntryTable.h"

#include <QString>
#include <QStringList>

#include <functional>

// The texts the copy commands put on the clipboard and the password history
// shows. Values are the trimmed fields as stored: no "&" doubling, the
// password in plain text. The entry texts are built without leaving pieces
// of them behind in freed memory: the caller owns the only copy and wipes it
// (SecretWipe) once it is on the clipboard.
namespace ClipboardTexts {

enum class Layout { CurrentEntry, AllEntries };

// Ten lines ("Title: " tab title ... "Entry Notes: " tab notes), each ending
// in CR LF, then one empty line. The e-mail line differs between the layouts.
QString entryBlock(const EntryRecord& entry, Layout layout);

// Every record of the table in table order. `progress(slot, last)` is called
// after each record (for the bar and the pending events).
QString allEntries(const EntryTable& table, const std::function<void(int, int)>& progress = {});

// The titles in list order, joined by CR LF (none after the last).
QString titleList(const QStringList& titles);

// "The last five passwords for this entry were:", an empty line and the five
// numbered lines.
QStringList historyLines(const EntryRecord& entry);

} // namespace ClipboardTexts
