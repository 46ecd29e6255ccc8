/*
 * Builds the 446 MHz model's alignment tables at compile time from one list of functions. Each
 * function expands into one row per alignment point. The srgurn grid rows and the adjustment items
 * both come from that same walk, so row r and item r always describe the same byte. The rest
 * converts between shown and stored values, unpacks and packs the 0x07 reply and the VCO
 * measurement, picks a model's table, finds an item by its wire code and recognises test-mode
 * command bytes.
 */
#include "model/adjust_items.h"

#include <algorithm>

#include "lang/msg_adjust.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/model_info.h"

namespace qrt {
namespace {

// With 54 rows the codes run from 0xB0 to 0xE5, all above the highest byte in kTestModeCommands
// (0xA2).
constexpr int kFirstItemCode = 0xB0;  // item n of the table travels as 0xB0 + n

// An alignment function of the radio: one value, or one per alignment point (low, centre,
// high, in the order of the point labels).
struct Function {
  // Index into kGroupLabels and kGroups; the table lists groups in nondecreasing order, so each
  // group's label lands on exactly one row.
  int group;
  // Reaches only SrgurnItem::itemCode; the adjustment's wire code is taken from the row position
  // instead.
  int itemCode;
  int name;
  // Either 1 or 3; over the whole table the counts sum to 54, which is kSrgurnItemCount.
  int points;
  // One srgurn block byte per point, in point order; a one-point function uses only the first
  // entry.
  std::array<int, 3> offsets;
  int minimum;
  int maximum;
  // Carried into AdjustItem::transmit; grid rows do not keep it.
  bool transmit;
};

constexpr std::array<int, 7> kGroupLabels{msg::kAdjustReference, msg::kAdjustBatteryWarning, msg::kAdjustRxSensitivity,
                                          msg::kAdjustSquelch,   msg::kAdjustDeviation,      msg::kAdjustVoxLevel,
                                          msg::kAdjustTxPower};

// Row order follows this list, so moving an entry changes every later item's wire code (0xB0 +
// row) and which items fall within the 21 reference bytes.
constexpr Function kFunctions[] = {
    {0, 0, msg::kAdjustReferenceOscillator, 1, {47}, 0, 254, true},         // reference oscillator, read on the carrier
    {1, 1, msg::kAdjustBatteryWarningVoltage, 1, {0}, 40, 220, false},      // battery warning threshold
    {2, 2, msg::kAdjustBandPass, 3, {5, 3, 1}, 0, 254, false},              // receive band-pass tuning
    {2, 8, msg::kAdjustImageRejection, 3, {10, 8, 6}, 0, 254, false},       // image rejection
    {3, 3, msg::kAdjustSquelchReference, 1, {11}, 0, 254, false},           // squelch reference
    {3, 11, msg::kAdjustSquelchThreshold, 3, {14, 13, 12}, 0, 254, false},  // squelch threshold per point
    {4, 4, msg::kAdjustDeviationReference, 1, {15}, 0, 254, true},          // deviation reference
    {4, 13, msg::kAdjustMaxDeviation, 3, {18, 17, 16}, 0, 254, true},       // maximum deviation
    {4, 23, msg::kAdjustQtDeviation, 3, {21, 20, 19}, 0, 254, true},        // QT deviation
    {4, 25, msg::kAdjustDqtDeviation, 3, {24, 23, 22}, 0, 254, true},       // DQT deviation
    {4, 26, msg::kAdjustMskDeviation, 3, {27, 26, 25}, 0, 254, true},       // MSK deviation
    {4, 28, msg::kAdjustDtmfDeviation, 3, {30, 29, 28}, 0, 254, true},      // DTMF deviation
    {4, 41, msg::kAdjustModulationBalance, 1, {45}, 0, 254, true},          // modulation balance
    {4, 40, msg::kAdjustVcoModulation, 3, {56, 55, 54}, 0, 254, true},      // VCO modulation
    {5, 5, msg::kAdjustVoxLevelItem, 1, {44}, 0, 254, false},               // VOX level
    {6, 6, msg::kAdjustHighPower, 3, {34, 33, 32}, 0, 254, true},           // high power
    {6, 45, msg::kAdjustLowPower, 3, {37, 36, 35}, 0, 254, true},           // low power
    {6, 37, msg::kAdjustPowerLimit, 3, {40, 39, 38}, 0, 254, true},         // power limit
    {6, 39, msg::kAdjustCurrentLimitHigh, 3, {43, 42, 41}, 0, 254, true},   // current limit, high power
    {6, 38, msg::kAdjustTemperatureCompensation, 3, {50, 49, 48}, 0, 254, true},  // temperature compensation
    {6, 39, msg::kAdjustCurrentLimitLow, 3, {53, 52, 51}, 0, 254, true},          // current limit, low power
    {6, 44, msg::kAdjustPowerRamp, 3, {59, 60, 61}, 0, 254, true},                // power ramp
};

constexpr std::array<SrgurnItem, kSrgurnItemCount> BuildRows() {
  std::array<SrgurnItem, kSrgurnItemCount> rows{};
  std::size_t r = 0;
  int lastGroup = -1;
  for (const Function& f : kFunctions) {
    for (int p = 0; p < f.points; ++p) {
      // Example: band-pass is the first group 2 row, so its low point gets kAdjustRxSensitivity;
      // its other two points and the three image rejection rows get kEmptyText.
      const int label = f.group != lastGroup ? kGroupLabels[static_cast<std::size_t>(f.group)] : msg::kEmptyText;
      // The grid takes what the adjustment takes, so a typed value is one the radio accepts.
      rows[r++] = {label,      f.points == 3 ? msg::kAdjustLevelLow + p : 0,
                   f.itemCode, f.offsets[static_cast<std::size_t>(p)],
                   1,          f.minimum,
                   f.maximum,  1,
                   f.name};
      lastGroup = f.group;
    }
  }
  return rows;
}

constexpr std::array<AdjustItem, kSrgurnItemCount> BuildItems() {
  std::array<AdjustItem, kSrgurnItemCount> items{};
  int r = 0;
  for (const Function& f : kFunctions) {
    for (int p = 0; p < f.points; ++p, ++r) {
      // Rows 0-20 take their reference byte at the same index; every later row gets -1.
      items[static_cast<std::size_t>(r)] = {static_cast<std::uint8_t>(kFirstItemCode + r),
                                            r,
                                            f.group,
                                            f.name,
                                            f.points == 3 ? msg::kAdjustLevelLow + p : 0,
                                            f.offsets[static_cast<std::size_t>(p)],
                                            f.minimum,
                                            f.maximum,
                                            f.transmit,
                                            r < static_cast<int>(kReferenceBytes) ? r : -1};
    }
  }
  return items;
}

constexpr auto kRows = BuildRows();
constexpr auto kItems = BuildItems();

// Same order as kGroupLabels, so AdjustItem::group indexes both.
constexpr AdjustGroup kGroups[] = {{msg::kAdjustReference, msg::kHelpAdjustTopic},
                                   {msg::kAdjustBatteryWarning, msg::kHelpAdjustBatteryTopic},
                                   {msg::kAdjustRxSensitivity, msg::kHelpAdjustRxSensitivityTopic},
                                   {msg::kAdjustSquelch, msg::kHelpAdjustSquelchTopic},
                                   {msg::kAdjustDeviation, msg::kHelpAdjustDeviationTopic},
                                   {msg::kAdjustVoxLevel, msg::kHelpAdjustVoxTopic},
                                   {msg::kAdjustTxPower, msg::kHelpAdjustTxPowerTopic}};

// The test dialog's signalling field offers 8 entries for this model.
constexpr AdjustModel k446Model{kGroups, kItems, 8};

constexpr std::uint8_t kTestModeCommands[] = {0x02, 0x05, 0x07, 0x08, 0x0B, 0x0C, 0x10, 0x11, 0x1E,
                                              0x1F, 0x21, 0x2F, 0x42, 0x45, 0x46, 0x47, 0x4C, 0x50,
                                              0x55, 0x6D, 0x75, 0x7D, 0x85, 0x86, 0xA2};

}  // namespace

std::span<const SrgurnItem, kSrgurnItemCount> SrgurnItems() { return kRows; }

// Walks upward from the row, clamped to the last row, to the nearest labelled row. Example: row 6
// (image rejection) passes rows 5, 4 and 3 and returns row 2's kAdjustRxSensitivity. Row 0 always
// carries a label.
int SrgurnGroupOf(std::size_t row) {
  for (std::size_t r = std::min(row, kRows.size() - 1) + 1; r-- > 0;)
    if (kRows[r].groupLabel != msg::kEmptyText) return kRows[r].groupLabel;
  return msg::kEmptyText;
}

// Example: a stored 0 shows as 1 and a stored 254 shows as 255.
int SrgurnDisplayValue(int stored) { return stored + 1; }

// Example: 255 stores 254 and is accepted, while 256 gives 255, which is above 254, and is
// refused. For the battery warning (40-220) only 41-221 pass. On refusal, stored is left
// untouched.
bool SrgurnStoredValue(const SrgurnItem& item, int display, int& stored) {
  const int v = display - 1;
  if (v < item.lowest || v > item.highest) return false;
  stored = v;
  return true;
}

AdjustValues DecodeAdjustValues(const std::uint8_t bytes[kAdjustValueBytes]) {
  // Low byte first: bytes 0x34, 0x01 give 0x0134 = 308, which is 3.08 V for batteryTenMv.
  auto at = [bytes](std::size_t i) { return bytes[2 * i] | bytes[2 * i + 1] << 8; };
  return {at(0), at(1), at(2), at(3)};
}

// Writes each value high byte first, the opposite pair order to what DecodeAdjustValues reads.
// Example: 308 becomes 0x01, 0x34. Only the low 16 bits of each value are kept.
std::array<std::uint8_t, kAdjustValueBytes> EncodeAdjustValuesForWire(const AdjustValues& v) {
  std::array<std::uint8_t, kAdjustValueBytes> out{};
  const int values[4] = {v.activeCode, v.current, v.signalLevel, v.batteryTenMv};
  for (std::size_t i = 0; i < 4; ++i) {
    out[2 * i] = static_cast<std::uint8_t>((values[i] >> 8) & 0xFF);
    out[2 * i + 1] = static_cast<std::uint8_t>(values[i] & 0xFF);
  }
  return out;
}

// High byte first: 0x01, 0xF4 give 500, which is 5.00 V and exactly kVcoFullScaleTenMv.
int VcoTenMv(const std::uint8_t measurement[2]) { return measurement[0] << 8 | measurement[1]; }

const AdjustModel* AdjustModelFor(const ModelRecord& model) {
  // Only the 446 MHz radios are aligned with this program; the other bands of the family
  // carry different items.
  return FrequencyGroup(TypeCode(model)) == 4 ? &k446Model : nullptr;
}

// Linear search that returns the first match; codes 0xB0 + row never repeat.
const AdjustItem* FindAdjustItem(const AdjustModel& m, std::uint8_t code) {
  const auto it = std::find_if(m.items.begin(), m.items.end(), [code](const AdjustItem& i) { return i.code == code; });
  return it == m.items.end() ? nullptr : &*it;
}

// Linear search over the 25 command bytes.
bool IsTestModeCommandByte(std::uint8_t b) {
  return std::find(std::begin(kTestModeCommands), std::end(kTestModeCommands), b) != std::end(kTestModeCommands);
}

}  // namespace qrt
