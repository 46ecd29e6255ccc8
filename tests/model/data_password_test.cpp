// The data passwords: packing, the dialog's OK and the rows that never show the digits.
#include "model/data_password.h"

#include <gtest/gtest.h>

#include "files/file_flows.h"
#include "items_test_util.h"
#include "lang/messages.h"
#include "lang/msg_model.h"
#include "model/forms.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::Hex;
using testing::Item;
using testing::NewImage;
using testing::Texts;

using Bytes3 = std::array<std::uint8_t, 3>;

// Reads six bytes: the read password's three packed bytes followed by the overwrite password's
// three.
std::string Stored(const RadioImage& image) { return Hex(image.At(area::ReadPassword.offset), 6); }
// The no-read and no-overwrite flags are bit fields of the model record.
int Flag(const RadioImage& image, BitField f) { return GetBits(image.At(area::ModelRecord.offset), f); }

TEST(PackPassword, TwoDigitsPerByteHighNibbleFirstPaddedWithF) {
  struct Case {
    const char* text;
    Bytes3 bcd;
  };
  // "12345" packs to 12 34 5F: digits fill the high nibble first, an odd last digit gets an F low
  // nibble, and unused bytes are FF. "090" keeps its leading zero.
  const Case cases[] = {
      {"", {0xFF, 0xFF, 0xFF}},       {"7", {0x7F, 0xFF, 0xFF}},      {"1234", {0x12, 0x34, 0xFF}},
      {"12345", {0x12, 0x34, 0x5F}},  {"123456", {0x12, 0x34, 0x56}}, {"090", {0x09, 0x0F, 0xFF}},
      {"902468", {0x90, 0x24, 0x68}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackPassword(c.text), c.bcd) << c.text;
    // Every case must also unpack back to its text.
    EXPECT_EQ(UnpackPassword(c.bcd.data()), c.text);
  }
}

TEST(PackPassword, UnpackingStopsAtTheFirstNibbleThatIsNoDigit) {
  // Unpacking stops at the first nibble above 9. So 1F gives "1", and A1 gives nothing because its
  // first nibble is already no digit.
  const std::pair<Bytes3, const char*> cases[] = {
      {{0x1F, 0x23, 0x45}, "1"},
      {{0xA1, 0x23, 0x45}, ""},
      {{0x12, 0xB4, 0x56}, "12"},
      {{0x00, 0x00, 0x00}, "000000"},
  };
  for (const auto& [bytes, digits] : cases) EXPECT_EQ(UnpackPassword(bytes.data()), digits) << digits;
}

TEST(PasswordDialog, OkStoresBothPasswordsAndTheirFlagsOrNothing) {
  struct Case {
    const char* read;
    const char* overwrite;
    const char* confirmation;
    StoreResult result;
    const char* stored;  // read then overwrite bytes ("" = unchanged)
    int noRead, noOverwrite;
  };
  // A confirmation that differs from the overwrite password is refused with its own message.
  // Non-digits, seven digits or a space are refused without one. An empty password sets its "no
  // password" flag.
  const Case cases[] = {
      {"", "1234", "1243", qrt::Refused(msg::kPasswordsDiffer), "", 0, 0},
      {"12345", "", "", qrt::Stored(), "12 34 5F FF FF FF", 0, 1},
      {"", "", "", qrt::Stored(), "FF FF FF FF FF FF", 1, 1},
      {"", "987654", "987654", qrt::Stored(), "FF FF FF 98 76 54", 1, 0},
      {"12a", "", "", qrt::Refused(), "", 0, 0},
      {"1234567", "", "", qrt::Refused(), "", 0, 0},
      {"1", "12 4", "12 4", qrt::Refused(), "", 0, 0},
  };
  for (const Case& c : cases) {
    RadioImage image = NewImage();
    // Starting from passwords 11 and 22 makes any unwanted change to either stored password
    // visible.
    ASSERT_TRUE(ApplyPasswordDialog(image, "11", "22", "22").Stored());
    const ImageBytes before = image.working;
    EXPECT_TRUE(ApplyPasswordDialog(image, c.read, c.overwrite, c.confirmation) == c.result)
        << c.read << "/" << c.overwrite;
    // A refused OK must leave the whole image unchanged, including the flags.
    if (!c.result.Stored()) {
      EXPECT_EQ(image.working, before) << c.read << "/" << c.overwrite;
      continue;
    }
    EXPECT_EQ(Stored(image), c.stored) << c.read << "/" << c.overwrite;
    EXPECT_EQ(Flag(image, model::NoReadPassword), c.noRead) << c.read;
    EXPECT_EQ(Flag(image, model::NoOverwritePassword), c.noOverwrite) << c.overwrite;
    // PasswordDigits with false returns the read password, and with true the overwrite password.
    EXPECT_EQ(PasswordDigits(image, false), c.read);
    EXPECT_EQ(PasswordDigits(image, true), c.overwrite);
  }
}

// The item rows show only "set" or "none", in both the form and the report text.
TEST(PasswordRows, ShowWhetherSetButNeverTheDigits) {
  RadioImage image = NewImage();
  const FormItem& read = Item("passwords.read");
  const FormItem& overwrite = Item("passwords.overwrite");
  EXPECT_EQ(ItemText(image, read, Texts()), "none");
  ASSERT_EQ(SetItemFromText(image, read, "4711", Texts()), qrt::Stored());
  EXPECT_EQ(ItemText(image, read, Texts()), "set");
  EXPECT_EQ(ItemReportText(image, read, Texts()), "set");
  EXPECT_EQ(ItemText(image, overwrite, Texts()), "none");
  EXPECT_EQ(PasswordDigits(image, false), "4711");
  EXPECT_EQ(Flag(image, model::NoReadPassword), 0);
  EXPECT_EQ(Flag(image, model::NoOverwritePassword), 1);

  // Refused texts leave the password as it was.
  for (const char* text : {"47x1", "1234567", "none", " 12"})
    EXPECT_EQ(SetItemFromText(image, read, text, Texts()), Refused(msg::kItemBadValue)) << text;
  // After the refused texts, the stored digits are still 4711.
  EXPECT_EQ(PasswordDigits(image, false), "4711");

  ASSERT_EQ(SetItemFromText(image, read, "", Texts()), qrt::Stored());
  EXPECT_EQ(ItemText(image, read, Texts()), "none");
  // Clearing writes FF over the read bytes and sets the no-read flag. The overwrite password was
  // never set, so all six bytes are FF.
  EXPECT_EQ(Stored(image), "FF FF FF FF FF FF");
  EXPECT_EQ(Flag(image, model::NoReadPassword), 1);
}

}  // namespace
}  // namespace qrt
