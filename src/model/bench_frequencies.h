#pragma once
// The test frequency editor: a receive and a transmit frequency for each of the 16 test
// channels ("test-frequencies.N.rx" / ".tx"), their step codes kept beside them, and the
// rule that the table is never left without a receive frequency.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/table_item.h"

namespace qrt {

enum TestColumn : int { kTestRx = 0, kTestTx = 1 };

// Characters the cell's editor takes.
inline constexpr std::size_t kTestFrequencyTextMax = 9;

const TablePage& TestFrequencyTable();

// The transmit cell is edited only once the entry has a receive frequency.
bool TestCellEditable(const RadioImage& image, int entry, int column);
// A cell's text committed (entry 0-15): the frequency after the band check and the step
// rounding is stored with its step code; a text that is no frequency clears the cell (a
// cleared receive frequency clears the transmit one too), and a first receive frequency is
// also the transmit one. Stored, with the warning that the value stored lies outside the
// band where it does (msg::kRxFrequencyOutOfBand, msg::kTxFrequencyOutOfBand); kNotEditable for a transmit cell
// of an entry without receive frequency; kRefused for a frequency so far outside the band
// that the band check would put its edge in its place, nothing then being stored.
StoreResult CommitTestFrequency(RadioImage& image, int entry, int column, std::string_view text);

// Whole entries, as the grid's Copy, Paste and Delete move them: both frequencies with
// their step codes.
struct TestEntry {
  std::array<std::uint8_t, 8> frequencies{};
  std::uint8_t steps = 0xFF;
};
// Entries first to last (0-based, inclusive; clipped to the table).
std::vector<TestEntry> CopyTestEntries(const RadioImage& image, int first, int last);
// Writes `entries` from entry `first` on, into at most the rows first to last (last < first:
// as many rows as there are entries), never past entry 16.
void PasteTestEntries(RadioImage& image, int first, int last, std::span<const TestEntry> entries);
// Entries first to last lose both frequencies.
void DeleteTestEntries(RadioImage& image, int first, int last);
// When no entry has a receive frequency the model's default test channels are written back;
// true if that happened. Every change above ends with it.
bool RestoreTestDefaultsWhenEmpty(RadioImage& image);

}  // namespace qrt
