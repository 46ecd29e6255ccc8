/*
 * Tests the model table functions over records that MakeRecord builds from a name and a type code.
 * These cover which name and type pairs are accepted, band kind and frequency limits, frequency
 * groups, variant classes, display texts, and per-model facts for radio communication. The later
 * tests work on whole data sets: rewriting the alignment and test frequencies for the restricted
 * range on VHF, and writing default test frequencies with their step codes.
 */
#include "model/model_info.h"

#include <gtest/gtest.h>

#include "model/encoding.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Hex;
using testing::MakeRecord;
using testing::NewDataSet;

// Acceptance needs a name and a type allowed together. ModelNameIndex also looks at the type: it
// gives -1 for "LMV 5130" with 0x1101 but 1 with 0x0103, and names must match exactly.
// FixedChannelCount is 8 only where the name index is 0.
TEST(ModelAcceptance, NamesTypesAndTheirCombinations) {
  struct Case {
    const char* name;
    std::uint16_t type;
    int nameIndex;
    bool knownModel, knownType, accepted;
    int fixed;
  } cases[] = {
      {"LMV-5130", 0x1103, 0, true, true, true, 8},
      {"LMV 5130", 0x1103, 1, true, true, true, 16},
      {"LMV 5130", 0x1101, -1, false, true, false, 16},   // variant 1: the name requires 3
      {"LMV 5130", 0x0103, 1, false, true, false, 16},    // right variant, a row the name does not allow
      {"XYZ-1234", 0x1200, -1, false, false, false, 16},  // in the type table, but excluded
      {"XYZ-1234", 0x1103, -1, false, true, false, 16},
      {"LMV-5130", 0x1203, 0, false, false, false, 8},   // codes not in the type table
      {"lmv 5130", 0x1103, -1, false, true, false, 16},  // names compare exactly
  };
  for (const auto& c : cases) {
    const ModelRecord r = MakeRecord(c.name, c.type);
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
    EXPECT_EQ(ModelNameIndex(r), c.nameIndex);
    EXPECT_EQ(IsKnownModel(r), c.knownModel);
    EXPECT_EQ(IsKnownType(r), c.knownType);
    EXPECT_EQ(IsAcceptedModel(r), c.accepted);
    EXPECT_EQ(FixedChannelCount(r), c.fixed);
  }
}

TEST(ModelTable, BandKindAndLimits) {
  // Codes missing from the table give BandKind -1, yet BandLimits still returns kind 0 limits for
  // them: 440-480 for 0x1104 and 136-174 for 0x0505. Among these codes, only 0x1103 has the narrow
  // 445.60625-446.60625 range.
  struct Case {
    std::uint16_t type;
    int kind;
    double min, max;
    int limitKind;
  } cases[] = {
      {0x1103, 1, 445.60625, 446.60625, 1}, {0x1100, 1, 440.0, 480.0, 1},  {0x1102, 1, 440.0, 480.0, 1},
      {0x1200, 1, 400.0, 430.0, 1},         {0x1302, 1, 350.0, 390.0, 1},  {0x0100, 0, 136.0, 174.0, 0},
      {0x0103, 0, 136.0, 174.0, 0},         {0x1104, -1, 440.0, 480.0, 0},  // unknown codes check as VHF
      {0x0505, -1, 136.0, 174.0, 0},
  };
  for (const auto& c : cases) {
    const ModelRecord r = MakeRecord("ANY NAME", c.type);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(BandKind(r), c.kind);
    const BandState b = BandLimits(r);
    EXPECT_DOUBLE_EQ(b.min, c.min);
    EXPECT_DOUBLE_EQ(b.max, c.max);
    EXPECT_EQ(b.kind, c.limitKind);
  }
}

TEST(ModelTable, GroupsClassesTextsAndDefaultRecord) {
  // 0x1302 has band limits in the table above yet no frequency group here, like the unknown
  // 0x0104.
  const std::pair<std::uint16_t, int> groups[] = {{0x0100, 0}, {0x0103, 0}, {0x1100, 1}, {0x1102, 1},  {0x1200, 2},
                                                  {0x1202, 2}, {0x1301, 3}, {0x1103, 4}, {0x1302, -1}, {0x0104, -1}};
  for (const auto& [type, group] : groups) EXPECT_EQ(FrequencyGroup(type), group) << type;
  EXPECT_EQ(VariantClass(1), 4);
  EXPECT_EQ(VariantClass(2), 5);
  EXPECT_EQ(VariantClass(3), 1);
  EXPECT_EQ(VariantClass(0), 2);
  // 9, outside the values tried, gives the same class as 0.
  EXPECT_EQ(VariantClass(9), 2);

  const ModelRecord d = DefaultModelRecord();
  EXPECT_EQ(Hex(d.data(), 16), "4C 4D 56 20 35 31 33 30 FF FF 03 11 FF FF FF FF");
  EXPECT_EQ(TypeCode(d), 0x1103);
  EXPECT_EQ(BandText(TypeCode(d)), "446 MHz");
  EXPECT_EQ(BandText(0x0101), "136-174 MHz");
  EXPECT_EQ(BandText(0x1302), "350-390 MHz");
  EXPECT_EQ(BandText(0x9999), "");

  EXPECT_EQ(ModelDisplayName(0), "MV-5130 [UHF]: E/T V1");
  EXPECT_EQ(ModelDisplayName(1), "MV-5130 [UHF]: E/T V2");
  EXPECT_EQ(ModelDisplayName(MakeRecord("LMV-5130", 0x1103)), "MV-5130 [UHF]: E/T V1");
  EXPECT_EQ(std::string(ModelName(0)), "LMV-5130");
  EXPECT_EQ(std::string(ModelName(1)), "LMV 5130");
  EXPECT_EQ(std::string(ModelName(2)), "");

  // Both names allow a single type, 0x1103, and index -1 allows none.
  for (int idx : {0, 1}) {
    const auto rows = AllowedTypes(idx);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type(), 0x1103);
    EXPECT_STREQ(rows[0].text, "446 MHz");
  }
  EXPECT_TRUE(AllowedTypes(-1).empty());
}

TEST(ModelTable, FactsForRadioCommunication) {
  const ModelRecord uhf = DefaultModelRecord();
  const ModelRecord vhf = MakeRecord("LMV 5130", 0x0103);
  EXPECT_TRUE(IsRangeRestrictionExempt(uhf));
  EXPECT_TRUE(IsRangeRestrictionExempt(MakeRecord("X", 0x1201)));
  EXPECT_FALSE(IsRangeRestrictionExempt(vhf));
  EXPECT_EQ(SquelchRangeOf(uhf).min, 0);
  EXPECT_EQ(SquelchRangeOf(uhf).max, 9);
  // In both cases shown, the date stamp byte equals the low byte of the type code.
  EXPECT_EQ(DateStampByte(uhf), 0x03);
  EXPECT_EQ(DateStampByte(MakeRecord("X", 0x1101)), 0x01);
  // Name index 0 needs firmware generation '1', the default record needs '2', and an unknown name
  // needs none.
  EXPECT_EQ(RequiredFirmwareGeneration(MakeRecord("LMV-5130", 0x1103)), '1');
  EXPECT_EQ(RequiredFirmwareGeneration(uhf), '2');
  EXPECT_EQ(RequiredFirmwareGeneration(MakeRecord("OTHER", 0x1103)), '\0');
}

TEST(RestrictedRange, VhfAlignmentAndTestFrequencies) {
  const ModelRecord vhf = MakeRecord("LMV 5130", 0x0103);
  RadioImage image = NewDataSet(&vhf);
  const auto align = image.Area(area::Alignment);
  EXPECT_EQ(Hex(align.data(), 24), "00 50 60 13 00 00 61 13 00 50 50 15 00 00 51 15 00 50 39 17 00 00 39 17");

  // Only the first eight bytes change, and everything after the first 24 must read 0xFF.
  WriteRestrictedAlignment(image);
  EXPECT_EQ(Hex(align.data(), 24), "00 50 40 14 00 00 41 14 00 50 50 15 00 00 51 15 00 50 39 17 00 00 39 17");
  for (std::size_t i = 24; i < align.size(); ++i) EXPECT_EQ(align[i], 0xFF);

  // VHF defaults: 155.05/155.10, 136.05/136.10, 173.95/173.90, 155.00, 155.20, 155.40.
  EXPECT_TRUE(AnyTestFrequencyBelowRestrictedRange(image));
  // Gives entry 2 the step code 0x21 so that the move can be seen to rewrite it, while entry 1's
  // 0xFF shows that a "none" code is kept.
  image.At(area::TestSteps.offset)[1] = 0x21;  // entry 2 has recorded step codes
  BringTestFrequenciesIntoRange(image);
  EXPECT_FALSE(AnyTestFrequencyBelowRestrictedRange(image));
  // Both halves of the moved entry land on 144.00000, while an entry already in range is
  // untouched.
  EXPECT_EQ(DecodeFrequency(image.At(area::TestPairs.offset + 8)), "144.00000");
  EXPECT_EQ(DecodeFrequency(image.At(area::TestPairs.offset + 12)), "144.00000");
  EXPECT_EQ(DecodeFrequency(image.At(area::TestPairs.offset)), "155.05000");  // untouched
  EXPECT_EQ(DecodeFrequency(image.At(area::TestPairs.offset + 16)), "173.95000");
  EXPECT_TRUE(IsNoFrequency(image.At(area::TestPairs.offset + 8 * 6)));  // empty stays empty
  EXPECT_EQ(image.At(area::TestSteps.offset)[1], 0x22);
  EXPECT_EQ(image.At(area::TestSteps.offset)[0], 0xFF);  // "none" stays

  // The default channels are 446 MHz ones whatever the band; a VHF channel below 144 counts.
  EXPECT_FALSE(AnyChannelBelowRestrictedRange(image));
  // Writes a transmit frequency below the restricted range into channel 1, so the channel check
  // has something to find.
  PackFrequencyUnits(140'000'00, image.At(area::ChannelRecords.offset + 4));  // channel 1 transmit
  EXPECT_TRUE(AnyChannelBelowRestrictedRange(image));
}

TEST(RestrictedRange, ExemptBandKeepsItsNormalAlignment) {
  RadioImage image = NewDataSet();
  const auto before = image.working;
  // The default UHF record is exempt, so the call must leave every byte as it was.
  WriteRestrictedAlignment(image);
  EXPECT_EQ(image.working, before);
}

TEST(DefaultFrequencies, TestStepsWhenAsked) {
  RadioImage image = NewDataSet();
  // With steps asked for, each test entry of the UHF defaults gets 0x22.
  WriteDefaultTestFrequencies(image, true);
  for (std::size_t i = 0; i < kTestChannelCount; ++i) EXPECT_EQ(image.At(area::TestSteps.offset)[i], 0x22) << i;
  const ModelRecord vhf = MakeRecord("LMV 5130", 0x0103);
  image.SetModel(vhf);
  WriteDefaultTestFrequencies(image, true);
  // The VHF defaults are 50 kHz multiples (so 6.25 kHz ones); six entries, the rest empty.
  EXPECT_EQ(image.At(area::TestSteps.offset)[0], 0x22);
  EXPECT_EQ(image.At(area::TestSteps.offset)[5], 0x22);
  EXPECT_EQ(image.At(area::TestSteps.offset)[6], 0xFF);
  EXPECT_EQ(StepCodeOfUnits(44610500), kStep5000);
  EXPECT_EQ(StepCodeOfUnits(44600625), kStep6250);
}

}  // namespace
}  // namespace qrt
