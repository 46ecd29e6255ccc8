#pragma once
// The text forms of the values the program keeps in its settings ("Backup" group). Pure
// string work so that the rules can be checked without a window.
#include <optional>
#include <string>
#include <string_view>

#include "model/radio_image.h"

namespace qrt {

// "LastModel": 16 upper-case two-digit hex numbers joined by ":" (47 characters).
std::string FormatModelSetting(const ModelRecord& record);
// Accepts only exactly 16 fields of one or two hex digits each.
std::optional<ModelRecord> ParseModelSetting(std::string_view text);

// The short name of a port shown in the status bar: "ttyUSB0" for "/dev/ttyUSB0", "pts/0"
// for "/dev/pts/0", "virtual" as it is.
std::string PortShortName(std::string_view path);

// "LastWinPos": the ten numbers of a window placement.
struct WindowPlacement {
  int flags = 0;      // kRestoreToMaximized when a minimised window returns maximised
  int showState = 1;  // kShowNormal, kShowMinimized, kShowMaximized
  int minX = -1, minY = -1;
  int maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;  // the normal (restored) rectangle
};
inline constexpr int kRestoreToMaximized = 2;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;

std::string FormatPlacement(const WindowPlacement& p);
// Only a value whose ten fields all parse as integers is accepted.
std::optional<WindowPlacement> ParsePlacement(std::string_view text);
// The placement as stored: a minimised window is stored as maximised when it returns to
// maximised, else as normal, so the program never starts minimised.
WindowPlacement PlacementToStore(WindowPlacement p);

}  // namespace qrt
