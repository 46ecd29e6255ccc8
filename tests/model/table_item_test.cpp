// The grid pages' cell keys and the channel grid's cells through its table description.
#include "model/table_item.h"

#include <gtest/gtest.h>

#include "files/file_flows.h"
#include "model/channels.h"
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
  EXPECT_EQ(rx.set(image, 2, rx.code, "446.1", Texts()), 0);
  EXPECT_EQ(CellText(image, grid, 2, rx, Texts()), "(--) 446.10000");
  const ImageBytes before = image.working;
  EXPECT_EQ(rx.set(image, 2, rx.code, "123.4", Texts()), 10007015) << "outside the band: refused with its message";
  EXPECT_EQ(image.working, before);
  // An empty frequency deletes the channel: its cells have no text.
  EXPECT_EQ(rx.set(image, 2, rx.code, "", Texts()), 0);
  EXPECT_FALSE(ChannelExists(image, 2));
  for (const TableColumn& c : grid.columns) EXPECT_EQ(CellText(image, grid, 2, c, Texts()), "") << c.key;
}

}  // namespace
}  // namespace qrt
