#pragma once
// The language-free form of values, which files and the command line use: the same under
// every language file and without the decorations of the editors (a grid's list number,
// units). Defined once per kind of value; the item descriptions pick their kind.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/item_option.h"

namespace qrt {

inline constexpr std::string_view kOnValue = "on";
inline constexpr std::string_view kOffValue = "off";

// An option's English text in lower case, each run of characters other than letters and
// digits one hyphen, none at either end: "Call (Momentary)" -> "call-momentary".
std::string OptionSlug(std::string_view english);
// The value form of an option: its slug; an option whose text is a number (a list of
// seconds or channel numbers) keeps that number.
std::string OptionValue(const ItemOption& option);
// True when `value` names the option (case does not matter; a number option also takes
// its slug).
bool OptionMatches(const ItemOption& option, std::string_view value);

// A text in double quotes with `"` and `\` escaped, so that leading and trailing spaces
// survive; UnquoteValue is its inverse (false when `value` is not such a text).
std::string QuoteValue(std::string_view text);
bool UnquoteValue(std::string_view value, std::string& text);

// A plain decimal number: optional sign, digits, optionally a point and more digits.
bool IsNumberValue(std::string_view text);
bool IsIntegerValue(std::string_view text);

// Tones: "94.8", "D023N", "D023I", "off" for none.
std::string ToneValue(std::uint16_t code);
// A tone in that form (a DQT code in any case, its polarity N when left out), made valid
// as the editors make a typed tone; false for anything else.
bool ParseToneValue(std::string_view text, std::uint16_t& code);

// A channel's tone, which names an entry of the QT/DQT table: the tone's form, except where
// the table holds the tone more than once and the channel refers to a copy after the first.
// Then the entry's number goes first, as the grid writes it ("(10) 94.8"), so that the
// channel finds the same copy again in a data set rebuilt from a listing.
std::string TableToneValue(int entry, std::uint16_t code, bool firstCopy);
// Either form; `entry` is 0 for the plain tone form.
bool ParseTableToneValue(std::string_view text, int& entry, std::uint16_t& code);

// The value as the radio stores it, where no other form rebuilds the same bytes (corrupt
// frequency digits, a number outside the editor's range, an option no list holds):
// "raw:" and `digits` hexadecimal digits, "raw:00", "raw:44F57500". ParseRawValue takes
// any case and 1 to 8 digits, and a text without blanks at either end (TrimValue): it is
// one of the forms a value given to set is tried in, trimmed once for all of them.
std::string RawValue(std::uint32_t value, int digits);
bool ParseRawValue(std::string_view text, std::uint32_t& value);
// The same for a run of bytes (a message line), two digits each; ParseRawBytes wants
// exactly `size` bytes, and a text trimmed as ParseRawValue does.
std::string RawBytesValue(const std::uint8_t* bytes, std::size_t size);
bool ParseRawBytes(std::string_view text, std::size_t size, std::uint8_t* out);

// Blanks at either end removed (Trim).
std::string_view TrimValue(std::string_view text);
bool SameValue(std::string_view a, std::string_view b);  // equal ignoring case

}  // namespace qrt
