#pragma once
// Texts of the data editors: the tables' menus, the names a screen reader gives controls that
// show no text, the calling alert tone's troubles, and each page's hint and help topic.
namespace qrt::msg {

// The row menu of the tables (the channel table adds the last two).
inline constexpr int kMenuCopy = 10004001;
inline constexpr int kMenuPaste = 10004002;
inline constexpr int kMenuDelete = 10004003;
inline constexpr int kMenuCopyRowsAsText = 10004004;
inline constexpr int kMenuCopyRowsWithHeadings = 10004005;

// What a screen reader calls the channel editor's zone controls, which show only the empty
// text, and the calling alert's play and stop buttons, which show only a picture.
inline constexpr int kNameZone = 10890002;
inline constexpr int kNameZoneType = 10890003;
inline constexpr int kNameZoneUp = 10890004;
inline constexpr int kNameZoneDown = 10890005;
inline constexpr int kNameChannelEdit = 10890006;
inline constexpr int kNamePlay = 10890010;
inline constexpr int kNameStop = 10890011;

// The calling alert tone could not be opened, played or stopped.
inline constexpr int kToneOpenFailed = 10007083;
inline constexpr int kTonePlayFailed = 10007084;
inline constexpr int kToneStopFailed = 10007085;

// What a page's hint line says where no item of it is chosen.
inline constexpr int kHintFeatures = 14020001;
inline constexpr int kHintKeyAssignment = 14030001;
inline constexpr int kHintScan = 14040001;
inline constexpr int kHintTestFrequency = 14050001;

// The help topics of the pages (the channel table's is in msg_help.h).
inline constexpr int kHelpFeaturesTopic = 16000002;
inline constexpr int kHelpKeyAssignmentTopic = 16000003;
inline constexpr int kHelpScanTopic = 16000004;
inline constexpr int kHelpToneTableTopic = 16000005;
inline constexpr int kHelpMessageTopic = 16000006;
inline constexpr int kHelpTestFrequencyTopic = 16000007;

}  // namespace qrt::msg
