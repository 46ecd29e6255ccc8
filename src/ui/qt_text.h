#pragma once
// Texts between the core and Qt: the core's strings as QStrings, and the language file's
// labels as menus show them and a screen reader speaks them.
#include <QString>
#include <string>

namespace qrt {

// The core's strings are UTF-8.
inline QString ToQString(const std::string& s) { return QString::fromStdString(s); }

// A menu or toolbar entry's label without the keys the language file writes after a tab:
// the action carries its shortcut itself, which Qt shows in the menu and tells a screen
// reader apart from the name ("New", not "New<tab>Ctrl+N").
QString WithoutShortcut(const QString& text);
// A label as a name is spoken: without the shortcut and the mnemonic marks ("&Toolbar").
QString SpokenLabel(const QString& text);

}  // namespace qrt
