/*
 * Tests planning and applying a change of model name index or type code. PlanModelChange compares
 * the image's current record with the target and returns flags, whether to ask first, and the text
 * to show. ApplyModelChange then carries out a given set of flags on the image. The apply tests
 * build the expected bytes with a fresh NewDataSet for the target record, so a change is checked
 * against what a new data set holds. PostLoadFixup is tested on an image committed from the
 * transfer buffer.
 */
#include <gtest/gtest.h>

#include "model/channels.h"
#include "model/encoding.h"
#include "model/model_info.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Hex;
using testing::MakeRecord;
using testing::NewDataSet;
using testing::Texts;

// These must equal the test language file's texts, since the plan takes its text from the Texts()
// passed in.
const std::string kBand = "Channels and frequencies are reset.";
const std::string kType = "Type changes: all data is reset.";
const std::string kFixed = "The fixed channel table is rebuilt.";

TEST(PlanModelChange, FlagsAndTexts) {
  const ModelRecord v1 = MakeRecord("LMV-5130", 0x1103);
  const ModelRecord v2 = MakeRecord("LMV 5130", 0x1103);
  // Read across the cases: a new name index alone resets channels when going to index 0 but only
  // rebuilds the fixed table when going to index 1. A new band resets channels, and both changes
  // together give the channel line twice. A new variant asks for a full reset. Once channels are
  // reset, no fixed-table line is added.
  struct Case {
    const ModelRecord* current;
    int newIndex;
    std::uint16_t newType;
    int flags;
    bool confirm;
    std::string text;
  } cases[] = {
      {&v2, 1, 0x1103, 0, false, ""},
      {&v2, 0, 0x1103, kModelChangeChannels, true, kBand},
      {&v1, 1, 0x1103, kModelChangeFixedTable, true, kFixed},
      {&v2, 1, 0x0103, kModelChangeChannels, true, kBand},  // band only
      {&v2, 0, 0x0103, kModelChangeChannels, true, kBand + "\n" + kBand},
      {&v2, 1, 0x1102, kModelChangeReset, true, kType},  // variant: reset
      {&v1, 1, 0x1102, kModelChangeReset | kModelChangeFixedTable, true, kType + "\n" + kFixed},
      {&v1, 1, 0x0103, kModelChangeChannels | kModelChangeFixedTable, true, kBand},
  };
  for (const auto& c : cases) {
    RadioImage image = NewDataSet(c.current);
    const ModelChangePlan plan = PlanModelChange(image, c.newIndex, c.newType, Texts());
    SCOPED_TRACE(std::to_string(c.newIndex) + " " + std::to_string(c.newType));
    EXPECT_EQ(plan.flags, c.flags);
    EXPECT_EQ(plan.needsConfirm, c.confirm);
    EXPECT_EQ(plan.text, c.text);
  }
}

// After a channel reset to index 0, the bytes at 0x750, the channel records and the fixed channels
// must equal a fresh data set's, while unrelated data such as the message byte survives.
TEST(ApplyModelChange, FromSixteenToEightFixedResetsChannelsAndFrequencies) {
  RadioImage image = NewDataSet();
  ASSERT_TRUE(SetChannelValue(image, 2, kChRxFrequency, "446.1", Texts()).Stored());
  image.At(area::EmbeddedMessage.offset)[0] = 'A';
  PackFrequencyUnits(44620000, image.At(area::TestPairs.offset));
  ApplyModelChange(image, 0, 0x1103, kModelChangeChannels);

  const ModelRecord v1 = MakeRecord("LMV-5130", 0x1103, 0xFF);
  const RadioImage expected = NewDataSet(&v1);
  EXPECT_EQ(Hex(image.At(0x750), 16), Hex(expected.At(0x750), 16));
  EXPECT_EQ(Hex(image.At(area::ChannelRecords.offset), 256), Hex(expected.At(area::ChannelRecords.offset), 256));
  EXPECT_EQ(Hex(image.At(area::FixedChannels.offset), 64), Hex(expected.At(area::FixedChannels.offset), 64));
  EXPECT_EQ(Hex(image.At(area::TestPairs.offset), 8), "25 06 60 44 25 06 60 44");
  EXPECT_EQ(image.At(area::EmbeddedMessage.offset)[0], 'A');  // other data stays
}

TEST(ApplyModelChange, FromEightToSixteenRebuildsOnlyTheFixedTable) {
  const ModelRecord v1 = MakeRecord("LMV-5130", 0x1103);
  RadioImage image = NewDataSet(&v1);
  ASSERT_TRUE(SetChannelValue(image, 2, kChRxFrequency, "446.1", Texts()).Stored());
  const std::string channels = Hex(image.At(area::ChannelRecords.offset), 256);
  // The fixed-table flag alone must leave the channel records byte for byte and give 16 fixed
  // channels.
  ApplyModelChange(image, 1, 0x1103, kModelChangeFixedTable);
  EXPECT_EQ(Hex(image.At(area::ChannelRecords.offset), 256), channels);
  EXPECT_EQ(FixedChannelChoices(image).size(), 16u);
  EXPECT_EQ(Hex(image.At(0x750), 16), "4C 4D 56 20 35 31 33 30 FF FF 03 11 FF FF FB FF");
}

TEST(ApplyModelChange, ResetBuildsANewDataSetForTheNewType) {
  const ModelRecord v1 = MakeRecord("LMV-5130", 0x1103);
  for (int flags : {kModelChangeReset, kModelChangeReset | kModelChangeFixedTable}) {
    RadioImage image = NewDataSet(&v1);
    image.At(area::ReadPassword.offset)[0] = 0x12;  // a password and
    image.At(area::Dtmf.offset)[5] = 0x00;          // data without an editor
    *image.At(0x750 + 14) = 0xFC;                   // password status bits
    // A reset overwrites the whole working image, including the password and bytes with no editor,
    // so it must equal a new data set for the target under either flag set.
    ApplyModelChange(image, 1, 0x1102, flags);
    const ModelRecord target = MakeRecord("LMV 5130", 0x1102);
    const RadioImage expected = NewDataSet(&target);
    EXPECT_EQ(image.working, expected.working) << flags;
    EXPECT_DOUBLE_EQ(image.band.min, 440.0);
  }
}

TEST(ApplyModelChange, NoFlagsRewritesTheModelAndBand) {
  RadioImage image = NewDataSet();
  const auto before = image.working;
  // With no flags and this target, the working bytes stay as they were.
  ApplyModelChange(image, 1, 0x1103, 0);
  EXPECT_EQ(image.working, before);
  ApplyModelChange(image, 1, 0x0103, kModelChangeChannels);
  EXPECT_EQ(image.band.kind, 0);
  EXPECT_DOUBLE_EQ(image.band.max, 174.0);
  EXPECT_EQ(Hex(image.At(area::TestPairs.offset), 8), "00 50 50 15 00 00 51 15");
  ApplyModelChange(image, 0, 0x1103, kModelChangeCancelled);  // cancelled: nothing happens
  EXPECT_EQ(image.band.kind, 0);
}

TEST(PostLoadFixup, CorrectsFeatureBytesAndBand) {
  struct Case {
    std::uint16_t type;
    std::uint8_t byte0, byte6;
    std::uint8_t want0, want6;
  } cases[] = {
      {0x1103, 13, 0xFE, 12, 0x95}, {0x1103, 12, 0xFF, 12, 0x95}, {0x1102, 255, 0xFF, 12, 0xB3},
      {0x1103, 0, 0x80, 0, 0x80},   {0x1101, 5, 0xFD, 5, 0xFD},
  };
  for (const auto& c : cases) {
    RadioImage image;
    // Everything the case does not set reads 0xFF. The record and the two feature bytes reach the
    // working image only through CommitTransfer.
    image.transfer.fill(0xFF);
    const ModelRecord r = MakeRecord("LMV 5130", c.type);
    std::copy(r.begin(), r.end(), image.transfer.begin() + area::ModelRecord.offset);
    image.transfer[area::Features.offset + 0] = c.byte0;
    image.transfer[area::Features.offset + 6] = c.byte6;
    image.CommitTransfer();
    PostLoadFixup(image);
    image.MarkSaved();
    EXPECT_EQ(image.working[area::Features.offset + 0], c.want0);
    EXPECT_EQ(image.working[area::Features.offset + 6], c.want6);
    EXPECT_FALSE(image.IsModified());
    EXPECT_DOUBLE_EQ(image.band.min, BandLimits(r).min);
  }
}

}  // namespace
}  // namespace qrt
