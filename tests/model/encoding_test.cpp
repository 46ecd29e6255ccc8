/*
 * Tests the conversions between frequency text and the four stored bytes, the band check that
 * clamps and normalises typed frequencies, the tone text normaliser, the 16-bit tone codes and the
 * tone pick list. EncodeFrequency returns a step code, or -1 for empty or zero text and
 * kStepNotFrequency for anything else; on both failures the output bytes stay untouched.
 * DecodeFrequency and FrequencyUnits read the bytes back. The CommaLocale fixture switches
 * LC_NUMERIC for its one test and restores it afterwards.
 */
#include "model/encoding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Hex;

struct EncodeCase {
  const char* text;
  int step;
  const char* bytes;  // expected packed bytes
};

// Take 446.00625 MHz: that is 44600625 units of 10 Hz, stored as packed decimal digits with the
// lowest pair first, giving 25 06 60 44. 446.105 is a multiple of 5 kHz but not of 6.25 kHz, so
// its step is kStep5000.
TEST(EncodeFrequency, PacksTenHertzUnitsAndReportsStep) {
  const EncodeCase cases[] = {
      {"446.00625", kStep6250, "25 06 60 44"}, {"446.105", kStep5000, "00 05 61 44"},
      {"446.003", kStep6250, "00 00 60 44"},   // rounded down to a 5 kHz multiple
      {"446.0074", kStep5000, "00 05 60 44"},  // 446.005: a 5 kHz but not a 6.25 kHz multiple
      {"145.05", kStep6250, "00 50 50 14"},    {"50", kStep6250, "00 00 00 05"},
      {" 446.1 ", kStep6250, "00 00 61 44"},   {"999.99", kStep5000, "00 90 99 99"},
  };
  for (const auto& c : cases) {
    // Filling with 0xAA exposes any byte the encoder leaves unwritten.
    std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(EncodeFrequency(c.text, out), c.step) << c.text;
    EXPECT_EQ(Hex(out, 4), c.bytes) << c.text;
  }
}

TEST(EncodeFrequency, EmptyOrZeroWritesNothing) {
  // "-0" counts as zero and therefore as empty, whereas "-446" below counts as not a frequency.
  for (const char* text : {"", "0", "0.0", "   ", "-0"}) {
    std::uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(EncodeFrequency(text, out), -1) << text;
    EXPECT_EQ(Hex(out, 4), "01 02 03 04") << text;
  }
}

TEST(EncodeFrequency, HostileTextIsNotAFrequencyAndWritesNothing) {
  const std::string longDigits = "446." + std::string(100000, '1');
  const std::string hugeNumber(400, '9');
  // The literal is split after "\0" so that the following digits are not read as part of an octal
  // escape. The explicit length 4 keeps the NUL inside the string, so the encoder has to reject it
  // rather than stop at "4".
  for (const std::string& text : {std::string("abc"), std::string("nan"), std::string("inf"), std::string("-inf"),
                                  std::string("-446"), std::string("1e400"), std::string("1000"), std::string("0x1p8"),
                                  std::string("446.00625abc"), std::string("446..1"),
                                  std::string("4\0"
                                              "46",
                                              4),
                                  hugeNumber}) {
    std::uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(EncodeFrequency(text, out), kStepNotFrequency) << text;
    EXPECT_EQ(Hex(out, 4), "01 02 03 04") << text;
  }
  std::uint8_t out[4];
  EXPECT_EQ(EncodeFrequency(longDigits, out), kStep5000);  // 446.111111... -> 446.110
  EXPECT_EQ(Hex(out, 4), "00 10 61 44");
}

TEST(DecodeFrequency, ThreeDigitsPointFiveWithoutLeadingZeros) {
  const std::uint8_t none[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t f145[4] = {0x00, 0x50, 0x50, 0x14};
  const std::uint8_t f50[4] = {0x00, 0x00, 0x00, 0x05};
  const std::uint8_t f446[4] = {0x25, 0x06, 0x60, 0x44};
  const std::uint8_t damaged[4] = {0x25, 0x06, 0x6A, 0x44};
  // All-erased bytes decode to empty text.
  EXPECT_EQ(DecodeFrequency(none), "");
  EXPECT_EQ(DecodeFrequency(f145), "145.05000");
  // No leading zeros are added, so 50 MHz reads "50.00000".
  EXPECT_EQ(DecodeFrequency(f50), "50.00000");
  EXPECT_EQ(DecodeFrequency(f446), "446.00625");
  EXPECT_EQ(DecodeFrequency(damaged), "446.A0625");  // shows the damage, does not invent a value
  std::uint32_t units = 0;
  // FrequencyUnits refuses a nibble above 9, while DecodeFrequency still shows it.
  EXPECT_FALSE(FrequencyUnits(damaged, units));
  EXPECT_TRUE(FrequencyUnits(f446, units));
  EXPECT_EQ(units, 44600625u);
}

TEST(DecodeFrequency, EncodeOfDecodedTextGivesTheSameBytes) {
  // Walks 161 frequencies 6.25 kHz apart, from 445.60625 to 446.60625. Each decoded text must
  // encode back to the same bytes and the same step.
  for (std::uint32_t units = 44560625; units <= 44660625; units += 625) {
    std::uint8_t a[4], b[4];
    PackFrequencyUnits(units, a);
    ASSERT_EQ(EncodeFrequency(DecodeFrequency(a), b), kStep6250);
    ASSERT_EQ(Hex(a, 4), Hex(b, 4)) << units;
  }
}

struct CheckCase {
  const char* text;
  ModelResult result;
  const char* normalised;
};

TEST(CheckFrequency, ClampsToBandAndNormalises) {
  // Kind is the third field. Text beyond the outer limits is replaced by the nearer band edge.
  // Text outside the band but inside those limits is refused and left as typed. Accepted text is
  // rewritten with six decimals.
  const BandState uhf446{445.60625, 446.60625, 1};
  const CheckCase uhfCases[] = {
      {"", ModelResult::kOk, ""},
      {"446.1", ModelResult::kOk, "446.100000"},
      {"446.60625", ModelResult::kOk, "446.606250"},
      {"446.7", ModelResult::kRefused, "446.606250"},  // above the outer threshold: the band maximum
      {"440", ModelResult::kRefused, "445.606250"},    // below it: the band minimum
      {"abc", ModelResult::kRefused, "abc"},           // not a number: left for the user to correct
  };
  for (const auto& c : uhfCases) {
    std::string t = c.text;
    EXPECT_EQ(CheckFrequency(t, uhf446), c.result) << c.text;
    EXPECT_EQ(t, c.normalised) << c.text;
  }
  const BandState vhf{136.0, 174.0, 0};
  const CheckCase vhfCases[] = {
      {"150", ModelResult::kOk, "150.000000"},
      {"300", ModelResult::kRefused, "174.000000"},
      {"50", ModelResult::kRefused, "136.000000"},
      {"180", ModelResult::kRefused, "180.000000"},  // inside the outer thresholds, outside the band: kept
      {"120.5", ModelResult::kRefused, "120.500000"},
  };
  for (const auto& c : vhfCases) {
    std::string t = c.text;
    EXPECT_EQ(CheckFrequency(t, vhf), c.result) << c.text;
    EXPECT_EQ(t, c.normalised) << c.text;
  }
}

TEST(CheckFrequency, OtherUhfBandsAcceptTheirOwnFrequencies) {
  const BandState uhf400{400.0, 430.0, 1};
  const CheckCase cases[] = {
      {"420", ModelResult::kOk, "420.000000"},
      {"440", ModelResult::kRefused, "440.000000"},  // between the band and the 446 MHz threshold: kept, refused
      {"450", ModelResult::kRefused, "430.000000"},
      {"390", ModelResult::kRefused, "400.000000"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(CheckFrequency(t, uhf400), c.result) << c.text;
    EXPECT_EQ(t, c.normalised) << c.text;
  }
  // The same 440 that the 400 to 430 band refuses is accepted by a band that holds it.
  std::string t = "470";
  EXPECT_EQ(CheckFrequency(t, BandState{440.0, 480.0, 1}), ModelResult::kOk);
}

TEST(ToneText, NormalisationCases) {
  // The rows cover several rules. CTCSS values outside the list clamp to 67.0 or 254.1. A missing
  // or unknown polarity becomes N. Lowercase is raised to uppercase and trailing text is dropped.
  // Extra tenths are cut, so 88.55 becomes 88.5.
  const std::pair<const char*, const char*> cases[] = {
      {"50", "67.0"},     {"300", "254.1"},  {"D089X", "D002N"},  // D077N is excluded
      {"D000I", "D002N"}, {"D023", "D023N"}, {"D023I", "D023I"}, {"D754Q", "D754N"},
      {"88.55", "88.5"},  {"", ""},          {"nan", "67.0"},    {"inf", "254.1"},
      {"1e999", "254.1"}, {"-5", "67.0"},    {"d023i", "D023I"}, {"D023IXYZ", "D023I"},
  };
  for (const auto& [in, out] : cases) {
    std::string t = in;
    NormaliseToneText(t);
    EXPECT_EQ(t, out) << in;
  }
  // Ten thousand nines clamp to the top tone rather than failing.
  std::string huge(10000, '9');
  NormaliseToneText(huge);
  EXPECT_EQ(huge, "254.1");
}

TEST(ToneText, EveryExcludedCodeBecomesD002N) {
  for (const char* code : {"000", "001", "077", "257", "352", "476", "705", "760"})
    for (const char* pol : {"N", "I"}) {
      std::string t = std::string("D") + code + pol;
      NormaliseToneText(t);
      EXPECT_EQ(t, "D002N") << code << pol;
    }
}

TEST(ToneCode, EncodeAndFormat) {
  // The inverted code differs from the normal one only by 0x8000. CTCSS tones are stored in
  // tenths, so 67.0 becomes 670. The second argument is the no-tone text, and both it and empty
  // text give kNoTone.
  EXPECT_EQ(EncodeTone("D023N", "None"), 0x2813);
  EXPECT_EQ(EncodeTone("D023I", "None"), 0xA813);
  EXPECT_EQ(EncodeTone("67.0", "None"), 670);
  EXPECT_EQ(EncodeTone("None", "None"), kNoTone);
  EXPECT_EQ(EncodeTone("", "None"), kNoTone);
  EXPECT_EQ(EncodeTone("", ""), kNoTone);
  EXPECT_EQ(FormatTone(0x2813, "None"), "D023N");
  EXPECT_EQ(FormatTone(0xA813, "None"), "D023I");
  EXPECT_EQ(FormatTone(670, "None"), "67.0");
  EXPECT_EQ(FormatTone(kNoTone, "None"), "None");
}

TEST(ToneList, PositionsAndRoundTrip) {
  // The list layout is: 0 is the no-tone text, 1 to 39 are CTCSS, 40 to 122 are 83 normal DCS
  // codes, and 123 to 205 are the same 83 inverted. Positions outside the list give empty text.
  EXPECT_EQ(ToneListText(0, "None"), "None");
  EXPECT_EQ(ToneListText(1, "None"), "67.0");
  EXPECT_EQ(ToneListText(39, "None"), "250.3");
  EXPECT_EQ(ToneListText(40, "None"), "D023N");
  EXPECT_EQ(ToneListText(122, "None"), "D754N");
  EXPECT_EQ(ToneListText(123, "None"), "D023I");
  EXPECT_EQ(ToneListText(205, "None"), "D754I");
  EXPECT_EQ(ToneListText(206, "None"), "");
  EXPECT_EQ(ToneListText(-1, "None"), "");
  // Every entry survives normalising, encoding and formatting unchanged (this catches
  // tenths lost to binary rounding, such as 94.8 truncating to 94.7).
  for (int i = 1; i < kToneListCount; ++i) {
    const std::string t = ToneListText(i, "None");
    std::string n = t;
    NormaliseToneText(n);
    EXPECT_EQ(n, t);
    EXPECT_EQ(FormatTone(EncodeTone(t, "None"), "None"), t);
  }
  // The default table must also round trip when the no-tone text is empty.
  for (const char* t : kDefaultToneTable) EXPECT_EQ(FormatTone(EncodeTone(t, ""), ""), t);
}

// A locale whose decimal point is a comma, when the system has one. The test program's one
// thread sets it.
// NOLINTBEGIN(concurrency-mt-unsafe)
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name is copied because the next setlocale call may overwrite the string it points to.
    old_ = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name)) return;
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  // Restoring the saved name keeps the comma locale from leaking into later tests.
  void TearDown() override { std::setlocale(LC_NUMERIC, old_.c_str()); }
  std::string old_;
};
// NOLINTEND(concurrency-mt-unsafe)

TEST_F(CommaLocale, TypedTextsUsePointStoredTextsKeepPointListIsLocalised) {
  std::uint8_t out[4];
  EXPECT_EQ(EncodeFrequency("446.00625", out), kStep6250);
  EXPECT_EQ(Hex(out, 4), "25 06 60 44");
  // Under this locale, frequency text with a comma encodes just as text with a point does.
  EXPECT_EQ(EncodeFrequency("446,00625", out), kStep6250);
  std::string t = "446.1";
  // The normalised text is written back with a point even under a comma locale.
  EXPECT_EQ(CheckFrequency(t, BandState{}), ModelResult::kOk);
  EXPECT_EQ(t, "446.100000");
  EXPECT_EQ(FormatTone(670, ""), "67.0");
  // Only the pick list is localised. EncodeTone still reads its comma entry 11 back as 948.
  EXPECT_EQ(ToneListText(1, ""), "67,0");
  EXPECT_EQ(EncodeTone(ToneListText(11, ""), ""), 948);
  std::string c = "0.52";
  // 0.52 comes back as 0.5, and the text is rewritten as "0.50" with a point.
  EXPECT_DOUBLE_EQ(ClampDecimalText(c, 5.0, 0.5, 0.05), 0.5);
  EXPECT_EQ(c, "0.50");
}

}  // namespace
}  // namespace qrt
