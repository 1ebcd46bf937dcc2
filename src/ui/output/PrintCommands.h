#pragma once

#include "output/Reports.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class MainWindowApi;
class PrintTarget;
class Prompter;
class QWidget;
struct ProgramState;

// The print commands. Each shows the print dialog (cancelled: nothing
// happens), draws its report and appends its log event once the job is done.
// A failure shows the command's standard error box and logs nothing. True
// when the report was printed.

// What a print command works with. `target` null: the system's print dialog
// and preview.
struct PrintContext
{
    QWidget* parent;
    ProgramState& state;
    Prompter& prompter;
    PrintTarget* target = nullptr;
};

// The field selection between entry prints: after "Print All Entries" it is
// kept for the next print; after "Print Current Entry" it is dropped, so the
// next one starts with only the password hidden.
struct FieldSelection
{
    std::optional<Reports::HiddenFields> kept;

    Reports::HiddenFields start() const { return kept.value_or(Reports::HiddenFields::defaults()); }
};

// `listOrder`: the table indexes in the order of the entry list.
// `totalEntries`: the entry count as the main window shows it.
bool printAllEntries(PrintContext& p, const std::vector<int>& listOrder, const QString& totalEntries,
                     FieldSelection& fields);
bool printCurrentEntry(PrintContext& p, const QString& totalEntries, FieldSelection& fields);
bool printEntryTitles(PrintContext& p, const QStringList& titles, const QString& totalEntries,
                      const FieldSelection& fields);

// The expirations window's "Print List": its rows as the three lists.
bool printExpiredEntries(QWidget* parent, ProgramState& state, Prompter& prompter, const QStringList& titles,
                         const QStringList& expiredDates, const QStringList& daysOver,
                         PrintTarget* target = nullptr);

// The log window's "Print Log".
bool printActivityLog(QWidget* parent, ProgramState& state, Prompter& prompter, const QStringList& lines,
                      PrintTarget* target = nullptr);
