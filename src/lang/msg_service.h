#pragma once
// Texts of the service dialogs: test mode, the adjustment and the srgurn data.
namespace qrt::msg {

// Test mode: the window, its fields, lamps and choices.
inline constexpr int kTestModeTitle = 10870001;
inline constexpr int kTestChannelLabel = 10870002;
inline constexpr int kTestRxFrequencyLabel = 10870003;
inline constexpr int kTestTxFrequencyLabel = 10870004;
inline constexpr int kTestSignallingLabel = 10870005;
inline constexpr int kTestTransmit = 10870006;
inline constexpr int kTestRxLamp = 10870007;
inline constexpr int kTestTxLamp = 10870008;
inline constexpr int kTestSpacingLabel = 10870009;
inline constexpr int kTestMskLabel = 10870010;
inline constexpr int kTestBeatShiftLabel = 10870011;
inline constexpr int kTestCompanderLabel = 10870012;
inline constexpr int kTestPowerLabel = 10870013;
inline constexpr int kTestSquelchLabel = 10870014;
inline constexpr int kTestAdjustLabel = 10870015;
inline constexpr int kTestSpacing12k5 = 10870021;
inline constexpr int kTestSpacing25k = 10870022;
inline constexpr int kTestSpacing20k = 10870023;
inline constexpr int kTestMsk1200 = 10870024;
inline constexpr int kTestMsk2400 = 10870025;
inline constexpr int kTestOff = 10870026;
inline constexpr int kTestOn = 10870027;
inline constexpr int kTestPowerLow = 10870028;
inline constexpr int kTestPowerHigh = 10870029;

// Test mode's help topics: the window, and the field that has the focus.
inline constexpr int kHelpTestModeTopic = 15030001;
inline constexpr int kHelpTestChannelTopic = 15030002;
inline constexpr int kHelpTestSignallingTopic = 15030003;
inline constexpr int kHelpTestSquelchTopic = 15030004;
inline constexpr int kHelpTestTransmitTopic = 15030005;

// The adjustment: titles, controls, and what it says after a store and an automatic search.
inline constexpr int kAdjustTitle = 10870201;
inline constexpr int kAdjustAutoTitle = 10870202;
inline constexpr int kAdjustApplied = 10870203;
inline constexpr int kAdjustCurrent = 10870204;
inline constexpr int kAdjustApply = 10870205;
inline constexpr int kAdjustTx = 10870206;
inline constexpr int kAdjustVolume = 10870207;
inline constexpr int kAdjustBandPassTone = 10870208;
inline constexpr int kAdjustSineTone = 10870209;
inline constexpr int kAdjustAuto = 10870210;
inline constexpr int kAdjustStart = 10870211;
inline constexpr int kAdjustStop = 10870212;
inline constexpr int kAdjustVco = 10870213;
inline constexpr int kAdjustStore = 10870214;
inline constexpr int kAdjustReferenceLabel = 10870215;  // followed by ": " and the value
inline constexpr int kAdjustStored = 10870216;
inline constexpr int kAdjustAutoDone = 10870217;

// The srgurn data dialog: the table's headings, the file buttons and the restore's title.
inline constexpr int kSrgurnGroupHeading = 10870301;
inline constexpr int kSrgurnPointHeading = 10870302;
inline constexpr int kSrgurnValueHeading = 10870303;
inline constexpr int kSrgurnRestore = 10870304;
inline constexpr int kSrgurnOpen = 10870305;
inline constexpr int kSrgurnSave = 10870306;
inline constexpr int kSrgurnSaveAs = 10870307;
inline constexpr int kSrgurnFileLabel = 10870308;
inline constexpr int kSrgurnRestoreBusyTitle = 10870309;
inline constexpr int kSrgurnItemHeading = 10870310;

}  // namespace qrt::msg
