// The language-free value forms: each kind's text, and the round trip value -> set -> the
// same bytes over every item, every option and every grid cell under both language files.
#include "model/value_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items_test_util.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_values.h"
#include "model/encoding.h"
#include "model/item_access.h"
#include "model/table_item.h"

namespace qrt {
namespace {

const LangText& Language(const char* file) {
  static std::map<std::string, LangText> loaded;
  auto [it, fresh] = loaded.try_emplace(file);
  if (fresh) {
    LangHeader header;
    EXPECT_EQ(it->second.Load(std::string(QRT_SOURCE_DATA_DIR "/lang/") + file, header), LangResult::kOk) << file;
  }
  return it->second;
}

constexpr const char* kLanguages[] = {"qrt506M_en.lng", "qrt506M_gr.lng"};

int Set(RadioImage& image, const std::string& key, std::string_view value, const LangText& t) {
  ItemRef ref;
  EXPECT_TRUE(FindItemRef(key, ref)) << key;
  const StoreResult r = SetItemText(image, ref, value, t);
  return r.Stored() ? 0 : r.message;
}

std::string Value(const RadioImage& image, const std::string& key) {
  ItemRef ref;
  EXPECT_TRUE(FindItemRef(key, ref)) << key;
  return GetItemValue(image, ref, true);
}

// A data set changed in every editor: the values set are value forms, so this also shows
// that set takes them.
RadioImage EditedImage() {
  const LangText& t = Language(kLanguages[0]);
  RadioImage image = testing::NewImage();
  const std::pair<const char*, const char*> edits[] = {
      {"features.vox-function", "on"},
      {"features.vox-gain-level", "off"},
      {"features.vox-delay-time", "1.5"},
      {"features.mic-sense", "high"},
      {"features.battery-warning", "level-2"},
      {"features.time-out-timer", "120"},
      {"features.beep", "off"},
      {"key.hold", "on"},
      {"key.first-function", "lamp"},
      {"key.second-function", "vox-on-off"},
      {"key.hold-time", "2.5"},
      {"scan.priority", "fixed"},
      {"scan.priority-channel", "3"},
      {"scan.lookback-time-a", "1.25"},
      {"tones.5", "D754I"},
      {"tones.6", "250.3"},
      {"channels.2.qt-dqt", "D754I"},
      {"channels.3.qt-dqt", "off"},
      {"channels.4.rx-frequency", "446.1"},
      {"channels.5.busy-channel-lockout", "optional-signalling"},
      {"channels.6.scan-add", "no"},
      {"channels.7.vox", "disabled"},
      {"channels.9.rx-frequency", ""},
      {"test-frequencies.2.tx", "446.2"},
      {"message.line1", "\"  HELLO \\\"X\\\" \""},
      {"passwords.read", "\"0123\""},
  };
  for (const auto& [key, value] : edits) EXPECT_EQ(Set(image, key, value, t), 0) << key << "=" << value;
  return image;
}

TEST(ValueForm, EachKindHasItsText) {
  struct Slug {
    const char* english;
    const char* slug;
  };
  for (const Slug& s : {Slug{"Call (Momentary)", "call-momentary"}, Slug{"Last Used", "last-used"},
                        Slug{"Level 1", "level-1"}, Slug{"Selected + Talkback", "selected-talkback"},
                        Slug{"VOX On/Off", "vox-on-off"}, Slug{"QT/DQT", "qt-dqt"}, Slug{" (x) ", "x"}})
    EXPECT_EQ(OptionSlug(s.english), s.slug);
  EXPECT_EQ(OptionValue(ItemOption{0, "0.3", 0}), "0.3") << "a number option stays a number";

  for (const char* text : {"", " lead", "trail ", "a \"b\" \\ c", "\\\\"}) {
    std::string back;
    ASSERT_TRUE(UnquoteValue(QuoteValue(text), back)) << QuoteValue(text);
    EXPECT_EQ(back, text);
  }
  std::string ignored;
  for (const char* bad : {"abc", "\"abc", "\"a\"b\"", "\"a\\\"", "\"\\n\""})
    EXPECT_FALSE(UnquoteValue(bad, ignored)) << bad;

  struct Tone {
    const char* text;
    bool ok;
    std::uint16_t code;
  };
  for (const Tone& c :
       {Tone{"94.8", true, 948}, Tone{"off", true, kNoTone}, Tone{"OFF", true, kNoTone}, Tone{"D023N", true, 0x2813},
        Tone{"d023i", true, 0xA813}, Tone{"D023", true, 0x2813}, Tone{"XYZ", false, 0}, Tone{"D089N", false, 0},
        Tone{"D023X", false, 0}, Tone{"-5", false, 0}, Tone{"94.8Hz", false, 0}, Tone{"", false, 0}}) {
    std::uint16_t code = 0;
    EXPECT_EQ(ParseToneValue(c.text, code), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(code, c.code) << c.text;
    }
  }
  EXPECT_EQ(ToneValue(0x2813), "D023N");
  EXPECT_EQ(ToneValue(kNoTone), "off");

  const RadioImage image = EditedImage();
  EXPECT_EQ(Value(image, "channels.1.rx-frequency"), "446.00625") << "no list number";
  EXPECT_EQ(Value(image, "channels.1.qt-dqt"), "94.8");
  EXPECT_EQ(Value(image, "channels.3.qt-dqt"), "off");
  EXPECT_EQ(Value(image, "channels.1.scan-add"), "yes");
  EXPECT_EQ(Value(image, "channels.1.busy-channel-lockout"), "no");
  EXPECT_EQ(Value(image, "channels.7.vox"), "disabled");
  EXPECT_EQ(Value(image, "channels.9.rx-frequency"), "") << "a deleted channel";
  EXPECT_EQ(Value(image, "features.vox-gain-level"), "off");
  EXPECT_EQ(Value(image, "features.beep"), "off");
  EXPECT_EQ(Value(image, "features.battery-warning"), "level-2");
  EXPECT_EQ(Value(image, "key.first-function"), "lamp");
  EXPECT_EQ(Value(image, "key.hold-time"), "2.5");
  EXPECT_EQ(Value(image, "scan.priority-channel"), "3");
  EXPECT_EQ(Value(image, "scan.revert-channel"), "last-used");
  EXPECT_EQ(Value(image, "message.line1"), "\"  HELLO \\\"X\\\"\"") << "trailing spaces are not stored";
  EXPECT_EQ(Value(image, "passwords.read"), "\"0123\"");
  ItemRef ref;
  ASSERT_TRUE(FindItemRef("passwords.read", ref));
  EXPECT_EQ(GetItemValue(image, ref), "set");
}

// value -> set -> the same bytes, from an edited data set into a new one item by item and
// into the same data set as it stands.
TEST(ValueForm, EveryItemsValueSetsTheSameBytesUnderEachLanguage) {
  const RadioImage edited = EditedImage();
  for (const char* file : kLanguages) {
    const LangText& t = Language(file);
    for (const ItemRef& ref : AllItems()) {
      const std::string value = GetItemValue(edited, ref, true);
      RadioImage same = edited;
      EXPECT_TRUE(SetItemText(same, ref, value, t).Stored()) << file << " " << ref.key << "=" << value;
      EXPECT_EQ(same.working, edited.working) << file << " " << ref.key << "=" << value;
    }
  }
}

// Every option of every list, chosen as the editor chooses it, reads as a value that sets
// the same bytes after another option was chosen.
TEST(ValueForm, EveryOptionRoundTripsUnderEachLanguage) {
  for (const char* file : kLanguages) {
    const LangText& t = Language(file);
    for (const ItemRef& ref : AllItems()) {
      RadioImage image = testing::NewImage();
      // Open up what other settings grey: VOX for its rows, a held press for the key.
      EXPECT_EQ(Set(image, "features.vox-function", "on", t), 0);
      EXPECT_EQ(Set(image, "key.hold", "on", t), 0);
      EXPECT_EQ(Set(image, "key.first-function", "lamp", t), 0);
      std::vector<std::string> values;
      if (ref.item != nullptr) {
        for (std::size_t i = 0; i < ref.item->options.size(); ++i) {
          RadioImage chosen = image;
          if (ChooseOption(chosen, *ref.item, i).Stored()) values.push_back(GetItemValue(chosen, ref));
        }
      } else if (ref.column->choices != nullptr && ref.column->kind != CellKind::kFrequency) {
        for (const std::string& entry : ref.column->choices(image, ref.row, ref.column->code, t)) {
          RadioImage chosen = image;
          if (ref.column->set(chosen, ref.row, ref.column->code, entry, t).Stored())
            values.push_back(GetItemValue(chosen, ref));
        }
      }
      for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& value = values[i];
        RadioImage direct = image;
        ASSERT_TRUE(SetItemText(direct, ref, value, t).Stored()) << file << " " << ref.key << "=" << value;
        EXPECT_EQ(GetItemValue(direct, ref), value) << file << " " << ref.key;
        // From the next option's value: the same bytes as setting it from the start.
        const std::string& other = values[(i + 1) % values.size()];
        RadioImage via = image;
        ASSERT_TRUE(SetItemText(via, ref, other, t).Stored()) << ref.key << "=" << other;
        ASSERT_TRUE(SetItemText(via, ref, value, t).Stored()) << ref.key << "=" << value;
        EXPECT_EQ(GetItemValue(via, ref), value) << file << " " << ref.key << ": " << other << " -> " << value;
      }
    }
  }
}

// What no editor could produce is refused, with nothing changed.
TEST(ValueForm, ValuesNoEditorProducesAreRefused) {
  const LangText& t = Language(kLanguages[0]);
  struct Case {
    const char* key;
    const char* value;
    int message;
  };
  const Case cases[] = {
      {"channels.2.qt-dqt", "XYZ", msg::kItemBadValue},
      {"channels.2.qt-dqt", "D023N", msg::kToneNotInTable},
      {"channels.1.qt-dqt", "254.1", msg::kToneNotInTable},
      {"tones.4", "XYZ", msg::kItemBadValue},
      {"features.mic-sense", "loud", msg::kItemBadValue},
      {"features.squelch-level", "3x", msg::kItemBadValue},
      {"features.squelch-level", "", msg::kItemBadValue},
      {"key.hold-time", "two", msg::kItemBadValue},
      {"scan.priority-channel", "x", msg::kItemBadValue},
      {"message.line1", "\"open", msg::kItemBadValue},
      // "set" keeps a password; one a data set does not have is a listing taken without digits.
      {"passwords.overwrite", "set", msg::kPasswordNotInListing},
      // Only an empty value or off clears a frequency; a numbered entry must hold it.
      {"test-frequencies.2.rx", "446.1187D", msg::kItemBadValue},
      {"channels.2.rx-frequency", "(05) 446.09375", msg::kFrequencyNotEntry},
      // A numbered entry must hold the tone named with it.
      {"channels.1.qt-dqt", "(01) D754I", msg::kToneNotInTable},
      {"channels.1.qt-dqt", "(39) 94.8", msg::kToneNotInTable},
      {"channels.1.qt-dqt", "(05) off", msg::kItemBadValue},
      {"channels.1.qt-dqt", "(5", msg::kItemBadValue},
  };
  for (const Case& c : cases) {
    RadioImage image = testing::NewImage();
    // Nothing greyed: these are refused for their values.
    ASSERT_EQ(Set(image, "scan.priority", "fixed", t), 0);
    ASSERT_EQ(Set(image, "key.hold", "on", t), 0);
    const ImageBytes before = image.working;
    EXPECT_EQ(Set(image, c.key, c.value, t), c.message) << c.key << "=" << c.value;
    EXPECT_EQ(image.working, before) << c.key << "=" << c.value;
  }
}

// The texts the editor shows in the language in force are taken as well.
TEST(ValueForm, SetTakesTheEditorsTextsOfTheLanguageInForce) {
  const LangText& de = Language(kLanguages[1]);
  RadioImage image = testing::NewImage();
  EXPECT_EQ(Set(image, "channels.1.scan-add", "Nein", de), 0);
  EXPECT_EQ(Set(image, "key.first-function", "Ruf (solange gedrückt)", de), 0);
  EXPECT_EQ(Set(image, "channels.2.qt-dqt", "(12) 100.0", de), 0);
  EXPECT_EQ(Value(image, "channels.1.scan-add"), "no");
  EXPECT_EQ(Value(image, "key.first-function"), "call-momentary");
  EXPECT_EQ(Value(image, "channels.2.qt-dqt"), "100.0");
}

// A value held already changes nothing, not even the side effects of a change.
TEST(ValueForm, SettingTheValueHeldChangesNothing) {
  const LangText& t = Language(kLanguages[0]);
  RadioImage image = testing::NewImage();
  // Channel VOX on with the radio's VOX function off, as a file may bring it.
  ItemRef vox;
  ASSERT_TRUE(FindItemRef("channels.3.vox", vox));
  SetBits(image.At(area::ChannelRecords.offset + 2 * kChannelRecordSize), chan::Vox, 1);
  // A QT/DQT entry that no channel follows yet, a channel on the second copy of a tone.
  SetU16(image.At(area::ToneTable.offset + 2 * 37), 948);
  ASSERT_EQ(Set(image, "channels.4.qt-dqt", "(38) 94.8", t), 0);
  // Channel 5 follows entry 17 (118.8) but holds another code: an edit of the entry would rewrite it.
  SetU16(image.At(area::ChannelRecords.offset + 4 * kChannelRecordSize + 8), 0x1234);
  ASSERT_EQ(Set(image, "key.hold", "on", t), 0);
  ASSERT_EQ(Set(image, "key.first-function", "lamp", t), 0);
  ASSERT_EQ(Set(image, "key.hold-time", "2.0", t), 0);
  const ImageBytes before = image.working;
  const std::pair<const char*, const char*> held[] = {
      {"features.vox-function", "off"},
      {"channels.3.vox", "enabled"},
      {"channels.4.qt-dqt", "94.8"},
      {"tones.17", "118.8"},
      {"key.first-function", "lamp"},
      {"key.s-selector", "off"},
      {"key.hold", "on"},
      {"channels.1.vox", "Disabled"},
      {"features.vox-gain-level", "5"},
  };
  for (const auto& [key, value] : held) {
    EXPECT_EQ(Set(image, key, value, t), 0) << key;
    EXPECT_EQ(image.working, before) << key << "=" << value;
  }
}

}  // namespace
}  // namespace qrt
