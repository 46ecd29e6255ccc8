/*
 * Tests CompareItems, which walks the item tree over two images and returns each item whose value
 * differs, and DifferenceLine, which renders one difference as "key: old -> new". Values are
 * written with the same item keys and value texts that the get command uses.
 */
#include "model/compare.h"

#include <gtest/gtest.h>

#include "model/item_access.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::NewDataSet;
using testing::Texts;

// The key lookup and the store must both succeed. If either fails, the key is reported and the
// edit is not made.
void Set(RadioImage& image, const std::string& key, const std::string& value) {
  ItemRef ref;
  ASSERT_TRUE(FindItemRef(key, ref)) << key;
  ASSERT_TRUE(SetItemText(image, ref, value, Texts()).Stored()) << key;
}

TEST(Compare, ListsTheDifferingValuesInTreeOrderWithGetsValueForms) {
  const RadioImage a = NewDataSet();
  RadioImage b = NewDataSet();
  EXPECT_TRUE(CompareItems(a, b, Texts()).empty());

  Set(b, "tones.2", "D023N");
  Set(b, "features.squelch-level", "7");
  Set(b, "channels.3.rx-frequency", "");
  Set(b, "message.line1", "HELLO");
  std::vector<std::string> lines;
  for (const ItemDifference& d : CompareItems(a, b, Texts())) lines.push_back(DifferenceLine(d));
  // Deleting channel 3 reports each of its columns going empty. Lines follow tree order, not the
  // order of the edits.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "channels.3.rx-frequency: 446.03125 -> ",
                       "channels.3.qt-dqt: 103.5 -> ",
                       "channels.3.busy-channel-lockout: no -> ",
                       "channels.3.scan-add: yes -> ",
                       "channels.3.vox: disabled -> ",
                       "features.squelch-level: 5 -> 7",
                       "message.line1: \"\" -> \"HELLO\"",
                       "tones.2: 71.9 -> D023N",
                   }));
}

TEST(Compare, APasswordWhoseDigitsChangedDiffersWithoutShowingThem) {
  RadioImage a = NewDataSet();
  RadioImage b = NewDataSet();
  Set(a, "passwords.read", "123456");
  Set(b, "passwords.read", "654321");
  Set(a, "passwords.overwrite", "111");
  Set(b, "passwords.overwrite", "111");
  std::vector<std::string> lines;
  for (const ItemDifference& d : CompareItems(a, b, Texts())) lines.push_back(DifferenceLine(d));
  // The overwrite passwords are equal and produce no line. The read password shows only "changed",
  // never its digits.
  EXPECT_EQ(lines, (std::vector<std::string>{"passwords.read: changed"}));

  // Set against none says so, as get does.
  Set(b, "passwords.read", "");
  lines.clear();
  for (const ItemDifference& d : CompareItems(a, b, Texts())) lines.push_back(DifferenceLine(d));
  // When one side has no password, the line says "set -> none" instead of "changed".
  EXPECT_EQ(lines, (std::vector<std::string>{"passwords.read: set -> none"}));
}

}  // namespace
}  // namespace qrt
