#pragma once
// The radio's alignment as the program knows it: the 54 srgurn items of the 64-byte srgurn
// block (radio memory 0x7C0-0x7FF), their grouping, and what the test mode's adjustment
// commands mean for them. One table serves the srgurn data grid, the adjustment dialogs and
// the virtual radio, so that a value reads the same in all three.
//
// Every item is one byte of the block. Values are shown as the stored byte plus 1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/radio_image.h"

namespace qrt {

struct SrgurnItem {
  int groupLabel;  // message; msg::kEmptyText continues the group above
  int pointLabel;  // msg::kAdjustLevelLow, ...Center, ...High; 0 none
  int itemCode;    // the radio's number of the alignment function
  int offset;      // byte in the srgurn block
  int width;       // bytes (always 1 in this family)
  int lowest;      // stored values the radio accepts for the item (as its adjustment)
  int highest;
  int step;
  int name;  // message naming the alignment function
};
inline constexpr int kSrgurnItemCount = 54;
std::span<const SrgurnItem, kSrgurnItemCount> SrgurnItems();
// The group label message a row belongs to, also for the rows that continue a group.
int SrgurnGroupOf(std::size_t row);
// Offsets of the block that belong to no item; they are carried along unchanged.
inline constexpr std::array<int, 10> kSrgurnUnusedOffsets{2, 4, 7, 9, 31, 46, 57, 58, 62, 63};

// Text of a value: the stored value plus 1 (a byte 0xFF shows as 256).
int SrgurnDisplayValue(int stored);
// The stored value of a typed display value; false outside the item's range + 1 (1-255
// for most items).
bool SrgurnStoredValue(const SrgurnItem& item, int display, int& stored);

// ---- Adjustment -----------------------------------------------------------------------

// A tab of the adjustment dialogs.
struct AdjustGroup {
  int label;      // the group label message of the srgurn items
  int helpTopic;  // help page of the tab
};

// One adjustable item: a srgurn item with the one-byte code that the test mode's
// adjustment commands address it by.
struct AdjustItem {
  std::uint8_t code;  // wire code
  int row;            // srgurn item (index into SrgurnItems)
  int group;          // index into the groups
  int name;           // message naming the function
  int pointLabel;     // 0 when the function has one value only
  int offset;         // byte in the srgurn block that storing (0x1F) writes
  int minimum;        // stored values the radio accepts for it
  int maximum;
  bool transmit;  // aligned with the transmitter keyed (TX test)
  int reference;  // index into the 21 bytes of reference srgurn data, -1 none
};

// Layout of the 0x07 reply: four 16-bit values (the engine has put each low byte first).
inline constexpr std::size_t kAdjustValueBytes = 8;
struct AdjustValues {
  int activeCode = 0;    // code of the item being adjusted, 0 when none
  int current = 0;       // its stored value as the radio holds it now
  int signalLevel = 0;   // receive signal strength, 0-255
  int batteryTenMv = 0;  // supply voltage in 10 mV
};
AdjustValues DecodeAdjustValues(const std::uint8_t bytes[kAdjustValueBytes]);
// The radio's side: the reply bytes as sent (each value high byte first).
std::array<std::uint8_t, kAdjustValueBytes> EncodeAdjustValuesForWire(const AdjustValues& v);

// Reference srgurn data (0x05, 21 bytes): the factory values of the first 21 items in
// table order, so that a technician can always return an item to where it left the line.
inline constexpr std::size_t kReferenceBytes = 21;

// The 2-byte measurement of 0x7D: VCO lock voltage in 10 mV, high byte first; the bar
// reaches 5.00 V.
inline constexpr int kVcoFullScaleTenMv = 500;
int VcoTenMv(const std::uint8_t measurement[2]);

// Switches reached through the adjustment command set (code, 0x0D on / 0x0E off).
inline constexpr std::uint8_t kBandPassFilterCode = 0xAE;
// Automatic srgurn of the item being adjusted: the radio steps it towards its target
// itself; the status byte (0x1E 0x0C) is 1 while it runs and 0 once it is done.
inline constexpr std::uint8_t kAutoSrgurnCode = 0xAF;
inline constexpr int kReceiveVolumeMax = 31;
// The radio's receive volume when it enters test mode; 0x21 moves it by steps from there and
// nothing reads it back, so the program counts the steps it sent.
inline constexpr int kReceiveVolumeAtEntry = 16;
// Firmware from "1.40" on offers automatic srgurn and the VCO measurement (dialog 337).

struct AdjustModel {
  std::span<const AdjustGroup> groups;
  std::span<const AdjustItem> items;
  int testSignallingCount;  // entries of the test dialog's signalling field
};
// The table of a model; nullptr for a model the program has no alignment data for.
const AdjustModel* AdjustModelFor(const ModelRecord& model);
const AdjustItem* FindAdjustItem(const AdjustModel& m, std::uint8_t code);
// True for a byte that is a test-mode command of its own (no item may use it).
bool IsTestModeCommandByte(std::uint8_t b);

}  // namespace qrt
