/*
 * Tests the encoding helpers that clamp typed integers and decimals, truncate them to a step and
 * rewrite the text to the value kept. They also cover spinning a value with wrap-around, with an
 * off value inside the cycle, with hex digits F skipped and with extra list values after the
 * range. A few text helpers for mapping, replacing, padding and trimming are checked as well.
 * Arguments come in the order max, min, step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/encoding.h"

namespace qrt {
namespace {

TEST(ClampIntText, ClampsTruncatesToStepAndRewrites) {
  struct Case {
    const char* text;
    int max, min, step;
    int value;
    const char* rewritten;
  } cases[] = {
      {"17", 12, 0, 5, 10, "10"},
      {"17", 0, 12, 5, 17, "17"},  // min > max: returned as typed, text untouched
      {"-5", 12, 0, 1, 0, "0"},
      {"abc", 12, 3, 1, 3, "3"},
      {"99999999999999999999", 300, 0, 1, 300, "300"},
      {"-99999999999999999999", 300, 0, 1, 0, "0"},
      {"7", 12, 0, 0, 7, "7"},  // a step of 0 means no stepping
      {" 8x", 12, 0, 2, 8, "8"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(ClampIntText(t, c.max, c.min, c.step), c.value) << c.text;
    EXPECT_EQ(t, c.rewritten) << c.text;
  }
}

TEST(ClampDecimalText, ClampsStepsAndUsesStepDecimals) {
  struct Case {
    const char* text;
    double max, min, step;
    double value;
    const char* rewritten;
  } cases[] = {
      {"0.52", 5.0, 0.5, 0.05, 0.50, "0.50"}, {"9", 5.0, 0.5, 0.05, 5.00, "5.00"},
      {"1.234", 10, 0, 0.1, 1.2, "1.2"},      {"2.5", 10, 0, 1, 2, "2"},
      {"0.57", 5.0, 0.5, 0.05, 0.55, "0.55"}, {"1e400", 5.0, 0.5, 0.05, 5.00, "5.00"},
      {"nan", 5.0, 0.5, 0.05, 0.50, "0.50"},  {"-1e400", 5.0, 0.5, 0.05, 0.50, "0.50"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_NEAR(ClampDecimalText(t, c.max, c.min, c.step), c.value, 1e-9) << c.text;
    EXPECT_EQ(t, c.rewritten) << c.text;
  }
  std::string t = "3.3";
  // With min above max the typed value is returned and the text left alone.
  EXPECT_DOUBLE_EQ(ClampDecimalText(t, 1.0, 2.0, 0.1), 3.3);
  EXPECT_EQ(t, "3.3");
}

TEST(StepValue, StepsAndWrapsAround) {
  EXPECT_EQ(StepValue(5, 10, 0, 1, 1), 6);
  // From max going up wraps to min; from min going down wraps to max.
  EXPECT_EQ(StepValue(10, 10, 0, 1, 1), 0);
  EXPECT_EQ(StepValue(0, 10, 0, 1, -1), 10);
  EXPECT_EQ(StepValue(5, 10, 0, 1, -1), 4);
  EXPECT_EQ(StepValue(42, 10, 0, 1, 1), 0);  // out of range restarts at the ends
  EXPECT_EQ(StepValue(42, 10, 0, 1, -1), 10);
  EXPECT_EQ(StepValue(5, 10, 0, 1, 0), 5);
  EXPECT_EQ(StepValue(300, 300, 0, 1, 1), 0);
}

TEST(StepValueWithOff, OffSitsBetweenMaxAndMin) {
  const int off = 255;
  // The cycle runs max, off, min going up and the reverse going down, so off is reached from
  // either end.
  EXPECT_EQ(StepValueWithOff(9, 9, 0, 1, off, 1), off);
  EXPECT_EQ(StepValueWithOff(off, 9, 0, 1, off, 1), 0);
  EXPECT_EQ(StepValueWithOff(0, 9, 0, 1, off, -1), off);
  EXPECT_EQ(StepValueWithOff(off, 9, 0, 1, off, -1), 9);
  EXPECT_EQ(StepValueWithOff(4, 9, 0, 1, off, 1), 5);
  EXPECT_EQ(StepValueWithOff(4, 9, 0, 1, off, -1), 3);
  EXPECT_EQ(StepValueWithOff(12, 9, 0, 1, off, 1), 0);
  // 4 lies below min 5, so it restarts at the top end like StepValue does.
  EXPECT_EQ(StepValueWithOff(4, 9, 5, 1, off, -1), 9);  // below min
}

TEST(StepSkippingF, NoHexDigitIsF) {
  // 0x0F holds an F, so 0x0E steps straight to 0x10; likewise 0xFE steps over 0xFF to 0x100.
  EXPECT_EQ(StepSkippingF(0x0E, 0xEEEE, 0, 1, 1), 0x10);
  EXPECT_EQ(StepSkippingF(0x10, 0xEEEE, 0, 1, -1), 0x0E);
  EXPECT_EQ(StepSkippingF(0xFE, 0xEEEE, 0, 1, 1), 0x100);
  EXPECT_EQ(StepSkippingF(0x100, 0xEEEE, 0, 1, -1), 0xEE);
  EXPECT_EQ(StepSkippingF(0xEEEE, 0xEEEE, 0, 1, 1), 0);
  EXPECT_EQ(StepSkippingF(0, 0xEEEE, 0, 1, -1), 0xEEEE);
  EXPECT_EQ(StepSkippingF(0x1EE, 0x1F0, 0, 1, 1), 0);  // 0x1EF -> 0x1F0 -> 0x200 > max
  // Two thousand steps up from 0 must never land on a value with an F in any of its four hex
  // digits.
  for (int v = 0, n = 0; n < 2000; ++n) {
    v = StepSkippingF(v, 0xEEEE, 0, 1, 1);
    for (int pos = 0; pos < 4; ++pos) ASSERT_NE((v >> (4 * pos)) & 0xF, 0xF) << v;
  }
}

TEST(StepWithList, ExtraValuesFollowTheRange) {
  const std::vector<int> list{20, 30};
  // The list values follow max in their order, after 30 the cycle wraps to min, and going down
  // runs in reverse.
  EXPECT_EQ(StepWithList(9, 10, 0, 1, 1, list), 10);
  EXPECT_EQ(StepWithList(10, 10, 0, 1, 1, list), 20);
  EXPECT_EQ(StepWithList(20, 10, 0, 1, 1, list), 30);
  EXPECT_EQ(StepWithList(30, 10, 0, 1, 1, list), 0);
  EXPECT_EQ(StepWithList(0, 10, 0, 1, -1, list), 30);
  EXPECT_EQ(StepWithList(30, 10, 0, 1, -1, list), 20);
  EXPECT_EQ(StepWithList(20, 10, 0, 1, -1, list), 10);
  // A value outside both the range and the list restarts at min; with an empty list max wraps to
  // min directly.
  EXPECT_EQ(StepWithList(15, 10, 0, 1, 1, list), 0);
  EXPECT_EQ(StepWithList(10, 10, 0, 1, 1, {}), 0);
}

TEST(TextHelpers, MapReplacePadTrim) {
  const std::vector<int> values{100, 200, 300}, keys{5, 7, 5};
  // Key 5 appears twice and the first match wins; a key with no match, or a match past the end of
  // the values, gives -1.
  EXPECT_EQ(MapValue(5, values, keys), 100);
  EXPECT_EQ(MapValue(7, values, keys), 200);
  EXPECT_EQ(MapValue(9, values, keys), -1);
  EXPECT_EQ(MapValue(7, std::vector<int>{1}, keys), -1);  // shorter value list

  std::string t = "a.b.c.d";
  // Only the first 4 characters are searched, so the dot at index 5 stays.
  ReplaceChar(t, 4, '.', ',');
  EXPECT_EQ(t, "a,b,c.d");
  ReplaceChar(t, 100, '.', ',');
  EXPECT_EQ(t, "a,b,c,d");

  std::string blank = "  _ ";
  PadField(blank, 6, '\0', '_');
  // A field made only of spaces and '_' becomes the fill character repeated to the given width;
  // any other character leaves it unchanged.
  EXPECT_EQ(blank, std::string(6, '\0'));
  std::string used = "  x ";
  PadField(used, 6, '\0', '_');
  EXPECT_EQ(used, "  x ");

  std::string trailing = "HELLO   ";
  EXPECT_TRUE(TrimTrailingSpaces(trailing, 8));
  EXPECT_EQ(trailing, "HELLO");
  // Returns whether anything was removed, so a second trim reports false.
  EXPECT_FALSE(TrimTrailingSpaces(trailing, 8));
  EXPECT_EQ(trailing, "HELLO");
  std::string allSpaces = "    ";
  EXPECT_TRUE(TrimTrailingSpaces(allSpaces, 4));
  EXPECT_EQ(allSpaces, "");
}

}  // namespace
}  // namespace qrt
