#pragma once

#include <QString>

// A failure as the program reports it: a number, where it came from and what
// happened. Numbers below 1000 are the system's errno values; the program's
// own conditions use the codes below.
struct Error
{
    enum Code {
        None = 0,
        FileTooShort = 1001,     // fewer than 49 bytes: the head cannot be tested
        NoHeaderRecord = 1002,   // the header record is incomplete
        TooManyEntries = 1003,   // more entry records than a file may hold
        CipherFailed = 1004,     // the cipher refused a call
        WriteIncomplete = 1005,  // the device took fewer bytes than written
        TableFull = 1006,        // append beyond the entry limit
        NotEncrypted = 1007,     // an encrypted read of a plain file
        ReadFailed = 1008,       // the device reported a read error
        BadArgument = 1009,      // a caller handed an unusable value
        NotRegularFile = 1010,   // a directory, device, pipe or socket where a file was expected
        FileTooLarge = 1011,     // larger than any information file can be
        WrongPasswordOrDamaged = 1012, // the strong form's tag does not match
        UnsupportedForm = 1013,  // a strong file of a later version or an unusable cost
    };

    int number = None;
    QString source;
    QString description;

    bool isError() const { return number != None; }
    explicit operator bool() const { return isError(); }

    static Error make(int number, const QString& source, const QString& description)
    {
        return Error{number, source, description};
    }
    // From errno: `fallback` (what was being done, a path) with the system's
    // reason after it; only `fallback` when errno is not set.
    static Error fromErrno(int err, const QString& source, const QString& fallback = QString());
};
