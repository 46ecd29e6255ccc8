/*
 * Tests channel editing on a 16-channel zone, where each channel is a 16-byte record and edits
 * must keep three shared areas in step with it: the channel map, the scan-add map and the scan
 * block's fixed and priority channel bytes. In each record, bytes 0-3 hold the receive frequency,
 * bytes 4-7 the transmit frequency, bytes 8-11 the receive and transmit tones, and bytes 12-15 the
 * option bits. Edits go through SetChannelValue or SetTone and return Stored, Refused or
 * NotEditable. The helpers read the shared areas straight from the image, so each test can check
 * every area a store, delete or clear should touch. Each test builds its own data set, so no state
 * passes between tests.
 */
#include "model/channels.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lang/messages.h"
#include "lang/msg_common.h"
#include "model/encoding.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Hex;
using testing::NewDataSet;
using testing::Texts;

// A 16-bit map with bit n set when channel index n exists. Creating index 4 on an empty zone gives
// 0x0010.
std::uint16_t ChannelMap(const RadioImage& i) { return GetU16(i.At(area::ChannelMap.offset)); }
// The scan-add map uses the same bit layout. Deleting a channel leaves its bit set (0xFFFF after a
// delete), so a set bit does not prove that the channel exists.
std::uint16_t ScanMap(const RadioImage& i) { return GetU16(i.At(area::ScanAddMap.offset)); }
// Byte b of the scan block. kFixedChannel and kPriorityChannel hold 1-based channel numbers, and
// 255 stands for none.
std::uint8_t ScanByte(const RadioImage& i, int b) { return i.At(area::Scan.offset)[b]; }
std::string RecordHex(const RadioImage& i, int ch) { return Hex(ChannelRecord(i, ch), 16); }

// A data set whose channels are all deleted.
RadioImage EmptyChannels() {
  // Uses the ordinary delete path for every index, so the maps and the fixed channel are updated
  // exactly as for user deletes.
  RadioImage image = NewDataSet();
  for (int ch = 0; ch < 16; ++ch) DeleteChannel(image, ch);
  return image;
}

StoreResult Store(RadioImage& image, int ch, int code, std::string_view text) {
  return SetChannelValue(image, ch, code, text, Texts());
}

// Always asks for channel 0's choices. For the VOX column, the list depends on the radio-wide VOX
// function rather than on the channel.
std::vector<std::string> Choices(const RadioImage& image, int code) {
  return ChannelColumn(code)->choices(image, 0, code, Texts());
}

// Every refused receive text, whether malformed or out of band, comes back with the out-of-band
// message. The cases in RefusedFrequencyStoresNothing show this.
constexpr StoreResult kBadFrequency = Refused(msg::kRxFrequencyOutOfBand);

TEST(ChannelTexts, FixtureLanguageLoads) {
  // Later tests compare against language texts such as "None" and "VOX Off", so the fixture
  // language must load first.
  ASSERT_EQ(Texts().LastLoadResult(), LangResult::kOk);
  ASSERT_EQ(Texts().Text(msg::kNone), "None");
}

TEST(Channels, IndexesOutsideTheZoneTouchNothing) {
  RadioImage image = NewDataSet();
  const auto before = image.working;
  // The three indexes sit below the range, just past it and far past it. Each must be rejected
  // without touching the image.
  for (int ch : {-1, 16, 1000}) {
    EXPECT_FALSE(ChannelExists(image, ch));
    EXPECT_EQ(ChannelRecord(image, ch), nullptr);
    EXPECT_EQ(Store(image, ch, kChRxFrequency, "446.1"), NotEditable());
    EXPECT_EQ(Store(image, ch, kChRxFrequency, ""), NotEditable());
    EXPECT_EQ(SetTone(image, ch, 0, "67.0", true, Texts()), NotEditable());
    DeleteChannel(image, ch);
    // Seeding the out text with "x" shows that a failed GetChannelText also clears its output.
    std::string text = "x";
    EXPECT_FALSE(GetChannelText(image, ch, kChRxFrequency, Texts(), text));
    EXPECT_EQ(text, "");
  }
  EXPECT_EQ(image.working, before);
}

TEST(Channels, CreatingSetsOptionBytesMapsAndBothFrequencies) {
  RadioImage image = EmptyChannels();
  std::uint8_t* rec = ChannelRecord(image, 4);
  // Sets the option half of the record to 0xFF, so the expected bytes show that creation writes
  // fresh option values instead of keeping these.
  std::memset(rec + 8, 0xFF, 8);  // a blank record
  EXPECT_EQ(Store(image, 4, kChRxFrequency, "446.1"), Stored());
  // 446.1 is stored as 44610000 units of 10 Hz in BCD, low byte first: 00 00 61 44. It is written
  // as both receive and transmit, with no tone (FF FF FF FF) and default option bytes.
  EXPECT_EQ(RecordHex(image, 4), "00 00 61 44 00 00 61 44 FF FF FF FF 00 87 F0 0F");
  EXPECT_EQ(ChannelMap(image), 0x0010);
  EXPECT_EQ(ChannelCount(image), 1);
  // FirstChannel reports a 1-based number, so index 4 gives 5.
  EXPECT_EQ(FirstChannel(image), 5);
  // 127 is the tone index used when no tone-table entry applies.
  EXPECT_EQ(ToneIndex(rec), 127);

  // Reserved and kept bits survive creation; VOX follows the radio-wide VOX function.
  SetBits(image.At(area::Features.offset), feature::VoxFunction, 1);
  std::uint8_t* rec7 = ChannelRecord(image, 7);
  // Fills the four option bytes with distinct bit patterns, so the result 00 05 A0 2A shows which
  // bits creation keeps and which it rewrites.
  rec7[12] = 0xAA;
  rec7[13] = 0x55;
  rec7[14] = 0xA5;
  rec7[15] = 0x5A;
  // Without a tone, creation must not switch tone squelch on.
  SetU16(rec7 + 8, kNoTone);
  EXPECT_EQ(Store(image, 7, kChRxFrequency, "446.0125"), Stored());
  EXPECT_EQ(Hex(rec7 + 12, 4), "00 05 A0 2A");
}

TEST(Channels, DeletingKeepsScanBitAndOptionBytes) {
  RadioImage image = NewDataSet();
  const std::string tail = Hex(ChannelRecord(image, 2) + 8, 8);
  // A text of only spaces counts as empty, and an empty receive frequency deletes the channel.
  EXPECT_EQ(Store(image, 2, kChRxFrequency, "  "), Stored());
  EXPECT_FALSE(ChannelExists(image, 2));
  // Only the frequency half is blanked to 0xFF. The tone and option bytes keep their values for a
  // later re-creation.
  EXPECT_EQ(Hex(ChannelRecord(image, 2), 8), "FF FF FF FF FF FF FF FF");
  EXPECT_EQ(Hex(ChannelRecord(image, 2) + 8, 8), tail);
  // Bit 2 is cleared from the channel map, while the scan-add map keeps all its bits.
  EXPECT_EQ(ChannelMap(image), 0xFFFB);
  EXPECT_EQ(ScanMap(image), 0xFFFF);
  // Deleting a channel that does not exist changes nothing.
  const auto before = image.working;
  DeleteChannel(image, 2);
  EXPECT_EQ(image.working, before);
  // Clearing an already deleted channel still reports Stored, but writes nothing.
  EXPECT_EQ(Store(image, 2, kChRxFrequency, ""), Stored());
  EXPECT_EQ(image.working, before);
}

TEST(Channels, DeletingAllLeavesNoFixedChannel) {
  RadioImage image = NewDataSet();
  // The default data set makes channel 1 the fixed channel.
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 1);
  const RadioImage empty = EmptyChannels();
  EXPECT_EQ(ChannelMap(empty), 0);
  EXPECT_EQ(ScanMap(empty), 0xFFFF);
  // With no channels left, the fixed channel is 255 and FirstChannel returns 0.
  EXPECT_EQ(ScanByte(empty, scan::kFixedChannel), 255);
  EXPECT_EQ(FirstChannel(empty), 0);
}

TEST(Channels, ChannelSixteenIsNeverMadeTheFixedChannel) {
  RadioImage image = EmptyChannels();
  ASSERT_EQ(Store(image, 15, kChRxFrequency, "446.1"), Stored());
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 255);
  ASSERT_EQ(Store(image, 2, kChRxFrequency, "446.1"), Stored());
  // Creating index 2 makes channel 3 the fixed channel, because channel 16 was skipped.
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 3);
  // The fixed channel is deleted and only channel 16 is left: none again.
  DeleteChannel(image, 2);
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 255);
}

TEST(Channels, ScanReferencesFollowDeletion) {
  RadioImage image = NewDataSet();
  // Both scan references point to 1-based channel 4, which is index 3.
  image.At(area::Scan.offset)[scan::kFixedChannel] = 4;
  image.At(area::Scan.offset)[scan::kPriorityChannel] = 4;
  DeleteChannel(image, 5);  // channel 6: neither reference changes
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 4);
  EXPECT_EQ(ScanByte(image, scan::kPriorityChannel), 4);
  DeleteChannel(image, 3);  // channel 4
  // When the referenced channel is deleted, the fixed channel falls back to channel 1, while the
  // priority channel becomes none (255).
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 1);
  EXPECT_EQ(ScanByte(image, scan::kPriorityChannel), 255);
  // A damaged reference (0 or above 16) is repaired on the next change.
  image.At(area::Scan.offset)[scan::kFixedChannel] = 0;
  image.At(area::Scan.offset)[scan::kPriorityChannel] = 200;
  DeleteChannel(image, 7);
  // Both bad values are replaced even though the deleted channel (index 7) is not referenced: 0
  // becomes 1 and 200 becomes 255.
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 1);
  EXPECT_EQ(ScanByte(image, scan::kPriorityChannel), 255);
}

TEST(Channels, RefusedFrequencyStoresNothing) {
  RadioImage image = NewDataSet();
  const auto before = image.working;
  // Malformed, outside the band, or (445.6063) stepped down to 445.605, below the band.
  for (const char* text : {"abc", "0", "nan", "-446.1", "440", "446.7", "145.05", "445.6063"}) {
    // Each text is tried on two existing channels, and neither write may change the image.
    EXPECT_EQ(Store(image, 0, kChRxFrequency, text), kBadFrequency) << text;
    EXPECT_EQ(Store(image, 9, kChRxFrequency, text), kBadFrequency) << text;
  }
  EXPECT_EQ(image.working, before);
}

TEST(Channels, ReceiveFrequencyMovesASimplexTransmitFrequencyOnly) {
  RadioImage image = NewDataSet();
  // Channel 0 is simplex here, so the new receive frequency moves the transmit frequency with it.
  EXPECT_EQ(Store(image, 0, kChRxFrequency, "446.1"), Stored());
  EXPECT_EQ(Hex(ChannelRecord(image, 0), 8), "00 00 61 44 00 00 61 44");
  // 44620000 units of 10 Hz is 446.2 MHz. Giving the transmit frequency a different value makes
  // the channel duplex.
  PackFrequencyUnits(44620000, ChannelRecord(image, 0) + 4);               // make it duplex
  EXPECT_EQ(Store(image, 0, kChRxFrequency, "(02) 446.01875"), Stored());  // a fixed-channel list entry
  // On a duplex channel only the receive bytes change (446.01875 becomes 75 18 60 44), and the
  // transmit frequency stays 446.2. The bracketed prefix is ignored.
  EXPECT_EQ(Hex(ChannelRecord(image, 0), 8), "75 18 60 44 00 00 62 44");
  EXPECT_EQ(Store(image, 0, kChRxFrequency, "(--) 446.1"), Stored());  // a cell text
  EXPECT_EQ(Hex(ChannelRecord(image, 0), 4), "00 00 61 44");
  // A prefix without a frequency is refused, so it cannot delete the channel by accident.
  EXPECT_EQ(Store(image, 0, kChRxFrequency, "(01)"), kBadFrequency);  // no frequency is not "delete"
  EXPECT_TRUE(ChannelExists(image, 0));
}

TEST(Channels, SquelchModeFollowsTheReceiveTone) {
  std::uint8_t rec[16];
  struct Case {
    std::uint8_t mode;
    std::uint16_t tone;
    std::uint8_t after;
  } cases[] = {{0, 670, 4}, {4, kNoTone, 0}, {4, 670, 4},    {0, kNoTone, 0},
               {2, 670, 2}, {2, kNoTone, 2}, {7, kNoTone, 7}};
  for (const auto& c : cases) {
    // Filling the record with 0x0F lets the check below prove that only the squelch-mode bits of
    // byte 12 change.
    std::memset(rec, 0x0F, sizeof rec);
    SetBits(rec, chan::SquelchMode, c.mode);
    SetU16(rec + 8, c.tone);
    UpdateSquelchMode(rec);
    EXPECT_EQ(GetBits(rec, chan::SquelchMode), c.after) << int(c.mode) << " " << c.tone;
    EXPECT_EQ(rec[12] & 0x1F, 0x0F);  // the other bits of byte 12 are kept
  }

  RadioImage image = NewDataSet();
  std::uint8_t* r = ChannelRecord(image, 0);
  // Choosing "None" clears both tones to FF FF, sets the index to 127 and turns squelch mode off.
  EXPECT_EQ(Store(image, 0, kChTone, "(00) None"), Stored());
  EXPECT_EQ(GetBits(r, chan::SquelchMode), 0);
  EXPECT_EQ(Hex(r + 8, 4), "FF FF FF FF");
  EXPECT_EQ(ToneIndex(r), 127);
  EXPECT_EQ(SetTone(image, 0, 0, "67.0", false, Texts()), Stored());
  EXPECT_EQ(GetBits(r, chan::SquelchMode), 4);
  // 67.0 Hz is stored in tenths: 670 is 0x029E, written low byte first. Because no copy was asked,
  // the transmit tone stays FF FF.
  EXPECT_EQ(Hex(r + 8, 4), "9E 02 FF FF");  // no copy asked
}

TEST(Channels, ToneCopiedToTransmitOnlyWithATransmitFrequency) {
  RadioImage image = NewDataSet();
  std::uint8_t* r = ChannelRecord(image, 3);
  EXPECT_EQ(SetTone(image, 3, 0, "D023N", true, Texts()), Stored());
  // D023N is 0x2813, low byte first. The copy was asked and the channel has a transmit frequency,
  // so both tones get it.
  EXPECT_EQ(Hex(r + 8, 4), "13 28 13 28");
  std::memset(r + 4, 0xFF, 4);  // receive only
  // On a receive-only channel the copy is skipped. D023I differs from D023N by the 0x80 bit of the
  // high byte (0xA813).
  EXPECT_EQ(SetTone(image, 3, 0, "D023I", true, Texts()), Stored());
  EXPECT_EQ(Hex(r + 8, 4), "13 A8 13 28");
  EXPECT_EQ(SetTone(image, 3, 1, "None", false, Texts()), Stored());
  EXPECT_EQ(Hex(r + 8, 4), "13 A8 FF FF");
  // Tone slot 0 is receive and slot 1 is transmit. Slot 2 is refused.
  EXPECT_EQ(SetTone(image, 3, 2, "67.0", false, Texts()), Refused());
  DeleteChannel(image, 3);
  EXPECT_EQ(SetTone(image, 3, 0, "67.0", true, Texts()), NotEditable());
}

TEST(Channels, ReCreatedChannelKeepsItsToneAndTurnsToneSquelchOn) {
  RadioImage image = NewDataSet();
  DeleteChannel(image, 0);
  ASSERT_EQ(Store(image, 0, kChRxFrequency, "446.00625"), Stored());
  const std::uint8_t* r = ChannelRecord(image, 0);
  // The deleted channel kept its tone bytes: 94.8 is 948, or 0x03B4. Re-creating the channel
  // therefore turns squelch mode 4 on and keeps table index 10.
  EXPECT_EQ(Hex(r + 8, 4), "B4 03 B4 03");
  EXPECT_EQ(GetBits(r, chan::SquelchMode), 4);
  EXPECT_EQ(ToneIndex(r), 10);
}

TEST(Channels, CellTexts) {
  RadioImage image = NewDataSet();
  const std::pair<int, const char*> ch1[] = {{kChRxFrequency, "(01) 446.00625"},
                                             {kChTone, "(10) 94.8"},
                                             {kChBusyLockout, "Off"},
                                             {kChScanAdd, "On"},
                                             {kChVox, "VOX Off"}};
  for (const auto& [code, want] : ch1) {
    std::string text;
    EXPECT_TRUE(GetChannelText(image, 0, code, Texts(), text));
    EXPECT_EQ(text, want);
  }
  std::string text;
  ASSERT_TRUE(GetChannelText(image, 1, kChRxFrequency, Texts(), text));
  // The bracketed number is not the channel number (channel 2 shows 08). A freely typed frequency
  // shows (--).
  EXPECT_EQ(text, "(08) 446.09375");
  ASSERT_TRUE(GetChannelText(image, 12, kChTone, Texts(), text));
  EXPECT_EQ(text, "(27) D132N");

  ASSERT_TRUE(Store(image, 4, kChRxFrequency, "446.1").Stored());
  GetChannelText(image, 4, kChRxFrequency, Texts(), text);
  EXPECT_EQ(text, "(--) 446.10000");
  ASSERT_TRUE(Store(image, 4, kChTone, "(00) None").Stored());
  GetChannelText(image, 4, kChTone, Texts(), text);
  EXPECT_EQ(text, "(00) None");

  DeleteChannel(image, 5);
  // A deleted channel yields no text in any of these columns, and the out text is left empty.
  for (int code : {3, 4, 5, 6, 7}) {
    EXPECT_FALSE(GetChannelText(image, 5, code, Texts(), text));
    EXPECT_EQ(text, "");
  }
}

TEST(Channels, OptionValuesByTextOrDigit) {
  RadioImage image = NewDataSet();
  const std::uint8_t* r = ChannelRecord(image, 6);
  // An option accepts either its choice text or its digit, so "Busy 2" stores 2 and "3" stores 3.
  EXPECT_EQ(Store(image, 6, kChBusyLockout, "Busy 2"), Stored());
  EXPECT_EQ(GetBits(r, chan::BusyLockout), 2);
  EXPECT_EQ(Store(image, 6, kChBusyLockout, "3"), Stored());
  EXPECT_EQ(GetBits(r, chan::BusyLockout), 3);
  EXPECT_EQ(GetBits(r, chan::SquelchMode), 4);  // its neighbour field is kept
  // Refused: a digit past the last choice, an incomplete text, an empty text and another column's
  // text.
  for (const char* bad : {"4", "Busy", "", "On"}) EXPECT_EQ(Store(image, 6, kChBusyLockout, bad), Refused()) << bad;

  EXPECT_EQ(Store(image, 6, kChScanAdd, "Off"), Stored());
  // Setting scan-add off for index 6 clears bit 6, giving 0xFFBF.
  EXPECT_EQ(ScanMap(image), 0xFFBF);
  EXPECT_EQ(Store(image, 6, kChScanAdd, "1"), Stored());
  EXPECT_EQ(ScanMap(image), 0xFFFF);

  // With the radio's VOX function off, only "off" is offered and taken.
  EXPECT_EQ(Store(image, 6, kChVox, "VOX On"), Refused());
  EXPECT_EQ(Store(image, 6, kChVox, "VOX Off"), Stored());
  EXPECT_EQ(Choices(image, kChVox), std::vector<std::string>{"VOX Off"});
  SetBits(image.At(area::Features.offset), feature::VoxFunction, 1);
  EXPECT_EQ(Choices(image, kChVox), (std::vector<std::string>{"VOX On", "VOX Off"}));
  EXPECT_EQ(Store(image, 6, kChVox, "VOX On"), Stored());
  EXPECT_EQ(GetBits(r, chan::Vox), 1);

  // The channel number column and an unknown code cannot be set.
  EXPECT_EQ(Store(image, 6, kChNumber, "7"), Refused());
  EXPECT_EQ(Store(image, 6, 99, "7"), Refused());
  DeleteChannel(image, 6);
  // Once the channel is deleted, every option column reports NotEditable rather than Refused.
  for (int code : {4, 5, 6, 7}) EXPECT_EQ(Store(image, 6, code, "0"), NotEditable());
}

TEST(Channels, ToneChoiceSetsTheTableIndex) {
  RadioImage image = NewDataSet();
  const std::uint8_t* r = ChannelRecord(image, 0);
  EXPECT_EQ(Store(image, 0, kChTone, "(27) D132N"), Stored());
  EXPECT_EQ(ToneIndex(r), 27);
  // Table entry 27 is D132N (0x285A), written into both tones.
  EXPECT_EQ(Hex(r + 8, 4), "5A 28 5A 28");
  EXPECT_EQ(Store(image, 0, kChTone, "D155N"), Stored());  // a bare tone text finds its entry
  EXPECT_EQ(ToneIndex(r), 28);
  // A tone found in no table entry is stored as typed (69.3 is 693, or 0x02B5) with index 127.
  EXPECT_EQ(Store(image, 0, kChTone, "69.3"), Stored());  // not in the table
  EXPECT_EQ(ToneIndex(r), 127);
  EXPECT_EQ(Hex(r + 8, 4), "B5 02 B5 02");
  EXPECT_EQ(Store(image, 0, kChTone, "(39) 67.0"), Refused());

  const auto tones = ToneChoices(image, Texts());
  // 39 choices: "(00) None" plus table entries 01 to 38, so "(39)" above is refused.
  ASSERT_EQ(tones.size(), 39u);
  EXPECT_EQ(tones[0], "(00) None");
  EXPECT_EQ(tones[1], "(01) 67.0");
  EXPECT_EQ(tones[27], "(27) D132N");
  const auto fixed = FixedChannelChoices(image);
  ASSERT_EQ(fixed.size(), 16u);
  // The list holds one choice per channel, each showing its number and receive frequency.
  EXPECT_EQ(fixed[15], "(16) 446.19375");
  EXPECT_EQ(Choices(image, kChBusyLockout), (std::vector<std::string>{"Off", "Busy 1", "Busy 2", "Busy 3"}));
  EXPECT_EQ(Choices(image, kChScanAdd), (std::vector<std::string>{"On", "Off"}));
}

TEST(Channels, ToneTableChangeReachesReferringChannels) {
  RadioImage image = NewDataSet();
  SetToneIndex(ChannelRecord(image, 1), 5);
  SetToneIndex(ChannelRecord(image, 8), 5);
  // Tone-table entries are 2 bytes each, and entry n sits at offset 2 × (n − 1).
  SetU16(image.At(area::ToneTable.offset + 2 * 4), 0x2813);  // entry 5 (79.7) becomes D023N
  // Channel 4 refers to entry 5 from the defaults, channels 2 and 9 now as well.
  EXPECT_EQ(UpdateChannelsReferringTo(image, 5), (1u << 1) | (1u << 3) | (1u << 8));
  EXPECT_EQ(Hex(ChannelRecord(image, 1) + 8, 4), "13 28 13 28");
  EXPECT_EQ(Hex(ChannelRecord(image, 8) + 8, 4), "13 28 13 28");
  // Entry 0 (None) and index 39, which lies past the table, update nothing.
  EXPECT_EQ(UpdateChannelsReferringTo(image, 0), 0);
  EXPECT_EQ(UpdateChannelsReferringTo(image, 39), 0);
}

TEST(Channels, ClearAllRecreatesTheDefaultChannels) {
  const RadioImage fresh = NewDataSet();
  RadioImage image = NewDataSet();
  ASSERT_TRUE(Store(image, 3, kChRxFrequency, "446.1").Stored());
  ASSERT_TRUE(Store(image, 3, kChBusyLockout, "2").Stored());
  DeleteChannel(image, 9);
  ASSERT_TRUE(Store(image, 0, kChScanAdd, "0").Stored());
  // Clearing rebuilds every default channel, and the test expects the resulting image to match a
  // fresh data set exactly.
  ClearAllChannels(image);
  EXPECT_EQ(image.working, fresh.working);
}

TEST(Channels, ClearAllRefersToTheToneTableAsItIsNow) {
  RadioImage image = NewDataSet();
  SetU16(image.At(area::ToneTable.offset + 2 * 9), 0x2813);  // entry 10 (94.8) becomes D023N
  SetU16(image.At(area::ToneTable.offset + 2 * 37), 948);    // entry 38 (D723N) becomes 94.8
  SetU16(image.At(area::ToneTable.offset + 2 * 7), 0x2815);  // entry 8 (88.5) becomes D025N
  // ClearAllChannels looks up each default tone value in the tone table as it is now, rather than
  // reusing the default indexes.
  ClearAllChannels(image);
  std::string text;
  ASSERT_TRUE(GetChannelText(image, 0, kChTone, Texts(), text));
  // 94.8 is found only in entry 38 now, so channel 1 refers to 38.
  EXPECT_EQ(text, "(38) 94.8");
  EXPECT_EQ(Hex(ChannelRecord(image, 0) + 8, 4), "B4 03 B4 03");
  ASSERT_TRUE(GetChannelText(image, 1, kChTone, Texts(), text));  // 88.5 is in no entry now
  EXPECT_EQ(text, "(00) None");
  // 88.5 matches no entry, so channel 2's index is 0 while its raw tone 885 (0x0375) is kept.
  EXPECT_EQ(Hex(ChannelRecord(image, 1) + 8, 4), "75 03 75 03");
  // Editing the entry that used to hold 94.8 leaves channel 1 alone.
  EXPECT_EQ(UpdateChannelsReferringTo(image, 10) & 1u, 0u);
}

}  // namespace
}  // namespace qrt
