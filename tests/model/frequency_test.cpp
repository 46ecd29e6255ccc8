/*
 * Tests the typed Frequency path against the text functions of encoding.h, so that both paths
 * agree on raster, step and band judgement. ReadFrequency turns four stored bytes into a Frequency
 * and WriteFrequency stores one back. ParseFrequency reads typed text, and FormatFrequency and
 * FormatMhz produce text again. FrequencyInBand judges a value as CheckFrequency judges its text.
 */
#include "model/frequency.h"

#include <gtest/gtest.h>

#include <string>

#include "model/encoding.h"

namespace qrt {
namespace {

// Builds a Frequency from a units count by packing the units and reading them back; the read must
// succeed.
Frequency Read(std::uint32_t units) {
  std::uint8_t bytes[4];
  PackFrequencyUnits(units, bytes);
  Frequency f;
  EXPECT_EQ(ReadFrequency(bytes, f), ModelResult::kOk) << units;
  return f;
}

TEST(ReadFrequency, NoneAndCorruptDigitsAreNoFrequency) {
  const std::uint8_t none[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t corrupt[4] = {0x25, 0x06, 0x6A, 0x44};
  const std::uint8_t zero[4] = {0, 0, 0, 0};
  // The preset fields show whether a failed read touched the target.
  Frequency f{123, StepCode::k5000};
  EXPECT_EQ(ReadFrequency(none, f), ModelResult::kEmpty);
  EXPECT_EQ(ReadFrequency(corrupt, f), ModelResult::kCorrupt);
  EXPECT_EQ(f, (Frequency{123, StepCode::k5000})) << "left as it was";
  // All-zero bytes read as a valid zero frequency, whereas zero text counts as empty in
  // ParseFrequency.
  EXPECT_EQ(ReadFrequency(zero, f), ModelResult::kOk);
  EXPECT_EQ(f.units, 0U);
}

// The typed walk (bytes -> value -> text) must give what the text walk gave (bytes -> text
// -> number -> text, and the encoder's raster of that text): channel lists written before
// and after read the same.
TEST(ReadFrequency, TypedWalkGivesWhatTheTextWalkGave) {
  // 44600626 lies on neither raster, 5 and 2501 test short digit runs, and 99999999 fills all
  // eight digits.
  for (const std::uint32_t units : {44600625U, 44610500U, 44600626U, 2501U, 14505000U, 5U, 99999999U, 100000U}) {
    const Frequency f = Read(units);
    std::uint8_t bytes[4];
    WriteFrequency(f, bytes);
    const std::string text = DecodeFrequency(bytes);
    EXPECT_EQ(FormatFrequency(f), text) << units;
    double mhz = 0;
    ASSERT_TRUE(ParseDecimal(text, mhz)) << text;
    // The typed value printed with six decimals must match the parsed double printed the same way.
    EXPECT_EQ(FormatMhz(f, 6), FormatFixed(mhz, 6)) << units;
    std::uint8_t again[4];
    EXPECT_EQ(static_cast<int>(f.step), EncodeFrequency(text, again)) << units << ": the raster the encoder names";
  }
}

TEST(ParseFrequency, RoundsOntoTheRasterAndKeepsItsStep) {
  struct Case {
    const char* text;
    ModelResult result;
    std::uint32_t units;
    StepCode step;
  };
  // 999.99999 is 99999999 units, and it drops to 99999500 on the 5 kHz raster. "446,1" is refused
  // because the comma is not taken as a decimal point here.
  const Case cases[] = {
      {" 446.00625 ", ModelResult::kOk, 44600625, StepCode::k6250},
      {"446.0074", ModelResult::kOk, 44600500, StepCode::k5000},
      {"446.003", ModelResult::kOk, 44600000, StepCode::k6250},
      {"999.99999", ModelResult::kOk, 99999500, StepCode::k5000},
      {"", ModelResult::kEmpty, 0, StepCode::k6250},
      {"0.0", ModelResult::kEmpty, 0, StepCode::k6250},
      {"-446", ModelResult::kRefused, 0, StepCode::k6250},
      {"1000", ModelResult::kRefused, 0, StepCode::k6250},
      {"nan", ModelResult::kRefused, 0, StepCode::k6250},
      {"446,1", ModelResult::kRefused, 0, StepCode::k6250},
  };
  for (const Case& c : cases) {
    Frequency f;
    EXPECT_EQ(ParseFrequency(c.text, f), c.result) << c.text;
    // Only accepted rows carry a value to compare.
    if (c.result != ModelResult::kOk) continue;
    EXPECT_EQ(f, (Frequency{c.units, c.step})) << c.text;
  }
}

TEST(FormatFrequency, EditorFormAndOtherProgramsForm) {
  EXPECT_EQ(FormatFrequency(Read(44600625)), "446.00625");
  EXPECT_EQ(FormatFrequency(Read(2750000)), "27.50000");
  EXPECT_EQ(FormatFrequency(Read(5)), ".00005") << "leading zeros go, as the editors show it";
  EXPECT_EQ(FormatMhz(Read(44600625), 6), "446.006250");
  EXPECT_EQ(FormatMhz(Read(5), 6), "0.000050");
  // A default Frequency formats as zero.
  EXPECT_EQ(FormatMhz(Frequency{}, 6), "0.000000");
}

// The typed band check judges as the text check does, edges and far-off values included.
TEST(FrequencyInBand, JudgesAsTheTextCheck) {
  const BandState bands[] = {BandState{}, BandState{440.0, 480.0, 1}, BandState{136.0, 174.0, 0},
                             BandState{50.0, 300.0, 0}};
  // Every band is tried with every value, including values exactly on the 445.60625 and 446.60625
  // edges and just beyond them.
  for (const BandState& band : bands)
    for (const std::uint32_t units : {44560625U, 44560000U, 44660625U, 44660750U, 44000000U, 48000000U, 13600000U,
                                      17400000U, 9000000U, 29000000U, 5000000U}) {
      const Frequency f = Read(units);
      std::string text = FormatFrequency(f);
      EXPECT_EQ(FrequencyInBand(f, band), CheckFrequency(text, band) == ModelResult::kOk)
          << units << " in " << band.min;
    }
}

}  // namespace
}  // namespace qrt
