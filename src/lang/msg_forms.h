#pragma once
// Labels, options and hints of the form pages (optional features, key assignment, scan and
// message): each row of a page names its label and its hint here.
namespace qrt::msg {

// Options of the features page.
inline constexpr int kLevelMedium = 10305611;
inline constexpr int kLevelLow = 10306500;
inline constexpr int kLevelHigh = 10306501;
inline constexpr int kLevelNormal = 10306502;
inline constexpr int kVoxLevel2 = 10306505;
inline constexpr int kVoxLevel3 = 10306506;

// Rows of the features page (the groups: ...Group).
inline constexpr int kFeatureTimeOutTimer = 10306101;
inline constexpr int kFeatureTotPreAlert = 10306102;
inline constexpr int kFeatureTotRekey = 10306103;
inline constexpr int kFeatureTotReset = 10306104;
inline constexpr int kFeatureSquelchLevel = 10306105;
inline constexpr int kFeatureCallingAlertTone = 10306106;
inline constexpr int kFeatureMicSense = 10306107;
inline constexpr int kFeatureToneDeviation = 10306108;
inline constexpr int kFeatureDataPassword = 10306109;
inline constexpr int kFeatureBeep = 10306110;
inline constexpr int kFeaturePttReleaseTone = 10306111;
inline constexpr int kFeatureModeGroup = 10306112;
inline constexpr int kFeatureSelfProgramming = 10306113;
inline constexpr int kFeatureAllReset = 10306114;
inline constexpr int kFeatureBatteryGroup = 10306115;
inline constexpr int kFeatureBatterySaver = 10306116;
inline constexpr int kFeatureBatteryWarning = 10306117;
inline constexpr int kFeatureBatteryWarningTone = 10306118;
inline constexpr int kFeatureVoxGroup = 10306119;
inline constexpr int kFeatureVoxFunction = 10306120;
inline constexpr int kFeatureVoxGain = 10306121;
inline constexpr int kFeatureVoxDelay = 10306122;
inline constexpr int kFeatureCancelOperation = 10306123;
inline constexpr int kFeatureVoxProceedTone = 10306124;
inline constexpr int kFeatureTxInhibit = 10306125;
inline constexpr int kFeaturePttProceedTone = 10306126;
inline constexpr int kFeatureProceedToneDelay = 10306127;

// Hints of the features page.
inline constexpr int kHintTotRekey = 14020004;
inline constexpr int kHintTotReset = 14020005;
inline constexpr int kHintSquelchLevel = 14020006;
inline constexpr int kHintMicSense = 14020007;
inline constexpr int kHintToneDeviation = 14020009;
inline constexpr int kHintPttReleaseTone = 14020010;
inline constexpr int kHintBeep = 14020011;
inline constexpr int kHintSelfProgramming = 14020012;
inline constexpr int kHintAllReset = 14020013;
inline constexpr int kHintBatterySaver = 14020014;
inline constexpr int kHintBatteryWarningTone = 14020016;
inline constexpr int kHintVoxFunction = 14020017;
inline constexpr int kHintVoxGain = 14020018;
inline constexpr int kHintVoxDelay = 14020019;
inline constexpr int kHintCancelOperation = 14020020;
inline constexpr int kHintVoxProceedTone = 14020021;
inline constexpr int kHintTxInhibit = 14020022;
inline constexpr int kHintPttProceedTone = 14020023;
inline constexpr int kHintProceedToneDelay = 14020024;

// Key assignment: the PF key table's headings, the switches and the functions.
inline constexpr int kKeyHeldPressHeading = 10307101;
inline constexpr int kKeyShortPressHeading = 10307102;
inline constexpr int kKeyHoldTimeHeading = 10307103;
inline constexpr int kKeyHold = 10307105;
inline constexpr int kKeyScanSelector = 10307106;
inline constexpr int kKeyFunctionMonitorMomentary = 10307502;
inline constexpr int kKeyFunctionCall = 10307509;

// Hints of the key assignment.
inline constexpr int kHintHeldPress = 14030006;

// Rows and options of the scan page ("Priority" is both a row and a revert option).
inline constexpr int kScanPriorityLabel = 10308101;
inline constexpr int kScanRevertItem = 10308103;
inline constexpr int kScanDropoutItem = 10308105;
inline constexpr int kScanDwellItem = 10308106;
inline constexpr int kScanLookBackAItem = 10308107;
inline constexpr int kScanLookBackBItem = 10308108;
inline constexpr int kPriorityFixed = 10308501;
inline constexpr int kPrioritySelected = 10308502;
inline constexpr int kRevertSelectedTalkback = 10308505;
inline constexpr int kRevertPriorityTalkback = 10308506;
inline constexpr int kRevertFixedChannel = 10308507;

// Hints of the scan page.
inline constexpr int kHintScanPriorityChannel = 14040003;
inline constexpr int kHintRevertChannel = 14040004;
inline constexpr int kHintFixedChannel = 14040005;
inline constexpr int kHintDropoutDelay = 14040006;
inline constexpr int kHintDwellTime = 14040007;
inline constexpr int kHintLookBackA = 14040008;
inline constexpr int kHintLookBackB = 14040009;

// Rows of the embedded message.
inline constexpr int kMessageLine1 = 10851004;
inline constexpr int kMessageLine2 = 10851005;

}  // namespace qrt::msg
