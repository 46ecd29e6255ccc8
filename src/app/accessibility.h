#pragma once
// What a screen reader is told about the program's controls beyond Qt's own defaults.
namespace qrt {

// Accessible interfaces for the program's own kinds of widget; call once before a window
// shows (repeated calls do nothing).
void InstallAccessibleInterfaces();

}  // namespace qrt
