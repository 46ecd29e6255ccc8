#pragma once
// The alignment items of the adjustment dialog: the groups, their points, their items and the
// help topic of each group.
namespace qrt::msg {

// The points of an item (kAdjustLevelLow is named with the labels).
inline constexpr int kAdjustLevelCenter = 10408006;
inline constexpr int kAdjustLevelHigh = 10408007;

// Groups.
inline constexpr int kAdjustReference = 10408501;
inline constexpr int kAdjustBatteryWarning = 10408502;
inline constexpr int kAdjustSquelch = 10408504;
inline constexpr int kAdjustDeviation = 10408505;
inline constexpr int kAdjustVoxLevel = 10408506;

// Items.
inline constexpr int kAdjustReferenceOscillator = 10870101;
inline constexpr int kAdjustBatteryWarningVoltage = 10870102;
inline constexpr int kAdjustSquelchReference = 10870105;
inline constexpr int kAdjustSquelchThreshold = 10870106;
inline constexpr int kAdjustDeviationReference = 10870107;
inline constexpr int kAdjustMaxDeviation = 10870108;
inline constexpr int kAdjustQtDeviation = 10870109;
inline constexpr int kAdjustDqtDeviation = 10870110;
inline constexpr int kAdjustMskDeviation = 10870111;
inline constexpr int kAdjustDtmfDeviation = 10870112;
inline constexpr int kAdjustModulationBalance = 10870113;
inline constexpr int kAdjustVcoModulation = 10870114;
inline constexpr int kAdjustVoxLevelItem = 10870115;
inline constexpr int kAdjustHighPower = 10870116;
inline constexpr int kAdjustLowPower = 10870117;
inline constexpr int kAdjustPowerLimit = 10870118;
inline constexpr int kAdjustCurrentLimitHigh = 10870119;
inline constexpr int kAdjustTemperatureCompensation = 10870120;
inline constexpr int kAdjustCurrentLimitLow = 10870121;
inline constexpr int kAdjustPowerRamp = 10870122;

// Help topics of the groups after the first (kHelpAdjustTopic).
inline constexpr int kHelpAdjustBatteryTopic = 15030102;
inline constexpr int kHelpAdjustRxSensitivityTopic = 15030103;
inline constexpr int kHelpAdjustSquelchTopic = 15030104;
inline constexpr int kHelpAdjustDeviationTopic = 15030105;
inline constexpr int kHelpAdjustVoxTopic = 15030106;
inline constexpr int kHelpAdjustTxPowerTopic = 15030107;

}  // namespace qrt::msg
