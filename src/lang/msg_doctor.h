#pragma once
// Messages of the line verdicts, the port doctor and the support report.
namespace qrt::msg {

// The line a failed exchange adds to its message: the verdict (a short phrase such as
// "stopped at identify") and what to do about it.
inline constexpr int kLineNoAnswer = 10832001;
inline constexpr int kLineEcho = 10832002;
inline constexpr int kLineGarbled = 10832003;
inline constexpr int kLineStopped = 10832004;
inline constexpr int kLineRefused = 10832005;
inline constexpr int kLineMissing = 10832006;
inline constexpr int kLineNoPermission = 10832007;
inline constexpr int kLineInUse = 10832008;
inline constexpr int kLineNotSerial = 10832009;
inline constexpr int kLineCannotOpen = 10832010;

// The doctor's report.
inline constexpr int kDoctorPortVerdict = 10832011;     // port, verdict
inline constexpr int kDoctorRadioAnswers = 10832012;    // model, firmware, serial number
inline constexpr int kDoctorHeldBy = 10832013;          // "PID 123 (cat), ..."
inline constexpr int kDoctorLoopbackCounts = 10832014;  // sent, back, lost, duplicated, changed
inline constexpr int kDoctorLoopbackOk = 10832015;
inline constexpr int kDoctorLoopbackSilent = 10832016;  // baud
inline constexpr int kDoctorLoopbackFaulty = 10832017;
inline constexpr int kDoctorAdapter = 10832018;  // vendor, product, maker, name, serial, port or problem
inline constexpr int kDoctorClaimedByUsbfs = 10832019;
inline constexpr int kDoctorNoDriver = 10832020;        // driver, vendor, product, driver
inline constexpr int kDoctorNodeOpen = 10832021;        // port, group, mode
inline constexpr int kDoctorNodeClosed = 10832022;      // port, group, mode, group
inline constexpr int kDoctorNodeLogInAgain = 10832023;  // port, group, mode
inline constexpr int kDoctorModemManager = 10832024;    // port
inline constexpr int kDoctorNoAdapter = 10832025;
inline constexpr int kDoctorNoInventory = 10832026;
inline constexpr int kDoctorModemLinesSkipped = 10832027;
// The modem lines of a loopback plug: DTR to DSR, RTS to CTS, each "bridged" or "open".
inline constexpr int kDoctorModemLines = 10832035;
inline constexpr int kDoctorNodeHeldBy = 10832028;  // port, holders
// The support report was written: the file.
inline constexpr int kSupportReportWritten = 10832029;

// The desktop program: the port dialog's Check button, the port that just appeared (its
// path), a failed exchange's Check Cable button, Help > Save Support Report and its file
// dialog's title.
inline constexpr int kCheckPortButton = 10832030;
inline constexpr int kPortJustAppeared = 10832031;
inline constexpr int kCheckCableButton = 10832032;
inline constexpr int kSaveSupportReportMenu = 10832033;
inline constexpr int kSaveSupportReportTitle = 10832034;

}  // namespace qrt::msg
