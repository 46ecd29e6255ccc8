/*
 * Checks what NewDataSet builds. The image is compared three ways: byte for byte against a stored
 * reference file, against literal hex in named areas, and for every byte outside those areas,
 * which must stay 0xFF. A model record changes the fixed frequencies, model bytes, features and
 * band. The file also checks that ClearAllChannels follows the VOX feature bit, and that
 * RadioImage reports modification by comparing its working bytes with its saved copy, with
 * CommitTransfer and ClearImage moving data between its buffers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "model/channels.h"
#include "model/encoding.h"
#include "model/model_info.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Hex;
using testing::MakeRecord;
using testing::NewDataSet;

// Formats n working bytes from offset as space-separated uppercase hex pairs, so a whole expected
// area can be written as one string literal.
std::string AreaHex(const RadioImage& image, std::size_t offset, std::size_t n) { return Hex(image.At(offset), n); }

TEST(NewDataSet, MatchesTheReferenceImageByteForByte) {
  const RadioImage image = NewDataSet();
  // Binary mode keeps every byte as stored, with no line-ending translation.
  std::ifstream in(QRT_TEST_DATA_DIR "/model/new_default.bin", std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture new_default.bin";
  const std::vector<char> golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Checking the size first keeps the loop below from reading past the end of a short fixture.
  ASSERT_EQ(golden.size(), kImageSize);
  for (std::size_t i = 0; i < kImageSize; ++i)
    ASSERT_EQ(image.working[i], static_cast<std::uint8_t>(golden[i])) << "offset 0x" << std::hex << i;
}

TEST(NewDataSet, KeyAreasHoldTheirDefaults) {
  const RadioImage image = NewDataSet();
  EXPECT_EQ(AreaHex(image, 0x010, 16), "0A FF FF FF FF FF FF FF FF FF FF FF FF FF E8 03");
  EXPECT_EQ(AreaHex(image, 0x020, 16), "25 06 60 44 25 06 60 44 B4 03 B4 03 80 80 F0 0A");  // ch 1, 94.8 (10)
  EXPECT_EQ(AreaHex(image, 0x030, 16), "75 93 60 44 75 93 60 44 75 03 75 03 80 80 F0 08");  // ch 2, 88.5 (8)
  EXPECT_EQ(AreaHex(image, 0x0E0, 16), "75 43 60 44 75 43 60 44 5A 28 5A 28 80 81 F0 0B");  // ch 13, D132N (27)
  EXPECT_EQ(AreaHex(image, 0x110, 16), "25 56 60 44 25 56 60 44 A3 28 A3 28 80 81 F0 0E");  // ch 16, D243N (30)
  EXPECT_EQ(AreaHex(image, 0x1C0, 8), "25 06 60 44 75 18 60 44");
  EXPECT_EQ(AreaHex(image, 0x1FC, 4), "75 93 61 44");              // 446.19375
  EXPECT_EQ(AreaHex(image, 0x200, 4), "9E 02 CF 02");              // 67.0, 71.9
  EXPECT_EQ(AreaHex(image, 0x248, 8), "19 29 D3 29 FF FF FF FF");  // D431N, D723N, reserved
  EXPECT_EQ(AreaHex(image, 0x250, 16), "04 00 02 C7 00 01 95 FF 00 00 00 00 01 05 05 30");
  EXPECT_EQ(AreaHex(image, 0x260, 16), "00 FF 01 1F 04 01 03 00 03 00 FF FF FF FF FF FF");
  EXPECT_EQ(AreaHex(image, 0x620, 16), "25 06 60 44 25 06 60 44 75 18 60 44 75 18 60 44");
  EXPECT_EQ(AreaHex(image, 0x698, 8), "75 93 61 44 75 93 61 44");
  EXPECT_EQ(AreaHex(image, 0x6C0, 12), "FF FF FF FF 12 FF FF 1F 00 00 FF FF");
  EXPECT_EQ(AreaHex(image, 0x750, 16), "4C 4D 56 20 35 31 33 30 FF FF 03 11 FF FF FB FF");
  EXPECT_EQ(AreaHex(image, 0x790, 24), "25 06 60 44 25 31 60 44 75 93 60 44 75 18 61 44 75 93 61 44 75 68 61 44");
  // Sixteen channels match the 16-byte records from 0x020: channel 16 sits at 0x020 + 15 * 16 =
  // 0x110.
  EXPECT_EQ(ChannelCount(image), 16);
  EXPECT_EQ(GetU16(image.At(area::ScanAddMap.offset)), 0xFFFF);
  for (std::size_t i = 0; i < area::EmbeddedMessage.size; ++i) EXPECT_EQ(image.At(area::EmbeddedMessage.offset)[i], 0);
  // A freshly created set counts as saved, so nothing is reported as modified before the first
  // edit.
  EXPECT_FALSE(image.IsModified());
}

// Each range is half-open. For example, 0x261 lies between {0x260, 0x261} and {0x262, 0x26A}, so
// that single byte must stay 0xFF.
TEST(NewDataSet, EveryByteNoDefaultNamesStaysErased) {
  const RadioImage image = NewDataSet();
  struct Range {
    std::size_t from, to;  // [from, to)
  } touched[] = {
      {0x010, 0x016}, {0x01E, 0x020}, {0x020, 0x120}, {0x1C0, 0x24C}, {0x250, 0x257},
      {0x258, 0x260}, {0x260, 0x261}, {0x262, 0x26A}, {0x5D0, 0x610}, {0x620, 0x6A0},
      {0x6C4, 0x6C5}, {0x6C7, 0x6CA}, {0x750, 0x75C}, {0x75E, 0x75F}, {0x790, 0x7A8},
  };
  for (std::size_t i = 0; i < kImageSize; ++i) {
    bool named = false;
    // A byte counts as named if any range holds it.
    for (const auto& r : touched) named = named || (i >= r.from && i < r.to);
    if (!named) {
      EXPECT_EQ(image.working[i], 0xFF) << "offset 0x" << std::hex << i;
    }
  }
}

TEST(NewDataSet, EightFixedFrequencyModel) {
  const ModelRecord r = MakeRecord("LMV-5130", 0x1103, 0xFB);
  const RadioImage image = NewDataSet(&r);
  // Entry 8 sits at 0x1C0 + 7 * 4 = 0x1DC. The default image fills all sixteen entries, up to
  // 0x1FC.
  EXPECT_EQ(AreaHex(image, 0x1DC, 8), "75 93 60 44 FF FF FF FF");  // entry 8 = 446.09375, then none
  for (std::size_t i = 0x1E0; i < 0x200; ++i) EXPECT_EQ(image.working[i], 0xFF);
  EXPECT_EQ(image.Model()[14], 0xFF);  // bit 2 set: only 8 fixed frequencies
  EXPECT_EQ(ModelNameIndex(image.Model()), 0);
  EXPECT_EQ(FixedChannelChoices(image).size(), 8u);
}

TEST(NewDataSet, KeptModelAndVariantDependentDefaults) {
  // A start-up with a stored last model: the record is kept, only bit 2 follows the table.
  const ModelRecord r = MakeRecord("LMV 5130", 0x1102, 0xFC);
  const RadioImage image = NewDataSet(&r);
  EXPECT_EQ(AreaHex(image, 0x750, 16), "4C 4D 56 20 35 31 33 30 FF FF 02 11 FF FF F8 FF");
  EXPECT_EQ(image.At(area::Features.offset)[6], 0xB3);  // variant class 5
  // The band limits come from the record passed in, not from the default image.
  EXPECT_DOUBLE_EQ(image.band.min, 440.0);
  EXPECT_DOUBLE_EQ(image.band.max, 480.0);

  const ModelRecord vhf = MakeRecord("LMV 5130", 0x0103);
  const RadioImage v = NewDataSet(&vhf);
  EXPECT_EQ(AreaHex(v, 0x620, 8), "00 50 50 15 00 00 51 15");  // 155.05 / 155.10
  EXPECT_EQ(AreaHex(v, 0x648, 8), "00 00 54 15 00 00 54 15");  // 155.40 / 155.40
  // With this record, the area from 0x650 to 0x6A0 stays erased, although the default image writes
  // all of 0x620 to 0x6A0.
  for (std::size_t i = 0x650; i < 0x6A0; ++i) EXPECT_EQ(v.working[i], 0xFF);
  EXPECT_EQ(v.band.kind, 0);
}

TEST(NewDataSet, VoxFeatureSetBeforeCreationGivesVoxChannels) {
  RadioImage image = NewDataSet();
  SetBits(image.At(area::Features.offset), feature::VoxFunction, 1);
  ClearAllChannels(image);
  // The only change from the default channel 1 is the last byte: 0x0A becomes 0x2A, so the VOX bit
  // shows as 0x20 in that byte.
  EXPECT_EQ(AreaHex(image, 0x020, 16), "25 06 60 44 25 06 60 44 B4 03 B4 03 80 80 F0 2A");
}

TEST(ImageBuffers, ModifiedFollowsTheSavedImage) {
  RadioImage image = NewDataSet();
  EXPECT_FALSE(image.IsModified());
  // Restoring the old byte clears the modified state again, because modification is a comparison
  // with saved, not a flag set on write.
  const std::uint8_t old = image.working[0x5D0];
  image.working[0x5D0] = 0x41;
  EXPECT_TRUE(image.IsModified());
  image.working[0x5D0] = old;
  EXPECT_FALSE(image.IsModified());
  image.working[0x7FF] ^= 1;  // the last byte counts too
  EXPECT_TRUE(image.IsModified());
  image.MarkSaved();
  EXPECT_FALSE(image.IsModified());

  image.transfer.fill(0x11);
  // CommitTransfer moves the transfer buffer into the working image.
  image.CommitTransfer();
  EXPECT_EQ(image.working[0], 0x11);
  // After ClearImage, working is erased and transfer equals working.
  image.ClearImage();
  EXPECT_EQ(image.working[0x400], 0xFF);
  EXPECT_EQ(image.transfer, image.working);

  // A default-constructed image starts with both its working and saved buffers erased to 0xFF.
  const RadioImage fresh;
  for (std::uint8_t b : fresh.working) ASSERT_EQ(b, 0xFF);
  for (std::uint8_t b : fresh.saved) ASSERT_EQ(b, 0xFF);
}

}  // namespace
}  // namespace qrt
