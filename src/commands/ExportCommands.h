#pragma once

#include "commands/FileCommands.h"

// "Create SQLite Database..." (Ctrl+M): asks, then writes every entry of the
// open file into "<title>.db" in the program directory, enciphered with the
// file password when the file has one, and says where it went.
void MNU_DATABASE(CommandContext& c);

// The password a file's database is keyed with: the file's password as
// stored, or none for a file without one. False for a file whose password
// is stored empty (it was made of spaces): there is nothing to key with, and
// a plain database is not what was promised.
bool databasePasswordOf(const HeaderRecord& header, QString& password);
