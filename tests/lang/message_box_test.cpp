/*
 * Tests how the message-box builders fill a MessageBox from a loaded LangText: its caption, text,
 * message number, icon, buttons and default answer, and the box shown when a language file fails
 * to load. The fixture loads mini.lng, whose first column answers each number with "EN <number>".
 * Each expectation therefore shows which message number fed which field.
 */
#include "lang/message_box.h"

#include <gtest/gtest.h>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_lang.h"

namespace qrt {
namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.SetSearchPath({QRT_TEST_DATA_DIR "/lang"});
    LangHeader h;
    // A fatal failure here stops the test, so no box is built from a table that did not load.
    ASSERT_EQ(t_.Load("mini.lng", h), LangResult::kOk);
  }
  LangText t_;
};

TEST_F(MessageBoxTest, InfoBoxCaptionIsProgramNameUnlessANumberIsGiven) {
  const MessageBox plain = InfoBox(t_, msg::kReadDone);
  EXPECT_EQ(plain.caption, "QRT-506M");
  EXPECT_EQ(plain.text, "EN " + std::to_string(msg::kReadDone));
  EXPECT_EQ(plain.number, msg::kReadDone);
  EXPECT_EQ(plain.icon, Icon::kInformation);
  EXPECT_EQ(plain.buttons, Buttons::kOk);

  // With a caption number, the caption is that number's text, and a given string replaces the
  // looked-up text.
  const MessageBox captioned = InfoBox(t_, msg::kReadDone, msg::kReadDoneCaption, "custom");
  EXPECT_EQ(captioned.caption, "EN " + std::to_string(msg::kReadDoneCaption));
  EXPECT_EQ(captioned.text, "custom");
}

TEST_F(MessageBoxTest, ErrorBoxUsesTheErrorCaption) {
  const MessageBox box = ErrorBox(t_, msg::kCommunication);
  EXPECT_EQ(box.caption, "EN " + std::to_string(msg::kErrorCaption));
  EXPECT_EQ(box.text, "EN " + std::to_string(msg::kCommunication));
  EXPECT_EQ(box.icon, Icon::kError);
  EXPECT_EQ(box.buttons, Buttons::kOk);
  EXPECT_EQ(box.defaultAnswer, Answer::kOk);
}

TEST_F(MessageBoxTest, WarningDefaultsToTheSecondButton) {
  const struct {
    Buttons buttons;
    Answer expected;
  } cases[] = {
      {Buttons::kOk, Answer::kOk},          {Buttons::kOkCancel, Answer::kCancel},    {Buttons::kYesNo, Answer::kNo},
      {Buttons::kYesNoCancel, Answer::kNo}, {Buttons::kRetryCancel, Answer::kCancel},
  };
  for (const auto& c : cases) {
    const MessageBox box = WarningBox(t_, msg::kNewDataSet, c.buttons);
    EXPECT_EQ(box.defaultAnswer, c.expected);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.caption, "EN " + std::to_string(msg::kWarningCaption));
    EXPECT_EQ(box.icon, Icon::kWarning);
    EXPECT_EQ(box.text, "EN " + std::to_string(msg::kNewDataSet));
  }
}

TEST(LoadErrorBox, SaysWhichFileAndWhatIsWrong) {
  LangText t;
  LangHeader h;
  t.SetSearchPath({"/nonexistent/qrt"});
  // No file is found here, so the box must read right without any loaded table. It starts with the
  // English sentence and names both the file and the folder searched.
  ASSERT_NE(t.Load("qrt506M_fr.lng", h), LangResult::kOk);
  const MessageBox missing = LoadErrorBox(t, "qrt506M_fr.lng");
  EXPECT_EQ(missing.caption, "QRT-506M");
  EXPECT_EQ(missing.icon, Icon::kError);
  EXPECT_EQ(missing.number, msg::kLangCannotRead);
  EXPECT_EQ(missing.text.rfind("Can't read language file.  Please install this software again.", 0), 0u);
  EXPECT_NE(missing.text.find("qrt506M_fr.lng"), std::string::npos);
  EXPECT_NE(missing.text.find("/nonexistent/qrt"), std::string::npos);

  t.SetSearchPath({QRT_TEST_DATA_DIR "/fuzz/lang"});
  ASSERT_NE(t.Load("header_only.lng", h), LangResult::kOk);
  // This load's failure is shown with kLangDamaged, and the text names the number of kEmptyText.
  const MessageBox damaged = LoadErrorBox(t, "header_only.lng");
  EXPECT_EQ(damaged.number, msg::kLangDamaged);
  EXPECT_EQ(damaged.text.rfind("Language file has been damaged.  Please install this software again.", 0), 0u);
  EXPECT_NE(damaged.text.find(std::to_string(msg::kEmptyText)), std::string::npos) << damaged.text;
}

}  // namespace
}  // namespace qrt
