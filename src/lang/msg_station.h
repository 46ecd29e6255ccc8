#pragma once
// Messages of the programming station and of verify after write (texts in
// lang/builtin_texts.cpp and both language files).
namespace qrt::msg {

// Every block of a write reached the radio, but reading them back for verify failed.
inline constexpr int kWrittenNotVerified = 10821001;
// Added to the stop of a verify: the data had been written all the same.
inline constexpr int kWrittenVerifyStopped = 10821002;
// A radio the data does not fit: "%s" model, band and firmware of the radio, then of the data.
inline constexpr int kStationOtherModel = 10821003;
// A radio that stopped answering at the station (no port to choose there: the cable is the port).
inline constexpr int kStationNoAnswer = 10821004;
// The first Ctrl+C with one radio in progress (10880005 says it of several).
inline constexpr int kStationStoppingOne = 10821005;
// A log row could not be written: "%s" path, "%s" system error text.
inline constexpr int kStationLogStopped = 10821006;
// The log is no longer the file the station opened: "%s" path.
inline constexpr int kStationLogReplaced = 10821007;
// A second name of a port whose radio is handled under its first: "%s" port, "%s" first port.
inline constexpr int kStationSameRadio = 10821008;
// Desktop rows of radios refused over a password: "%s" the password's name.
inline constexpr int kStationNoPasswordEntered = 10821009;
inline constexpr int kStationPasswordRefused = 10821010;

}  // namespace qrt::msg
