// The grid pages' cell keys and the channel grid's cells through its table description.
#include "model/table_item.h"

#include <gtest/gtest.h>

#include "files/file_flows.h"
#include "lang/messages.h"
#include "model/channels.h"
#include "model/pages.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Texts;

TEST(TableKeys, EveryCellKeyFindsItsCellAndNothingElseMatches) {
  for (const TablePage* page : TablePages())
    for (int row = 0; row < page->rows; ++row)
      for (const TableColumn& column : page->columns) {
        const TablePage* p = nullptr;
        const TableColumn* c = nullptr;
        int r = -1;
        const std::string key = CellKey(*page, row, column);
        ASSERT_TRUE(FindCell(key, p, r, c)) << key;
        EXPECT_EQ(p, page);
        EXPECT_EQ(r, row);
        EXPECT_EQ(c, &column);
      }
  EXPECT_EQ(CellKey(ChannelTable(), 2, ChannelTable().columns[0]), "channels.3.rx-frequency");
  for (const char* bad : {"channels.17.vox", "channels.0.vox", "channels.3", "channels.3.vox.x", "channels.x.vox",
                          "channels.03x.vox", "vox"}) {
    const TablePage* p = nullptr;
    const TableColumn* c = nullptr;
    int r = -1;
    EXPECT_FALSE(FindCell(bad, p, r, c)) << bad;
  }
}

TEST(ChannelTable, CellsAreTheChannelGridsTextsAndStores) {
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  const TablePage& grid = ChannelTable();
  const TableColumn& rx = grid.columns[0];
  EXPECT_EQ(CellText(image, grid, 0, rx, Texts()), "(01) 446.00625");
  EXPECT_EQ(rx.set(image, 2, rx.code, "446.1", Texts()), Stored());
  EXPECT_EQ(CellText(image, grid, 2, rx, Texts()), "(--) 446.10000");
  const ImageBytes before = image.working;
  EXPECT_EQ(rx.set(image, 2, rx.code, "123.4", Texts()), Refused(msg::kRxFrequencyOutOfBand))
      << "outside the band: refused with its message";
  EXPECT_EQ(image.working, before);
  // An empty frequency deletes the channel: its cells have no text.
  EXPECT_EQ(rx.set(image, 2, rx.code, "", Texts()), Stored());
  EXPECT_FALSE(ChannelExists(image, 2));
  for (const TableColumn& c : grid.columns) EXPECT_EQ(CellText(image, grid, 2, c, Texts()), "") << c.key;
}

// Every entry of every cell's list, once chosen, shows a text that stores the same bytes
// again after another entry was chosen: each page's lists, stores and texts agree.
TEST(TablePages, EveryChoiceRoundTripsThroughItsCellText) {
  for (const TablePage* page : TablePages())
    for (int row = 0; row < page->rows; ++row)
      for (const TableColumn& column : page->columns) {
        if (column.choices == nullptr) continue;
        RadioImage image;
        NewDataSet(image, DefaultModelRecord());
        // Cells locked by another cell are opened up first: the key's held press needs Hold
        // and a short press that leaves room for it.
        SetBits(image.At(area::Key.offset), key::HoldOff, 0);
        image.At(area::Key.offset)[key::kFirstFunction] = 4;
        const std::string key = CellKey(*page, row, column);
        const std::vector<std::string> list = column.choices(image, row, column.code, Texts());
        ASSERT_FALSE(list.empty()) << key;
        for (std::size_t i = 0; i < list.size(); ++i) {
          ASSERT_TRUE(column.set(image, row, column.code, list[i], Texts()).Stored()) << key << " " << list[i];
          const ImageBytes expected = image.working;
          const std::string text = CellText(image, *page, row, column, Texts());
          ASSERT_TRUE(column.set(image, row, column.code, list[(i + 1) % list.size()], Texts()).Stored());
          ASSERT_TRUE(column.set(image, row, column.code, text, Texts()).Stored()) << key << " " << text;
          EXPECT_EQ(image.working, expected) << key << ": " << list[i] << " shown as " << text;
        }
      }
}

}  // namespace
}  // namespace qrt
