// The test frequency table's cells and row commands. The radio's test mode needs at least
// one test channel, so no change may leave every receive frequency empty.
#include "model/bench_frequencies.h"

#include <algorithm>
#include <cstring>

#include "lang/messages.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
#include "model/encoding.h"
#include "model/model_info.h"

namespace qrt {
namespace {

constexpr int kEntries = static_cast<int>(kTestChannelCount);

bool ValidEntry(int entry) { return entry >= 0 && entry < kEntries; }

std::uint8_t* Pair(RadioImage& image, int entry) {
  return image.At(area::TestPairs.offset + testfreq::kEntrySize * static_cast<std::size_t>(entry));
}
const std::uint8_t* Pair(const RadioImage& image, int entry) {
  return image.At(area::TestPairs.offset + testfreq::kEntrySize * static_cast<std::size_t>(entry));
}
std::uint8_t* Steps(RadioImage& image, int entry) {
  return image.At(area::TestSteps.offset + static_cast<std::size_t>(entry));
}

Area FieldOf(int column) { return column == kTestTx ? testfreq::Tx : testfreq::Rx; }
BitField StepOf(int column) { return column == kTestTx ? testfreq::TxStep : testfreq::RxStep; }

bool HasFrequency(const RadioImage& image, int entry, int column) {
  return !IsNoFrequency(Pair(image, entry) + FieldOf(column).offset);
}

void Put(RadioImage& image, int entry, int column, const std::uint8_t freq[4], unsigned step) {
  std::memcpy(Pair(image, entry) + FieldOf(column).offset, freq, 4);
  SetBits(Steps(image, entry), StepOf(column), step);
}

bool FrequencyText(const RadioImage& image, int row, int code, const LangText&, std::string& out) {
  if (!ValidEntry(row)) return false;
  out = DecodeFrequency(Pair(image, row) + FieldOf(code).offset);
  return true;
}

StoreResult FrequencySet(RadioImage& image, int row, int code, std::string_view text, const LangText&) {
  return CommitTestFrequency(image, row, code, text);
}

bool FrequencyEditable(const RadioImage& image, int row, int code) { return TestCellEditable(image, row, code); }

const std::uint8_t* FrequencyBytes(const RadioImage& image, int row, int code) {
  return ValidEntry(row) ? Pair(image, row) + FieldOf(code).offset : nullptr;
}

std::uint32_t FrequencyRaw(const RadioImage& image, int row, int code) {
  return ValidEntry(row) ? FrequencyBytesValue(Pair(image, row) + FieldOf(code).offset) : 0xFFFFFFFF;
}

// The bytes as they stand, without the band check, the step rounding or the table's rules;
// the step code beside them is left as it is.
ModelResult FrequencyStoreRaw(RadioImage& image, int row, int code, std::uint32_t value) {
  if (!ValidEntry(row)) return ModelResult::kNotEditable;
  FrequencyBytesFromValue(value, Pair(image, row) + FieldOf(code).offset);
  return ModelResult::kOk;
}

constexpr TableColumn FrequencyColumn(const char* key, int header, int help, int code) {
  return {.key = key,
          .headerMessage = header,
          .helpMessage = help,
          .code = code,
          .text = FrequencyText,
          .set = FrequencySet,
          .editable = FrequencyEditable,
          .kind = CellKind::kFrequency,
          .frequency = FrequencyBytes,
          .rawValue = FrequencyRaw,
          .storeRaw = FrequencyStoreRaw,
          .rawDigits = 8};
}

constexpr TableColumn kColumns[] = {FrequencyColumn("rx", msg::kTestRxHeading, msg::kHintTestRx, kTestRx),
                                    FrequencyColumn("tx", msg::kTestTxHeading, msg::kHintTestTx, kTestTx)};

const TablePage kTestTable{"test-frequencies", msg::kPageTestFrequency, kEntries, TableKeys::kPerRow, kColumns};

}  // namespace

const TablePage& TestFrequencyTable() { return kTestTable; }

bool TestCellEditable(const RadioImage& image, int entry, int column) {
  if (!ValidEntry(entry) || (column != kTestRx && column != kTestTx)) return false;
  return column == kTestRx || HasFrequency(image, entry, kTestRx);
}

StoreResult CommitTestFrequency(RadioImage& image, int entry, int column, std::string_view text) {
  if (!TestCellEditable(image, entry, column)) return NotEditable();
  // A value the band check would pull to the band's edge is not what was typed: storing the
  // edge under a message saying the typed value was stored would mislead.
  if (FrequencyFarOutsideBand(text, image.band)) return Refused();
  // The band check comes first: it pulls a value far outside the band to the band's edge
  // before the encoder rounds it onto a channel step.
  std::string checked(text);
  const bool inBand = CheckFrequency(checked, image.band) == ModelResult::kOk;
  std::uint8_t freq[4];
  const int step = EncodeFrequency(checked, freq);
  const bool converted = step == kStep6250 || step == kStep5000;
  if (!converted) std::memset(freq, 0xFF, sizeof freq);
  const unsigned stepCode = converted ? static_cast<unsigned>(step) : testfreq::kNoStep;

  // A frequency typed again as it stands leaves the entry as it is, its step code too; the
  // table's rule below still applies.
  const bool same = converted && std::memcmp(Pair(image, entry) + FieldOf(column).offset, freq, sizeof freq) == 0;
  if (column == kTestRx && !same) {
    const bool hadTx = HasFrequency(image, entry, kTestTx);
    Put(image, entry, kTestRx, freq, stepCode);
    if (!hadTx || !converted) Put(image, entry, kTestTx, freq, stepCode);
  } else if (!same) {
    Put(image, entry, kTestTx, freq, stepCode);
  }
  RestoreTestDefaultsWhenEmpty(image);
  // A value outside the band is stored all the same, with a warning.
  if (converted && !inBand) return Stored(column == kTestRx ? msg::kRxFrequencyOutOfBand : msg::kTxFrequencyOutOfBand);
  return Stored();
}

std::vector<TestEntry> CopyTestEntries(const RadioImage& image, int first, int last) {
  std::vector<TestEntry> out;
  for (int e = std::max(first, 0); e <= std::min(last, kEntries - 1); ++e) {
    TestEntry entry;
    std::memcpy(entry.frequencies.data(), Pair(image, e), testfreq::kEntrySize);
    entry.steps = *image.At(area::TestSteps.offset + static_cast<std::size_t>(e));
    out.push_back(entry);
  }
  return out;
}

void PasteTestEntries(RadioImage& image, int first, int last, std::span<const TestEntry> entries) {
  if (!ValidEntry(first)) return;
  std::size_t count = entries.size();
  if (last >= first) count = std::min(count, static_cast<std::size_t>(last - first + 1));
  count = std::min(count, static_cast<std::size_t>(kEntries - first));
  for (std::size_t i = 0; i < count; ++i) {
    const int e = first + static_cast<int>(i);
    std::memcpy(Pair(image, e), entries[i].frequencies.data(), testfreq::kEntrySize);
    *Steps(image, e) = entries[i].steps;
  }
  RestoreTestDefaultsWhenEmpty(image);
}

void DeleteTestEntries(RadioImage& image, int first, int last) {
  static constexpr std::uint8_t kNone[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  for (int e = std::max(first, 0); e <= std::min(last, kEntries - 1); ++e) {
    Put(image, e, kTestRx, kNone, testfreq::kNoStep);
    Put(image, e, kTestTx, kNone, testfreq::kNoStep);
  }
  RestoreTestDefaultsWhenEmpty(image);
}

bool RestoreTestDefaultsWhenEmpty(RadioImage& image) {
  for (int e = 0; e < kEntries; ++e)
    if (HasFrequency(image, e, kTestRx)) return false;
  WriteDefaultTestFrequencies(image, true);
  return true;
}

}  // namespace qrt
