#include "lang/lang_text.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

const std::string kData = QRT_TEST_DATA_DIR "/lang";

TEST(LangText, MiniFixtureLoadsAndSelectsColumnByName) {
  LangText t;
  t.SetSearchPath({kData});
  LangHeader h;
  ASSERT_TRUE(t.Load("qrt506M_gr.lng", h) == false);
  EXPECT_EQ(t.ErrorCode(), LangText::kNotFound);
  ASSERT_TRUE(t.Load("mini.lng", h)) << t.ErrorCode();
  EXPECT_EQ(t.Text(0), "EN 10000001");
  EXPECT_EQ(h.displayName, "Mini");
}

}  // namespace
}  // namespace qrt
