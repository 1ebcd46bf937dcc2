#pragma once

#include "commands/FileCommands.h"

// "Create SQLite Database..." (Ctrl+M): asks, then writes every entry of the
// open file into "<title>.db" in the program directory, enciphered with the
// file password when the file has one, and says where it went.
void MNU_DATABASE(CommandContext& c);
