// The defaults of a new data set. The order matters: the channels are created after the
// optional features are set (their VOX bit follows the radio-wide VOX function) and after
// the scan block is set (creation updates its channel references).
#include <algorithm>

#include "model/channels.h"
#include "model/encoding.h"
#include "model/model_info.h"

namespace qrt {

namespace {

struct ByteDefault {
  std::uint8_t index;
  std::uint8_t value;
};

// Optional features; byte 3 and byte 6 are handled apart, byte 7 keeps its value.
constexpr ByteDefault kFeatureDefaults[] = {{0, 4},  {1, 0},  {2, 2},  {4, 0},  {5, 1},  {8, 0},    {9, 0},
                                            {10, 0}, {11, 0}, {12, 1}, {13, 5}, {14, 5}, {15, 0x30}};
constexpr std::uint8_t kFeature3Set = 0x05;      // bits 0 and 2
constexpr std::uint8_t kFeature3Cleared = 0x38;  // bits 3, 4 and 5
constexpr std::uint8_t kFeature6Default = 0x95;
constexpr std::uint8_t kFeature6DefaultClass5 = 0xB3;

constexpr std::uint8_t kKeyByte0Default = 10;
constexpr std::uint8_t kKeyByte1Default = 0xFF;
constexpr std::uint16_t kKeyHoldTimeMs = 1000;

constexpr std::uint8_t kScanPriorityDefault = 0;
constexpr std::uint8_t kScanLookBackADefault = 1;     // 0.5 s
constexpr std::uint8_t kScanLookBackBDefault = 0x1F;  // 2.0 s
constexpr std::uint8_t kScanRevertDefault = 4;
constexpr std::uint16_t kScanDropoutDefault = 3;  // seconds
constexpr std::uint16_t kScanDwellDefault = 3;    // seconds

constexpr ByteDefault kAdvancedDefaults[] = {{4, 0x12}, {7, 0x1F}, {8, 0}, {9, 0}};

}  // namespace

void RadioImage::InitDefaults(bool resetModel) {
  // 1-2: model and its band.
  if (resetModel) SetModel(DefaultModelRecord());
  band = BandLimits(Model());

  // 3-4: test frequencies and alignment points of the band.
  WriteDefaultTestFrequencies(*this);
  WriteDefaultAlignment(*this);

  // 5: optional features.
  auto features = Area(area::Features);
  for (const ByteDefault& d : kFeatureDefaults) features[d.index] = d.value;
  features[3] = static_cast<std::uint8_t>((features[3] & ~kFeature3Cleared) | kFeature3Set);
  features[feature::kMicSense] =
      VariantClass(Model()[model::kVariant]) == 5 ? kFeature6DefaultClass5 : kFeature6Default;

  // 6: key area.
  auto key = Area(area::Key);
  key[key::kFirstFunction] = kKeyByte0Default;
  key[key::kSecondFunction] = kKeyByte1Default;
  SetU16(At(area::KeyHoldTime.offset), kKeyHoldTimeMs);

  // 7: no channels yet.
  SetU16(At(area::ChannelMap.offset), 0);
  SetU16(At(area::ScanAddMap.offset), 0);

  // 8: scan block (priority and fixed channel references follow the channels).
  auto scanBlock = Area(area::Scan);
  scanBlock[scan::kPriority] = kScanPriorityDefault;
  scanBlock[scan::kLookBackA] = kScanLookBackADefault;
  scanBlock[scan::kLookBackB] = kScanLookBackBDefault;
  scanBlock[scan::kRevertChannel] = kScanRevertDefault;
  SetU16(scanBlock.data() + scan::kDropoutDelay, kScanDropoutDefault);
  SetU16(scanBlock.data() + scan::kDwellTime, kScanDwellDefault);

  // 9: embedded message, both lines empty.
  auto message = Area(area::EmbeddedMessage);
  std::fill(message.begin(), message.end(), 0);

  // 10: advanced area.
  auto advanced = Area(area::Advanced);
  for (const ByteDefault& d : kAdvancedDefaults) advanced[d.index] = d.value;

  // 11-13: channels, fixed channel table, QT/DQT table.
  CreateDefaultChannels(*this);
  WriteFixedChannelTable(*this);
  for (std::size_t i = 0; i < kDefaultToneTable.size(); ++i)
    SetU16(At(area::ToneTable.offset + 2 * i), EncodeTone(kDefaultToneTable[i], {}));
}

}  // namespace qrt
