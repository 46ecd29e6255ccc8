// The kept traces of the last exchanges: the newest are kept, each readable by its owner
// only, and a recorded password command shows no digits.
#include "comm/exchange_trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qrt::test {
namespace {
namespace fs = std::filesystem;

TEST(ExchangeTraces, TheNewestTwentyAreKeptOldestFirst) {
  const fs::path folder = fs::temp_directory_path() / "qrt-traces-test" / "traces";
  fs::remove_all(folder.parent_path());
  for (int i = 0; i < 23; ++i)
    ASSERT_EQ(KeepExchangeTrace(folder.string(), "exchange " + std::to_string(i), {"x"}), CommResult::kOk);
  const auto kept = KeptTraces(folder.string());
  ASSERT_EQ(kept.size(), kKeptTraces);
  EXPECT_EQ(kept.front().second, "exchange 3\nx\n");
  EXPECT_EQ(kept.back().second, "exchange 22\nx\n");
  fs::remove_all(folder.parent_path());
}

TEST(ExchangeTraces, APasswordCommandIsRecordedWithoutItsDigits) {
  TraceRecorder r;
  r.HideNextPassword();
  const std::uint8_t command[] = {0x04, 0x12, 0x34, 0x56};
  r.Bytes('>', command, sizeof command, 19200);
  r.Note("a note\nover two lines");
  ASSERT_EQ(r.Lines().size(), 2U);
  const std::string& sent = r.Lines()[0];
  EXPECT_TRUE(sent.ends_with(">  19200  04 ** ** **")) << sent;
  EXPECT_NE(r.Lines()[1].find("a note over two lines"), std::string::npos);
}

}  // namespace
}  // namespace qrt::test
