// Runs the built qrt506m-cli on values a user or a script gives get, set and import-csv:
// malformed and misleading values, secrets, two programs on one data file, and the files
// that come out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "lang/messages.h"
#include "lang/msg_desktop.h"
#include "lang/msg_values.h"
#include "message_tag.h"
#include "model/channels.h"
#include "model/layout.h"
#include "model/model_info.h"

namespace {

namespace msg = qrt::msg;
using qrt::test::Tag;
using qrt::test::Tagged;

using Result = qrt::test::CliResult;
using qrt::test::Quote;
using qrt::test::Slurp;

class CliValues : public qrt::test::CliFolderTest {
 protected:
  CliValues() : CliFolderTest("qrt_cli_v_") {}

  std::string Command(const std::vector<std::string>& args) const {
    std::string cmd = Quote(QRT_CLI_PATH);
    for (const auto& a : args) cmd += " " + Quote(a);
    return cmd;
  }
  Result Exec(const std::vector<std::string>& args) const { return Run(Command(args)); }

  std::string NewFile(const std::string& name, const char* model = "1") const {
    const Result r = Exec({"new", "-o", Path(name), "--model", model, "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    return Path(name);
  }
  std::string Get(const std::string& file, const std::string& key) const {
    const Result r = Exec({"get", file, key});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
};

// Values no editor could produce are refused by their message, nothing saved; only an empty
// value or "off" clears a frequency, and a numbered list entry must hold what it names.
TEST_F(CliValues, MalformedAndMisleadingValuesAreRefusedAndChangeNothing) {
  const std::string one = NewFile("m1.dat"), zero = NewFile("m0.dat", "0");
  struct Case {
    const std::string* file;
    std::string assignment;
    std::string error;
  };
  const Case cases[] = {
      {&one, "test-frequencies.3.rx=446.1187D",
       Tagged("error", msg::kItemBadValue) + ": \"446.1187D\" is not a value of "},
      {&one, "test-frequencies.3.rx=abc", Tagged("error", msg::kItemBadValue) + ": "},
      {&one, "test-frequencies.3.tx=0", Tagged("error", msg::kItemBadValue) + ": "},
      {&one, "channels.2.rx-frequency=446.1x", Tagged("error", msg::kItemBadValue) + ": "},
      // A model of 16 fixed channels and one of 8: entry 05 holds 446.05625 in both.
      {&zero, "channels.2.rx-frequency=(05) 446.09375",
       Tagged("error", msg::kFrequencyNotEntry) +
           ": \"(05) 446.09375\" is not an entry of the list of channels.2.rx-frequency"},
      {&zero, "channels.2.rx-frequency=(99) 446.1", Tagged("error", msg::kFrequencyNotEntry) + ": "},
      {&zero, "channels.2.rx-frequency=(09) 446.10625", Tagged("error", msg::kFrequencyNotEntry) + ": "},
      {&one, "message.line1=\"" + std::string(33, 'A') + "\"",
       Tagged("error", msg::kTextTooLong) + ": message.line1 takes at most 32 characters; the value given has 33."},
      {&one, "message.line2=" + std::string(40, 'B'),
       Tagged("error", msg::kTextTooLong) + ": message.line2 takes at most 32 characters"},
      // A password is named, never echoed: it may be the radio's own with one digit wrong.
      {&one, "passwords.read=1357902",
       Tagged("error", msg::kSecretRefused) + ": The value given for passwords.read is no password"},
      {&one, "passwords.overwrite=12a4", Tagged("error", msg::kSecretRefused) + ": "},
  };
  for (const Case& c : cases) {
    const std::string before = Slurp(*c.file);
    const Result r = Exec({"set", *c.file, c.assignment});
    EXPECT_EQ(r.status, 1) << c.assignment;
    EXPECT_EQ(r.err.rfind(c.error, 0), 0U) << c.assignment << "\n" << r.err;
    EXPECT_EQ(r.err.find("\"\""), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("1357902"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(*c.file), before) << c.assignment;
  }
  // What the list holds, and the two ways of clearing.
  ASSERT_EQ(Exec({"set", zero, "channels.2.rx-frequency=(05) 446.05625"}).status, 0);
  EXPECT_EQ(Get(zero, "channels.2.rx-frequency"), "channels.2.rx-frequency = 446.05625\n");
  ASSERT_EQ(Exec({"set", one, "test-frequencies.3.rx=off", "test-frequencies.4.rx="}).status, 0);
  EXPECT_EQ(Get(one, "test-frequencies.3.rx"), "test-frequencies.3.rx = \n");
  EXPECT_EQ(Get(one, "test-frequencies.4.tx"), "test-frequencies.4.tx = \n");
}

// The test frequency grid never stays empty: clearing the last receive frequency restores the
// default table, also when that cell reads empty already.
TEST_F(CliValues, ClearingTheLastTestFrequencyRestoresTheDefaultTableAsTheEditorDoes) {
  const std::string file = NewFile("t.dat");
  std::vector<std::string> clear{"set", file};
  for (int n = 1; n <= 15; ++n) clear.push_back("test-frequencies." + std::to_string(n) + ".rx=");
  ASSERT_EQ(Exec(clear).status, 0);
  // Entry 16 alone is left; a table whose 16th entry is empty as well is what a data file
  // edited elsewhere may hold, and clearing that cell again is the editor's way back.
  ASSERT_EQ(Exec({"set", file, "test-frequencies.16.rx=raw:FFFFFFFF", "test-frequencies.16.tx=raw:FFFFFFFF"}).status,
            0);
  EXPECT_EQ(Get(file, "test-frequencies.1.rx"), "test-frequencies.1.rx = \n");
  const Result r = Exec({"set", file, "test-frequencies.16.rx="});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Get(file, "test-frequencies.1.rx"), "test-frequencies.1.rx = 446.00625\n");
  EXPECT_EQ(Get(file, "test-frequencies.16.rx"), "test-frequencies.16.rx = 446.19375\n");
}

TEST_F(CliValues, AProfileWithAKeyTwiceOrWithoutPasswordDigitsIsRefusedWithWhatToDo) {
  const std::string source = NewFile("s.dat"), target = NewFile("n.dat");
  ASSERT_EQ(Exec({"set", source, "passwords.read=2468"}).status, 0);
  Write("twice.txt", "features.beep = off\n# a comment\nfeatures.squelch-level = 3\nfeatures.beep = on\n");
  const std::string before = Slurp(target);
  const Result twice = Exec({"set", target, "--from", Path("twice.txt")});
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, Tagged("error", msg::kProfileKeyTwice) +
                           ": features.beep is given twice, on lines 1 and 4. Keep one of them. "
                           "Nothing was changed.\n");

  const Result listing = Exec({"get", source});
  ASSERT_EQ(listing.status, 0);
  Write("plain.txt", listing.out);
  const Result plain = Exec({"set", target, "--from", Path("plain.txt")});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find(Tagged("error", msg::kPasswordNotInListing) + ": Profile line "), std::string::npos)
      << plain.err;
  EXPECT_NE(plain.err.find("passwords.read = set"), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find("get --show-passwords"), std::string::npos) << plain.err;
  EXPECT_EQ(Slurp(target), before);
}

// The new refusals read in the language in force.
TEST_F(CliValues, RefusalsReadInGerman) {
  const std::string file = NewFile("g.dat");
  const std::string german = std::string(QRT_SOURCE_DIR) + "/lang/qrt506M_gr.lng";
  Write("twice.txt", "features.beep = off\nfeatures.beep = on\n");
  Write("open.csv", "Location,Frequency\n1,\"446.00625\n");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"set", file, "--from", Path("twice.txt")}, "features.beep ist zweimal angegeben, in Zeile 1 und 2."},
      {{"set", file, "passwords.read=1234567"}, "Der für passwords.read angegebene Wert ist kein Kennwort"},
      {{"set", file, "message.line1=\"" + std::string(33, 'x') + "\""}, "message.line1 nimmt höchstens 32 Zeichen auf"},
      {{"import-csv", file, Path("open.csv"), "--yes"}, "Das in Zeile 2 von "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--lang", german};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = Exec(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(CliValues, DiffCountsTheModelAsADifference) {
  const std::string zero = NewFile("d0.dat", "0"), one = NewFile("d1.dat", "1");
  const Result r = Exec({"diff", zero, one});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("model: 0 -> 1\n", 0), 0U) << r.out;
  EXPECT_EQ(Exec({"diff", one, one}).status, 0);
}

// Two scripts changing one data file at once: both changes land, the file keeps its mode.
TEST_F(CliValues, TwoSetsOnOneFileAtOnceBothLandAndTheFileKeepsItsMode) {
  const std::string file = NewFile("shared.dat");
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string squelch = std::to_string(1 + round % 9), timeout = std::to_string(15 * (1 + round % 8));
    const std::string both = "(" + Command({"set", file, "features.squelch-level=" + squelch}) + " & " +
                             Command({"set", file, "features.time-out-timer=" + timeout}) + " & wait %1 && wait %2)";
    const Result r = Run(both);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Get(file, "features.squelch-level"), "features.squelch-level = " + squelch + "\n") << round;
    EXPECT_EQ(Get(file, "features.time-out-timer"), "features.time-out-timer = " + timeout + "\n") << round;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U) << round;
  }
}

// A data file holding a password is readable by its owner only when it is made; one without
// keeps to the umask, and an existing file keeps its own mode.
TEST_F(CliValues, NewDataFilesHoldingAPasswordAreReadableByTheirOwnerOnly) {
  const std::string plain = NewFile("plain.dat");
  auto mode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  const std::string umask = "umask 022; ";
  ASSERT_EQ(Run(umask + Command({"set", plain, "passwords.overwrite=42", "-o", Path("secret.dat")})).status, 0);
  EXPECT_EQ(mode(Path("secret.dat")), 0600U);
  ASSERT_EQ(Run(umask + Command({"set", plain, "features.beep=off", "-o", Path("open.dat")})).status, 0);
  EXPECT_EQ(mode(Path("open.dat")), 0644U);
  ASSERT_EQ(::chmod(plain.c_str(), 0664), 0);
  ASSERT_EQ(Run(umask + Command({"set", plain, "passwords.read=1"})).status, 0);
  EXPECT_EQ(mode(plain), 0664U) << "a replaced file keeps its mode";
  ASSERT_EQ(Run(umask + Command({"export-csv", plain, "-o", Path("c.csv")})).status, 0);
  ASSERT_EQ(Run(umask + Command({"import-csv", Path("secret.dat"), Path("c.csv"), "-o", Path("imported.dat")})).status,
            0);
  EXPECT_EQ(mode(Path("imported.dat")), 0600U);
}

// A quote that never closes makes the list unreadable: refused whole, with the line where it
// opened. Many bad rows are listed up to a limit, each reason without "Nothing was changed".
TEST_F(CliValues, ChannelListsWithAnOpenQuoteOrManyBadRowsAreReportedInFewLines) {
  const std::string file = NewFile("c.dat");
  const std::string before = Slurp(file);
  const std::string header = "Location,Name,Frequency,Duplex,Offset,Tone,Mode,Comment\n";
  Write("open.csv", header + "1,A,446.00625,,,,NFM,\n2,\"B,446.01875,,,,NFM,\n3,C,446.03125,,,,NFM,\n");
  const Result open = Exec({"import-csv", file, Path("open.csv"), "--yes"});
  EXPECT_EQ(open.status, 1);
  EXPECT_EQ(
      open.err.rfind(Tagged("error", msg::kCsvOpenQuote) + ": The quote opened on line 3 of " + Path("open.csv"), 0),
      0U)
      << open.err;
  EXPECT_EQ(Slurp(file), before);

  std::string many = header + "1,A,446.00625,,,,NFM,vox=sometimes\n";
  for (int n = 0; n < 30; ++n) many += "2,B,123.0,,,,NFM,\n";
  many += "3,C,446.03125,,,,NFM,\n";
  Write("many.csv", many);
  const Result bad = Exec({"import-csv", file, Path("many.csv"), "-o", Path("out.dat"), "--yes"});
  EXPECT_EQ(bad.status, 0) << bad.err;
  EXPECT_NE(bad.err.find("vox=sometimes was refused: \"sometimes\" is not a value of channels.1.vox.\n"),
            std::string::npos)
      << bad.err;
  EXPECT_EQ(bad.err.find("Nothing was changed"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("\n  ... and 11 more rows refused.\n"), std::string::npos) << bad.err;
  // The summary, 20 reasons, the count of the rest, and the note that the names were left out.
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1 + 20 + 1 + 1) << bad.err;
  EXPECT_NE(bad.err.find(Tagged("note", msg::kCsvNamesDropped) + ":"), std::string::npos) << bad.err;
}

// A listing of any data file that opens, applied with set --from to a new data set of the
// same model, gives the same listing and the same bytes: the fixtures, and a file as radios
// from the field and the key editor leave them (a held press stored with Hold off, a channel's
// VOX on with the function off, a time-out byte of 0, a channel outside the band, corrupt
// frequency digits).
TEST_F(CliValues, ListingsOfFilesFromTheFieldRebuildThemOnANewDataSet) {
  qrt::RadioImage odd;
  qrt::NewDataSet(odd, qrt::DefaultModelRecord());
  std::uint8_t* key = odd.At(qrt::area::Key.offset);
  qrt::SetBits(key, qrt::key::HoldOff, 1);
  key[qrt::key::kSecondFunction] = 7;
  std::uint8_t* features = odd.At(qrt::area::Features.offset);
  qrt::SetBits(features, qrt::feature::VoxFunction, 0);
  features[qrt::feature::kTimeOutTimer] = 0;
  qrt::SetBits(qrt::ChannelRecord(odd, 2), qrt::chan::Vox, 1);
  static constexpr std::uint8_t kOutOfBand[4] = {0x47, 0x00, 0x00, 0x00}, kCorrupt[4] = {0x44, 0xF5, 0x75, 0x00};
  std::memcpy(qrt::ChannelRecord(odd, 4) + qrt::chan::RxFrequency.offset, kOutOfBand, 4);
  std::memcpy(qrt::ChannelRecord(odd, 5) + qrt::chan::RxFrequency.offset, kCorrupt, 4);
  // A message line of one space and one with a byte the radio cannot show.
  *odd.At(qrt::area::EmbeddedMessage.offset + 32) = ' ';
  *odd.At(qrt::area::EmbeddedMessage.offset) = 0x80;
  const auto oddFile = qrt::BuildDataFile(odd);
  Write("odd.dat", std::string(oddFile.begin(), oddFile.end()));

  const std::string fixtures = std::string(QRT_TEST_DATA_DIR) + "/fuzz/datafile/";
  for (const std::string& file :
       {fixtures + "key91.dat", fixtures + "new_model0.dat", fixtures + "new_model1.dat", Path("odd.dat")}) {
    const Result listing = Exec({"get", file, "--show-passwords"});
    ASSERT_EQ(listing.status, 0) << file << listing.err;
    Write("listing.txt", listing.out);
    const bool modelZero = Exec({"diff", file, NewFile("m0.dat", "0")}).out.find("model:") == std::string::npos;
    const std::string fresh = NewFile("fresh.dat", modelZero ? "0" : "1");
    const Result set = Exec({"set", fresh, "--from", Path("listing.txt")});
    EXPECT_EQ(set.status, 0) << file << "\n" << set.err;
    EXPECT_EQ(Exec({"get", fresh, "--show-passwords"}).out, listing.out) << file;
    EXPECT_EQ(Exec({"diff", file, fresh}).out, "") << file;
  }
  // The odd values are listed in forms set takes back.
  const std::string got = Exec({"get", Path("odd.dat")}).out;
  for (const char* line :
       {"\nfeatures.time-out-timer = raw:00\n", "\nchannels.5.rx-frequency = raw:47000000\n",
        "\nchannels.6.rx-frequency = raw:44F57500\n", "\nchannels.3.vox = enabled\n",
        "\nkey.second-function = monitor\n", "\nmessage.line1 = raw:80000000", "\nmessage.line2 = raw:20000000"})
    EXPECT_NE(got.find(line), std::string::npos) << line;
}

}  // namespace
