#pragma once
// Message numbers of the radio history: the copies kept of every radio, the read before a
// write with its preview, and restore.
namespace qrt::msg {

inline constexpr int kHistoryNotKept = 10833001;  // "%s" file or folder, "%s" system error text
inline constexpr int kOtherRadio = 10833002;      // "%s" serial now, "%s" serial read before
inline constexpr int kNothingToWrite = 10833003;
inline constexpr int kOnlyBytesDiffer = 10833004;  // "%s" count of bytes
inline constexpr int kReadBeforeWriteTitle = 10833005;
inline constexpr int kValuesWillChange = 10833006;  // "%s" count
inline constexpr int kOneValueWillChange = 10833007;
inline constexpr int kNoCopiesOfRadio = 10833008;   // "%s" radio, "%s" folder
inline constexpr int kNoRadioHistory = 10833009;    // "%s" folder
inline constexpr int kNothingToRestore = 10833010;  // "%s" radio
inline constexpr int kCopyNotFound = 10833011;      // "%s" copy, "%s" radio
inline constexpr int kDryRunNothingWritten = 10833012;
inline constexpr int kNotReadBeforeWrite = 10833013;
inline constexpr int kWriteAllTheSame = 10833014;
inline constexpr int kMenuRadioHistory = 10833020;
inline constexpr int kHistoryTitle = 10833021;
inline constexpr int kHistoryRadio = 10833022;
inline constexpr int kHistoryTime = 10833023;
inline constexpr int kHistoryKind = 10833024;
inline constexpr int kHistorySum = 10833025;
inline constexpr int kHistoryChanged = 10833026;
inline constexpr int kHistoryKindRead = 10833027;
inline constexpr int kHistoryKindBefore = 10833028;
inline constexpr int kHistoryKindAfter = 10833029;
inline constexpr int kHistoryAsDelivered = 10833030;  // "%s" kind
inline constexpr int kHistoryOpen = 10833031;
inline constexpr int kHistoryWriteBack = 10833032;
inline constexpr int kHistoryKeepLabel = 10833033;
inline constexpr int kHistoryTurnOff = 10833034;
inline constexpr int kHistoryFolderNote = 10833035;  // "%s" folder
inline constexpr int kHistoryIsOff = 10833036;
inline constexpr int kCopyOfOtherRadio = 10833037;  // "%s" radio of the copy, "%s" radio on the port

}  // namespace qrt::msg
