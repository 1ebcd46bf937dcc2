#pragma once

// What a screen reader is told about the program's drawn controls: panel
// buttons are push buttons with a Press action, value panels carry their
// caption and value in their name. install() is safe to call repeatedly;
// the widgets call it when they are built.
namespace AccessibleWidgets {
void install();
} // namespace AccessibleWidgets
