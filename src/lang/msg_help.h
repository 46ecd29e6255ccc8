#pragma once
// Help: the topics the Help buttons and F1 open (the help file's page numbers) and the one-line
// hints the editors show under an item.
namespace qrt::msg {

// Topics.
inline constexpr int kHelpReadTopic = 15010001;
inline constexpr int kHelpWriteTopic = 15020001;
inline constexpr int kHelpAdjustTopic = 15030101;
inline constexpr int kHelpStationTopic = 15040001;
inline constexpr int kHelpChannelTopic = 16000001;
inline constexpr int kHelpPortTopic = 17000002;
inline constexpr int kHelpRadioInfoTopic = 18000001;
inline constexpr int kHelpSrgurnTopic = 19000005;

// Hints of the features page.
inline constexpr int kHintTimeOutTimer = 14020002;
inline constexpr int kHintTimeOutWarning = 14020003;
inline constexpr int kHintCallingAlert = 14020008;
inline constexpr int kHintBatteryWarning = 14020015;
inline constexpr int kHintPasswords = 14021001;
// Hints of the key assignment.
inline constexpr int kHintSecondFunction = 14030003;
inline constexpr int kHintSelectorScan = 14030004;
inline constexpr int kHintShortPress = 14030005;
inline constexpr int kHintHoldTime = 14030007;
// Hints of the scan, message and tone table pages.
inline constexpr int kHintPriorityChannel = 14040002;
inline constexpr int kHintMessage = 14060001;
inline constexpr int kHintToneTable = 14070001;

}  // namespace qrt::msg
