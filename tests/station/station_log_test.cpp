// The station's log: CSV a spreadsheet reads safely, appended row by row below its header.
#include "station/station_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "lang/messages.h"
#include "portable.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode so "\n" endings compare byte for byte on every platform; a file
// that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each case pairs raw text with the exact cell CsvCell must return. A comma, quote or newline
// wraps the cell in double quotes and doubles inner quotes. A leading =, +, - or @ gets an
// apostrophe so a spreadsheet shows text, not a formula. Control characters such as BEL and TAB
// become '?'. The formula case shows both rules at once: the apostrophe goes inside the quotes.
TEST(StationLogCells, TextFromRadiosAndPortsCannotBreakTheRowOrRunAsAFormula) {
  struct Case {
    const char* text;
    const char* cell;
  } cases[] = {
      {"31415926", "31415926"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-2", "'-2"},
      {"@sum", "'@sum"},
      {"bell\x07tab\t", "bell?tab?"},
  };
  // Streaming the input text names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

// The expected line gives the column order: time, port, serial, model, firmware, result word,
// message number, checksum.
TEST(StationLogCells, ARowHasTheHeadersColumnsAndAnIsoTime) {
  StationRow row;
  row.time = StationTimeNow();
  row.port = "/dev/ttyUSB0";
  row.serial = "1234";
  row.model = "LMV 5130:V2";
  row.firmware = "2.00";
  row.result = StationOutcome::kRefused;
  row.message = msg::kModelMismatch;
  row.checksum = "1FA0";
  // The time must be seconds-precision local time followed by a signed hours:minutes offset, not a
  // bare UTC "Z".
  EXPECT_TRUE(std::regex_match(row.time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"))) << row.time;
  EXPECT_EQ(StationLogLine(row), row.time + ",/dev/ttyUSB0,1234,LMV 5130:V2,2.00,refused," +
                                     std::to_string(msg::kModelMismatch) + ",1FA0\n");
  // A zero message and an empty checksum both leave empty cells, so a verified row ends in ",,".
  row.result = StationOutcome::kVerified;
  row.message = 0;
  row.checksum.clear();
  EXPECT_EQ(StationLogLine(row), row.time + ",/dev/ttyUSB0,1234,LMV 5130:V2,2.00,verified,,\n");
}

// Each test gets its own temporary folder named after the process id and the test name, so logs
// from different tests or parallel runs never meet. The folder is wiped before and after.
class StationLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qrt-station-log-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Only time "t", the serial and kWritten are set, so the row's line is
  // "t,,<serial>,,,written,,".
  static StationRow Row(const char* serial) {
    StationRow row;
    row.time = "t";
    row.serial = serial;
    row.result = StationOutcome::kWritten;
    return row;
  }
  fs::path dir_;
};

// Two separate StationLog objects open the same path in turn, each closed by its scope. The header
// is written only once, and the second log appends below the first row rather than truncating.
TEST_F(StationLogFile, ANewLogGetsTheHeaderAndAnOldOneIsContinued) {
  const std::string path = (dir_ / "log.csv").string();
  {
    StationLog log;
    ASSERT_EQ(log.Open(path), StationResult::kOk);
    ASSERT_EQ(log.Append(Row("1")), StationResult::kOk);
  }
  {
    StationLog log;
    ASSERT_EQ(log.Open(path), StationResult::kOk);
    ASSERT_EQ(log.Append(Row("2")), StationResult::kOk);
  }
  EXPECT_EQ(Slurp(path), std::string(kStationLogHeader) + "\nt,,1,,,written,,\nt,,2,,,written,,\n");
}

// The file ends mid-row with no newline. The next row must start on a fresh line and leave the
// cut-off text as it was.
TEST_F(StationLogFile, ALogWhoseLastLineWasCutOffGetsRowsOnLinesOfTheirOwn) {
  const std::string path = (dir_ / "log.csv").string();
  std::ofstream(path, std::ios::binary) << kStationLogHeader << "\nt,,1,,,wri";
  StationLog log;
  ASSERT_EQ(log.Open(path), StationResult::kOk);
  ASSERT_EQ(log.Append(Row("2")), StationResult::kOk);
  EXPECT_EQ(Slurp(path), std::string(kStationLogHeader) + "\nt,,1,,,wri\nt,,2,,,written,,\n");
}

// One StationLog object is reused for every Open call. A file without the header gives kNotALog
// and is not touched. A folder or FIFO gives kNotRegular. A path under a missing folder gives
// kCannotOpen.
TEST_F(StationLogFile, WhatIsNoStationLogIsLeftAlone) {
  const std::string data = (dir_ / "data.dat").string();
  std::ofstream(data) << "QRT506M something else";
  StationLog log;
  EXPECT_EQ(log.Open(data), StationResult::kNotALog);
  EXPECT_EQ(Slurp(data), "QRT506M something else");
  EXPECT_EQ(log.Open(dir_.string()), StationResult::kNotRegular);
  const std::string fifo = (dir_ / "pipe").string();
  // The FIFO case runs only where the helper can make one.
  if (test::MakeFifo(fifo)) {
    EXPECT_EQ(log.Open(fifo), StationResult::kNotRegular);  // and does not block
  }
  EXPECT_EQ(log.Open((dir_ / "missing" / "log.csv").string()), StationResult::kCannotOpen);
}

// A log deleted, moved away or replaced under the station takes no row: the row would go
// to a file nobody finds, or over someone else's.
TEST_F(StationLogFile, ALogDeletedMovedOrReplacedTakesNoMoreRows) {
  const std::string path = (dir_ / "log.csv").string();
  // Windows refuses to delete, move or replace a file a program holds open: there the log
  // simply stays whole.
  const std::function<void(std::error_code&)> ways[] = {
      [&](std::error_code& ec) { fs::remove(path, ec); },
      [&](std::error_code& ec) { fs::rename(path, dir_ / "moved.csv", ec); },
      [&](std::error_code& ec) {
        // The replacement is written under another name and renamed over the path, so the path now
        // names a file the log never opened.
        std::ofstream(dir_ / "other.csv") << "other\n";
        fs::rename(dir_ / "other.csv", path, ec);
      },
  };
  // Each way starts from an empty folder, so files left by the previous way (moved.csv, the
  // replacement) play no part.
  for (const auto& way : ways) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    StationLog log;
    ASSERT_EQ(log.Open(path), StationResult::kOk);
    ASSERT_EQ(log.Append(Row("1")), StationResult::kOk);
    EXPECT_EQ(log.Intact(), StationResult::kOk);
    std::error_code refused;
    way(refused);
    // Where the system refuses the change, the log must still report itself intact.
    if (refused) {
      EXPECT_EQ(log.Intact(), StationResult::kOk) << refused.message();
      continue;
    }
    // Intact notices the change, and Append refuses with kReplaced instead of writing.
    EXPECT_EQ(log.Intact(), StationResult::kReplaced);
    EXPECT_EQ(log.Append(Row("2")), StationResult::kReplaced);
    // After a removal the path may not exist. After a replacement, the file there must not hold
    // row 2.
    if (fs::exists(path)) {
      EXPECT_EQ(Slurp(path).find(",2,"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qrt
