// Whole profiles: a listing taken with get rebuilds its data set, and a bad profile is
// refused at its line with nothing changed.
#include "files/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "files/data_file.h"
#include "files_test_util.h"
#include "lang/messages.h"
#include "lang/msg_values.h"
#include "model/channels.h"
#include "model/item_access.h"
#include "model/layout.h"
#include "model/model_info.h"

namespace qrt {
namespace {

ProfileFindings Apply(RadioImage& image, std::string_view text) {
  std::vector<ProfileEntry> entries;
  ProfileFindings r = ParseProfile(text, entries);
  if (r.status != kFileOk) return r;
  return ApplyProfile(image, entries, testing::ShippedEnglish());
}

// Edits one after another, each line a profile of its own, as a user makes them in turn.
ProfileFindings ApplyInTurn(RadioImage& image, std::string_view text) {
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    ProfileFindings r = Apply(image, text.substr(0, end));
    if (r.status != kFileOk) {
      r.line = line;
      return r;
    }
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return {};
}

// Edited in every editor, in an order whose side effects a listing does not show: the VOX
// gain set while VOX was on, then VOX off (greyed, and every channel's VOX off with it);
// the key's held press; a tone added to the table and used; a deleted channel; priority
// scanning on a channel; a test frequency; a message line with outer spaces; passwords; a
// tone the table holds twice, with a channel on each copy.
constexpr const char* kEdits =
    "features.vox-function = on\n"
    "features.vox-gain-level = 3\n"
    "channels.4.vox = disabled\n"
    "features.vox-function = off\n"
    "features.time-out-timer = 120\n"
    "features.mic-sense = high\n"
    "features.battery-warning-tone = off\n"
    "key.hold = on\n"
    "key.first-function = lamp\n"
    "key.second-function = vox-on-off\n"
    "key.hold-time = 2.5\n"
    "key.s-selector = on\n"
    "tones.6 = D754I\n"
    "channels.2.qt-dqt = D754I\n"
    "tones.10 = D754I\n"
    "channels.8.qt-dqt = (10) D754I\n"
    "channels.3.qt-dqt = off\n"
    "channels.5.rx-frequency = 446.1\n"
    "channels.6.busy-channel-lockout = carrier\n"
    "channels.7.scan-add = no\n"
    "channels.9.rx-frequency =\n"
    "scan.priority = fixed\n"
    "scan.priority-channel = 3\n"
    "scan.lookback-time-b = 1.25\n"
    "test-frequencies.3.rx = 446.2\n"
    "message.line1 = \"  HELLO \\\"X\\\"\"\n"
    "passwords.read = \"0123\"\n"
    "passwords.overwrite = 99\n";

TEST(Profile, AFullListingRebuildsItsDataSetByteForByte) {
  RadioImage edited = testing::FreshImage();
  const ProfileFindings r = ApplyInTurn(edited, kEdits);
  ASSERT_EQ(r.status, kFileOk) << "line " << r.line;
  const std::string listing = FormatProfile(edited, true);
  EXPECT_NE(listing.find("channels.2.qt-dqt = D754I\n"), std::string::npos) << "the first copy needs no number";
  EXPECT_NE(listing.find("channels.8.qt-dqt = (10) D754I\n"), std::string::npos);
  RadioImage rebuilt = testing::FreshImage();
  ASSERT_EQ(Apply(rebuilt, listing).status, kFileOk);
  EXPECT_EQ(rebuilt.working, edited.working);
  EXPECT_EQ(FormatProfile(rebuilt, true), listing);
  // Applied to the data set it came from, the listing changes nothing.
  const ImageBytes before = edited.working;
  ASSERT_EQ(Apply(edited, listing).status, kFileOk);
  EXPECT_EQ(edited.working, before);
}

TEST(Profile, ABadProfileIsRefusedAtItsLineAndChangesNothing) {
  struct Case {
    const char* text;
    int message;
    int line;
  };
  const Case cases[] = {
      {"features.beep = off\nno equals sign\n", msg::kProfileBadLine, 2},
      {"# comment\n\n = off\n", msg::kProfileBadLine, 3},
      {"features.beep = off\r\nfeatures.nothing = 1\r\n", msg::kUnknownKey, 2},
      {"features.beep = off\nfeatures.mic-sense = loud\n", msg::kItemBadValue, 2},
      {"tones.1 = 71.9\nchannels.2.qt-dqt = 254.1\n", msg::kToneNotInTable, 2},
      {"features.squelch-level = 3\nfeatures.squelch-level = x\n", msg::kProfileKeyTwice, 2},
      {"features.squelch-level = 3\nfeatures.beep = x\n", msg::kItemBadValue, 2},
  };
  for (const Case& c : cases) {
    RadioImage image = testing::FreshImage();
    const ImageBytes before = image.working;
    const ProfileFindings r = Apply(image, c.text);
    EXPECT_EQ(r.status, kFileRefused) << c.text;
    EXPECT_EQ(r.message, c.message) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_EQ(image.working, before) << c.text;
  }
}

// A data set as `get` sees it: the file's image after the load's fix-ups.
std::optional<RadioImage> Loaded(const std::vector<std::uint8_t>& file) {
  RadioImage image = testing::FreshImage();
  if (ParseDataFile(file.data(), file.size(), image.transfer, nullptr) != kFileOk) return std::nullopt;
  image.CommitTransfer();
  PostLoadFixup(image);
  return image;
}

// What `set NEW --from LISTING` does with a listing of `source`: a new data set of the same
// model, the listing applied. Fails the test (empty result) when the listing is refused.
std::optional<RadioImage> Rebuilt(const RadioImage& source, const std::string& listing, std::string& why) {
  RadioImage rebuilt;
  NewDataSet(rebuilt, source.Model());
  const ProfileFindings r = Apply(rebuilt, listing);
  if (r.status == kFileOk) return rebuilt;
  why =
      "line " + std::to_string(r.line) + ": " + r.key + " = " + r.value + " refused with " + std::to_string(r.message);
  return std::nullopt;
}

// A byte the rebuilt data set holds otherwise must be one the listing does not carry: put
// into the source, it changes no line of the source's listing (a deleted channel's hidden
// bytes, the areas no editor shows).
std::string CarriedDifferences(const RadioImage& source, const RadioImage& rebuilt, const std::string& listing,
                               const std::vector<std::size_t>& skip = {}) {
  std::string out;
  for (std::size_t at = 0; at < kImageSize; ++at) {
    if (rebuilt.working[at] == source.working[at]) continue;
    if (std::find(skip.begin(), skip.end(), at) != skip.end()) continue;
    RadioImage probe = source;
    probe.working[at] = rebuilt.working[at];
    if (FormatProfile(probe, true) != listing) {
      char line[64];
      std::snprintf(line, sizeof line, "0x%03zX: %02X rebuilt as %02X; ", at, source.working[at], rebuilt.working[at]);
      out += line;
    }
  }
  return out;
}

std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(QRT_TEST_DATA_DIR) + "/fuzz/datafile/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every data file the program opens lists in a form that rebuilds it: the fixtures, and
// each of them with bytes of the editors' areas changed at random as radios from the field
// and other programs leave them (values out of range, corrupt frequency digits, greyed
// values, a channel's VOX on while the function is off).
TEST(Profile, EveryDataFileThatOpensListsAndRebuildsByteForByte) {
  static constexpr Area kEdited[] = {area::Key,          area::ChannelRecords, area::ToneTable, area::Features,
                                     area::Scan,         area::TestSteps,      area::TestPairs, area::EmbeddedMessage,
                                     area::FixedChannels};
  std::uint32_t seed = 0x5EED1234;
  auto next = [&seed] {
    seed = seed * 1664525U + 1013904223U;
    return seed >> 8;
  };
  int files = 0, failures = 0;
  for (const char* name : {"key91.dat", "new_model0.dat", "new_model1.dat"}) {
    const std::optional<RadioImage> base = Loaded(FixtureBytes(name));
    ASSERT_TRUE(base) << name;
    for (int round = 0; round <= 120; ++round) {
      RadioImage mutated = *base;
      std::string mutation = "as it is ";
      if (round > 0) {
        // One to three bytes, each given a random value or one flipped bit.
        mutation.clear();
        const int count = 1 + static_cast<int>(next() % 3);
        for (int i = 0; i < count; ++i) {
          const Area& a = kEdited[next() % std::size(kEdited)];
          const std::size_t at = a.offset + next() % a.size;
          std::uint8_t& byte = mutated.working[at];
          byte = (next() & 1) != 0 ? static_cast<std::uint8_t>(next())
                                   : static_cast<std::uint8_t>(byte ^ (1U << (next() % 8)));
          char what[32];
          std::snprintf(what, sizeof what, "0x%03zX=%02X ", at, byte);
          mutation += what;
        }
      }
      const auto bytes = BuildDataFile(mutated);
      const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
      const std::optional<RadioImage> source = Loaded(file);
      if (!source) continue;  // a file that does not open lists nothing
      ++files;
      const std::string listing = FormatProfile(*source, true);
      std::string why;
      const std::optional<RadioImage> rebuilt = Rebuilt(*source, listing, why);
      if (!rebuilt) {
        ADD_FAILURE() << name << " " << mutation << "does not apply: " << why;
        ++failures;
        continue;
      }
      const std::string relisted = FormatProfile(*rebuilt, true);
      const std::string carried = CarriedDifferences(*source, *rebuilt, listing);
      if (relisted != listing || !carried.empty()) {
        ADD_FAILURE() << name << " " << mutation << "rebuilds otherwise: " << carried;
        ++failures;
      }
      if (failures > 10) return;
    }
  }
  EXPECT_GT(files, 300);
}

// A channel whose tone index names no table entry, or an entry that holds another code,
// as radios from the field hold them: the listing carries the index and the code as stored.
TEST(Profile, AChannelsToneIndexThatNamesNoEntryListsAndRebuildsAsStored) {
  const std::optional<RadioImage> base = Loaded(FixtureBytes("key91.dat"));
  ASSERT_TRUE(base);
  for (const int index : {0x70, 0x00, 0x05}) {
    RadioImage source = *base;
    SetToneIndex(ChannelRecord(source, 0), index);
    const std::string listing = FormatProfile(source, true);
    std::string why;
    const std::optional<RadioImage> rebuilt = Rebuilt(source, listing, why);
    ASSERT_TRUE(rebuilt) << index << ": " << why;
    EXPECT_EQ(ToneIndex(ChannelRecord(*rebuilt, 0)), index);
    EXPECT_TRUE(std::equal(source.working.begin(), source.working.end(), rebuilt->working.begin())) << index;
  }
}

}  // namespace
}  // namespace qrt
