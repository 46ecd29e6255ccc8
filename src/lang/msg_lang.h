#pragma once
// The language files' own texts: why a file would not load (built into the program, since
// they are shown when no file could be read), and the ranges of numbers the loader checks.
namespace qrt::msg {

inline constexpr int kLangCannotRead = 10800001;
inline constexpr int kLangDamaged = 10800002;
inline constexpr int kLangNotFoundIn = 10800003;     // "%s" file, "%s" folders searched
inline constexpr int kLangNoHeader = 10800004;       // "%s" file
inline constexpr int kLangNoColumn = 10800005;       // "%s" file
inline constexpr int kLangLacksNumber = 10800006;    // "%s" file, "%s" number
inline constexpr int kLangCannotOpen = 10800007;     // "%s" file
inline constexpr int kLangQuoteInNumber = 10800008;  // "%s" file
inline constexpr int kLangNoneFound = 10800009;      // "%s" folder
inline constexpr int kLangTooLarge = 10800010;       // "%s" file, "%s" its bytes, "%s" most bytes

// The number the text 0 stands for: the empty text.
inline constexpr int kBlankText = 10000001;

// Every language file holds the texts 10000000-10799999 the program shows, the help's
// contents 18900001 and its pages 19000001-19000006; the texts this edition adds,
// 10800000-10899999, are built in besides.
inline constexpr int kShownFirst = 10000000;
inline constexpr int kShownLast = 10799999;
inline constexpr int kHelpIndexPage = 18900001;
inline constexpr int kHelpPageFirst = 19000001;
inline constexpr int kHelpPageLast = 19000006;
inline constexpr int kAddedFirst = 10800000;
inline constexpr int kAddedLast = 10899999;

}  // namespace qrt::msg
