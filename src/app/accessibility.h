#pragma once
// What a screen reader is told about the program's controls beyond Qt's own defaults.
#include <QString>

namespace qrt {

// A menu or toolbar entry's label without the keys the language file writes after a tab:
// the action carries its shortcut itself, which Qt shows in the menu and tells a screen
// reader apart from the name ("New", not "New<tab>Ctrl+N").
QString WithoutShortcut(const QString& text);
// A label as a name is spoken: without the shortcut and the mnemonic marks ("&Toolbar").
QString SpokenLabel(const QString& text);

// Accessible interfaces for the program's own kinds of widget; call once before a window
// shows (repeated calls do nothing).
void InstallAccessibleInterfaces();

}  // namespace qrt
