/*
 * Tests FormatText, which fills %s, %d and %i with the given strings in turn, turns %% into %, and
 * leaves every other % sequence as written. Also tests EchoedInput, which cuts long input to a
 * byte limit without splitting a UTF-8 character and appends an ellipsis.
 */
#include "lang/format.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

struct FormatCase {
  const char* format;
  std::initializer_list<std::string_view> args;
  const char* expected;
};

TEST(FormatText, PlaceholdersAreFilledInOrderAndNothingElseIsInterpreted) {
  // Missing arguments become empty and extra ones are dropped; argument text is never scanned for
  // placeholders.
  const FormatCase cases[] = {
      {"%s and %s", {"a", "b"}, "a and b"},
      {"%s %d / %d", {"Block", "5", "128"}, "Block 5 / 128"},
      {"%i%%", {"50"}, "50%"},
      {"100%% sure", {}, "100% sure"},
      {"stray %n %x %p %08X %-5s %.2f %", {}, "stray %n %x %p %08X %-5s %.2f %"},
      {"%s", {"value with %s and %d inside"}, "value with %s and %d inside"},
      {"one %s two %s", {"1"}, "one 1 two "},
      {"no placeholders", {"unused"}, "no placeholders"},
      {"%%s is not a placeholder", {"x"}, "%s is not a placeholder"},
      {"", {"x"}, ""},
      {"%", {"x"}, "%"},
      {"trailing %s", {""}, "trailing "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
  }
}

TEST(FormatText, KeepsBytesOfUtf8TextsAndArguments) {
  EXPECT_EQ(FormatText("\xC3\xBC"
                       "ber %s",
                       {"Kan\xC3\xA4le"}),
            "\xC3\xBC"
            "ber Kan\xC3\xA4le");
}

TEST(EchoedInput, LongInputIsCutAtACharacterBoundaryAndMarked) {
  EXPECT_EQ(EchoedInput("446.1", 5), "446.1");
  // The limit counts bytes: "446.10" at 5 keeps five bytes, then the three-byte ellipsis.
  EXPECT_EQ(EchoedInput("446.10", 5), "446.1\xe2\x80\xa6");
  // "Kanäle": the cut after "Kan" and one byte of "ä" keeps "Kan" whole.
  EXPECT_EQ(EchoedInput("Kan\xc3\xa4le", 4), "Kan\xe2\x80\xa6");
  // At 5 the two-byte ä fits whole.
  EXPECT_EQ(EchoedInput("Kan\xc3\xa4le", 5), "Kan\xc3\xa4\xe2\x80\xa6");
  const std::string field(1 << 20, '4');
  // Without a limit, kEchoLimit applies.
  EXPECT_EQ(EchoedInput(field), std::string(kEchoLimit, '4') + "\xe2\x80\xa6");
}

}  // namespace
}  // namespace qrt
