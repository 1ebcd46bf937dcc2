#pragma once

#include <QString>

// Where the entry dialogs report an unexpected failure: the last line of the
// standard error box (showStandardError()).
namespace ErrorPlace {
inline const QString GeneratePassword = QStringLiteral("MOD_MAIN: SUB_GEN_PASSWORD");
inline const QString ScramblePassword = QStringLiteral("MOD_MAIN: SUB_SCRAMBLE");
inline const QString NotesLoad = QStringLiteral("FRM_NOTES: FORM_LOAD");
inline const QString GeneratorOk = QStringLiteral("FRM_PASSWORDS: CMD_OK_CLICK");
} // namespace ErrorPlace
