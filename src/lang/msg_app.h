#pragma once
// Texts of the desktop program's own windows: the splash, the title, the exit question, the
// language dialog, the About box and the help window.
namespace qrt::msg {

// The splash window: the word before the version, and the line under the program's name.
inline constexpr int kSplashVersion = 10001002;
inline constexpr int kSplashSubtitle = 10001003;
// The main window's title: the word before the data file's name.
inline constexpr int kTitleDataFile = 10100002;
inline constexpr int kAskExit = 10104001;
// Setup > Language File Setup.
inline constexpr int kLanguageDialogTitle = 10602001;
inline constexpr int kLanguageLabel = 10602002;
// The About box's details: "%s" the data folder, "%s" the language file.
inline constexpr int kAboutDetails = 10830001;
// No help pages: "%s" the folder searched.
inline constexpr int kNoHelpPages = 10830010;

}  // namespace qrt::msg
