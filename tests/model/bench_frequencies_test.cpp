// The test frequency table: what a committed cell stores with its step code, the band
// messages, the transmit cell following the receive cell, and the table never left empty.
#include "model/bench_frequencies.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/file_flows.h"
#include "lang/messages.h"
#include "lang/msg_model.h"
#include "model/encoding.h"
#include "model/model_info.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Texts;

constexpr int kNoSteps = 0xFF;

// A 446 MHz data set whose test table holds only the entries given (the rest empty).
RadioImage WithEntries(std::initializer_list<std::pair<const char*, const char*>> entries) {
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  auto pairs = image.Area(area::TestPairs);
  std::fill(pairs.begin(), pairs.end(), 0xFF);
  auto steps = image.Area(area::TestSteps);
  std::fill(steps.begin(), steps.end(), 0xFF);
  int e = 0;
  for (const auto& [rx, tx] : entries) {
    std::uint8_t* p = image.At(area::TestPairs.offset + 8 * e);
    const int rxStep = rx ? EncodeFrequency(rx, p) : 0x0F;
    const int txStep = tx ? EncodeFrequency(tx, p + 4) : 0x0F;
    *image.At(area::TestSteps.offset + e) = static_cast<std::uint8_t>(rxStep << 4 | txStep);
    ++e;
  }
  return image;
}

std::string Cell(const RadioImage& image, int entry, int column) {
  return CellText(image, TestFrequencyTable(), entry, TestFrequencyTable().columns[column], Texts());
}
int Steps(const RadioImage& image, int entry) { return *image.At(area::TestSteps.offset + entry); }
StoreResult Set(RadioImage& image, int entry, int column, std::string_view text) {
  return TestFrequencyTable().columns[column].set(image, entry, column, text, Texts());
}

TEST(TestFrequencyTable, KeysNameEntryAndColumn) {
  EXPECT_EQ(CellKey(TestFrequencyTable(), 0, TestFrequencyTable().columns[kTestRx]), "test-frequencies.1.rx");
  EXPECT_EQ(CellKey(TestFrequencyTable(), 15, TestFrequencyTable().columns[kTestTx]), "test-frequencies.16.tx");
}

TEST(TestFrequencyTable, CommitStoresFrequencyAndStepCode) {
  struct Case {
    const char* what;
    int column;
    const char* typed;
    StoreResult result;  // CommitTestFrequency's
    const char* rx;
    const char* tx;
    int steps;
  };
  // Entry 1 starts empty, entry 2 with a duplex pair (entry 3 keeps the table from being
  // empty); the cases edit entry 2 unless the empty one is meant.
  const Case cases[] = {
      {"a first receive frequency is also the transmit one", kTestRx, "446.1", Stored(), "446.10000", "446.10000",
       0x22},
      {"a receive frequency keeps the transmit one", kTestRx, "446.05", Stored(), "446.05000", "446.03125", 0x22},
      {"5 kHz step", kTestTx, "446.105", Stored(), "446.00625", "446.10500", 0x21},
      {"rounded down onto a step", kTestTx, "446.003", Stored(), "446.00625", "446.00000", 0x22},
      {"clearing the receive frequency clears both", kTestRx, "", Stored(), "", "", kNoSteps},
      {"no frequency clears as well", kTestRx, "abc", Stored(), "", "", kNoSteps},
      {"clearing the transmit frequency", kTestTx, "", Stored(), "446.00625", "", 0x2F},
      // Outside the band of the 446 MHz model nothing is stored: the band check would put
      // the band's edge in place of what was typed.
      {"above the band: refused", kTestRx, "447", Refused(), "446.00625", "446.03125", 0x22},
      {"below the band: refused", kTestTx, "440", Refused(), "446.00625", "446.03125", 0x22},
  };
  for (const Case& c : cases) {
    RadioImage image = WithEntries({{nullptr, nullptr}, {"446.00625", "446.03125"}, {"446.5", "446.5"}});
    const int entry = std::strncmp(c.what, "a first", 7) == 0 ? 0 : 1;
    EXPECT_EQ(CommitTestFrequency(image, entry, c.column, c.typed), c.result) << c.what;
    EXPECT_EQ(Cell(image, entry, kTestRx), c.rx) << c.what;
    EXPECT_EQ(Cell(image, entry, kTestTx), c.tx) << c.what;
    EXPECT_EQ(Steps(image, entry), c.steps) << c.what;
  }
}

// A VHF model's outer limits lie beyond its band: a value between them is kept as typed,
// with the message saying so; one beyond them is refused.
TEST(TestFrequencyTable, OutOfBandValuesAreStoredWithTheirMessage) {
  RadioImage image = WithEntries({{"446.00625", "446.00625"}});
  image.band = BandState{136.0, 174.0, 0};
  struct Case {
    int column;
    const char* typed;
    const char* shown;
    int result;
  };
  for (const Case& c :
       {Case{kTestRx, "200", "200.00000", msg::kRxFrequencyOutOfBand}, Case{kTestTx, "150.0125", "150.01250", 0},
        Case{kTestTx, "250", "250.00000", msg::kTxFrequencyOutOfBand}}) {
    EXPECT_EQ(Set(image, 0, c.column, c.typed), Stored(c.result)) << c.typed;
    EXPECT_EQ(Cell(image, 0, c.column), c.shown) << c.typed;
  }
  const ImageBytes before = image.working;
  for (const Case& c : {Case{kTestRx, "90", "", 0}, Case{kTestTx, "300", "", 0}, Case{kTestTx, "460", "", 0}}) {
    EXPECT_EQ(Set(image, 0, c.column, c.typed), Refused()) << c.typed;
    EXPECT_EQ(image.working, before) << c.typed;
  }
}

TEST(TestFrequencyTable, TransmitCellOfAnEntryWithoutReceiveFrequencyIsNotEdited) {
  RadioImage image = WithEntries({{"446.00625", "446.03125"}, {nullptr, nullptr}});
  EXPECT_TRUE(TestCellEditable(image, 1, kTestRx));
  EXPECT_FALSE(TestCellEditable(image, 1, kTestTx));
  const ImageBytes before = image.working;
  EXPECT_EQ(Set(image, 1, kTestTx, "446.1"), NotEditable());
  EXPECT_EQ(image.working, before);
}

TEST(TestFrequencyTable, ClearingTheLastReceiveFrequencyRestoresTheDefaults) {
  RadioImage defaults = WithEntries({});
  WriteDefaultTestFrequencies(defaults, true);
  const auto table = [](const RadioImage& i) {
    return testing::Hex(i.At(area::TestPairs.offset), area::TestPairs.size) + " / " +
           testing::Hex(i.At(area::TestSteps.offset), area::TestSteps.size);
  };

  RadioImage image = WithEntries({{nullptr, nullptr}, {nullptr, nullptr}, {"446.05", "446.1"}});
  ASSERT_EQ(Set(image, 2, kTestRx, ""), Stored());
  EXPECT_EQ(table(image), table(defaults));

  image = WithEntries({{"446.05", "446.1"}, {"446.1", "446.1"}});
  DeleteTestEntries(image, 0, 0);
  EXPECT_EQ(Cell(image, 0, kTestRx), "") << "another entry still has a receive frequency";
  DeleteTestEntries(image, 0, 15);
  EXPECT_EQ(table(image), table(defaults));
}

TEST(TestFrequencyTable, PasteWritesWholeEntriesAndStopsAtTheLast) {
  RadioImage image = WithEntries({{"446.00625", "446.03125"}, {"446.105", "446.1"}, {"446.05", "446.05"}});
  const std::vector<TestEntry> copied = CopyTestEntries(image, 0, 2);
  ASSERT_EQ(copied.size(), 3u);
  const std::vector<std::uint8_t> after(image.At(area::TestPairs.end()), image.At(area::TestFrequencies.end()));

  PasteTestEntries(image, 14, -1, copied);
  EXPECT_EQ(Cell(image, 14, kTestRx), "446.00625");
  EXPECT_EQ(Cell(image, 15, kTestRx), "446.10500");
  EXPECT_EQ(Steps(image, 15), 0x12) << "the step codes travel with the frequencies";
  EXPECT_EQ(std::vector<std::uint8_t>(image.At(area::TestPairs.end()), image.At(area::TestFrequencies.end())), after);

  // Into a selected range smaller than the copy: only the range.
  PasteTestEntries(image, 5, 6, copied);
  EXPECT_EQ(Cell(image, 5, kTestTx), "446.03125");
  EXPECT_EQ(Cell(image, 6, kTestTx), "446.10000");
  EXPECT_EQ(Cell(image, 7, kTestRx), "");
}

}  // namespace
}  // namespace qrt
