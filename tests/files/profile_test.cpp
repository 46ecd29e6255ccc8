// Whole profiles: a listing taken with get rebuilds its data set, and a bad profile is
// refused at its line with nothing changed.
#include "files/profile.h"

#include <gtest/gtest.h>

#include "files_test_util.h"
#include "lang/messages.h"
#include "model/item_access.h"

namespace qrt {
namespace {

ProfileResult Apply(RadioImage& image, std::string_view text) {
  std::vector<ProfileEntry> entries;
  ProfileResult r = ParseProfile(text, entries);
  if (r.message != 0) return r;
  return ApplyProfile(image, entries, testing::ShippedEnglish());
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
  const ProfileResult r = Apply(edited, kEdits);
  ASSERT_EQ(r.message, 0) << "line " << r.line;
  const std::string listing = FormatProfile(edited, true);
  EXPECT_NE(listing.find("channels.2.qt-dqt = D754I\n"), std::string::npos) << "the first copy needs no number";
  EXPECT_NE(listing.find("channels.8.qt-dqt = (10) D754I\n"), std::string::npos);
  RadioImage rebuilt = testing::FreshImage();
  ASSERT_EQ(Apply(rebuilt, listing).message, 0);
  EXPECT_EQ(rebuilt.working, edited.working);
  EXPECT_EQ(FormatProfile(rebuilt, true), listing);
  // Applied to the data set it came from, the listing changes nothing.
  const ImageBytes before = edited.working;
  ASSERT_EQ(Apply(edited, listing).message, 0);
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
      {"features.squelch-level = 3\nfeatures.squelch-level = x\n", msg::kItemBadValue, 2},
  };
  for (const Case& c : cases) {
    RadioImage image = testing::FreshImage();
    const ImageBytes before = image.working;
    const ProfileResult r = Apply(image, c.text);
    EXPECT_EQ(r.message, c.message) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_EQ(image.working, before) << c.text;
  }
}

}  // namespace
}  // namespace qrt
