#pragma once
// Byte layout of the radio's 2048-byte memory, described once. Every other file names
// areas and fields through these descriptors instead of raw offsets.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qrt {

inline constexpr std::size_t kImageSize = 2048;
inline constexpr std::size_t kChannelCount = 16;
inline constexpr std::size_t kChannelRecordSize = 16;
inline constexpr std::size_t kToneTableEntries = 38;
inline constexpr std::size_t kTestChannelCount = 16;
inline constexpr std::size_t kFixedChannelEntries = 16;

// A run of bytes inside the image (or inside a record).
struct Area {
  std::uint16_t offset;
  std::uint16_t size;
  constexpr std::uint16_t end() const { return static_cast<std::uint16_t>(offset + size); }
};

// A bit field inside one byte of a record: `shift` is the position of its lowest bit.
struct BitField {
  std::uint8_t byte;
  std::uint8_t shift;
  std::uint8_t bits;
  constexpr std::uint8_t mask() const { return static_cast<std::uint8_t>(((1u << bits) - 1u) << shift); }
};

namespace area {
inline constexpr Area Identity{0x000, 16};
inline constexpr Area Key{0x010, 16};
inline constexpr Area ChannelMap{0x012, 2};  // u16 LE, bit n = channel n+1 exists
inline constexpr Area ScanAddMap{0x014, 2};  // u16 LE, bit n = channel n+1 scanned
inline constexpr Area Passwords{0x016, 10};  // 0-2 read, 3-5 overwrite (packed BCD)
inline constexpr Area ReadPassword{0x016, 3};
inline constexpr Area OverwritePassword{0x019, 3};
inline constexpr Area KeyHoldTime{0x01E, 2};  // u16 LE milliseconds
inline constexpr Area Channels{0x020, 416};   // 16 records, then srgurn-related data
inline constexpr Area ChannelRecords{0x020, (kChannelCount * kChannelRecordSize)};
inline constexpr Area ChannelAreaExtra{0x120, 160};  // srgurn-related data after the records
inline constexpr Area FixedChannels{0x1C0, 64};
inline constexpr Area ToneTable{0x200, 80};  // 38 u16 LE tone codes, 4 reserved
inline constexpr Area Features{0x250, 16};
inline constexpr Area Scan{0x260, 16};
inline constexpr Area Dtmf{0x270, 864};
inline constexpr Area EmbeddedMessage{0x5D0, 64};
inline constexpr Area TestBlock{0x610, 16};
inline constexpr Area TestSteps{0x610, 16};         // per test channel: rx step high nibble, tx low
inline constexpr Area TestFrequencies{0x620, 160};  // 16 x (rx, tx) at 0x620-0x69F
inline constexpr Area TestPairs{0x620, kTestChannelCount * 8};
inline constexpr Area Advanced{0x6C0, 144};
inline constexpr Area ModelRecord{0x750, 16};
inline constexpr Area RadioInfo{0x760, 48};
// Left 0xFF by the radio while its data may be written back to it.
inline constexpr Area WriteLock{0x778, 1};
inline constexpr Area Alignment{0x790, 40};        // 3 x (rx, tx), rest 0xFF
inline constexpr Area AlignmentPoints{0x790, 24};  // 3 x (rx, tx) frequencies
inline constexpr Area SrgurnTail{0x7B8, 72};
inline constexpr Area Srgurn{0x7C0, 64};

// The top-level map in address order; each area runs to the start of the next.
inline constexpr std::array kMap{Identity,    Key,       Channels,        FixedChannels, ToneTable,       Features,
                                 Scan,        Dtmf,      EmbeddedMessage, TestBlock,     TestFrequencies, Advanced,
                                 ModelRecord, RadioInfo, Alignment,       SrgurnTail};
}  // namespace area

namespace detail {
constexpr bool MapIsContiguous() {
  if (area::kMap.front().offset != 0 || area::kMap.back().end() != kImageSize) return false;
  for (std::size_t i = 1; i < area::kMap.size(); ++i)
    if (area::kMap[i - 1].end() != area::kMap[i].offset) return false;
  return true;
}
constexpr bool Inside(Area inner, Area outer) { return inner.offset >= outer.offset && inner.end() <= outer.end(); }
}  // namespace detail
static_assert(detail::MapIsContiguous(), "areas must tile the 2048-byte image");
static_assert(detail::Inside(area::ChannelMap, area::Key) && detail::Inside(area::ScanAddMap, area::Key) &&
              detail::Inside(area::Passwords, area::Key) && detail::Inside(area::KeyHoldTime, area::Key));
static_assert(detail::Inside(area::ChannelRecords, area::Channels));
static_assert(detail::Inside(area::TestPairs, area::TestFrequencies));
static_assert(detail::Inside(area::Srgurn, area::SrgurnTail));
static_assert(detail::Inside(area::TestSteps, area::TestBlock));
static_assert(detail::Inside(area::AlignmentPoints, area::Alignment));
static_assert(area::ChannelRecords.end() == area::ChannelAreaExtra.offset &&
              area::ChannelAreaExtra.end() == area::Channels.end());
static_assert(detail::Inside(area::WriteLock, area::RadioInfo) &&
              area::WriteLock.offset == area::RadioInfo.offset + 24);
static_assert(area::ToneTable.size >= kToneTableEntries * 2);
static_assert(area::FixedChannels.size == kFixedChannelEntries * 4);

// The 16-byte channel record.
namespace chan {
inline constexpr Area RxFrequency{0, 4};
inline constexpr Area TxFrequency{4, 4};
inline constexpr Area Frequencies{0, 8};  // both: all 0xFF in a deleted channel
inline constexpr Area RxTone{8, 2};
inline constexpr Area TxTone{10, 2};
inline constexpr BitField BusyLockout{12, 3, 2};
inline constexpr BitField SquelchMode{12, 5, 3};
inline constexpr BitField ToneIndexHigh{13, 0, 3};
inline constexpr BitField WideNarrow{13, 3, 2};
inline constexpr BitField Power{13, 5, 1};
inline constexpr BitField BeatShift{13, 6, 1};
inline constexpr BitField PttId{14, 0, 4};
inline constexpr BitField ToneIndexLow{15, 0, 4};
inline constexpr BitField PttIdPause{15, 4, 1};
inline constexpr BitField Vox{15, 5, 1};
inline constexpr BitField PttIdMute{15, 6, 1};
inline constexpr std::uint8_t kNoToneIndex = 127;
inline constexpr std::uint8_t kSquelchCarrier = 0;
inline constexpr std::uint8_t kSquelchTone = 4;

// What a new channel clears of bytes 12-15: every setting, but not the QT/DQT table index
// it may carry over from an old record.
struct ByteMask {
  std::uint8_t byte;
  std::uint8_t mask;
};
inline constexpr ByteMask kNewChannelCleared[] = {
    {BusyLockout.byte, 0xFF},
    {WideNarrow.byte, static_cast<std::uint8_t>(WideNarrow.mask() | Power.mask() | BeatShift.mask())},
    {PttId.byte, PttId.mask()},
    {ToneIndexLow.byte, static_cast<std::uint8_t>(~ToneIndexLow.mask())}};
}  // namespace chan

// The 16-byte model record (also the first 16 bytes of the radio's identification).
namespace model {
inline constexpr Area Name{0, 8};
inline constexpr std::uint8_t kNameSize = 8;
inline constexpr std::uint8_t kVariant = 10;
inline constexpr std::uint8_t kBand = 11;
inline constexpr std::uint8_t kStatus = 14;
inline constexpr BitField NoReadPassword{14, 0, 1};       // 0 = read password set
inline constexpr BitField NoOverwritePassword{14, 1, 1};  // 0 = overwrite password set
inline constexpr BitField EightFixed{14, 2, 1};           // 1 = fixed table holds 8
}  // namespace model

// Optional features block (image 0x250).
namespace feature {
inline constexpr std::uint8_t kTimeOutTimer = 0;  // seconds / 15; limited to 12 after a load
inline constexpr std::uint8_t kTimeOutTimerMax = 12;
inline constexpr std::uint8_t kTotPreAlert = 1;    // seconds, 0 = off
inline constexpr std::uint8_t kToneDeviation = 2;  // option code
inline constexpr BitField BatteryWarningTone{3, 0, 1};
inline constexpr BitField SelfProgramming{3, 1, 1};
inline constexpr BitField Beep{3, 2, 1};
inline constexpr BitField BatterySaver{3, 3, 1};
inline constexpr BitField PttProceedTone{3, 4, 1};
inline constexpr BitField PttReleaseTone{3, 5, 1};
inline constexpr BitField AllResetMode{3, 6, 1};
inline constexpr BitField VoxProceedTone{4, 4, 1};
inline constexpr BitField TxInhibitWhileReceive{4, 5, 1};
inline constexpr BitField CancelOperation{4, 6, 1};
inline constexpr BitField VoxFunction{4, 7, 1};
inline constexpr std::uint8_t kVoxDelay = 5;              // index into the delay list
inline constexpr std::uint8_t kMicSense = 6;              // option code; 0xFE/0xFF replaced after a load
inline constexpr std::uint8_t kMicSenseUnsetFrom = 0xFE;  // this and above: never set
inline constexpr std::uint8_t kTotRekey = 8;              // seconds, 0 = off
inline constexpr std::uint8_t kTotReset = 9;              // seconds, 0 = off
inline constexpr std::uint8_t kProceedToneDelay = 10;     // u16 LE milliseconds
inline constexpr std::uint8_t kCallingAlertTone = 12;
inline constexpr std::uint8_t kVoxGain = 13;  // level, 0 = off
inline constexpr std::uint8_t kSquelchLevel = 14;
inline constexpr std::uint8_t kBatteryWarning = 15;  // option code, 255 = off
inline constexpr std::uint8_t kBatteryWarningOff = 255;
}  // namespace feature

// Scan block (image 0x260), channel references are 1-based, 255 = none.
namespace scan {
inline constexpr std::uint8_t kPriority = 0;
inline constexpr std::uint8_t kPriorityChannel = 1;
inline constexpr std::uint8_t kLookBackA = 2;
inline constexpr std::uint8_t kLookBackB = 3;
inline constexpr std::uint8_t kRevertChannel = 4;
inline constexpr std::uint8_t kFixedChannel = 5;
inline constexpr std::uint8_t kDropoutDelay = 6;  // u16 LE seconds
inline constexpr std::uint8_t kDwellTime = 8;     // u16 LE seconds
inline constexpr std::uint8_t kNone = 255;
}  // namespace scan

// Key block (image 0x010): the programmable key's functions share it with the channel
// masks and the passwords.
namespace key {
inline constexpr std::uint8_t kFirstFunction = 0;     // short press, function code (255 = none)
inline constexpr std::uint8_t kSecondFunction = 1;    // held press
inline constexpr BitField HoldOff{12, 0, 1};          // 0 = Hold checked
inline constexpr BitField ScanSelectorOff{12, 1, 1};  // 0 = S-Selector (Scan) checked
inline constexpr std::uint8_t kHoldTime = 14;         // u16 LE milliseconds
inline constexpr std::uint8_t kNoFunction = 255;
}  // namespace key
static_assert(area::Key.offset + key::kHoldTime == area::KeyHoldTime.offset);
// The key's two function bytes end where the channel masks begin: nothing that edits the
// key may reach past them.
static_assert(area::Key.offset + key::kSecondFunction < area::ChannelMap.offset);

// QT/DQT table (image 0x200): 38 entries of one u16 LE tone code.
namespace tone {
inline constexpr std::size_t kEntrySize = 2;
// Entry `position` (1-38).
constexpr Area Entry(std::size_t position) {
  return {static_cast<std::uint16_t>(area::ToneTable.offset + kEntrySize * (position - 1)), kEntrySize};
}
}  // namespace tone
static_assert(kToneTableEntries * tone::kEntrySize <= area::ToneTable.size);
static_assert(tone::Entry(kToneTableEntries).end() <= area::ToneTable.end());

// Fixed channel table (image 0x1C0): 16 frequencies of 4 bytes, all 0xFF where none.
namespace fixedch {
inline constexpr std::size_t kEntrySize = 4;
// Entry `index` (0-15).
constexpr Area Entry(std::size_t index) {
  return {static_cast<std::uint16_t>(area::FixedChannels.offset + kEntrySize * index), kEntrySize};
}
}  // namespace fixedch
static_assert(fixedch::Entry(kFixedChannelEntries - 1).end() == area::FixedChannels.end());

// Advanced area (image 0x6C0): settings without an editor here, of which this program
// knows only the bytes a new data set sets.
namespace advanced {
inline constexpr std::uint8_t kNewDataSetBytes[] = {4, 7, 8, 9};
}  // namespace advanced

// Test channels: per entry a receive then a transmit frequency (area::TestPairs), and one
// byte of step codes (area::TestSteps), 15 = no frequency.
namespace testfreq {
inline constexpr std::size_t kEntrySize = 8;
inline constexpr Area Rx{0, 4};
inline constexpr Area Tx{4, 4};
inline constexpr BitField RxStep{0, 4, 4};
inline constexpr BitField TxStep{0, 0, 4};
inline constexpr std::uint8_t kNoStep = 0x0F;
}  // namespace testfreq
static_assert(kTestChannelCount * testfreq::kEntrySize == area::TestPairs.size);
static_assert(area::TestSteps.size == kTestChannelCount && testfreq::Tx.end() == testfreq::kEntrySize);

namespace detail {
template <std::size_t N>
constexpr bool FieldsFit(const BitField (&f)[N], std::size_t recordSize) {
  for (const auto& b : f)
    if (b.byte >= recordSize || b.shift + b.bits > 8 || b.bits == 0) return false;
  return true;
}
constexpr BitField kChanFields[] = {chan::BusyLockout, chan::SquelchMode, chan::ToneIndexHigh, chan::WideNarrow,
                                    chan::Power,       chan::BeatShift,   chan::PttId,         chan::ToneIndexLow,
                                    chan::PttIdPause,  chan::Vox,         chan::PttIdMute};
static_assert(FieldsFit(kChanFields, kChannelRecordSize));
constexpr BitField kFeatureFields[] = {
    feature::BatteryWarningTone,    feature::SelfProgramming, feature::Beep,         feature::BatterySaver,
    feature::PttProceedTone,        feature::PttReleaseTone,  feature::AllResetMode, feature::VoxProceedTone,
    feature::TxInhibitWhileReceive, feature::CancelOperation, feature::VoxFunction};
static_assert(FieldsFit(kFeatureFields, 16) && feature::kBatteryWarning < 16 && feature::kProceedToneDelay + 2 <= 16);
constexpr BitField kKeyFields[] = {key::HoldOff, key::ScanSelectorOff};
static_assert(FieldsFit(kKeyFields, area::Key.size) && (key::HoldOff.mask() & key::ScanSelectorOff.mask()) == 0);
static_assert((chan::BusyLockout.mask() & chan::SquelchMode.mask()) == 0);
static_assert((chan::ToneIndexHigh.mask() | chan::WideNarrow.mask() | chan::Power.mask() | chan::BeatShift.mask()) ==
              0x7F);
static_assert((chan::ToneIndexLow.mask() | chan::PttIdPause.mask() | chan::Vox.mask() | chan::PttIdMute.mask()) ==
              0x7F);
constexpr bool NewChannelKeepsToneIndex() {
  for (const chan::ByteMask& m : chan::kNewChannelCleared) {
    if (m.byte == chan::ToneIndexHigh.byte && (m.mask & chan::ToneIndexHigh.mask()) != 0) return false;
    if (m.byte == chan::ToneIndexLow.byte && (m.mask & chan::ToneIndexLow.mask()) != 0) return false;
  }
  return true;
}
static_assert(NewChannelKeepsToneIndex());
static_assert(chan::Frequencies.offset == chan::RxFrequency.offset &&
              chan::Frequencies.end() == chan::TxFrequency.end());
}  // namespace detail

// Blocks of the whole-memory transfer: the memory is handled as 128 slots of 16 bytes.
inline constexpr std::size_t kSlotSize = 16;
inline constexpr std::size_t kSlotCount = kImageSize / kSlotSize;
inline constexpr std::array<Area, 3> kReadRanges{{{0x000, 0x180}, {0x1C0, 0x5A0}, {0x780, 0x040}}};
inline constexpr std::array<Area, 4> kWriteRanges{{{0x010, 0x170}, {0x1C0, 0x560}, {0x750, 0x010}, {0x780, 0x040}}};

// What a read password guards from reading and an overwrite password from writing: the
// user's settings, but neither the embedded message (shown while the password is asked
// for) nor the srgurn data.
constexpr Area Span(std::uint16_t begin, std::uint16_t end) { return {begin, static_cast<std::uint16_t>(end - begin)}; }
inline constexpr Area kPasswordRanges[] = {Span(area::Identity.offset, area::ChannelRecords.end()),
                                           Span(area::FixedChannels.offset, area::Dtmf.end()),
                                           Span(area::TestBlock.offset, area::Srgurn.offset)};
static_assert(kPasswordRanges[0].size == 0x120 && kPasswordRanges[1].offset == 0x1C0 &&
              kPasswordRanges[1].size == 0x410 && kPasswordRanges[2].offset == 0x610 &&
              kPasswordRanges[2].size == 0x1B0);
static_assert(area::Dtmf.end() == area::EmbeddedMessage.offset &&
              area::EmbeddedMessage.end() == area::TestBlock.offset);

template <std::size_t N>
constexpr bool SlotInRanges(const std::array<Area, N>& ranges, std::size_t slot) {
  for (const auto& r : ranges)
    if (slot * kSlotSize >= r.offset && slot * kSlotSize < r.end()) return true;
  return false;
}
template <std::size_t N>
constexpr std::size_t SlotsIn(const std::array<Area, N>& ranges) {
  std::size_t n = 0;
  for (std::size_t s = 0; s < kSlotCount; ++s) n += SlotInRanges(ranges, s) ? 1 : 0;
  return n;
}
static_assert(SlotsIn(kReadRanges) == 118, "a read transfers 118 slots");
static_assert(SlotsIn(kWriteRanges) == 114, "a write transfers 114 slots");

// Bit-field access on a byte record.
constexpr std::uint8_t GetBits(const std::uint8_t* record, BitField f) {
  return static_cast<std::uint8_t>((record[f.byte] & f.mask()) >> f.shift);
}
constexpr void SetBits(std::uint8_t* record, BitField f, unsigned value) {
  record[f.byte] = static_cast<std::uint8_t>((record[f.byte] & ~f.mask()) | ((value << f.shift) & f.mask()));
}
constexpr std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
constexpr void SetU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace qrt
