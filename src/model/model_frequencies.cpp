// Frequencies a model brings with it: the fixed channel table, the default test channels
// and alignment points per band, and the rules for a radio that reports a restricted
// frequency range (a VHF radio limited to 144-174 MHz).
#include <algorithm>

#include "model/encoding.h"
#include "model/model_info.h"

namespace qrt {

namespace {

// All frequencies here are in 10 Hz units, the unit of the packed encoding, written
// MHz'kHz'10 Hz.
constexpr std::uint32_t kFirst446 = 446'006'25;
// 1250 units of 10 Hz is 12.5 kHz, the spacing of the 446 MHz channels: entry n lies at kFirst446
// + n * 1250, so n = 15 gives 446'193'75, which is 446.19375 MHz.
constexpr std::uint32_t k12_5kHz = 1250;

// Only the first kTestChannelCount pairs of any list are written; a shorter list leaves the
// remaining test slots empty.
constexpr FrequencyPair kVhfTest[] = {{155'050'00, 155'100'00}, {136'050'00, 136'100'00}, {173'950'00, 173'900'00},
                                      {155'000'00, 155'000'00}, {155'200'00, 155'200'00}, {155'400'00, 155'400'00}};
// Sixteen simplex channels, each receiving and transmitting on the same frequency, on the same
// 12.5 kHz raster that WriteFixedChannelTable uses for the fixed channels.
constexpr FrequencyPair kUhf446Test[] = {
    {kFirst446 + 0 * k12_5kHz, kFirst446 + 0 * k12_5kHz},   {kFirst446 + 1 * k12_5kHz, kFirst446 + 1 * k12_5kHz},
    {kFirst446 + 2 * k12_5kHz, kFirst446 + 2 * k12_5kHz},   {kFirst446 + 3 * k12_5kHz, kFirst446 + 3 * k12_5kHz},
    {kFirst446 + 4 * k12_5kHz, kFirst446 + 4 * k12_5kHz},   {kFirst446 + 5 * k12_5kHz, kFirst446 + 5 * k12_5kHz},
    {kFirst446 + 6 * k12_5kHz, kFirst446 + 6 * k12_5kHz},   {kFirst446 + 7 * k12_5kHz, kFirst446 + 7 * k12_5kHz},
    {kFirst446 + 8 * k12_5kHz, kFirst446 + 8 * k12_5kHz},   {kFirst446 + 9 * k12_5kHz, kFirst446 + 9 * k12_5kHz},
    {kFirst446 + 10 * k12_5kHz, kFirst446 + 10 * k12_5kHz}, {kFirst446 + 11 * k12_5kHz, kFirst446 + 11 * k12_5kHz},
    {kFirst446 + 12 * k12_5kHz, kFirst446 + 12 * k12_5kHz}, {kFirst446 + 13 * k12_5kHz, kFirst446 + 13 * k12_5kHz},
    {kFirst446 + 14 * k12_5kHz, kFirst446 + 14 * k12_5kHz}, {kFirst446 + 15 * k12_5kHz, kFirst446 + 15 * k12_5kHz}};
// No radio of the family uses bands 0x12 and 0x13; their lists follow the shape of the
// VHF list: mid-band duplex pair, the two band edges, three mid-band simplex channels.
constexpr FrequencyPair kUhf400Test[] = {{415'050'00, 415'100'00}, {400'050'00, 400'100'00}, {429'950'00, 429'900'00},
                                         {415'000'00, 415'000'00}, {415'200'00, 415'200'00}, {415'400'00, 415'400'00}};
constexpr FrequencyPair kUhf350Test[] = {{370'050'00, 370'100'00}, {350'050'00, 350'100'00}, {389'950'00, 389'900'00},
                                         {370'000'00, 370'000'00}, {370'200'00, 370'200'00}, {370'400'00, 370'400'00}};

// One row per band code. BandProfileOf falls back to the first row, so the VHF row must stay
// first; for the exempt UHF rows the restricted points equal the normal ones.
constexpr BandProfile kProfiles[] = {
    {0x01,
     false,
     kVhfTest,
     {{{136'050'00, 136'100'00}, {155'050'00, 155'100'00}, {173'950'00, 173'900'00}}},
     {{{144'050'00, 144'100'00}, {155'050'00, 155'100'00}, {173'950'00, 173'900'00}}}},
    {0x11,
     true,
     kUhf446Test,
     {{{446'006'25, 446'031'25}, {446'093'75, 446'118'75}, {446'193'75, 446'168'75}}},
     {{{446'006'25, 446'031'25}, {446'093'75, 446'118'75}, {446'193'75, 446'168'75}}}},
    {0x12,
     true,
     kUhf400Test,
     {{{400'050'00, 400'100'00}, {415'050'00, 415'100'00}, {429'950'00, 429'900'00}}},
     {{{400'050'00, 400'100'00}, {415'050'00, 415'100'00}, {429'950'00, 429'900'00}}}},
    {0x13,
     true,
     kUhf350Test,
     {{{350'050'00, 350'100'00}, {370'050'00, 370'100'00}, {389'950'00, 389'900'00}}},
     {{{350'050'00, 350'100'00}, {370'050'00, 370'100'00}, {389'950'00, 389'900'00}}}},
};

// Bytes of 0xFF are the empty frequency, so filling an area first leaves every entry that is not
// written afterwards empty rather than stale.
void Fill(RadioImage& image, Area a, std::uint8_t value) {
  auto bytes = image.Area(a);
  std::fill(bytes.begin(), bytes.end(), value);
}

// Each point takes eight bytes, with receive at +0 and transmit at +4; the rest of the alignment
// area stays 0xFF.
void WritePoints(RadioImage& image, const std::array<FrequencyPair, 3>& points) {
  Fill(image, area::Alignment, 0xFF);
  for (std::size_t i = 0; i < points.size(); ++i) {
    PackFrequencyUnits(points[i].rx, image.At(area::AlignmentPoints.offset + 8 * i));
    PackFrequencyUnits(points[i].tx, image.At(area::AlignmentPoints.offset + 8 * i + 4));
  }
}

// Empty or undecodable bytes make FrequencyUnits fail, so they never count as below the range;
// 136.05 MHz (13'605'000 units) is below, and 144.0 MHz itself is not.
bool BelowRestrictedRange(const std::uint8_t* freq) {
  std::uint32_t units = 0;
  return FrequencyUnits(freq, units) && units < kRestrictedRangeMinUnits;
}

}  // namespace

const BandProfile& BandProfileOf(const ModelRecord& r) {
  for (const BandProfile& p : kProfiles)
    if (p.bandCode == r[model::kBand]) return p;
  return kProfiles[0];  // any other band code is checked as 136-174 MHz, so it gets the VHF data
}

// units * 10 is the frequency in hertz, computed in 64 bits so it cannot overflow. 144.0 MHz gives
// 144'000'000 Hz = 23040 * 6250, so kStep6250; 144.005 MHz leaves a remainder and gets kStep5000.
// A multiple of both steps takes the 6.25 kHz code.
int StepCodeOfUnits(std::uint32_t units) {
  return (static_cast<std::uint64_t>(units) * 10) % 6250 == 0 ? kStep6250 : kStep5000;
}

// The count comes from the model name (16 when the name is unknown), so the model record must be
// set first. Fixed channel n is written at kFirst446 + n * 12.5 kHz, and the slots past the count
// stay empty.
void WriteFixedChannelTable(RadioImage& image) {
  ModelRecord r = image.Model();
  const int count = FixedChannelCount(r);
  Fill(image, area::FixedChannels, 0xFF);
  for (int n = 0; n < count; ++n)
    PackFrequencyUnits(kFirst446 + static_cast<std::uint32_t>(n) * k12_5kHz,
                       image.At(fixedch::Entry(static_cast<std::size_t>(n)).offset));
  // Keeps the model record's EightFixed bit in agreement with the table: it is 1 only for an
  // eight-entry table.
  SetBits(image.At(area::ModelRecord.offset), model::EightFixed, count == 8 ? 1 : 0);
}

void WriteDefaultTestFrequencies(RadioImage& image) {
  Fill(image, area::TestPairs, 0xFF);
  const BandProfile& p = BandProfileOf(image.Model());
  std::size_t i = 0;
  for (const FrequencyPair& f : p.testFrequencies) {
    if (i >= kTestChannelCount) break;
    PackFrequencyUnits(f.rx, image.At(area::TestPairs.offset + 8 * i));
    PackFrequencyUnits(f.tx, image.At(area::TestPairs.offset + 8 * i + 4));
    ++i;
  }
}

void WriteDefaultTestFrequencies(RadioImage& image, bool withStepCodes) {
  WriteDefaultTestFrequencies(image);
  if (!withStepCodes) return;
  for (std::size_t i = 0; i < kTestChannelCount; ++i) {
    std::uint32_t rx = 0, tx = 0;
    const bool hasRx = FrequencyUnits(image.At(area::TestPairs.offset + 8 * i), rx);
    const bool hasTx = FrequencyUnits(image.At(area::TestPairs.offset + 8 * i + 4), tx);
    // Each step byte holds the receive code in its high nibble and the transmit code in its low
    // one; 0x0F marks an empty or undecodable frequency.
    const int hi = hasRx ? StepCodeOfUnits(rx) : 0x0F;
    const int lo = hasTx ? StepCodeOfUnits(tx) : 0x0F;
    *image.At(area::TestSteps.offset + i) = static_cast<std::uint8_t>(hi << 4 | lo);
  }
}

void WriteDefaultAlignment(RadioImage& image) { WritePoints(image, BandProfileOf(image.Model()).alignment); }

bool IsRangeRestrictionExempt(const ModelRecord& r) { return BandProfileOf(r).restrictionExempt; }

void WriteRestrictedAlignment(RadioImage& image) {
  WritePoints(image, BandProfileOf(image.Model()).restrictedAlignment);
}

bool AnyChannelBelowRestrictedRange(const RadioImage& image) {
  const std::uint16_t map = GetU16(image.At(area::ChannelMap.offset));
  // Only channels whose bit is set in the 16-bit channel map are checked; a cleared bit skips that
  // channel's record.
  for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
    if (!(map & (1u << ch))) continue;
    const std::uint8_t* rec = image.At(area::ChannelRecords.offset + ch * kChannelRecordSize);
    if (BelowRestrictedRange(rec + chan::RxFrequency.offset) || BelowRestrictedRange(rec + chan::TxFrequency.offset))
      return true;
  }
  return false;
}

bool AnyTestFrequencyBelowRestrictedRange(const RadioImage& image) {
  // The test pairs are read as 2 * kTestChannelCount frequencies of four bytes each, with receive
  // and transmit alternating.
  for (std::size_t i = 0; i < 2 * kTestChannelCount; ++i)
    if (BelowRestrictedRange(image.At(area::TestPairs.offset + 4 * i))) return true;
  return false;
}

void BringTestFrequenciesIntoRange(RadioImage& image) {
  for (std::size_t i = 0; i < 2 * kTestChannelCount; ++i) {
    std::uint8_t* f = image.At(area::TestPairs.offset + 4 * i);
    if (!BelowRestrictedRange(f)) continue;
    PackFrequencyUnits(kRestrictedRangeMinUnits, f);
    // Keep a recorded step code in step with the new frequency; "none" (0xF) stays.
    std::uint8_t& steps = *image.At(area::TestSteps.offset + i / 2);
    // Frequency i belongs to test channel i / 2. That channel's step byte keeps receive in the
    // high nibble (even i, shift 4) and transmit in the low one; for example, i = 3 is channel 1's
    // transmit frequency, with shift 0.
    const int shift = (i % 2 == 0) ? 4 : 0;
    if (((steps >> shift) & 0x0F) != 0x0F)
      steps =
          static_cast<std::uint8_t>((steps & ~(0x0F << shift)) | (StepCodeOfUnits(kRestrictedRangeMinUnits) << shift));
  }
}

}  // namespace qrt
