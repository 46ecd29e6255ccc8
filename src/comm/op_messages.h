#pragma once
// Message numbers the radio operations show. Named here so the desktop program, the CLI
// and the tests speak of the same boxes.
namespace qrt::msg {

inline constexpr int kCannotOpenPort = 10007002;
inline constexpr int kCommunication = 10007003;
inline constexpr int kModelMismatch = 10007004;
inline constexpr int kTestFreqMismatch = 10007005;
inline constexpr int kModelInfoMismatch = 10007006;
inline constexpr int kWrongPassword = 10007009;
inline constexpr int kAccessoryModel = 10007021;
inline constexpr int kTestActionFailed = 10007023;
inline constexpr int kBandLimitMismatch = 10007034;
inline constexpr int kSrgurnWriteIntro = 10007044;
inline constexpr int kSrgurnWriteQuestion = 10007045;
inline constexpr int kScanSettings = 10007054;
inline constexpr int kPasswordWriteIntro = 10007055;
inline constexpr int kPasswordWriteOverwrite = 10007056;
inline constexpr int kPasswordWriteClose = 10007057;
inline constexpr int kRestrictedChannels = 10007077;
inline constexpr int kRestrictedTestFreqs = 10007078;
inline constexpr int kScanPriorityItem = 10308102;
inline constexpr int kScanFixedItem = 10308104;
inline constexpr int kReadPasswordLabel = 10306702;
inline constexpr int kOverwritePasswordLabel = 10306703;
inline constexpr int kReadDone = 10401003;
inline constexpr int kReadDoneCaption = 10401005;
inline constexpr int kWriteDone = 10402003;
inline constexpr int kWriteDoneCaption = 10402005;
inline constexpr int kSrgurnCaption = 10406000;
inline constexpr int kSrgurnFileSerial = 10406005;
inline constexpr int kSrgurnRadioSerial = 10406006;
inline constexpr int kErrorCaption = 10006001;

// Texts this edition adds (built-in English defaults in lang/builtin_texts.cpp).
// The user stopped a transfer (Ctrl+C, closing the program): the connection was ended.
inline constexpr int kInterrupted = 10825001;
// Added to the failure of a write that had begun to send blocks.
inline constexpr int kPartlyWritten = 10825002;
// The virtual radio would not open: "%s" is one of the two reasons below, each with the
// memory file's name or its fault.
inline constexpr int kDeviceCannotOpen = 10820005;
inline constexpr int kVirtualMemoryInUse = 10820006;
inline constexpr int kVirtualMemoryDamaged = 10820007;

}  // namespace qrt::msg
