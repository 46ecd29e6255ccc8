#include "lang/message_box.h"

#include <gtest/gtest.h>

#include "lang/lang_text.h"

namespace qrt {
namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.SetSearchPath({QRT_TEST_DATA_DIR "/lang"});
    LangHeader h;
    ASSERT_TRUE(t_.Load("mini.lng", h));
  }
  LangText t_;
};

TEST_F(MessageBoxTest, InfoBoxCaptionIsProgramNameUnlessANumberIsGiven) {
  const MessageBox plain = InfoBox(t_, 10401003);
  EXPECT_EQ(plain.caption, "QRT-506M");
  EXPECT_EQ(plain.text, "EN 10401003");
  EXPECT_EQ(plain.number, 10401003);
  EXPECT_EQ(plain.icon, Icon::Information);
  EXPECT_EQ(plain.buttons, Buttons::Ok);

  const MessageBox captioned = InfoBox(t_, 10401003, 10401005, "custom");
  EXPECT_EQ(captioned.caption, "EN 10401005");
  EXPECT_EQ(captioned.text, "custom");
}

TEST_F(MessageBoxTest, ErrorBoxUsesTheErrorCaption) {
  const MessageBox box = ErrorBox(t_, 10007003);
  EXPECT_EQ(box.caption, "EN 10006001");
  EXPECT_EQ(box.text, "EN 10007003");
  EXPECT_EQ(box.icon, Icon::Error);
  EXPECT_EQ(box.buttons, Buttons::Ok);
  EXPECT_EQ(box.defaultAnswer, Answer::Ok);
}

TEST_F(MessageBoxTest, WarningDefaultsToTheSecondButton) {
  const struct {
    Buttons buttons;
    Answer expected;
  } cases[] = {
      {Buttons::Ok, Answer::Ok},          {Buttons::OkCancel, Answer::Cancel},    {Buttons::YesNo, Answer::No},
      {Buttons::YesNoCancel, Answer::No}, {Buttons::RetryCancel, Answer::Cancel},
  };
  for (const auto& c : cases) {
    const MessageBox box = WarningBox(t_, 10007013, c.buttons);
    EXPECT_EQ(box.defaultAnswer, c.expected);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.caption, "EN 10006002");
    EXPECT_EQ(box.icon, Icon::Warning);
    EXPECT_EQ(box.text, "EN 10007013");
  }
}

TEST(LoadErrorBox, SaysWhichFileAndWhatIsWrong) {
  LangText t;
  LangHeader h;
  t.SetSearchPath({"/nonexistent/qrt"});
  ASSERT_FALSE(t.Load("qrt506M_fr.lng", h));
  const MessageBox missing = LoadErrorBox(t, "qrt506M_fr.lng");
  EXPECT_EQ(missing.caption, "QRT-506M");
  EXPECT_EQ(missing.icon, Icon::Error);
  EXPECT_EQ(missing.number, 10800001);
  EXPECT_EQ(missing.text.rfind("Can't read language file.  Please install this software again.", 0), 0u);
  EXPECT_NE(missing.text.find("qrt506M_fr.lng"), std::string::npos);
  EXPECT_NE(missing.text.find("/nonexistent/qrt"), std::string::npos);

  t.SetSearchPath({QRT_TEST_DATA_DIR "/fuzz/lang"});
  ASSERT_FALSE(t.Load("header_only.lng", h));
  const MessageBox damaged = LoadErrorBox(t, "header_only.lng");
  EXPECT_EQ(damaged.number, 10800002);
  EXPECT_EQ(damaged.text.rfind("Language file has been damaged.  Please install this software again.", 0), 0u);
  EXPECT_NE(damaged.text.find("10000002"), std::string::npos) << damaged.text;
}

}  // namespace
}  // namespace qrt
