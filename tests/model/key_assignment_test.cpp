// The programmable key: which functions each press may run, what a choice resets, the
// hold time's typing and spinning, the read-only cells, and the S-Selector (Scan) box's
// effects on the key and the scan block.
#include "model/key_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/file_flows.h"
#include "items_test_util.h"
#include "lang/msg_forms.h"
#include "lang/msg_labels.h"
#include "model/forms.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Item;
using testing::Texts;

// Short alias for the no-function code, which the case tables use both as a stored value and as a
// removal target.
constexpr int kNone = key_function::kNone;

// The key's three raw stored values: first and second function codes and hold time in
// milliseconds. Cases write and compare whole states, so a change to any one of them shows.
struct KeyState {
  int first;
  int second;
  int holdMs;
};

// Unlike testing::NewImage, this also sets both switches. Both bits are stored inverted: a checked
// switch writes 0 and an unchecked one writes 1. The defaults give Hold checked and the S-Selector
// unchecked, the state most cases start from.
RadioImage NewImage(bool hold = true, bool selector = false) {
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  SetBits(image.At(area::Key.offset), key::HoldOff, hold ? 0 : 1);
  SetBits(image.At(area::Key.offset), key::ScanSelectorOff, selector ? 0 : 1);
  return image;
}

// Writes the bytes directly, past every editor check, so a case can start from a state the grid
// would never store, such as a reserved second function or a hold time of 0xFFFF. The casts keep
// only the low 8 or 16 bits.
void SetKey(RadioImage& image, KeyState s) {
  image.At(area::Key.offset)[key::kFirstFunction] = static_cast<std::uint8_t>(s.first);
  image.At(area::Key.offset)[key::kSecondFunction] = static_cast<std::uint8_t>(s.second);
  SetU16(image.At(area::KeyHoldTime.offset), static_cast<std::uint16_t>(s.holdMs));
}

KeyState GetKey(const RadioImage& image) {
  return {image.At(area::Key.offset)[key::kFirstFunction], image.At(area::Key.offset)[key::kSecondFunction],
          GetU16(image.At(area::KeyHoldTime.offset))};
}

// Joins a state as first/second/holdMs, e.g. {4, 7, 2500} gives "4/7/2500", so a failed comparison
// prints all three values at once.
std::string Show(KeyState s) {
  return std::to_string(s.first) + "/" + std::to_string(s.second) + "/" + std::to_string(s.holdMs);
}

// An unknown code records a failure and falls back to the first column, so the test goes on
// without reading past the list.
const TableColumn& Column(int code) {
  for (const TableColumn& c : KeyTable().columns)
    if (c.code == code) return c;
  ADD_FAILURE() << "no column " << code;
  return KeyTable().columns[0];
}

// The list text of a function code, as the test language file gives it.
std::string FunctionText(int code) {
  // Only these nine codes have a list text; any other code falls through to a placeholder, which
  // no case passes to a cell.
  const std::pair<int, int> messages[] = {{255, msg::kKeyFunctionNone},     {18, msg::kKeyFunctionMonitorMomentary},
                                          {3, msg::kKeyFunctionKeyLock},    {4, msg::kKeyFunctionLamp},
                                          {5, msg::kKeyFunctionSquelchOff}, {6, msg::kKeyFunctionScan},
                                          {7, msg::kKeyFunctionMonitor},    {9, msg::kKeyFunctionVox},
                                          {10, msg::kKeyFunctionCall}};
  for (const auto& [c, m] : messages)
    if (c == code) return Texts().Text(m);
  return "code " + std::to_string(code);
}

// 0 when the cell stored the value, else kCellRefused: the cases' expectations.
constexpr int kCellRefused = -1;
// Runs the column's own set callback as the grid would, on row 0, and folds the result into 0 or
// kCellRefused so each case can state either outcome.
int Set(RadioImage& image, int column, std::string_view text) {
  return Column(column).set(image, 0, column, text, Texts()).Stored() ? 0 : kCellRefused;
}

std::string Text(const RadioImage& image, int column) {
  return CellText(image, KeyTable(), 0, Column(column), Texts());
}

TEST(KeyGrid, KeysAreTheGridsAndTheSwitchesOwn) {
  EXPECT_EQ(CellKey(KeyTable(), 0, Column(kKeyFirstFunction)), "key.first-function");
  EXPECT_EQ(CellKey(KeyTable(), 0, Column(kKeySecondFunction)), "key.second-function");
  EXPECT_EQ(CellKey(KeyTable(), 0, Column(kKeyHoldTime)), "key.hold-time");
  // Compares addresses, so the keys must find the very rows of the key page, Hold first and then
  // S-Selector, not merely equal copies.
  EXPECT_EQ(&Item("key.hold"), &KeyPage().items[0]);
  EXPECT_EQ(&Item("key.s-selector"), &KeyPage().items[1]);
}

// Each column offers its own functions in list order; Scan only while the selector knob
// does not scan, and the reserved code never.
TEST(KeyGrid, OfferedFunctionsFollowTheColumnAndTheScanSelector) {
  struct Case {
    int column;
    bool selector;
    std::vector<int> offered;
  };
  // Read across the rows: code 3 is second-only, and codes 18, 5 and 10 are first-only. A checked
  // selector removes only 6 from both lists, and the other codes keep their order.
  const Case cases[] = {
      {kKeyFirstFunction, false, {255, 18, 4, 5, 6, 7, 9, 10}},
      {kKeySecondFunction, false, {255, 3, 4, 6, 7, 9}},
      {kKeyFirstFunction, true, {255, 18, 4, 5, 7, 9, 10}},
      {kKeySecondFunction, true, {255, 3, 4, 7, 9}},
  };
  for (const Case& c : cases) {
    const RadioImage image = NewImage(true, c.selector);
    std::vector<std::string> expected;
    for (int code : c.offered) expected.push_back(FunctionText(code));
    EXPECT_EQ(Column(c.column).choices(image, 0, c.column, Texts()), expected)
        << "column " << c.column << " selector " << c.selector;
    // The reserved code must not be offered in either column under either selector state.
    EXPECT_FALSE(KeyFunctionOffered(image, c.column, key_function::kReserved));
  }
}

TEST(KeyGrid, ChoosingAFunctionResetsWhatFollowsIt) {
  struct Case {
    const char* what;
    bool hold;
    bool selector;
    KeyState before;
    int column;
    int code;
    int result;
    KeyState after;
  };
  // A first choice resets the second to none and the hold time to 1000 ms, even when it repeats
  // the stored code: {4, 7, 2500} with 5 gives {5, none, 1000}. A second choice resets only the
  // hold time. Every refused case expects all three values untouched, so a refusal has to come
  // before any reset.
  const Case cases[] = {
      {"first resets second and hold time", true, false, {4, 7, 2500}, kKeyFirstFunction, 5, 0, {5, kNone, 1000}},
      {"first, even the same", true, false, {4, 7, 2500}, kKeyFirstFunction, 4, 0, {4, kNone, 1000}},
      {"second resets hold time", true, false, {4, 7, 2500}, kKeySecondFunction, 9, 0, {4, 9, 1000}},
      {"a held-only function as first", true, false, {4, 7, 2500}, kKeyFirstFunction, 3, kCellRefused, {4, 7, 2500}},
      {"a short-only function as second",
       true,
       false,
       {4, 7, 2500},
       kKeySecondFunction,
       10,
       kCellRefused,
       {4, 7, 2500}},
      {"scan while the knob scans", true, true, {4, 7, 2500}, kKeySecondFunction, 6, kCellRefused, {4, 7, 2500}},
      {"second without Hold", false, false, {4, 7, 2500}, kKeySecondFunction, 9, kCellRefused, {4, 7, 2500}},
      {"second after a momentary first",
       true,
       false,
       {18, kNone, 2500},
       kKeySecondFunction,
       9,
       kCellRefused,
       {18, kNone, 2500}},
      {"first while the second is reserved",
       true,
       false,
       {4, 31, 2500},
       kKeyFirstFunction,
       7,
       kCellRefused,
       {4, 31, 2500}},
  };
  for (const Case& c : cases) {
    RadioImage image = NewImage(c.hold, c.selector);
    SetKey(image, c.before);
    EXPECT_EQ(Set(image, c.column, FunctionText(c.code)), c.result) << c.what;
    EXPECT_EQ(Show(GetKey(image)), Show(c.after)) << c.what;
  }
  RadioImage image = NewImage();
  ASSERT_EQ(Set(image, kKeyFirstFunction, FunctionText(5)), 0);
  EXPECT_FALSE(KeyCellEditable(image, kKeySecondFunction)) << "a momentary first function takes no held press";
  // Text that matches no list entry is refused rather than stored as a code.
  EXPECT_EQ(Set(image, kKeyFirstFunction, "no such function"), kCellRefused);
}

TEST(KeyGrid, CellStatesFollowHoldAndTheFunctions) {
  struct Case {
    bool hold;
    int first;
    int second;
    bool first_, second_, holdTime;
  };
  // Read case by case: with Hold off, the second cell is locked. With Hold on, it is locked
  // whenever the first is 1, 5, 10, 18 or 85. A stored second of 31 locks the first cell under
  // either Hold state. The hold time is locked only for Hold off with 4/7, not for Hold off with
  // 4/31.
  const Case cases[] = {
      {true, 4, 7, true, true, true},       {false, 4, 7, true, false, false},    {true, 1, kNone, true, false, true},
      {true, 5, kNone, true, false, true},  {true, 10, kNone, true, false, true}, {true, 18, kNone, true, false, true},
      {true, 85, kNone, true, false, true}, {true, 31, kNone, true, true, true},  {false, 4, 31, false, false, true},
      {true, 4, 31, false, true, true},
  };
  for (const Case& c : cases) {
    RadioImage image = NewImage(c.hold);
    SetKey(image, {c.first, c.second, 1000});
    const std::string what =
        "hold " + std::to_string(c.hold) + " " + std::to_string(c.first) + "/" + std::to_string(c.second);
    EXPECT_EQ(KeyCellEditable(image, kKeyFirstFunction), c.first_) << what;
    EXPECT_EQ(KeyCellEditable(image, kKeySecondFunction), c.second_) << what;
    EXPECT_EQ(KeyCellEditable(image, kKeyHoldTime), c.holdTime) << what;
    // Each column's own editable callback must agree with KeyCellEditable, so the grid and the
    // query give one answer.
    for (const TableColumn& col : KeyTable().columns)
      EXPECT_EQ(col.editable(image, 0, col.code), KeyCellEditable(image, col.code)) << what << " " << col.key;
  }
}

TEST(KeyGrid, UncheckingHoldLocksTheHeldPressWithoutChangingIt) {
  RadioImage image = NewImage(true);
  SetKey(image, {4, 7, 2500});
  const ImageBytes before = image.working;
  ASSERT_EQ(SetChecked(image, Item("key.hold"), false), Stored());
  EXPECT_EQ(Show(GetKey(image)), Show({4, 7, 2500}));
  EXPECT_FALSE(KeyCellEditable(image, kKeySecondFunction));
  EXPECT_FALSE(KeyCellEditable(image, kKeyHoldTime));
  // Both ways of changing the hold time, typing and spinning, are turned away while the cell is
  // locked.
  EXPECT_EQ(Set(image, kKeyHoldTime, "3.0"), kCellRefused);
  EXPECT_EQ(SpinKeyHoldTime(image, "2.5", +1), NotEditable());
  // Only the switch's own bit moved, and it stores unchecked as 1.
  for (std::size_t i = 0; i < kImageSize; ++i)
    if (i != area::Key.offset + key::HoldOff.byte) {
      EXPECT_EQ(image.working[i], before[i]) << i;
    }
  EXPECT_EQ(GetBits(image.At(area::Key.offset), key::HoldOff), 1);
}

TEST(KeyGrid, HoldTimeIsClampedSteppedAndWrapped) {
  struct Case {
    int beforeMs;
    const char* typed;
    int spin;  // 0: typed only
    int storedMs;
    const char* shown;
  };
  // Typed text is clamped to 100..5000 ms and cut down to a 100 ms step: "2.35" stores 2300, "7"
  // stores 5000, and "abc" stores the minimum. Spinning steps from the typed text, not the stored
  // value, and wraps at both ends: "5.0" up gives 0.1, and "9" up gives 0.1 although 1000 was
  // stored.
  const Case cases[] = {
      {1000, "0.04", 0, 100, "0.1"},   {1000, "7", 0, 5000, "5.0"},    {1000, "2.35", 0, 2300, "2.3"},
      {1000, "abc", 0, 100, "0.1"},    {1000, "4.9", 0, 4900, "4.9"},  {5000, "5.0", +1, 100, "0.1"},
      {100, "0.1", -1, 5000, "5.0"},   {1000, "1.0", +1, 1100, "1.1"}, {1000, "1.0", -1, 900, "0.9"},
      {1000, "2.05", +1, 2100, "2.1"}, {1000, "9", +1, 100, "0.1"},
  };
  for (const Case& c : cases) {
    RadioImage image = NewImage();
    SetKey(image, {4, kNone, c.beforeMs});
    // A refused spin maps to -1, the same value as kCellRefused; every case here expects a stored
    // value.
    const int r =
        c.spin == 0 ? Set(image, kKeyHoldTime, c.typed) : (SpinKeyHoldTime(image, c.typed, c.spin).Stored() ? 0 : -1);
    EXPECT_EQ(r, 0) << c.typed;
    EXPECT_EQ(GetKey(image).holdMs, c.storedMs) << c.typed << " spin " << c.spin;
    EXPECT_EQ(Text(image, kKeyHoldTime), c.shown) << c.typed << " spin " << c.spin;
  }
}

// Values the editor cannot show are kept until another is chosen.
TEST(KeyGrid, StoredValuesOutsideTheListsShowEmptyAndAreKept) {
  // Every first code here (0, 85, 1, 200) is outside the first column's list, and every hold time
  // is outside 100..5000, so those cells show empty. Of the second codes, only 6 has a list text.
  for (const KeyState s : {KeyState{0, 31, 0}, KeyState{85, 2, 5001}, KeyState{1, 6, 99}, KeyState{200, 8, 0xFFFF}}) {
    RadioImage image = NewImage();
    SetKey(image, s);
    EXPECT_EQ(Text(image, kKeyFirstFunction), "") << Show(s);
    EXPECT_EQ(Text(image, kKeySecondFunction), s.second == 6 ? FunctionText(6) : "") << Show(s);
    EXPECT_EQ(Text(image, kKeyHoldTime), "") << Show(s);
    EXPECT_EQ(Show(GetKey(image)), Show(s));
  }
}

TEST(KeyGrid, EveryHoldTimeRoundTripsThroughItsText) {
  RadioImage image = NewImage();
  for (int ms = kHoldTimeMinMs; ms <= kHoldTimeMaxMs; ms += kHoldTimeStepMs) {
    SetKey(image, {4, kNone, ms});
    const std::string text = Text(image, kKeyHoldTime);
    // Another value is stored first so that the Set below has to write ms itself; 1000 is swapped
    // for 2000 because writing 1000 over 1000 would prove nothing.
    SetKey(image, {4, kNone, ms == 1000 ? 2000 : 1000});
    ASSERT_EQ(Set(image, kKeyHoldTime, text), 0) << text;
    EXPECT_EQ(GetKey(image).holdMs, ms) << text;
  }
}

TEST(KeySwitches, ScanSelectorWithdrawsScanAndAdjustsTheScanBlock) {
  struct Case {
    const char* what;
    bool check;
    KeyState before;
    int priority, revert;
    KeyState after;
    int priorityAfter, revertAfter;
  };
  // Checking the selector removes Scan (code 6) from whichever press holds it, with the same
  // resets as a new choice: {6, 7, 2500} becomes none/none/1000. In the scan block, revert 0, 1
  // and 4 become 5 while 2 and 3 stay, and priority 2 becomes 0. Unchecking turns revert 5 into 4
  // and leaves the key alone, even a stored Scan.
  const Case cases[] = {
      {"scan as first", true, {6, 7, 2500}, 0, 4, {kNone, kNone, 1000}, 0, 5},
      {"scan as second", true, {4, 6, 2500}, 0, 4, {4, kNone, 1000}, 0, 5},
      {"no scan on the key", true, {4, 7, 2500}, 2, 0, {4, 7, 2500}, 0, 5},
      {"revert selected with talkback", true, {4, 7, 2500}, 1, 1, {4, 7, 2500}, 1, 5},
      {"revert to priority kept", true, {4, 7, 2500}, 1, 2, {4, 7, 2500}, 1, 2},
      {"revert to priority with talkback kept", true, {4, 7, 2500}, 1, 3, {4, 7, 2500}, 1, 3},
      {"unchecked: fixed becomes last used", false, {4, 6, 2500}, 2, 5, {4, 6, 2500}, 2, 4},
      {"unchecked: selected kept", false, {6, 7, 2500}, 0, 0, {6, 7, 2500}, 0, 0},
  };
  for (const Case& c : cases) {
    // The selector starts in the opposite state, so each SetChecked is a real change.
    RadioImage image = NewImage(true, !c.check);
    SetKey(image, c.before);
    image.At(area::Scan.offset)[scan::kPriority] = static_cast<std::uint8_t>(c.priority);
    image.At(area::Scan.offset)[scan::kRevertChannel] = static_cast<std::uint8_t>(c.revert);
    const ImageBytes before = image.working;
    ASSERT_EQ(SetChecked(image, Item("key.s-selector"), c.check), Stored()) << c.what;
    EXPECT_EQ(KeyScanSelectorChecked(image), c.check) << c.what;
    EXPECT_EQ(Show(GetKey(image)), Show(c.after)) << c.what;
    EXPECT_EQ(image.At(area::Scan.offset)[scan::kPriority], c.priorityAfter) << c.what;
    EXPECT_EQ(image.At(area::Scan.offset)[scan::kRevertChannel], c.revertAfter) << c.what;
    // Nothing else of the key block (channel masks, passwords, the other switch) moves.
    for (std::size_t i = 2; i < area::Key.size; ++i)
      if (i != key::ScanSelectorOff.byte && i != key::kHoldTime && i != key::kHoldTime + 1u) {
        // The hold-time bytes are left out because removing Scan resets the hold time to 1000.
        EXPECT_EQ(image.working[area::Key.offset + i], before[area::Key.offset + i]) << c.what << " byte " << i;
      }
  }
}

// The channel masks follow the function bytes in the key block; a mask byte that happens
// to equal a function code is neither reported nor rewritten.
TEST(KeyFunctions, RemovalAndQueryStayOnTheKeysOwnBytes) {
  struct Case {
    KeyState before;
    int code;
    bool has;
    KeyState after;
  };
  // Removing a code from the first press also resets the second and the hold time, whatever the
  // second held: {6, 4, 2500} and {9, 9, 3000} both end as none/none/1000. Removing a code from
  // the second press resets only the hold time.
  const Case cases[] = {
      {{6, 4, 2500}, 6, true, {kNone, kNone, 1000}},     {{4, 6, 3000}, 6, true, {4, kNone, 1000}},
      {{9, 9, 3000}, 9, true, {kNone, kNone, 1000}},     {{4, 7, 3000}, 6, false, {4, 7, 3000}},
      {{kNone, 7, 3000}, kNone, true, {kNone, 7, 3000}},  // "no function" is nothing to remove
  };
  for (const Case& c : cases) {
    RadioImage image = NewImage();
    SetKey(image, c.before);
    // Both mask words carry the code in each byte (6 gives 0x0606), so a query or removal that
    // reached past the key's function bytes would find a match.
    SetU16(image.At(area::ChannelMap.offset), static_cast<std::uint16_t>(c.code | c.code << 8));
    SetU16(image.At(area::ScanAddMap.offset), static_cast<std::uint16_t>(c.code | c.code << 8));
    const ImageBytes before = image.working;
    EXPECT_EQ(KeyHasFunction(image, c.code), c.has) << Show(c.before) << " has " << c.code;
    RemoveKeyFunction(image, c.code);
    EXPECT_EQ(Show(GetKey(image)), Show(c.after)) << Show(c.before) << " without " << c.code;
    // After removal the code is gone; kNone is excluded because it stays reported as present.
    EXPECT_FALSE(c.code != kNone && KeyHasFunction(image, c.code));
    for (Area mask : {area::ChannelMap, area::ScanAddMap})
      EXPECT_EQ(GetU16(image.At(mask.offset)), GetU16(before.data() + mask.offset));
  }
}

}  // namespace
}  // namespace qrt
