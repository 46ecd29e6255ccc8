#pragma once
// Messages of the desktop program's shell and of texts the core gives it in the language in
// force: the port list, the passwords' state, compare rows, and recent files.
namespace qrt::msg {

// The port list: the virtual radio, and a serial port without a device name of its own
// (with the kind of UART or the driver that serves it).
inline constexpr int kPortVirtualRadio = 10823001;
inline constexpr int kPortSerial = 10823002;
inline constexpr int kPortSerialOf = 10823003;  // "%s" UART type or driver
// A password's state where its digits are not shown.
inline constexpr int kPasswordIsSet = 10823004;
inline constexpr int kPasswordIsNone = 10823005;
// A CSV import that took rows with channel names: "%s" how many names were left out.
inline constexpr int kCsvNamesDropped = 10823006;
// A recent file that is no longer there: "%s" its path.
inline constexpr int kRecentFileMissing = 10823007;
// What a compared value is called: a form's "%s" page and "%s" label; a table's "%s" title,
// "%s" row number and "%s" column heading (a table of one row names no row).
inline constexpr int kCompareFormItem = 10823008;
inline constexpr int kCompareTableCell = 10823009;

}  // namespace qrt::msg
