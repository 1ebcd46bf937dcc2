#pragma once

#include "store/Error.h"
#include "platform/Prompter.h"

// The standard error box: error icon, "Tessarin - Unknown Error", and the
// lines "An unknown error has occurred: Error # <n>", the source, the
// description and the place ("FRM_MAIN: MNU_OPEN_CLICK"); an empty place
// leaves that line out.
Message standardErrorBox(const Error& error, const QString& place);

// Failures while reading a file for open or import.
Message encryptionErrorBox(const Error& error);

inline void showStandardError(Prompter& p, const Error& error, const QString& place)
{
    p.message(standardErrorBox(error, place));
}
