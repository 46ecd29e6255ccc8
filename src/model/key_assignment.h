#pragma once
// The programmable key: its two switches (a form page) and its functions and hold time (a
// grid of one row), with the rules that decide which functions each press may run. Other
// editors remove a function from the key through this header when they withdraw it.
#include <string_view>

#include "model/form_item.h"
#include "model/table_item.h"

namespace qrt {

// Function codes with a meaning of their own to the rules.
namespace key_function {
inline constexpr int kNone = key::kNoFunction;
inline constexpr int kScan = 6;  // withdrawn while the selector knob scans
// Set only by the radio's maker: never offered; as second function it fixes the first one
// and keeps the hold time editable.
inline constexpr int kReserved = 31;
}  // namespace key_function

// The grid's column codes (the numbers of the key editor's grid columns).
enum KeyColumn : int {
  kKeyFirstFunction = 1,   // short press
  kKeySecondFunction = 2,  // held press
  kKeyHoldTime = 3,        // seconds, one decimal
};

// Hold time limits in milliseconds, and the value a new choice of function resets it to.
inline constexpr int kHoldTimeMinMs = 100;
inline constexpr int kHoldTimeMaxMs = 5000;
inline constexpr int kHoldTimeStepMs = 100;
inline constexpr int kHoldTimeResetMs = 1000;

// The switches: Hold and S-Selector (Scan), and the grid's row.
const FormPage& KeyPage();
// The grid: "key.first-function", "key.second-function", "key.hold-time".
const TablePage& KeyTable();

bool KeyHoldChecked(const RadioImage& image);
bool KeyScanSelectorChecked(const RadioImage& image);

// Whether the function `code` may be chosen in `column` now.
bool KeyFunctionOffered(const RadioImage& image, int column, int code);
// Whether the cell of `column` may be edited now (the grid paints the others read-only).
bool KeyCellEditable(const RadioImage& image, int column);
// The spin button of the hold time: takes `text` as typing would, then one step of
// 100 ms up (+1) or down (-1), wrapping round between 0.1 and 5.0 s; kNotEditable while
// the cell is read-only.
StoreResult SpinKeyHoldTime(RadioImage& image, std::string_view text, int direction);

// Removes a function from the key: a first function `code` becomes none (and with it the
// second function, the hold time going back to 1.0 s), a second function `code` becomes
// none with the hold time back to 1.0 s. Only the key's own bytes are touched.
void RemoveKeyFunction(RadioImage& image, int code);
// Whether the short or the held press runs `code`.
bool KeyHasFunction(const RadioImage& image, int code);

}  // namespace qrt
