#pragma once

#include <QString>

// Where the program reports an unexpected failure: the last line of the
// standard error box (showStandardError()), one constant per place.
namespace ErrorPlace {
// Files
inline const QString OpenFile = QStringLiteral("MOD_MAIN: SUB_OPEN_FILE");
inline const QString Encrypt = QStringLiteral("MOD_MAIN: SUB_ENCRYPT");
inline const QString SaveFile = QStringLiteral("MOD_MAIN: SUB_SAVE_FILE");
inline const QString Import = QStringLiteral("FRM_MAIN: SUB_IMPORT");
inline const QString ChangeFileTitle = QStringLiteral("FRM_CHANGE_FILE_TITLE: CMD_CHANGE_CLICK");
inline const QString DeleteFile = QStringLiteral("FRM_MAIN: MNU_DELETE_FILE_CLICK");
inline const QString SendToFloppy = QStringLiteral("FRM_MAIN: MNU_FLOPPY_CLICK");
inline const QString SendToOther = QStringLiteral("FRM_MAIN: MNU_OTHER_Click");
// Entries
inline const QString GeneratePassword = QStringLiteral("MOD_MAIN: SUB_GEN_PASSWORD");
inline const QString ScramblePassword = QStringLiteral("MOD_MAIN: SUB_SCRAMBLE");
inline const QString NotesLoad = QStringLiteral("FRM_NOTES: FORM_LOAD");
inline const QString GeneratorOk = QStringLiteral("FRM_PASSWORDS: CMD_OK_CLICK");
} // namespace ErrorPlace
