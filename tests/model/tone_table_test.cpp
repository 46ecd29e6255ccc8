// The QT/DQT table: what a typed or chosen text stores and shows, and the channels that
// refer to a changed entry.
#include "model/tone_table.h"

#include <gtest/gtest.h>

#include "files/file_flows.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Texts;

RadioImage NewImage() {
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  return image;
}

const TableColumn& Tones() { return ToneTablePage().columns[0]; }

// The channel record holds a tone code of its own beside the index it follows, so these helpers
// read the stored code; the last test shows that code staying unchanged until the entry is
// committed.
std::uint16_t RxTone(const RadioImage& image, int ch) { return GetU16(ChannelRecord(image, ch) + chan::RxTone.offset); }
std::uint16_t TxTone(const RadioImage& image, int ch) { return GetU16(ChannelRecord(image, ch) + chan::TxTone.offset); }

TEST(ToneTable, KeysNumberTheEntries) {
  EXPECT_EQ(ToneTablePage().rows, 38);
  EXPECT_EQ(CellKey(ToneTablePage(), 0, Tones()), "tones.1");
  EXPECT_EQ(CellKey(ToneTablePage(), 37, Tones()), "tones.38");
}

TEST(ToneTable, TypedTextsAreStoredAsTheToneParserReadsThem) {
  struct Case {
    const char* typed;
    std::uint16_t code;
    const char* shown;
  };
  const Case cases[] = {
      {"67", 670, "67.0"},       {" 88.5 ", 885, "88.5"},    {"50", 670, "67.0"},        {"300", 2541, "254.1"},
      {"D023", 0x2813, "D023N"}, {"D023I", 0xA813, "D023I"}, {"D089X", 0x2802, "D002N"}, {"D000I", 0x2802, "D002N"},
      {"None", kNoTone, "None"}, {"", kNoTone, "None"},
  };
  // Each case starts from a new image, so no case finds an entry already holding its value.
  for (const Case& c : cases) {
    RadioImage image = NewImage();
    EXPECT_EQ(Tones().set(image, 4, 0, c.typed, Texts()), Stored()) << c.typed;
    EXPECT_EQ(ToneEntry(image, 5), c.code) << c.typed;
    EXPECT_EQ(CellText(image, ToneTablePage(), 4, Tones(), Texts()), c.shown) << c.typed;
  }
}

// The list has kToneListCount entries, and choosing its first entry stores kNoTone, which reads
// back as "None".
TEST(ToneTable, TheFirstListEntryIsNoTone) {
  RadioImage image = NewImage();
  const std::vector<std::string> list = Tones().choices(image, 0, 0, Texts());
  ASSERT_EQ(list.size(), static_cast<std::size_t>(kToneListCount));
  EXPECT_EQ(list.front(), "None");
  EXPECT_EQ(Tones().set(image, 0, 0, list.front(), Texts()), Stored());
  EXPECT_EQ(ToneEntry(image, 1), kNoTone);
  EXPECT_EQ(CellText(image, ToneTablePage(), 0, Tones(), Texts()), "None");
}

// Channels 1 and 8 follow entry 5 and the rest follow entry 6; before[] keeps each channel's
// stored code for comparison.
TEST(ToneTable, AChangedEntryIsFollowedByTheChannelsReferringToIt) {
  RadioImage image = NewImage();
  std::uint16_t before[16];
  for (int ch = 0; ch < 16; ++ch) {
    SetToneIndex(ChannelRecord(image, ch), ch == 1 || ch == 8 ? 5 : 6);
    before[ch] = RxTone(image, ch);
  }

  // Choosing from the open list changes the entry only.
  StoreToneEntry(image, 5, "D023N", Texts());
  EXPECT_EQ(ToneEntry(image, 5), 0x2813);
  EXPECT_NE(RxTone(image, 1), 0x2813);

  // The result is a bitmask of the channels that were rewritten, one bit per channel index: bits 1
  // and 8 give 0x102.
  EXPECT_EQ(CommitToneEntry(image, 5, "D023N", Texts()), (1u << 1) | (1u << 8));
  for (int ch = 0; ch < 16; ++ch) {
    const bool refers = ch == 1 || ch == 8;
    EXPECT_EQ(RxTone(image, ch), refers ? 0x2813 : before[ch]) << ch;
    EXPECT_EQ(TxTone(image, ch), refers ? 0x2813 : before[ch]) << ch;
  }
  // The grid's commit does the same.
  EXPECT_EQ(Tones().set(image, 4, 0, "None", Texts()), Stored());
  // Row 4 is entry 5, so the grid's store rewrites both codes of channels 1 and 8, while channel
  // 0, which follows entry 6, keeps its code.
  EXPECT_EQ(RxTone(image, 1), kNoTone);
  EXPECT_EQ(TxTone(image, 8), kNoTone);
  EXPECT_EQ(RxTone(image, 0), before[0]);
}

}  // namespace
}  // namespace qrt
