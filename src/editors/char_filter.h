#pragma once
// Which characters an in-cell edit box accepts, checked key by key as the user types.
// Pure logic without Qt so the tables can be tested on their own.
#include <string>
#include <string_view>

namespace qrt {

enum class CharFilter {
  kAny,          // no filter (printable characters)
  kHex,          // 0-9 A-F
  kHexNoF,       // 0-9 A-E
  kHexNoFO,      // 0-9 A-E O
  kHexNoFMPQ,    // 0-9 A-E M P Q
  kDtmf,         // 0-9 A-D * #
  kSignedDigit,  // 0-5 - +
  kName,         // printable except " * , / ; < > ? |
  kMessage,      // 0-9 A-Z space # $ % ( ) * + , - / = \ _ @
  kDigitsA,      // 0-9 A
  kDigitsC,      // 0-9 C
  kDigitsCO,     // 0-9 C O (the one field type that also takes O)
  kDigits,       // 0-9
};

// The character to insert for a typed one, or 0 when the filter drops it. A lower-case
// letter that the kind accepts only in upper case comes back upper-cased. With `decimal`
// a typed "." or "," becomes the decimal point ".", which the stored texts use.
char32_t FilterChar(CharFilter kind, char32_t typed, bool decimal = false);

// Applies FilterChar to each character of a UTF-8 text (pasted text, tests) and cuts the
// result to `maxLength` characters (0 = no limit).
std::string FilterText(CharFilter kind, std::string_view utf8, bool decimal = false, int maxLength = 0);

}  // namespace qrt
