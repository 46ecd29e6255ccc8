/*
 * Tests the SRGURN item table and the adjustment model built from it. The checks cover row order,
 * group labels and byte offsets, how stored bytes map to shown values, which models get an
 * adjustment model, each item's code and limits, and the wire layout of adjustment values. The
 * grid's SrgurnItems and the dialog's AdjustModel are checked against each other, so both edit the
 * same byte within the same range.
 */
#include "model/adjust_items.h"

#include <gtest/gtest.h>

#include <set>

#include "lang/msg_adjust.h"
#include "lang/msg_common.h"
#include "lang/msg_labels.h"
#include "model/model_info.h"

namespace qrt {
namespace {

TEST(SrgurnItems, RowsKeepTheirOrderGroupsAndOffsets) {
  struct Row {
    int row, groupLabel, pointLabel, itemCode, offset;
  };
  // These are spot rows from the table. kEmptyText as the group label marks a row that continues
  // the group above it.
  const Row rows[] = {
      {0, msg::kAdjustReference, 0, 0, 47},
      {1, msg::kAdjustBatteryWarning, 0, 1, 0},
      {2, msg::kAdjustRxSensitivity, msg::kAdjustLevelLow, 2, 5},
      {4, msg::kEmptyText, msg::kAdjustLevelHigh, 2, 1},
      {5, msg::kEmptyText, msg::kAdjustLevelLow, 8, 10},
      {8, msg::kAdjustSquelch, 0, 3, 11},
      {12, msg::kAdjustDeviation, 0, 4, 15},
      {28, msg::kEmptyText, 0, 41, 45},
      {31, msg::kEmptyText, msg::kAdjustLevelHigh, 40, 54},
      {32, msg::kAdjustVoxLevel, 0, 5, 44},
      {33, msg::kAdjustTxPower, msg::kAdjustLevelLow, 6, 34},
      {44, msg::kEmptyText, msg::kAdjustLevelHigh, 39, 41},
      {48, msg::kEmptyText, msg::kAdjustLevelLow, 39, 53},
      {51, msg::kEmptyText, msg::kAdjustLevelLow, 44, 59},
      {53, msg::kEmptyText, msg::kAdjustLevelHigh, 44, 61},
  };
  const auto items = SrgurnItems();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    const SrgurnItem& i = items[static_cast<std::size_t>(r.row)];
    EXPECT_EQ(i.groupLabel, r.groupLabel);
    EXPECT_EQ(i.pointLabel, r.pointLabel);
    EXPECT_EQ(i.itemCode, r.itemCode);
    EXPECT_EQ(i.offset, r.offset);
    EXPECT_EQ(i.width, 1);
    // SrgurnGroupOf must give the row's own label or, for a continuing row, the group of the row
    // before it.
    EXPECT_EQ(SrgurnGroupOf(static_cast<std::size_t>(r.row)),
              r.groupLabel != msg::kEmptyText ? r.groupLabel : SrgurnGroupOf(static_cast<std::size_t>(r.row) - 1));
  }
  // Rows that continue a group belong to the group above, also across functions.
  EXPECT_EQ(SrgurnGroupOf(5), msg::kAdjustRxSensitivity);
  EXPECT_EQ(SrgurnGroupOf(31), msg::kAdjustDeviation);
  EXPECT_EQ(SrgurnGroupOf(53), msg::kAdjustTxPower);
  EXPECT_EQ(items[5].name, msg::kAdjustImageRejection);
  EXPECT_NE(items[5].name, items[4].name);
  // Every byte of the block is either one item's or one of the bytes kept unchanged.
  std::multiset<int> offsets(kSrgurnUnusedOffsets.begin(), kSrgurnUnusedOffsets.end());
  for (const SrgurnItem& i : items) offsets.insert(i.offset);
  for (int o = 0; o < 64; ++o) EXPECT_EQ(offsets.count(o), 1u) << "offset " << o;
}

TEST(SrgurnItems, ValuesShowAsStoredPlusOneWithinTheAdjustmentsRange) {
  EXPECT_EQ(SrgurnDisplayValue(0), 1);
  EXPECT_EQ(SrgurnDisplayValue(255), 256);  // an erased byte still shows
  struct Case {
    int row, typed;
    bool taken;
    int stored;
  };
  // A shown value is the stored byte plus one. Row 0 refuses 0 and 256, which fall outside bytes 0
  // to 254. Row 1 takes only 41 to 221, which store 40 to 220.
  const Case cases[] = {
      {0, 1, true, 0},   {0, 255, true, 254}, {0, 256, false, 7},  {0, 0, false, 7},
      {1, 41, true, 40}, {1, 40, false, 7},   {1, 221, true, 220}, {1, 222, false, 7},
  };
  const AdjustModel& m = *AdjustModelFor(DefaultModelRecord());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " typed " << c.typed);
    const SrgurnItem& item = SrgurnItems()[static_cast<std::size_t>(c.row)];
    // Starting at 7 shows that a refused value leaves stored unchanged.
    int stored = 7;
    EXPECT_EQ(SrgurnStoredValue(item, c.typed, stored), c.taken);
    EXPECT_EQ(stored, c.stored);
    // The grid and the adjustment dialog take the same values.
    const AdjustItem& adjust = m.items[static_cast<std::size_t>(c.row)];
    // The dialog's minimum and maximum are in stored units, hence typed - 1.
    EXPECT_EQ(c.taken, adjust.minimum <= c.typed - 1 && c.typed - 1 <= adjust.maximum);
  }
}

TEST(AdjustModel, OnlyThe446MHzModelsHaveOne) {
  EXPECT_NE(AdjustModelFor(DefaultModelRecord()), nullptr);
  ModelRecord vhf = DefaultModelRecord();
  // Only the band byte changes, so the nullptr comes from it alone.
  vhf[11] = 0x01;  // band code: VHF
  EXPECT_EQ(AdjustModelFor(vhf), nullptr);
}

TEST(AdjustModel, EachItemIsOneSrgurnItemWithACodeOfItsOwn) {
  const AdjustModel& m = *AdjustModelFor(DefaultModelRecord());
  ASSERT_EQ(m.items.size(), static_cast<std::size_t>(kSrgurnItemCount));
  std::set<int> codes, references;
  for (const AdjustItem& item : m.items) {
    SCOPED_TRACE(item.row);
    const SrgurnItem& row = SrgurnItems()[static_cast<std::size_t>(item.row)];
    EXPECT_EQ(item.offset, row.offset) << "storing writes the byte the grid shows";
    EXPECT_EQ(item.pointLabel, row.pointLabel);
    EXPECT_EQ(
        m.groups[static_cast<std::size_t>(item.group)].label,
        row.groupLabel == msg::kEmptyText ? m.groups[static_cast<std::size_t>(item.group)].label : row.groupLabel);
    // Each item's code must be distinct from every other item's code.
    EXPECT_TRUE(codes.insert(item.code).second) << "code used twice";
    EXPECT_FALSE(IsTestModeCommandByte(item.code)) << "the radio would take it for a command";
    EXPECT_NE(item.code, kBandPassFilterCode);
    EXPECT_NE(item.code, kAutoSrgurnCode);
    EXPECT_LE(0, item.minimum);
    EXPECT_LT(item.minimum, item.maximum);
    EXPECT_LE(item.maximum, 254) << "the track bar shows 1-255";
    // Items with a negative reference have none. The others together must use kReferenceBytes
    // distinct reference bytes.
    if (item.reference >= 0) references.insert(item.reference);
    EXPECT_EQ(FindAdjustItem(m, item.code), &item);
  }
  EXPECT_EQ(references.size(), kReferenceBytes) << "every reference byte stands for one item";
  // Code 0x10 belongs to no item, so FindAdjustItem gives nullptr.
  EXPECT_EQ(FindAdjustItem(m, 0x10), nullptr);
}

TEST(AdjustValues, TheRadiosHighFirstValuesReadBackAfterTheEnginesSwap) {
  const AdjustValues v{0xB3, 0x7E, 200, 740};
  // Each 16-bit value goes out high byte first. For current 0x7E, wire[2] is 0x00 and wire[3] is
  // 0x7E, and wire[6] is the high byte of 740, which is 2.
  auto wire = EncodeAdjustValuesForWire(v);
  EXPECT_EQ(wire[2], 0x00);
  EXPECT_EQ(wire[3], 0x7E);
  EXPECT_EQ(wire[6], 740 >> 8);
  for (std::size_t i = 0; i + 1 < wire.size(); i += 2) std::swap(wire[i], wire[i + 1]);  // as ReadAdjustValues does
  const AdjustValues back = DecodeAdjustValues(wire.data());
  EXPECT_EQ(back.activeCode, 0xB3);
  EXPECT_EQ(back.current, 0x7E);
  EXPECT_EQ(back.signalLevel, 200);
  EXPECT_EQ(back.batteryTenMv, 740);
  // VcoTenMv reads two bytes high first: 0x01F4 = 500.
  const std::uint8_t m[2] = {0x01, 0xF4};
  EXPECT_EQ(VcoTenMv(m), 500);
}

}  // namespace
}  // namespace qrt
