// The texts the radio operations build: the radio information rows, the questions asked
// before a write.
#include <gtest/gtest.h>

#include "comm/operations.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "model/model_info.h"

namespace qrt {
namespace {

// Loads the English texts from the source tree's data folder; a failed load is a test failure, yet
// the texts are still returned so later checks show what is missing.
LangText English() {
  LangText t;
  t.SetSearchPath({std::string(QRT_SOURCE_DATA_DIR) + "/lang"});
  LangHeader h;
  EXPECT_EQ(t.Load(kEnglishFile, h), LangResult::kOk);
  return t;
}

// Every byte of the serial block starts as 0xFF, then the name goes in from byte 0, the variant
// from byte 12 and the serial digits from byte 16, so names must stay within those slots. The
// firmware is the first seven product bytes, "2.00   ".
RadioInfo Info(const char* name, const char* variant, const char* serial) {
  RadioInfo info;
  info.serial.fill(0xFF);
  for (std::size_t i = 0; name[i]; ++i) info.serial[i] = static_cast<std::uint8_t>(name[i]);
  for (std::size_t i = 0; variant[i]; ++i) info.serial[12 + i] = static_cast<std::uint8_t>(variant[i]);
  for (std::size_t i = 0; serial[i]; ++i) info.serial[16 + i] = static_cast<std::uint8_t>(serial[i]);
  info.model = DefaultModelRecord();
  const char fw[] = "2.00   ";
  std::copy(fw, fw + 7, info.product.begin());
  return info;
}

// The 0xFF padding after "LMV 5130" and "V2" is dropped before they are joined by ':'. An empty
// serial still fills twelve spaces. Checksum bytes 0x1F, 0xA0 read "1FA0". Every row starts with
// two spaces.
TEST(RadioInfoRows, ShowTheFieldsAsTheDialogDoes) {
  RadioInfo info = Info("LMV 5130", "V2", "");
  info.checksum = {0x1F, 0xA0};
  const RadioInfoRows rows = FormatRadioInfo(info);
  EXPECT_EQ(rows.modelType, "  LMV 5130:V2");  // no spaces left by the 0xFF padding
  EXPECT_EQ(rows.frequency, "  446 MHz");
  EXPECT_EQ(rows.serialNumber, "  " + std::string(12, ' '));
  EXPECT_EQ(rows.firmware, "  2.00   ");
  EXPECT_EQ(rows.checksum, "  1FA0");
}

// Band byte 0x01 shows as 136-174 MHz. Only with both top bits of product byte 10 set (0xC0) does
// it narrow to 144-174. A UHF band byte (0x11) falls back to the default 446 MHz whatever byte 10
// holds.
TEST(RadioInfoRows, RestrictedRangeRadioShowsItsRealBand) {
  RadioInfo info = Info("LMV 5130", "V2", "123");
  info.model[model::kBand] = 0x01;  // 136-174 MHz
  EXPECT_EQ(FormatRadioInfo(info).frequency, "  136-174 MHz");
  info.product[10] = 0x80;  // one of the two bits is not enough
  EXPECT_EQ(FormatRadioInfo(info).frequency, "  136-174 MHz");
  info.product[10] = 0xC0;
  EXPECT_EQ(FormatRadioInfo(info).frequency, "  144-174 MHz");
  info.model[model::kBand] = 0x11;  // a UHF band has nothing to replace
  EXPECT_EQ(FormatRadioInfo(info).frequency, "  446 MHz");
}

TEST(RadioInfoRows, RadioBytesNeverReachTheScreenAsControlCodes) {
  RadioInfo info = Info("LMV\x1b[2J", "V2", "12\a4");
  const char fw[] = "2.0\x1b]0;";
  std::copy(fw, fw + 7, info.product.begin());
  const RadioInfoRows rows = FormatRadioInfo(info);
  // No byte below 0x20 may reach any of these rows. In the serial number the bell turns into '?'.
  for (const std::string* row : {&rows.modelType, &rows.serialNumber, &rows.firmware})
    for (char c : *row) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << *row;
  EXPECT_EQ(rows.serialNumber.substr(0, 6), "  12?4");
}

// The firmware row differs from the serial row: each unprintable product byte, including 0x7F,
// 0x9B and 0xFF, is written as an upper-case \xHH escape rather than a '?'.
TEST(RadioInfoRows, FirmwareShowsEveryProductByteAndUnprintableOnesInHex) {
  RadioInfo info = Info("LMV 5130", "V2", "");
  const std::uint8_t fw[] = {'2', '.', 0x1B, 0x00, 0x7F, 0x9B, 0xFF};
  std::copy(fw, fw + 7, info.product.begin());
  EXPECT_EQ(FormatRadioInfo(info).firmware, "  2.\\x1B\\x00\\x7F\\x9B\\xFF");
}

// An all-zero block, one never read, gives an empty number. Once padded with 0xFF, the ten digits
// at byte 16 are the whole number.
TEST(SerialNumber, ReadFromTheSerialBlockAndEmptyWhenNeverRead) {
  std::array<std::uint8_t, 32> block{};
  EXPECT_EQ(SerialNumberText(block), "");
  block.fill(0xFF);
  const char digits[] = "2204060157";
  std::copy(digits, digits + 10, block.begin() + 16);
  EXPECT_EQ(SerialNumberText(block), "2204060157");
}

// The file block is all zeros, so its serial is empty and leaves "File serial:" with nothing but
// spaces. The radio's digits at byte 16 show in full. The exact layout of blank lines and indents
// is pinned down here.
TEST(SrgurnWriteQuestion, NamesBothSerialNumbersAndDefaultsToCancel) {
  const LangText t = English();
  std::array<std::uint8_t, 32> file{}, radio{};
  radio.fill(0xFF);
  const char digits[] = "31415926";
  std::copy(digits, digits + 8, radio.begin() + 16);
  const MessageBox box = SrgurnWriteQuestion(t, file, radio);
  EXPECT_EQ(box.number, msg::kSrgurnWriteQuestion);
  EXPECT_EQ(box.buttons, Buttons::kOkCancel);
  EXPECT_EQ(box.defaultAnswer, Answer::kCancel);
  EXPECT_EQ(box.text, t.Text(msg::kSrgurnWriteQuestion) + "\n\n    " + t.Text(msg::kSrgurnFileSerial) + ":  \n    " +
                          t.Text(msg::kSrgurnRadioSerial) + ": 31415926 \n\n" + t.Text(msg::kSrgurnWriteIntro) +
                          " \n\n");
}

// Answers every question with Cancel, so a write stops before it opens the port.
class CancelUi : public OperationUi {
 public:
  // Records each box and always answers Cancel, so WriteRadio goes no further than its first
  // question.
  Answer Show(const MessageBox& box) override {
    boxes.push_back(box);
    return Answer::kCancel;
  }
  void Progress(int, int) override {}
  // No password is ever given.
  std::optional<std::string> AskPassword(int, const std::string&, const std::string&) override { return {}; }
  std::vector<MessageBox> boxes;
};

TEST(WritePasswordConfirmation, NamesThePasswordsTheDataSets) {
  const LangText t = English();
  struct Case {
    std::uint8_t status;
    std::string middle;
  };
  const std::string read = "\n\"" + t.Text(msg::kReadPasswordLabel) + "\"";
  const std::string overwrite =
      "\n\"" + t.Text(msg::kOverwritePasswordLabel) + "\"\n\n" + t.Text(msg::kPasswordWriteOverwrite);
  // Model status 0xFE names only the read password, 0xFD only the overwrite password with its
  // warning, and 0xFC both, read first.
  for (const Case& c : {Case{0xFE, read}, Case{0xFD, overwrite}, Case{0xFC, read + overwrite}}) {
    RadioImage image;
    image.ClearImage();
    image.InitDefaults(true);
    image.At(area::ModelRecord.offset)[model::kStatus] = c.status;
    // Marked saved so the last check proves a cancelled write leaves the image unmodified.
    image.MarkSaved();
    ProgramSession session;
    // This path is never opened, because the write is cancelled at the first box.
    session.Port().SetPort("/dev/qrt-never-opened");
    CancelUi ui;
    EXPECT_EQ(WriteRadio(session, image, t, ui), OpResult::Cancelled());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].number, msg::kPasswordWriteIntro);
    EXPECT_EQ(ui.boxes[0].text,
              t.Text(msg::kPasswordWriteIntro) + c.middle + "\n\n" + t.Text(msg::kPasswordWriteClose));
    EXPECT_FALSE(image.IsModified());
  }
}

}  // namespace
}  // namespace qrt
