#pragma once

#include "store/Records.h"

#include <QDate>
#include <QString>

struct ProgramState;
class MainWindowApi;
class Prompter;

// What the add/edit dialog has on screen when OK is pressed.
struct EntryInput
{
    QString title;
    QString general;
    QString userName;
    QString password;
    QString password2;        // the retyped password (optional)
    QString url;
    QString email;
    QDate expiration;         // invalid: the picker is unticked (no expiration)
    // A stored expiration that is no date this system reads ("31.12.2026"
    // written elsewhere): stored again as it is while the user leaves the
    // expiration controls alone. Empty otherwise; wins over `expiration`.
    QString keptExpiration;
    QString applicationPath;  // as the path panel shows it, NoFileSpecified when none
    QString parameters;       // the parameters box as it is
};

enum class EntryDialogMode { Add, Edit };

// Texts of the associated-file controls while no file is chosen.
inline const QString NoFileSpecified = QStringLiteral("<No File Specified>");
inline const QString ParametersPlaceholder = QStringLiteral("< Parameters >");

struct EntryOkResult
{
    // Stay: a question or message stopped OK; the dialog stays open with its
    // input. Close: the entry was written (or an unexpected failure ended
    // the command); the dialog closes.
    enum Outcome { Stay, Close };
    Outcome outcome = Stay;
    // The web address the dialog shows afterwards: "http://" is put in front
    // when the user accepted the completed address, even if a later check
    // stopped OK.
    QString url;
    int tableIndex = -1; // the written entry, when stored
};

// OK of the add/edit dialog: the checks in their order (past expiration,
// web address prefix, retyped password, then the mode's own title and
// duplicate rules), then the record is written, the password history pushed
// (edit), the main list rebuilt, the file marked changed and the event
// logged. `openingPassword` is the trimmed password the dialog opened with.
// The main window is enabled again when the command ends.
EntryOkResult acceptEntry(EntryDialogMode mode, const EntryInput& input, const QString& openingPassword,
                          ProgramState& state, Prompter& prompter, MainWindowApi& main);

// Whether the open file can take one more entry; when it is full the user is
// told so before anything is typed into an add window that could not be
// kept.
bool entryCanBeAdded(const ProgramState& state, Prompter& prompter);

// Slot 1 takes `openingPassword` after the older ones moved down one slot;
// the fifth falls out.
void pushPasswordHistory(EntryRecord& record, const QString& openingPassword);

// The trimmed texts of an entry as the edit dialog starts with them.
struct EntryDialogValues
{
    QString title, general, userName, password, url, email;
    QDate expiration;            // invalid: none ("NONE" or not readable as a date)
    QString unreadableExpiration; // the stored text when it is neither "NONE" nor a date
    QString applicationPath;     // empty: no file
    QString parameters;
    QString notes;
};
EntryDialogValues entryDialogValues(const EntryRecord& record, const QDate& today);

// The web address rule: a non-empty address with neither "://" nor "www."
// (case matters) is offered with "http://" in front.
bool urlNeedsPrefix(const QString& url);
