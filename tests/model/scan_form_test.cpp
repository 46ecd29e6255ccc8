// The scan information page: channel typing against the programmed channels, the decimal
// look-back times, the options the S-Selector switch and the priority mode allow, and the
// corrections and greying that follow a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "files/file_flows.h"
#include "items_test_util.h"
#include "lang/messages.h"
#include "model/forms.h"
#include "model/pages.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Item;
using testing::Texts;

// Returns a reference into the scan area, so tests can read or overwrite one raw byte.
std::uint8_t& ScanByte(RadioImage& image, std::uint8_t byte) { return image.At(area::Scan.offset)[byte]; }

void SetSelector(RadioImage& image, bool checked) {
  // The key bit marks the switch as off, so a checked switch writes 0.
  SetBits(image.At(area::Key.offset), key::ScanSelectorOff, checked ? 0 : 1);
}

// A new data set with the given channels programmed (bit n = channel n + 1), priority and
// revert channel as given.
RadioImage Image(std::uint16_t channels, int priority, int revert, bool selector = false) {
  RadioImage image;
  // Fills the given image with the default model's new data set.
  NewDataSet(image, DefaultModelRecord());
  // Bit n of the 16-bit channel map marks channel n + 1 as programmed.
  SetU16(image.At(area::ChannelMap.offset), channels);
  ScanByte(image, scan::kPriority) = static_cast<std::uint8_t>(priority);
  ScanByte(image, scan::kRevertChannel) = static_cast<std::uint8_t>(revert);
  SetSelector(image, selector);
  return image;
}

constexpr std::uint16_t kAll = 0xFFFF;
// For example, Only(16) is 0x8000 and Only(1) is 0x0001.
constexpr std::uint16_t Only(int channel) { return static_cast<std::uint16_t>(1u << (channel - 1)); }

TEST(ScanPage, TypedChannelsAreClampedAndMustBeProgrammed) {
  struct Case {
    const char* key = nullptr;
    std::uint16_t channels = 0;
    int before = 0;
    const char* text = nullptr;
    StoreResult result;
    int stored = 0;
    const char* shown = nullptr;
  };
  // The fixed channel is clamped to 15. With only channels 1 and 16 programmed, "16" clamps to the
  // unprogrammed 15 and is refused, leaving 1. Empty text and any case-insensitive start of the
  // None text store 255. "0" is clamped to 1, "99" to 16, and spaces around a number are ignored.
  // Trailing letters, other words and negative numbers are refused.
  const Case cases[] = {
      {"scan.fixed-channel", kAll, 3, "16", Stored(), 15, "15"},  // the fixed channel stops at 15
      {"scan.fixed-channel", Only(1) | Only(16), 1, "16", Refused(msg::kChannelNotProgrammed), 1, "1"},
      {"scan.fixed-channel", kAll, 3, "", Stored(), 255, "None"},
      {"scan.fixed-channel", kAll, 3, "0", Stored(), 1, "1"},
      {"scan.priority-channel", kAll, 3, "99", Stored(), 16, "16"},
      {"scan.priority-channel", kAll, 3, "no", Stored(), 255, "None"},  // the None entry, cut short
      {"scan.priority-channel", kAll, 3, "NONE", Stored(), 255, "None"},
      {"scan.priority-channel", kAll, 3, " 7 ", Stored(), 7, "7"},
      // A text that is neither a channel number nor the None entry is no channel 1.
      {"scan.priority-channel", kAll, 3, "x", Refused(msg::kChannelNotProgrammed), 3, "3"},
      {"scan.priority-channel", kAll, 3, "k", Refused(msg::kChannelNotProgrammed), 3, "3"},
      {"scan.priority-channel", kAll, 3, "Nothing", Refused(msg::kChannelNotProgrammed), 3, "3"},
      {"scan.priority-channel", kAll, 3, "7x", Refused(msg::kChannelNotProgrammed), 3, "3"},
      {"scan.fixed-channel", kAll, 3, "-1", Refused(msg::kChannelNotProgrammed), 3, "3"},
      {"scan.priority-channel", Only(2), 2, "3", Refused(msg::kChannelNotProgrammed), 2, "2"},
      {"scan.priority-channel", Only(2), 255, "2", Stored(), 2, "2"},
  };
  for (const Case& c : cases) {
    // A fixed revert channel and a switched-on selector keep the fixed channel row editable (see
    // FixedChannelNeedsAFixedRevertAndAChannelBelow16).
    RadioImage image = Image(c.channels, scan_option::kPriorityFixed, scan_option::kRevertFixedChannel, true);
    const FormItem& item = Item(c.key);
    // Each case starts from its own stored value, which a refused commit must leave in place.
    Store(image, item, c.before);
    EXPECT_EQ(CommitListText(image, item, c.text, Texts()), c.result) << c.key << " " << c.text;
    EXPECT_EQ(StoredValue(image, item), c.stored) << c.key << " " << c.text;
    EXPECT_EQ(ItemText(image, item, Texts()), c.shown) << c.key << " " << c.text;
  }
  EXPECT_EQ(Item("scan.fixed-channel").refusedMessage, msg::kChannelNotProgrammed);
}

// The None entry is typed in the language in force, in any case; the English word is no
// channel there.
TEST(ScanPage, TypedNoneFollowsTheLanguageInForce) {
  LangText german;
  LangHeader header;
  ASSERT_EQ(german.Load(std::string(QRT_SOURCE_DATA_DIR "/lang/qrt506M_gr.lng"), header), LangResult::kOk);
  const FormItem& item = Item("scan.priority-channel");
  // Every one of these starts the German None entry, whatever its case.
  for (const char* text : {"k", "KEINE", "keine", "Ke"}) {
    RadioImage image = Image(kAll, scan_option::kPriorityFixed, scan_option::kRevertLastUsed);
    Store(image, item, 4);
    EXPECT_EQ(CommitListText(image, item, text, german), Stored()) << text;
    EXPECT_EQ(StoredValue(image, item), 255) << text;
  }
  // The English texts and "keinen", which is no start of the German entry, are refused and leave
  // the stored 4.
  for (const char* text : {"n", "none", "x", "keinen"}) {
    RadioImage image = Image(kAll, scan_option::kPriorityFixed, scan_option::kRevertLastUsed);
    Store(image, item, 4);
    EXPECT_EQ(CommitListText(image, item, text, german), Refused(msg::kChannelNotProgrammed)) << text;
    EXPECT_EQ(StoredValue(image, item), 4) << text;
  }
}

TEST(ScanPage, ChannelListsHoldNoneAndTheProgrammedChannels) {
  const RadioImage image = Image(Only(2) | Only(9) | Only(16), scan_option::kPriorityFixed, 0);
  const auto values = [&](const char* key) {
    std::vector<int> out;
    for (const ItemOption& o : OfferedOptions(image, Item(key))) out.push_back(o.value);
    return out;
  };
  EXPECT_EQ(values("scan.priority-channel"), (std::vector<int>{255, 2, 9, 16}));
  // Channel 16 is left out of the fixed channel list, while the priority channel list offers it.
  EXPECT_EQ(values("scan.fixed-channel"), (std::vector<int>{255, 2, 9}));
}

TEST(ScanPage, StoredChannelsOutsideTheRowsRangeShowEmptyAndStay) {
  RadioImage image = Image(kAll, scan_option::kPriorityFixed, scan_option::kRevertFixedChannel);
  ScanByte(image, scan::kFixedChannel) = 16;
  ScanByte(image, scan::kPriorityChannel) = 0;
  EXPECT_EQ(ItemText(image, Item("scan.fixed-channel"), Texts()), "");
  EXPECT_EQ(ItemText(image, Item("scan.priority-channel"), Texts()), "");
  // Showing an out-of-range value as empty does not repair the stored byte.
  EXPECT_EQ(ScanByte(image, scan::kFixedChannel), 16);
}

TEST(ScanPage, TimesAreClampedSteppedAndWrapped) {
  struct Case {
    const char* key;
    int before;
    std::function<StoreResult(RadioImage&, const FormItem&)> act;
    int stored;
    const char* shown;
  };
  const auto type = [](const char* text) {
    return [text](RadioImage& i, const FormItem& it) { return CommitNumberText(i, it, text); };
  };
  const auto spin = [](int direction) {
    // Spinning starts from the text shown, so an empty field is spun from empty text.
    return
        [direction](RadioImage& i, const FormItem& it) { return SpinItem(i, it, ItemText(i, it, Texts()), direction); };
  };
  // Look-back times show 0.45 + 0.05 × stored, so 1 shows 0.50, 32 shows 2.05 and 91 shows 5.00.
  // Typed values are truncated down to a 0.05 step ("0.52" to 0.50) and clamped to 0.50–5.00.
  // Spinning past either end wraps. The dwell time wraps between 0 and 300, and the dropout delay
  // is clamped from below at 0.
  const Case cases[] = {
      {"scan.lookback-time-a", 31, type("0.52"), 1, "0.50"},
      {"scan.lookback-time-a", 31, type("9"), 91, "5.00"},
      {"scan.lookback-time-a", 31, type("0.1"), 1, "0.50"},
      {"scan.lookback-time-b", 1, type("2.07"), 32, "2.05"},
      {"scan.lookback-time-b", 1, type("1.15"), 14, "1.15"},
      {"scan.lookback-time-a", 91, spin(+1), 1, "0.50"},
      {"scan.lookback-time-a", 1, spin(-1), 91, "5.00"},
      {"scan.lookback-time-b", 1, spin(+1), 2, "0.55"},
      {"scan.lookback-time-b", 0, spin(+1), 2, "0.55"},  // an empty field takes the minimum first
      {"scan.dwell-time", 300, spin(+1), 0, "0"},
      {"scan.dwell-time", 0, spin(-1), 300, "300"},
      {"scan.dwell-time", 3, type("301"), 300, "300"},
      {"scan.dropout-delay-time", 3, type("-5"), 0, "0"},
      {"scan.dropout-delay-time", 3, type("299"), 299, "299"},
  };
  for (const Case& c : cases) {
    // Revert channel 4 leaves the look-back rows editable here.
    RadioImage image = Image(kAll, scan_option::kPriorityFixed, 4);
    const FormItem& item = Item(c.key);
    Store(image, item, c.before);
    EXPECT_EQ(c.act(image, item), Stored()) << c.key << " from " << c.before;
    EXPECT_EQ(StoredValue(image, item), c.stored) << c.key << " from " << c.before;
    EXPECT_EQ(ItemText(image, item, Texts()), c.shown) << c.key << " from " << c.before;
  }
}

TEST(ScanPage, StoredTimesOutOfRangeShowEmpty) {
  RadioImage image = Image(kAll, scan_option::kPriorityFixed, 4);
  ScanByte(image, scan::kLookBackA) = 0;   // 0.45 s
  ScanByte(image, scan::kLookBackB) = 92;  // 5.05 s
  SetU16(image.At(area::Scan.offset + scan::kDwellTime), 301);
  for (const char* key : {"scan.lookback-time-a", "scan.lookback-time-b", "scan.dwell-time"})
    EXPECT_EQ(ItemText(image, Item(key), Texts()), "") << key;
  // The dropout delay keeps the new data set's value 3, which is in range.
  EXPECT_EQ(ItemText(image, Item("scan.dropout-delay-time"), Texts()), "3");
}

TEST(ScanPage, OptionsFollowTheSelectorSwitchAndThePriority) {
  struct Case {
    bool selector;
    int priority;
    std::vector<int> priorities;
    std::vector<int> reverts;
  };
  // With the switch off, priority 0 allows revert 0, 1 and 4, and any other priority allows 0–4.
  // With the switch on only priorities 0 and 1 are offered: priority 0 allows revert 5 only, and
  // priority 1 allows 2, 3 and 5.
  const Case cases[] = {
      {false, 0, {0, 1, 2}, {0, 1, 4}},
      {false, 1, {0, 1, 2}, {0, 1, 2, 3, 4}},
      {false, 3, {0, 1, 2}, {0, 1, 2, 3, 4}},
      {true, 0, {0, 1}, {5}},
      {true, 1, {0, 1}, {2, 3, 5}},
      {true, 2, {0, 1}, {}},  // only reachable from a file: the switch clears priority 2
  };
  for (const Case& c : cases) {
    const RadioImage image = Image(kAll, c.priority, 4, c.selector);
    const auto values = [&](const char* key) {
      std::vector<int> out;
      for (const ItemOption& o : OfferedOptions(image, Item(key))) out.push_back(o.value);
      return out;
    };
    EXPECT_EQ(values("scan.priority"), c.priorities) << c.selector << " " << c.priority;
    EXPECT_EQ(values("scan.revert-channel"), c.reverts) << c.selector << " " << c.priority;
  }
  // A value that is not offered is refused, whether chosen or typed, and nothing changes.
  RadioImage image = Image(kAll, 0, 5, true);
  // The whole working image is copied, so the check shows that a refusal writes no byte anywhere.
  const ImageBytes before = image.working;
  EXPECT_EQ(ChooseOption(image, Item("scan.priority"), 2), Refused(msg::kItemNotOffered));
  // The test table shows an option's text as R plus its number; this option is not offered under
  // the switch at priority 0.
  EXPECT_EQ(SetItemFromText(image, Item("scan.revert-channel"), "R10308504", Texts()), Refused(msg::kItemNotOffered));
  EXPECT_EQ(image.working, before);
}

TEST(ScanPage, ChoosingPriorityCorrectsTheRevertChannelAndGreysItsRows) {
  struct Case {
    bool selector;
    int revert;
    int priority;  // chosen
    int revertAfter;
  };
  // Choosing a priority moves a revert channel it does not allow to 4 with the switch off and to 5
  // with it on. A revert it allows stays, as 1 does under priority 0 or 5 under priority 1 with
  // the switch on.
  const Case cases[] = {
      {false, 3, 0, 4}, {false, 2, 2, 4}, {true, 2, 0, 5},
      {true, 3, 0, 5},  {false, 5, 2, 4},  // a fixed revert channel from a file
      {false, 1, 0, 1}, {false, 2, 1, 2}, {true, 5, 1, 5},
  };
  for (const Case& c : cases) {
    RadioImage image = Image(kAll, 1, c.revert, c.selector);
    ASSERT_EQ(ChooseOption(image, Item("scan.priority"), static_cast<std::size_t>(c.priority)), Stored());
    EXPECT_EQ(ScanByte(image, scan::kPriority), c.priority);
    EXPECT_EQ(ScanByte(image, scan::kRevertChannel), c.revertAfter)
        << "selector " << c.selector << " revert " << c.revert << " priority " << c.priority;
  }

  RadioImage image = Image(kAll, 1, 3);
  ASSERT_EQ(ChooseOption(image, Item("scan.priority"), 0), Stored());
  for (const char* key : {"scan.priority-channel", "scan.lookback-time-a", "scan.lookback-time-b"})
    EXPECT_FALSE(ItemEnabled(image, Item(key))) << key;
  // Greyed rows refuse typed input as not editable rather than storing it.
  EXPECT_EQ(CommitNumberText(image, Item("scan.lookback-time-a"), "1.00"), NotEditable());
  EXPECT_EQ(CommitListText(image, Item("scan.priority-channel"), "2", Texts()), NotEditable());
  // Priority 2 keeps the priority channel greyed but enables the look-back times again.
  ASSERT_EQ(ChooseOption(image, Item("scan.priority"), 2), Stored());
  EXPECT_FALSE(ItemEnabled(image, Item("scan.priority-channel")));
  EXPECT_TRUE(ItemEnabled(image, Item("scan.lookback-time-a")));
}

TEST(ScanPage, FixedChannelNeedsAFixedRevertAndAChannelBelow16) {
  struct Case {
    std::uint16_t channels;
    int revert;
    bool enabled;
  };
  const Case cases[] = {
      {Only(16), 5, false}, {0, 5, false}, {Only(15) | Only(16), 5, true}, {Only(3), 5, true}, {kAll, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ItemEnabled(Image(c.channels, 1, c.revert, true), Item("scan.fixed-channel")), c.enabled)
        << std::hex << c.channels << " revert " << c.revert;
}

TEST(ScanSelector, SwitchingItMovesPriorityAndRevertChannel) {
  struct Case {
    bool checked;
    int priority, revert;
    int priorityAfter, revertAfter;
  };
  // Checking the switch turns priority 2 into 0 and moves revert 0, 1 or 4 to 5, while 3 and 5
  // stay. Unchecking moves revert 5 back to 4 and leaves the others and the priority as they are.
  const Case cases[] = {
      {true, 2, 4, 0, 5}, {true, 1, 0, 1, 5},  {true, 1, 1, 1, 5},  {true, 1, 3, 1, 3},
      {true, 0, 5, 0, 5}, {false, 2, 5, 2, 4}, {false, 1, 0, 1, 0}, {false, 1, 2, 1, 2},
  };
  for (const Case& c : cases) {
    // The image starts in the opposite switch state, so each call is a real change.
    RadioImage image = Image(kAll, c.priority, c.revert, !c.checked);
    ApplyScanSelector(image, c.checked);
    const std::string what =
        std::to_string(c.checked) + " " + std::to_string(c.priority) + " " + std::to_string(c.revert);
    EXPECT_EQ(ScanByte(image, scan::kPriority), c.priorityAfter) << what;
    EXPECT_EQ(ScanByte(image, scan::kRevertChannel), c.revertAfter) << what;
  }
}

// The option rows round-trip through their texts under both states of the switch (the
// round trip over every page sees one of them only).
TEST(ScanPage, EveryOfferedOptionRoundTripsUnderBothSelectorStates) {
  for (const bool selector : {false, true})
    for (const char* key : {"scan.priority", "scan.revert-channel"})
      for (const int priority : {0, 1, 2}) {
        const FormItem& item = Item(key);
        // The options are taken from a fresh image, so storing a value cannot change the list
        // being walked.
        for (const ItemOption& o : OfferedOptions(Image(kAll, priority, 4, selector), item)) {
          RadioImage image = Image(kAll, priority, 4, selector);
          Store(image, item, o.value);
          const std::string text = ItemText(image, item, Texts());
          // 200 is no option, so only parsing the text back can restore the value.
          Store(image, item, 200);
          ASSERT_EQ(SetItemFromText(image, item, text, Texts()), Stored()) << key << " " << text;
          EXPECT_EQ(StoredValue(image, item), o.value) << key << " " << text;
        }
      }
}

// The tree's order, the password dialog of the features editor last (the key page is the
// key editor's own and may come later).
TEST(FormPages, FollowTheEditorsTreeOrder) {
  const std::vector<std::string> tree{"features", "key", "scan", "message", "passwords"};
  std::vector<std::string> sections;
  for (const FormPage* page : FormPages()) sections.emplace_back(page->section);
  std::vector<std::string> expected;
  for (const std::string& s : tree)
    if (s != "key" || std::find(sections.begin(), sections.end(), s) != sections.end()) expected.push_back(s);
  EXPECT_EQ(sections, expected);
}

TEST(ScanSettings, EachMissingChannelIsListedByName) {
  const LangText& t = Texts();
  RadioImage image;
  image.ClearImage();
  // Cleared and given default values, the scan area passes the check with no message.
  image.InitDefaults(true);
  std::string text;
  EXPECT_EQ(CheckScanSettings(image, t, text), ModelResult::kOk);
  EXPECT_TRUE(text.empty());
  std::uint8_t* scanBlock = image.At(area::Scan.offset);
  scanBlock[0] = 1;
  scanBlock[1] = 0xFF;
  scanBlock[4] = 5;
  scanBlock[5] = 0xFF;
  // With these raw bytes both the priority item and the fixed item are missing; each is quoted on
  // its own line after the heading and a blank line.
  EXPECT_EQ(CheckScanSettings(image, t, text), ModelResult::kRefused);
  EXPECT_EQ(text, t.Text(msg::kScanSettings) + "\n\n\"" + t.Text(msg::kScanPriorityItem) + "\"\n\"" +
                      t.Text(msg::kScanFixedItem) + "\"");
  // With byte 1 set to 3 the priority item is no longer reported, so only the fixed item is
  // listed.
  scanBlock[1] = 3;
  EXPECT_EQ(CheckScanSettings(image, t, text), ModelResult::kRefused);
  EXPECT_EQ(text, t.Text(msg::kScanSettings) + "\n\n\"" + t.Text(msg::kScanFixedItem) + "\"");
}

}  // namespace
}  // namespace qrt
