// The form pages' items: keys, the rules of each row, and a round trip over every item.
#include "model/form_item.h"

#include <gtest/gtest.h>

#include <functional>

#include "files/file_flows.h"
#include "items_test_util.h"
#include "lang/msg_forms.h"
#include "model/channels.h"
#include "model/forms.h"
#include "model/pages.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Item;
using testing::NewImage;
using testing::Texts;

std::uint8_t& FeatureByte(RadioImage& image, std::uint8_t byte) { return image.At(area::Features.offset)[byte]; }

TEST(FormItemKeys, LabelsBecomeKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"Time-out Timer (TOT) [s]", "time-out-timer"},
      {"TOT Pre-alert [s]", "tot-pre-alert"},
      {"Mic Sense", "mic-sense"},
      {"VOX Delay Time [s]", "vox-delay-time"},
      {"S-Selector (Scan)", "s-selector"},
      {"Lookback Time A [s]", "lookback-time-a"},
      {"Data Password...", "data-password"},
  };
  for (const auto& [label, key] : cases) EXPECT_EQ(KeyOfLabel(label), key) << label;
  // Every key of every page names one item.
  for (const FormPage* page : FormPages())
    for (const FormItem& item : page->items) {
      if (!ItemHasValue(item)) continue;
      const FormPage* p = nullptr;
      const FormItem* found = nullptr;
      ASSERT_TRUE(FindItem(ItemKey(*page, item), p, found)) << ItemKey(*page, item);
      EXPECT_EQ(found, &item) << "two items share the key " << ItemKey(*page, item);
    }
}

// The editors attach the tone button, the password button and the VOX check to rows they
// find by key, so a row inserted above them moves none of them to another row.
TEST(FormRowsByKey, FeatureRowsTheEditorsUseAreTheRowsNamed) {
  struct Case {
    std::string_view name;
    ItemKind kind;
    int label;
  };
  const Case cases[] = {
      {features_row::kCallingAlertTone, ItemKind::kNumber, msg::kFeatureCallingAlertTone},
      {features_row::kDataPassword, ItemKind::kButton, msg::kFeatureDataPassword},
      {features_row::kVoxFunction, ItemKind::kCheck, msg::kFeatureVoxFunction},
  };
  for (const Case& c : cases) {
    const std::size_t row = FeaturesRow(c.name);
    ASSERT_LT(row, FeaturesPage().items.size()) << c.name;
    EXPECT_EQ(FeaturesPage().items[row].kind, c.kind) << c.name;
    EXPECT_EQ(FeaturesPage().items[row].labelMessage, c.label) << c.name;
  }
}

TEST(FormRowsByKey, RowFollowsItsKeyAndAnAmbiguousOrUnknownKeyFindsNone) {
  const FormItem rows[] = {MakeRow("Beep", 1, 0, ItemKind::kCheck), MakeRow("PTT Proceed Tone", 2, 0, ItemKind::kGroup),
                           MakeRow("PTT Proceed Tone", 3, 0, ItemKind::kCheck),
                           MakeRow("Data Password...", 4, 0, ItemKind::kButton)};
  const FormPage page{"features", 0, rows};
  EXPECT_EQ(RowOfKey(page, "data-password"), 3U);
  // The same key one row further down once a row is inserted above it.
  const FormPage shorter{"features", 0, std::span<const FormItem>(rows).subspan(1)};
  EXPECT_EQ(RowOfKey(shorter, "data-password"), 2U);
  EXPECT_EQ(RowOfKey(page, "beep"), 0U);
  EXPECT_EQ(RowOfKey(shorter, "beep"), shorter.items.size());
  EXPECT_EQ(RowOfKey(page, "ptt-proceed-tone"), page.items.size());
  EXPECT_EQ(RowOfKey(page, "data-password..."), page.items.size());
}

// Typing and spinning as the numeric fields take them.
TEST(FeaturesPage, NumbersAreClampedSteppedAndWrapped) {
  struct Case {
    const char* key;
    int before;  // stored value first
    std::function<StoreResult(RadioImage&, const FormItem&)> act;
    int stored;
    const char* shown;
  };
  const auto type = [](const char* text) {
    return [text](RadioImage& i, const FormItem& it) { return CommitNumberText(i, it, text); };
  };
  const auto spin = [](int direction) {
    return
        [direction](RadioImage& i, const FormItem& it) { return SpinItem(i, it, ItemText(i, it, Texts()), direction); };
  };
  const Case cases[] = {
      {"features.time-out-timer", 4, type("20"), 1, "15"},
      {"features.time-out-timer", 4, type("7"), 1, "15"},
      {"features.time-out-timer", 4, type("180"), 12, "180"},
      {"features.time-out-timer", 12, spin(+1), 1, "15"},
      {"features.time-out-timer", 1, spin(-1), 12, "180"},
      {"features.tot-pre-alert", 10, spin(+1), 0, "R10300003"},
      {"features.tot-pre-alert", 0, spin(+1), 1, "1"},
      {"features.tot-pre-alert", 1, spin(-1), 0, "R10300003"},
      {"features.tot-pre-alert", 0, spin(-1), 10, "10"},
      {"features.tot-pre-alert", 5, type("abc"), 0, "R10300003"},
      {"features.tot-pre-alert", 5, type("99"), 10, "10"},
      {"features.squelch-level", 0, spin(-1), 9, "9"},
      {"features.squelch-level", 9, spin(+1), 0, "0"},
      {"features.calling-alert-tone", 3, type("0"), 1, "1"},
      {"features.proceed-tone-delay-time", 100, type("6001"), 6000, "6000"},
  };
  for (const Case& c : cases) {
    RadioImage image = NewImage();
    SetBits(image.At(area::Features.offset), feature::PttProceedTone, 1);
    const FormItem& item = Item(c.key);
    Store(image, item, c.before);
    EXPECT_EQ(c.act(image, item), Stored()) << c.key;
    EXPECT_EQ(StoredValue(image, item), c.stored) << c.key << " from " << c.before;
    EXPECT_EQ(ItemText(image, item, Texts()), c.shown) << c.key << " from " << c.before;
  }
}

TEST(FeaturesPage, StoredValuesOutOfRangeOrListShowEmpty) {
  RadioImage image = NewImage();
  FeatureByte(image, feature::kVoxDelay) = 6;
  FeatureByte(image, feature::kTimeOutTimer) = 13;
  FeatureByte(image, feature::kMicSense) = 7;
  FeatureByte(image, feature::kSquelchLevel) = 10;
  for (const char* key :
       {"features.vox-delay-time", "features.time-out-timer", "features.mic-sense", "features.squelch-level"})
    EXPECT_EQ(ItemText(image, Item(key), Texts()), "") << key;
}

TEST(FeaturesPage, ClearingVoxClearsAllResetGreysTheVoxRowsAndTheChannelsFollow) {
  RadioImage image = NewImage();
  ASSERT_EQ(SetChecked(image, Item("features.self-programming"), false), Stored());
  ASSERT_EQ(SetChecked(image, Item("features.vox-function"), true), Stored());
  ASSERT_EQ(SetChecked(image, Item("features.all-reset-mode"), true), Stored());
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(GetBits(ChannelRecord(image, ch), chan::Vox), 1) << ch;

  ASSERT_EQ(SetChecked(image, Item("features.vox-function"), false), Stored());
  EXPECT_EQ(StoredValue(image, Item("features.all-reset-mode")), 0);
  EXPECT_FALSE(ItemEnabled(image, Item("features.all-reset-mode")));
  for (const char* key : {"features.vox-gain-level", "features.vox-delay-time", "features.cancel-operation",
                          "features.vox-proceed-tone", "features.transmit-inhibit-while-receive"})
    EXPECT_FALSE(ItemEnabled(image, Item(key))) << key;
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(GetBits(ChannelRecord(image, ch), chan::Vox), 0) << ch;
  EXPECT_EQ(SetChecked(image, Item("features.all-reset-mode"), true), NotEditable()) << "greyed rows take nothing";

  // Self programming alone keeps All reset mode usable; clearing it too clears the mode.
  ASSERT_EQ(SetChecked(image, Item("features.self-programming"), true), Stored());
  ASSERT_EQ(SetChecked(image, Item("features.all-reset-mode"), true), Stored());
  ASSERT_EQ(SetChecked(image, Item("features.self-programming"), false), Stored());
  EXPECT_EQ(StoredValue(image, Item("features.all-reset-mode")), 0);
}

TEST(FeaturesPage, BatteryWarningOffGreysItsToneWithoutChangingIt) {
  RadioImage image = NewImage();
  const FormItem& tone = Item("features.battery-warning-tone");
  ASSERT_EQ(SetChecked(image, tone, true), Stored());
  ASSERT_EQ(SetItemFromText(image, Item("features.battery-warning"), "R10300003", Texts()), Stored());
  EXPECT_EQ(FeatureByte(image, feature::kBatteryWarning), 255);
  EXPECT_FALSE(ItemEnabled(image, tone));
  EXPECT_EQ(StoredValue(image, tone), 1);
}

// Every value every item can hold, written through its shown (or report) text, reads back
// as the same bytes: format and parse agree for each description.
TEST(FormPages, EveryItemRoundTripsThroughItsText) {
  for (const FormPage* page : FormPages()) {
    for (const FormItem& item : page->items) {
      // Text rows have tests of their own: a password shows whether it is set, not its digits.
      if (!ItemHasValue(item) || item.kind == ItemKind::kText) continue;
      std::vector<int> values;
      if (!item.options.empty()) {
        for (const ItemOption& o : item.options) values.push_back(o.value);
      } else if (item.kind == ItemKind::kCheck) {
        values = {0, 1};
      } else {
        if (item.offAllowed) values.push_back(0);
        for (int v = item.min; v <= item.max; v += item.step) values.push_back(v / item.unit + item.bias);
      }
      for (int value : values) {
        RadioImage image = NewImage();
        // Rows greyed by another row's state are opened up first (all switches on).
        for (BitField b : {feature::SelfProgramming, feature::VoxFunction, feature::PttProceedTone})
          SetBits(image.At(area::Features.offset), b, 1);
        // Every channel programmed, a priority channel watched and a fixed revert channel.
        SetU16(image.At(area::ChannelMap.offset), 0xFFFF);
        image.At(area::Scan.offset)[scan::kPriority] = scan_option::kPriorityFixed;
        image.At(area::Scan.offset)[scan::kRevertChannel] = scan_option::kRevertFixedChannel;
        if (!ValueOffered(image, item, value)) continue;
        Store(image, item, value);
        if (item.afterChange != nullptr) item.afterChange(image);
        const ImageBytes expected = image.working;
        const std::string text = ItemReportText(image, item, Texts());
        // Only the row's own bytes change here (a side effect need not undo itself); the text
        // must bring back the value and its side effects.
        Store(image, item, values.front() == value && values.size() > 1 ? values.back() : values.front());
        ASSERT_EQ(SetItemFromText(image, item, text, Texts()), Stored()) << ItemKey(*page, item) << " " << text;
        EXPECT_EQ(image.working, expected) << ItemKey(*page, item) << " = " << text;
      }
    }
  }
}

}  // namespace
}  // namespace qrt
