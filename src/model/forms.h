#pragma once
// The pages of the form editors, each described once (form_item.h gives the mechanism).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/form_item.h"

namespace qrt {

// The optional features, in row order.
const FormPage& FeaturesPage();
// Rows of the features page that other code refers to, by key (RowOfKey finds their place).
namespace features_row {
inline constexpr std::string_view kCallingAlertTone = "calling-alert-tone";
inline constexpr std::string_view kDataPassword = "data-password";
inline constexpr std::string_view kVoxFunction = "vox-function";
}  // namespace features_row
// The row of the features page with one of the keys above.
std::size_t FeaturesRow(std::string_view name);

// Scan information: "scan.priority", "scan.priority-channel", "scan.revert-channel",
// "scan.fixed-channel", "scan.dropout-delay-time", "scan.dwell-time", "scan.lookback-time-a"
// and "scan.lookback-time-b".
const FormPage& ScanPage();
// The stored values of the scan area's choices.
namespace scan_option {
inline constexpr int kPriorityNone = 0;
inline constexpr int kPriorityFixed = 1;     // the priority channel row names the channel
inline constexpr int kPrioritySelected = 2;  // the selected channel has priority
inline constexpr int kRevertSelected = 0;
inline constexpr int kRevertSelectedTalkback = 1;
inline constexpr int kRevertPriority = 2;
inline constexpr int kRevertPriorityTalkback = 3;
inline constexpr int kRevertLastUsed = 4;
inline constexpr int kRevertFixedChannel = 5;  // the fixed channel row names the channel
}  // namespace scan_option
// The radio allows channels 1-15 only as the fixed revert channel.
inline constexpr int kLastFixedChannel = 15;
// What the key's S-Selector (Scan) switch does to the scan settings when it changes to
// `checked` (the caller stores the switch itself): the knob then selects the channel, so
// priority on the selected channel goes and the revert channel becomes the fixed one;
// unchecked, a fixed revert channel becomes the last used one.
void ApplyScanSelector(RadioImage& image, bool checked);
// The scan settings a radio cannot work with and a write therefore refuses. kOk: the radio
// can work with them; `text` is empty and the caller goes on. kRefused: a fixed priority
// channel or a fixed revert channel names no channel; `text` is the whole msg::kScanSettings
// message, naming each such row, and the caller shows it under that number and stops.
ModelResult CheckScanSettings(const RadioImage& image, const LangText& t, std::string& text);

// The embedded message: "message.line1" and "message.line2".
const FormPage& MessagePage();
// Stores line 0 or 1 as the editor does: at most 32 characters, trailing spaces cut (a line
// of spaces is empty), the rest of the line zero. The shown text is EmbeddedLineText's.
void StoreEmbeddedLine(RadioImage& image, int line, std::string_view text);

// The data passwords: "passwords.read" and "passwords.overwrite" read "set" or "none" and
// take up to six digits, or an empty text that clears the password (data_password.h has
// the dialog's rules and the digits).
const FormPage& PasswordsPage();

}  // namespace qrt
