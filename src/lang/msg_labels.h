#pragma once
// The names of the data's pages, columns and options: the model describes its items with
// them, and the editors, the printed report and Compare show them.
namespace qrt::msg {

// Model and band, as the model dialog and the report head them.
inline constexpr int kModelTypeLabel = 10200003;
inline constexpr int kFrequencyBandLabel = 10200004;

// Pages of the tree (and the titles of their editors).
inline constexpr int kPageTestFrequency = 10301000;
inline constexpr int kPageToneTable = 10303200;
inline constexpr int kPageChannels = 10305000;
inline constexpr int kPageFeatures = 10306000;
inline constexpr int kPageKeyAssignment = 10307000;
inline constexpr int kPageScan = 10308000;
inline constexpr int kPageMessage = 10403002;
inline constexpr int kDataPasswordTitle = 10306701;

// Column headings of the tables.
inline constexpr int kNumberHeading = 10301001;
inline constexpr int kRxFrequencyHeading = 10305001;
inline constexpr int kToneHeading = 10305002;
inline constexpr int kBusyLockoutHeading = 10305003;
inline constexpr int kScanAddHeading = 10305004;
inline constexpr int kVoxHeading = 10305005;
inline constexpr int kPfKeyHeading = 10307104;

// Options of the features, scan and key pages.
inline constexpr int kVoxLevel1 = 10306504;
inline constexpr int kPriorityLastUsed = 10308504;
inline constexpr int kKeyFunctionNone = 10307501;
inline constexpr int kKeyFunctionKeyLock = 10307503;
inline constexpr int kKeyFunctionLamp = 10307504;
inline constexpr int kKeyFunctionSquelchOff = 10307505;
inline constexpr int kKeyFunctionScan = 10307506;
inline constexpr int kKeyFunctionMonitor = 10307507;
inline constexpr int kKeyFunctionVox = 10307508;

// Alignment items and their levels.
inline constexpr int kAdjustLevelLow = 10408005;
inline constexpr int kAdjustRxSensitivity = 10408503;
inline constexpr int kAdjustTxPower = 10408507;
inline constexpr int kAdjustBandPass = 10870103;
inline constexpr int kAdjustImageRejection = 10870104;

}  // namespace qrt::msg
