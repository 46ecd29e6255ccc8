#pragma once
// Texts more than one part of the program shows: the buttons every dialog has, the captions
// and words the transfer and the station share. Named here so that a dialog, the command
// line and the tests that look for them speak of the same text.
namespace qrt::msg {

inline constexpr int kButtonOk = 10002001;
inline constexpr int kButtonCancel = 10002002;
inline constexpr int kButtonHelp = 10002004;
// The empty text of a cell or group that continues the one before it.
inline constexpr int kEmptyText = 10000002;
inline constexpr int kConfirmationCaption = 10104002;
// The unit a transfer counts in ("Block 12 of 64").
inline constexpr int kBlockWord = 10401004;
// The generic "None" of option lists, tones and ports; "Off" of options that can be off.
inline constexpr int kNone = 10300001;
inline constexpr int kOff = 10300003;

}  // namespace qrt::msg
