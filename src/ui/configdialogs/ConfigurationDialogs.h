#pragma once

#include "commands/FileCommands.h"

class QWidget;

// Options > Configuration...: leaves always-on-top and disables the main
// window, asks for the configuration password when one is required, and
// shows the configuration window over `owner`. True when its OK stored new
// settings.
bool openConfiguration(CommandContext& c, QWidget* owner);
