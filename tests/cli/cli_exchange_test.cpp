// Runs the built qrt506m-cli for report, export-csv, import-csv and diff.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_run.h"
#include "lang/messages.h"
#include "lang/msg_desktop.h"
#include "lang/msg_lang.h"
#include "message_tag.h"

namespace {

namespace msg = qrt::msg;
using qrt::test::Tag;
using qrt::test::Tagged;

namespace fs = std::filesystem;

using Result = qrt::test::CliResult;
using qrt::test::Quote;
using qrt::test::Slurp;

// Fixture for the exchange verbs; every run gets its own data home inside the test's folder, so
// what one test writes to the virtual radio cannot reach another test.
class CliExchange : public qrt::test::CliFolderTest {
 protected:
  CliExchange() : CliFolderTest("qrt_cli_x_") {}

  // The in-process virtual radio keeps its memory in the test's own folder.
  Result Exec(const std::vector<std::string>& args) const {
    // The variable assignment written before the command applies to this one run only, and every
    // part goes through Quote so paths and values reach the tool as single arguments.
    std::string cmd = "XDG_DATA_HOME=" + Quote(Path("data")) + " " + Quote(QRT_CLI_PATH);
    // Each argument is quoted on its own, so an empty value such as "channels.9.rx-frequency="
    // still arrives as its own argument with its trailing "=".
    for (const auto& a : args) cmd += " " + Quote(a);
    return Run(cmd);
  }

  // Builds a default data set through the tool itself. EXPECT rather than ASSERT records a failed
  // creation while still returning the path, so the calling test goes on and fails at its own
  // checks.
  std::string NewFile(const std::string& name) const {
    const Result r = Exec({"new", "-o", Path(name)});
    EXPECT_EQ(r.status, 0) << r.err;
    return Path(name);
  }
};

TEST_F(CliExchange, ReportWritesAPdfOfEverySectionAndKeepsAnExistingFile) {
  const std::string file = NewFile("a.dat");
  const Result r = Exec({"report", file, "-o", Path("a.pdf")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("a.pdf"), std::string::npos);
  const std::string pdf = Slurp(Path("a.pdf"));
  // PDF literal strings sit in parentheses, and parentheses inside them are escaped with a
  // backslash, so "(30) D243N" is searched as "(\(30\) D243N)". The page markers require the
  // report to run to three pages.
  ASSERT_TRUE(pdf.starts_with("%PDF-1.4"));
  for (const char* text : {"(Data set report)", "(a.dat)", "(Channel Information)", "(Optional Features)",
                           "(Key Assignment)", "(Scan Information)", "(Test Frequency)", "(Embedded Message)",
                           "(QT/DQT Table)", "(\\(30\\) D243N)", "(Page 1 of 3)", "(Page 3 of 3)"})
    EXPECT_NE(pdf.find(text), std::string::npos) << text;

  // A second report to the same path must not replace the first PDF: exit 1, with a hint naming
  // --yes.
  const Result again = Exec({"report", file, "-o", Path("a.pdf")});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("--yes"), std::string::npos) << again.err;
  // With --yes the same output is replaced; without -o at all the call is a usage error, exit 2.
  EXPECT_EQ(Exec({"report", file, "-o", Path("a.pdf"), "--yes"}).status, 0);
  EXPECT_EQ(Exec({"report", file}).status, 2);
}

TEST_F(CliExchange, ExportedChannelsImportToTheSameBytes) {
  const std::string file = NewFile("a.dat");
  // Three edits before exporting: one frequency changed, one scan flag cleared, and channel 9's
  // receive frequency emptied, which leaves it unprogrammed.
  ASSERT_EQ(
      Exec({"set", file, "channels.2.rx-frequency=446.1", "channels.3.scan-add=0", "channels.9.rx-frequency="}).status,
      0);
  const Result exported = Exec({"export-csv", file, "-o", Path("a.csv")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // Sixteen default channels less the emptied channel 9 gives the 15 in the summary.
  EXPECT_NE(exported.out.find("Channels exported: 15,"), std::string::npos) << exported.out;

  // Taken after the edits, so the import into b.dat must rebuild the edited data set byte for
  // byte, not the default one.
  const std::string before = Slurp(file);
  // With -o the result goes to b.dat and the data file given first stays as it was.
  const Result imported = Exec({"import-csv", file, Path("a.csv"), "-o", Path("b.dat")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(Slurp(Path("b.dat")), before);

  // Into a new data set: the channel list then exports to the same file.
  const std::string other = NewFile("c.dat");
  // Without -o the import saves into c.dat itself; "-o -" then sends the export to standard
  // output, which is read back from stdout.txt in the test's folder.
  ASSERT_EQ(Exec({"import-csv", other, Path("a.csv")}).status, 0);
  ASSERT_EQ(Exec({"export-csv", other, "-o", "-"}).status, 0);
  EXPECT_EQ(Slurp(Path("stdout.txt")), Slurp(Path("a.csv")));
}

// Files and values nobody here wrote: each message says what happened, and quotes what it
// was given cut short.
TEST_F(CliExchange, MessagesSayWhatWasWrongWithTheInput) {
  const std::string file = NewFile("a.dat");
  const std::string before = Slurp(file);
  // A 19-byte header plus 1<<20 bytes makes 1048595, which is 19 bytes over the 1048576 limit the
  // message quotes.
  std::ofstream(Path("big.csv"), std::ios::binary) << "Location,Frequency\n" << std::string(1u << 20, '1');
  // A named pipe with no writer; a plain open for reading would block, so the tool has to refuse
  // it without opening it.
  ASSERT_EQ(mkfifo(Path("pipe.csv").c_str(), 0600), 0);
  std::ofstream(Path("huge.lng"), std::ios::binary) << "x";
  // One byte grown to 17<<20 = 17825792 bytes, one mebibyte over the 16<<20 = 16777216 bytes a
  // language file may have.
  fs::resize_file(Path("huge.lng"), 17u << 20);
  // Far longer than any message may quote; the bad-value message keeps its first 60 characters and
  // then a three-byte marker.
  const std::string longValue(100000, 'L');
  struct Case {
    std::vector<std::string> args;
    std::string line;  // the start of stderr
  };
  // For the frequency refusal only the start is pinned: the receivable range that follows
  // "receives from " depends on the model.
  const Case cases[] = {
      {{"import-csv", file, Path("big.csv")},
       Tagged("error", msg::kCsvTooLarge) + ": The channel list " + Path("big.csv") +
           " has 1048595 bytes, more than the 1048576 bytes a channel list may have. Nothing was imported.\n"},
      {{"import-csv", file, Path("pipe.csv")},
       Tagged("error", msg::kCsvNotRegular) + ": " + Path("pipe.csv") +
           " is not a file but a device, a pipe or a folder, and was not "
           "opened. Give a channel list: a CSV file.\n"},
      {{"set", file, "channels.2.rx-frequency=123.4"},
       Tagged("error", msg::kSetFrequencyRefused) +
           ": The receive frequency 123.4 was not stored, and nothing was saved. The model in force "
           "receives from "},
      {{"set", file, "features.mic-sense=" + longValue},
       Tagged("error", msg::kItemBadValue) + ": \"" + std::string(60, 'L') +
           "\xe2\x80\xa6\" is not a value of features.mic-sense."},
      {{"get", file, longValue}, Tagged("error", msg::kUnknownKey) + ": "},
      {{"--lang", Path("huge.lng"), "check", file},
       Tagged("error", msg::kLangTooLarge) + ": The language file " + Path("huge.lng") + " has " +
           std::to_string(17U << 20) + " bytes, more than the " + std::to_string(16U << 20) +
           " bytes a language file may have. It was not loaded.\n"},
  };
  // Every case must exit 1 and begin stderr with its expected text. A stderr below 400 bytes shows
  // that neither the 100000-character value nor the megabyte of digits was echoed, and the data
  // file is unchanged even by the read-only verbs.
  for (const Case& c : cases) {
    const Result r = Exec(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    // Only a prefix of stderr is compared, so the rest of each message may vary.
    EXPECT_EQ(r.err.substr(0, c.line.size()), c.line) << r.err.substr(0, 400);
    EXPECT_LT(r.err.size(), 400u) << "no input is echoed whole";
    EXPECT_EQ(Slurp(file), before);
  }
}

TEST_F(CliExchange, RefusedRowsAreListedAndNothingIsSavedWithoutYes) {
  const std::string file = NewFile("a.dat");
  const std::string csv = std::string(QRT_TEST_DATA_DIR) + "/files/chirp_problem_rows.csv";
  const std::string before = Slurp(file);
  // Without --yes the tool lists what it would take and refuse, then stops with exit 1 and saves
  // nothing.
  const Result asked = Exec({"import-csv", file, csv});
  EXPECT_EQ(asked.status, 1);
  EXPECT_NE(asked.err.find("Channels that can be imported: 5. Rows refused (8):"), std::string::npos) << asked.err;
  EXPECT_NE(asked.err.find("Line 10: the frequency 145.500000 lies outside the band"), std::string::npos) << asked.err;
  EXPECT_NE(asked.err.find("Line 12: location \"17\""), std::string::npos) << asked.err;
  EXPECT_EQ(Slurp(file), before);

  // The same list with --yes takes the 5 rows that passed and reports them on standard output; the
  // note about dropped names goes to stderr.
  const Result taken = Exec({"import-csv", file, csv, "--yes"});
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_NE(taken.out.find("Channels imported: 5."), std::string::npos) << taken.out;
  // The rows taken had names, which the radio cannot keep.
  EXPECT_NE(taken.err.find(Tagged("note", msg::kCsvNamesDropped) +
                           ": The radio keeps no channel names: the 5 names in the file were left out."),
            std::string::npos)
      << taken.err;
  // The expected values come from the rows of the fixture list.
  ASSERT_EQ(Exec({"get", file, "channels.3.qt-dqt", "channels.4.rx-frequency"}).status, 0);
  EXPECT_EQ(Slurp(Path("stdout.txt")), "channels.3.qt-dqt = D245I\nchannels.4.rx-frequency = \n");

  // The data file given as its own channel list is not CSV and is refused as no channel list.
  const Result notList = Exec({"import-csv", file, file});
  EXPECT_EQ(notList.status, 1);
  EXPECT_NE(notList.err.find(Tagged("error", msg::kCsvNotChannelList)), std::string::npos) << notList.err;
}

TEST_F(CliExchange, AFileWhoseEveryRowIsRefusedIsNoImportEvenWithYes) {
  // Taking none of the rows would have emptied the channel list.
  const std::string csv = Path("far.csv");
  std::ofstream(csv, std::ios::binary) << "Location,Frequency\n1,145.5\n2,145.6\n";
  const std::string file = NewFile("a.dat");
  const std::string before = Slurp(file);
  // --yes takes the rows that pass, and here none does, so the import still fails with exit 1.
  const Result r = Exec({"import-csv", file, csv, "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(Tagged("error", msg::kCsvNothingTaken)), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Line 3: the frequency 145.6 lies outside the band"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(file), before);
}

// Lists that number their rows from 0 are named as such, and --renumber takes their rows in
// file order as channels 1-16.
TEST_F(CliExchange, RenumberTakesRowsInFileOrderAndALocationZeroIsExplained) {
  const std::string file = NewFile("a.dat");
  const std::string csv = std::string(QRT_TEST_DATA_DIR) + "/files/chirp_zero_based.csv";
  // A list numbered from 0 is not imported as it stands; the note explains that its locations
  // start at 0.
  const Result plain = Exec({"import-csv", file, csv});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find(Tagged("note", msg::kCsvStartsAtZero) + ": The locations of this file start at 0"),
            std::string::npos)
      << plain.err;
  const Result renumbered = Exec({"import-csv", file, csv, "--renumber", "--yes"});
  ASSERT_EQ(renumbered.status, 0) << renumbered.err;
  // Once --renumber is given the note no longer appears, not even its number.
  EXPECT_EQ(renumbered.err.find(std::to_string(msg::kCsvStartsAtZero)), std::string::npos) << renumbered.err;
  ASSERT_EQ(Exec({"get", file, "channels.4.rx-frequency", "channels.5.rx-frequency"}).status, 0);
  // Rows are taken in file order, so the fourth row lands on channel 4, and channel 5 is left
  // without a receive frequency.
  EXPECT_EQ(Slurp(Path("stdout.txt")), "channels.4.rx-frequency = 446.04375\nchannels.5.rx-frequency = \n");
}

TEST_F(CliExchange, DiffPrintsEachDifferingValueAndExitsOneWhenTheyDiffer) {
  const std::string a = NewFile("a.dat");
  const std::string b = NewFile("b.dat");
  // Two fresh data sets are equal: exit 0 and nothing printed.
  Result same = Exec({"diff", a, b});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "");

  ASSERT_EQ(Exec({"set", b, "features.squelch-level=7", "tones.1=D023N"}).status, 0);
  const Result differ = Exec({"diff", a, b});
  EXPECT_EQ(differ.status, 1) << differ.err;
  // One line per differing key, in the form "key: A -> B"; 5 and 67.0 are the defaults of a new
  // data set.
  EXPECT_EQ(differ.out, "features.squelch-level: 5 -> 7\ntones.1: 67.0 -> D023N\n");

  // Against a radio read as the read verb reads it: the radio holds a new data set.
  const Result radio = Exec({"diff", "--port", "virtual", b});
  EXPECT_EQ(radio.status, 1) << radio.err;
  EXPECT_EQ(radio.out, "features.squelch-level: 5 -> 7\ntones.1: 67.0 -> D023N\n");
  // "--port=virtual" in the equals form works as side B, and against the new data set in a.dat
  // nothing differs.
  EXPECT_EQ(Exec({"diff", a, "--port=virtual"}).status, 0);

  // The side that could not be read is named, whichever it was.
  for (const auto& [args, side] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"diff", a, Path("missing.dat")}, "B, " + Path("missing.dat")},
           {{"diff", Path("missing.dat"), a}, "A, " + Path("missing.dat")},
           {{"diff", "--port", Path("no-port"), a}, "A, --port " + Path("no-port")}}) {
    const Result r = Exec(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(Tagged("error", msg::kCompareSideFailed) + ": Nothing was compared: " + side +
                         " could not be read.\n"),
              std::string::npos)
        << r.err;
  }
  // Only one side given is a usage error.
  EXPECT_EQ(Exec({"diff", a}).status, 2);
}

TEST_F(CliExchange, DiffSeesAChangedPasswordWithoutShowingIt) {
  const std::string a = NewFile("a.dat");
  const std::string b = NewFile("b.dat");
  ASSERT_EQ(Exec({"set", a, "passwords.read=123456"}).status, 0);
  ASSERT_EQ(Exec({"set", b, "passwords.read=654321"}).status, 0);
  const Result r = Exec({"diff", a, b});
  EXPECT_EQ(r.status, 1);
  // The two read passwords differ, yet neither 123456 nor 654321 is printed, only "changed"; a
  // file against itself exits 0.
  EXPECT_EQ(r.out, "passwords.read: changed\n");
  EXPECT_EQ(Exec({"diff", a, a}).status, 0);
}

}  // namespace
