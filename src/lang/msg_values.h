#pragma once
// Message numbers of the value verbs (get, set, profiles), the channel list import and the
// data file lock: the texts the command line shows about values it refuses.
namespace qrt::msg {

inline constexpr int kFrequencyNotEntry = 10824001;     // "%s" value, "%s" key
inline constexpr int kSecretRefused = 10824002;         // "%s" key
inline constexpr int kTextTooLong = 10824003;           // "%s" key, "%s" most characters, "%s" characters given
inline constexpr int kPasswordNotInListing = 10824004;  // "%s" key
inline constexpr int kCsvOpenQuote = 10824005;          // "%s" line of the opening quote, "%s" path
inline constexpr int kCsvMoreRefused = 10824006;        // "%s" rows not listed
inline constexpr int kProfileKeyTwice = 10824007;       // "%s" key, "%s" first line, "%s" second line
inline constexpr int kNothingChanged = 10824008;        // the sentence that ends a refusal

}  // namespace qrt::msg
