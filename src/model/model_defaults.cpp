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

// Optional features; the flag bytes and the mic sense are handled apart, byte 7 keeps its
// value.
constexpr ByteDefault kFeatureDefaults[] = {{feature::kTimeOutTimer, 4},     {feature::kTotPreAlert, 0},
                                            {feature::kToneDeviation, 2},    {feature::kVoxDelay, 1},
                                            {feature::kTotRekey, 0},         {feature::kTotReset, 0},
                                            {feature::kCallingAlertTone, 1}, {feature::kVoxGain, 5},
                                            {feature::kSquelchLevel, 5},     {feature::kBatteryWarning, 0x30}};
constexpr std::uint16_t kProceedToneDelayDefault = 0;
constexpr BitField kFeatureFlagsOn[] = {feature::BatteryWarningTone, feature::Beep};
constexpr BitField kFeatureFlagsOff[] = {feature::BatterySaver, feature::PttProceedTone, feature::PttReleaseTone};
// The byte of the VOX flags starts with every bit clear, the unnamed ones too.
constexpr std::uint8_t kVoxFlagsByte = feature::VoxFunction.byte;
constexpr std::uint8_t kMicSenseDefault = 0x95;
constexpr std::uint8_t kMicSenseDefaultClass5 = 0xB3;

constexpr std::uint8_t kKeyFirstDefault = 10;
constexpr std::uint8_t kKeySecondDefault = key::kNoFunction;
constexpr std::uint16_t kKeyHoldTimeMs = 1000;

constexpr std::uint8_t kScanPriorityDefault = 0;
constexpr std::uint8_t kScanLookBackADefault = 1;     // 0.5 s
constexpr std::uint8_t kScanLookBackBDefault = 0x1F;  // 2.0 s
constexpr std::uint8_t kScanRevertDefault = 4;
constexpr std::uint16_t kScanDropoutDefault = 3;  // seconds
constexpr std::uint16_t kScanDwellDefault = 3;    // seconds

// In the order of advanced::kNewDataSetBytes.
constexpr std::uint8_t kAdvancedDefaults[] = {0x12, 0x1F, 0, 0};
static_assert(std::size(kAdvancedDefaults) == std::size(advanced::kNewDataSetBytes));

}  // namespace

std::uint8_t DefaultMicSense(std::uint8_t variantCode) {
  return VariantClass(variantCode) == 5 ? kMicSenseDefaultClass5 : kMicSenseDefault;
}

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
  SetU16(features.data() + feature::kProceedToneDelay, kProceedToneDelayDefault);
  features[kVoxFlagsByte] = 0;
  for (const BitField f : kFeatureFlagsOn) SetBits(features.data(), f, 1);
  for (const BitField f : kFeatureFlagsOff) SetBits(features.data(), f, 0);
  features[feature::kMicSense] = DefaultMicSense(Model()[model::kVariant]);

  // 6: key area.
  auto key = Area(area::Key);
  key[key::kFirstFunction] = kKeyFirstDefault;
  key[key::kSecondFunction] = kKeySecondDefault;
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
  for (std::size_t i = 0; i < std::size(kAdvancedDefaults); ++i)
    advanced[advanced::kNewDataSetBytes[i]] = kAdvancedDefaults[i];

  // 11-13: channels, fixed channel table, QT/DQT table.
  CreateDefaultChannels(*this);
  WriteFixedChannelTable(*this);
  for (std::size_t i = 0; i < kDefaultToneTable.size(); ++i)
    SetU16(At(tone::Entry(i + 1).offset), EncodeTone(kDefaultToneTable[i], {}));
}

}  // namespace qrt
