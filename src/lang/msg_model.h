#pragma once
// Texts of the data model: the words of the channel and test frequency tables, the refusals
// of a value outside the band, and the headings of the printed report.
namespace qrt::msg {

// A value the model refuses or warns about.
inline constexpr int kTxFrequencyOutOfBand = 10007016;
inline constexpr int kPasswordsDiffer = 10007024;

// Words of check boxes and option columns (on the report and in the channel table).
inline constexpr int kOn = 10300002;
inline constexpr int kYes = 10300004;
inline constexpr int kNo = 10300005;
inline constexpr int kEnabled = 10300006;
inline constexpr int kDisabled = 10300007;

// Test frequency table.
inline constexpr int kTestRxHeading = 10301002;
inline constexpr int kTestTxHeading = 10301003;
inline constexpr int kHintTestRx = 14050002;
inline constexpr int kHintTestTx = 14050003;

// Options of the channel table's busy channel lockout.
inline constexpr int kBusyLockoutCarrier = 10305601;
inline constexpr int kBusyLockoutTone = 10305602;
inline constexpr int kBusyLockoutSignalling = 10305603;

// The printed report.
inline constexpr int kReportModelTitle = 10851001;
inline constexpr int kReportFixedTitle = 10851002;
inline constexpr int kReportFixedFrequency = 10851003;
inline constexpr int kReportUnknownModel = 10851006;  // "%s" the model code

}  // namespace qrt::msg
