// Runs the built qrt506m-cli for the file verbs and checks its output and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "cli_run.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "message_tag.h"

namespace {

namespace msg = qrt::msg;
using qrt::test::Tag;
using qrt::test::Tagged;

using Result = qrt::test::CliResult;
using qrt::test::Quote;
using qrt::test::Slurp;

// Fixture for the file verbs; runs default to the small test language file.
class Cli : public qrt::test::CliFolderTest {
 protected:
  Cli() : CliFolderTest("qrt_cli_") {}

  // Runs the tool with the test language file unless `withLang` is false.
  Result Exec(const std::vector<std::string>& args, bool withLang = true) const {
    std::string cmd = Quote(QRT_CLI_PATH);
    // This language file makes the messages read "EN " followed by their number, which is the text
    // the cases below expect.
    if (withLang) cmd += " --lang " + Quote(std::string(QRT_TEST_DATA_DIR) + "/lang/mini.lng");
    for (const auto& a : args) cmd += " " + Quote(a);
    return Run(cmd);
  }
};

TEST_F(Cli, NewThenShowListsTheSixteenDefaultChannels) {
  const std::string file = Path("a.dat");
  const Result created = Exec({"new", "-o", file});
  ASSERT_EQ(created.status, 0) << created.err;
  // 2113 bytes is the size of every new data file; other tests compare against it.
  EXPECT_EQ(std::filesystem::file_size(file), 2113u);

  const Result shown = Exec({"show", file});
  ASSERT_EQ(shown.status, 0) << shown.err;
  // Each channel's expected row, in the form "(NN) frequency  (NN) tone", for channels 1 to 16 in
  // order.
  const char* rows[] = {"(01) 446.00625  (10) 94.8",  "(08) 446.09375  (08) 88.5",  "(03) 446.03125  (13) 103.5",
                        "(06) 446.06875  (05) 79.7",  "(04) 446.04375  (17) 118.8", "(02) 446.01875  (18) 123.0",
                        "(07) 446.08125  (19) 127.3", "(05) 446.05625  (07) 85.4",  "(01) 446.00625  (14) 107.2",
                        "(08) 446.09375  (15) 110.9", "(03) 446.03125  (16) 114.8", "(06) 446.06875  (06) 82.5",
                        "(04) 446.04375  (27) D132N", "(02) 446.01875  (28) D155N", "(07) 446.08125  (29) D134N",
                        "(05) 446.05625  (30) D243N"};
  // Offset into the output where the next search starts, so the sixteen rows must appear in
  // channel order.
  std::size_t at = 0;
  for (int ch = 1; ch <= 16; ++ch) {
    // The row must start a line with two spaces, the channel number and one or more spaces.
    // regex_replace escapes "(", ")" and ".", so "(01) 446.00625" matches literally as "\(01\)
    // 446\.00625".
    const std::regex row("\\n  " + std::to_string(ch) + " +" +
                         std::regex_replace(rows[ch - 1], std::regex("[().]"), "\\$&"));
    std::smatch m;
    const std::string rest = shown.out.substr(at);
    ASSERT_TRUE(std::regex_search(rest, m, row)) << "channel " << ch << "\n" << shown.out;
    // The match position counts from the start of `rest`, so the offset moves past the row just
    // found.
    at += static_cast<std::size_t>(m.position(0) + m.length(0));
  }
  EXPECT_NE(shown.out.find("MV-5130 [UHF]: E/T V2"), std::string::npos);
  EXPECT_NE(shown.out.find("446 MHz"), std::string::npos);
}

TEST_F(Cli, NewForModelZeroHasEightFixedFrequencies) {
  const std::string file = Path("m0.dat");
  ASSERT_EQ(Exec({"new", "--model", "0", "-o", file}).status, 0);
  const Result shown = Exec({"show", file});
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("MV-5130 [UHF]: E/T V1"), std::string::npos);
  // Channel 8 still has a frequency, while channel 9 shows the language's "none" text: model 0
  // programs eight channels.
  EXPECT_NE(shown.out.find("  8            446.09375\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("  9            EN " + std::to_string(msg::kNone) + "\n"), std::string::npos) << shown.out;
}

TEST_F(Cli, CheckPrintsOneSummaryLine) {
  const std::string file = Path("c.dat");
  ASSERT_EQ(Exec({"new", "-o", file}).status, 0);
  const Result r = Exec({"check", file});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole summary is one exact line, and stderr stays empty.
  EXPECT_EQ(r.out, file + ": valid data file, MV-5130 [UHF]: E/T V2, 446 MHz, 16 channels\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Cli, FailuresExitOneWithTheNumberedMessage) {
  std::ofstream(Path("junk.dat"), std::ios::binary) << "NOT A DATA FILE AT ALL";
  // Begins as a data file does but holds 15 bytes against the 2113 of a whole one, so the file
  // counts as cut short.
  std::ofstream(Path("short.dat"), std::ios::binary) << std::string("QRT506M\xFF\xFF\xFFV2.00", 15);
  ASSERT_EQ(Exec({"new", "-o", Path("long.dat")}).status, 0);
  // Appending the 8 bytes of "trailing" makes 2113 + 8 = 2121, the size the size error must quote.
  std::ofstream(Path("long.dat"), std::ios::binary | std::ios::app) << "trailing";
  ASSERT_EQ(mkfifo(Path("pipe.dat").c_str(), 0600), 0);  // no writer: a plain open would block
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"check", Path("missing.dat")},
       Tagged("error", msg::kCannotOpenFile) + ": EN " + std::to_string(msg::kCannotOpenFile) + "\n"},
      {{"show", Path("junk.dat")},
       Tagged("error", msg::kNotOurFile) + ": EN " + std::to_string(msg::kNotOurFile) + "\n"},
      {{"check", Path("short.dat")}, Tagged("error", msg::kFileTruncated) + ": The file "},
      {{"check", Path("pipe.dat")}, Tagged("error", msg::kNotRegularOpen) + ": "},
      {{"show", Path("pipe.dat")}, Tagged("error", msg::kNotRegularOpen) + ": "},
      {{"check", Path("long.dat")}, Tagged("error", msg::kCheckSize) + ": "},
  };
  for (const auto& c : cases) {
    const Result r = Exec(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    // rfind(text, 0) == 0 tests that stderr begins with the text.
    EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
    if (c.args[1] == Path("long.dat")) {
      EXPECT_NE(r.err.find("2121 bytes"), std::string::npos) << r.err;
    }
    // No failure prints anything on standard output.
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(Cli, NewRefusesToReplaceAFileWithoutYes) {
  const std::string file = Path("keep.dat");
  std::ofstream(file, std::ios::binary) << "precious";
  const Result refused = Exec({"new", "-o", file});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err.rfind(Tagged("error", msg::kFileExists) + ": ", 0), 0u) << refused.err;
  EXPECT_NE(refused.err.find("--yes"), std::string::npos);
  // Exactly one newline: the refusal is a single line of stderr.
  EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << "one line";
  // The 8 bytes of "precious" are still there; only --yes lets the 2113-byte data set replace
  // them.
  EXPECT_EQ(std::filesystem::file_size(file), 8u);

  EXPECT_EQ(Exec({"new", "-o", file, "--yes"}).status, 0);
  EXPECT_EQ(std::filesystem::file_size(file), 2113u);
}

TEST_F(Cli, UnwritableTargetReportsTheSystemError) {
  const Result r = Exec({"new", "-o", Path("no/such/dir/x.dat")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind(Tagged("error", msg::kCannotSave) + ": ", 0), 0u) << r.err;
  // The message carries the system's own text for the missing directory.
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

TEST_F(Cli, UsageErrorsExitTwo) {
  // Each is a malformed command line: no verb, an unknown verb or option, a missing or extra
  // argument, an unaccepted model, an option without its value, -o given twice through --output=,
  // and a value given to --yes.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"--bogus", "show", "x"},
      {"new"},
      {"new", "-o"},
      {"new", "-o", "x.dat", "--model", "2"},
      {"show"},
      {"show", "a.dat", "b.dat"},
      {"check", "--what", "a.dat"},
      {"--lang"},
      {"new", "-o", "a.dat", "--output=b.dat"},
      {"check", "--yes=no", "a.dat"},
  };
  for (const auto& args : cases) {
    const Result r = Exec(args);
    // Every usage error exits 2, names the tool on stderr and prints nothing on standard output.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(r.err.find("qrt506m-cli"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_NE(Exec({"new"}).err.find("usage: qrt506m-cli new -o FILE"), std::string::npos);
}

TEST_F(Cli, UnknownOptionsAreNamedWithoutTheirValues) {
  // The unknown option stands before the verb, after it, and among the options of read.
  const std::vector<std::vector<std::string>> cases = {
      {"--password=123456", "show", "x.dat"},
      {"show", "--password=123456", "x.dat"},
      {"read", "--port", "virtual", "--passwd=123456", "-o", "x.dat"},
  };
  for (const auto& args : cases) {
    const Result r = Exec(args);
    EXPECT_EQ(r.status, 2);
    // The option is named only up to where its value starts, so the digits never reach stderr.
    EXPECT_NE(r.err.find("unknown option \"--pass"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("123456"), std::string::npos) << r.err;
  }
}

TEST_F(Cli, LanguageTextsReachTheTerminalWithoutControlCodes) {
  std::string texts = Slurp(std::string(QRT_TEST_DATA_DIR) + "/lang/mini.lng");
  const std::string plain = "EN " + std::to_string(msg::kCannotOpenFile) + ",";
  ASSERT_NE(texts.find(plain), std::string::npos);
  // Puts control bytes into a copy of one message text. The literal is split before "2J" because 2
  // is a hex digit and would otherwise extend the \x9b escape.
  texts.replace(texts.find(plain), plain.size(),
                "EN \x1b]0;owned\x07\x9b"
                "2J " +
                    std::to_string(msg::kCannotOpenFile) + ",");
  std::ofstream(Path("ctl.lng"), std::ios::binary) << texts;
  // The fixture's language file is left out, so ctl.lng is the only one given.
  const Result r = Exec({"--lang", Path("ctl.lng"), "check", Path("missing.dat")}, false);
  EXPECT_EQ(r.status, 1);
  // Each control byte reaches stderr as a printed escape in upper-case hex, never as the raw byte.
  EXPECT_EQ(r.err, Tagged("error", msg::kCannotOpenFile) + ": EN \\x1B]0;owned\\x07\\x9B2J " +
                       std::to_string(msg::kCannotOpenFile) + "\n");
}

TEST_F(Cli, HelpVersionAndAMissingLanguageFile) {
  const Result help = Exec({"--help"}, false);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("new -o FILE"), std::string::npos);
  EXPECT_NE(help.out.find("show FILE"), std::string::npos);
  // The ways to give a password that keep it out of the process list, and a warning
  // against the one that does not.
  for (const char* text : {"--password-file FILE", "QRT506M_READ_PASSWORD", "QRT506M_OVERWRITE_PASSWORD",
                           "--overwrite-password-file FILE", "process list"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  const Result version = Exec({"--version"}, false);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("qrt506m-cli ", 0), 0u);

  const Result noLang = Exec({"--lang", Path("none.lng"), "check", "x.dat"}, false);
  EXPECT_EQ(noLang.status, 1);
  // With the language file missing, the error still has to be printed and the run exits 1.
  EXPECT_EQ(noLang.err.rfind("error [1080000", 0), 0u) << noLang.err;
}

// get and set go through the editors' descriptions: the same texts, clamping, side effects
// and refusals as typing in the editor.
TEST_F(Cli, SetAppliesValuesAsTheEditorsDoAndGetShowsThem) {
  const std::string file = Path("v.dat"), out = Path("w.dat");
  ASSERT_EQ(Exec({"new", "-o", file}, false).status, 0);
  const Result set = Exec({"set", file, "features.time-out-timer=20", "features.vox-function=on",
                           "channels.3.rx-frequency=446.1", "passwords.read=1234", "-o", out},
                          false);
  ASSERT_EQ(set.status, 0) << set.err;
  const Result got = Exec({"get", out, "features.time-out-timer", "features.vox-function", "channels.16.vox",
                           "channels.3.rx-frequency", "passwords.read"},
                          false);
  EXPECT_EQ(got.status, 0) << got.err;
  // 20 comes back as 15; turning the VOX function on also enables VOX on channel 16; frequencies
  // print with five decimals; a password prints only as "set".
  EXPECT_EQ(got.out,
            "features.time-out-timer = 15\n"
            "features.vox-function = on\n"
            "channels.16.vox = enabled\n"
            "channels.3.rx-frequency = 446.10000\n"
            "passwords.read = set\n");
  EXPECT_EQ(Exec({"get", out, "passwords.read", "--show-passwords"}, false).out, "passwords.read = \"1234\"\n");
  // Without keys: every value, one line each.
  const Result all = Exec({"get", out}, false);
  EXPECT_NE(all.out.find("\ntones.38 = "), std::string::npos);
  // Even the full listing holds no password digits.
  EXPECT_EQ(all.out.find("1234"), std::string::npos) << "no password digits without --show-passwords";
}

TEST_F(Cli, AValueTheEditorWouldRefuseFailsAndChangesNothing) {
  const std::string file = Path("r.dat");
  ASSERT_EQ(Exec({"new", "-o", file}, false).status, 0);
  const std::string before = Slurp(file);
  struct Case {
    std::vector<std::string> values;
    std::string error;
  };
  const Case cases[] = {
      {{"features.mic-sense=Loud"},
       Tagged("error", msg::kItemBadValue) + ": \"Loud\" is not a value of features.mic-sense."},
      {{"features.nothing=1"}, Tagged("error", msg::kUnknownKey) + ": "},
      {{"channels.2.rx-frequency=123.4"}, Tagged("error", msg::kSetFrequencyRefused) + ": "},
      // The channel grid offers only the QT/DQT table's entries.
      {{"channels.2.qt-dqt=XYZ"},
       Tagged("error", msg::kItemBadValue) + ": \"XYZ\" is not a value of channels.2.qt-dqt."},
      {{"channels.2.qt-dqt=D023N"},
       Tagged("error", msg::kToneNotInTable) + ": \"D023N\" is not an entry of the QT/DQT table"},
      {{"channels.1.qt-dqt=254.1"}, Tagged("error", msg::kToneNotInTable) + ": "},
      {{"features.squelch-level=loud"}, Tagged("error", msg::kItemBadValue) + ": "},
      // The first value would be taken: nothing is saved when a later one is refused.
      {{"features.squelch-level=3", "features.vox-function=maybe"}, Tagged("error", msg::kItemBadValue) + ": "},
      // A form row refuses as the editor does: greyed, not offered now, or not offered
      // for the row's own reason.
      {{"scan.priority-channel=3"}, Tagged("error", msg::kItemGreyed) + ": scan.priority-channel cannot be set now: "},
      {{"scan.revert-channel=fixed-channel"},
       Tagged("error", msg::kItemNotOffered) +
           ": \"fixed-channel\" is not offered for scan.revert-channel in the present settings."},
      {{"channels.5.rx-frequency=", "key.s-selector=on", "scan.fixed-channel=5"},
       Tagged("error", msg::kChannelNotProgrammed) + ": This channel is not programmed."},
  };
  // Every case runs as "set FILE values…", exits 1, begins stderr with its error and leaves the
  // file byte for byte as it was.
  for (const Case& c : cases) {
    std::vector<std::string> args{"set", file};
    args.insert(args.end(), c.values.begin(), c.values.end());
    const Result r = Exec(args, false);
    EXPECT_EQ(r.status, 1) << c.values.front();
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    EXPECT_EQ(Slurp(file), before) << c.values.front();
  }
}

// A script reading get, or a listing set back, does not depend on the language file.
TEST_F(Cli, GetPrintsTheSameUnderEveryLanguageAndSetTakesTheScreensTexts) {
  const std::string file = Path("l.dat");
  ASSERT_EQ(Exec({"new", "-o", file}, false).status, 0);
  const std::string lang = std::string(QRT_SOURCE_DATA_DIR) + "/lang/";
  auto run = [&](const char* language, std::vector<std::string> args) {
    args.insert(args.begin(), {"--lang", lang + language});
    return Exec(args, false);
  };
  // The values are given in the German screen texts, and set must accept them as the German editor
  // would.
  ASSERT_EQ(run("qrt506M_gr.lng", {"set", file, "channels.1.scan-add=Nein", "key.first-function=Ruf (solange gedrückt)",
                                   "features.vox-function=Ein"})
                .status,
            0);
  const Result en = run("qrt506M_en.lng", {"get", file});
  const Result de = run("qrt506M_gr.lng", {"get", file});
  ASSERT_EQ(en.status, 0) << en.err;
  // get prints language-neutral values, so the English and German listings match exactly.
  EXPECT_EQ(en.out, de.out);
  for (const char* line :
       {"\nchannels.1.scan-add = no\n", "\nkey.first-function = call-momentary\n", "\nfeatures.vox-function = on\n",
        "channels.1.rx-frequency = 446.00625\n", "\nchannels.1.qt-dqt = 94.8\n", "\nchannels.2.vox = enabled\n"})
    EXPECT_NE(en.out.find(line), std::string::npos) << line;
}

// A listing from get, applied with set --from to a new data set, gives the same file; a
// bad line fails the whole profile with its line and saves nothing.
TEST_F(Cli, SetFromAListingRebuildsTheDataSetAndNamesABadLine) {
  const std::string a = Path("a.dat"), b = Path("b.dat"), listing = Path("a.txt"), bad = Path("bad.txt");
  ASSERT_EQ(Exec({"new", "-o", a}, false).status, 0);
  // Edits covering a feature, a key, a tone, a channel, a message line quoted with its spaces and
  // the overwrite password.
  ASSERT_EQ(Exec({"set", a, "features.time-out-timer=60", "key.hold=on", "tones.4=D023N", "channels.5.qt-dqt=D023N",
                  "message.line2=\" two \"", "passwords.overwrite=42"},
                 false)
                .status,
            0);
  // --show-passwords puts the password's value into the listing, so that b.dat can match a.dat
  // byte for byte.
  const Result got = Exec({"get", a, "--show-passwords"}, false);
  ASSERT_EQ(got.status, 0);
  // The "#" line placed before the listing has to be skipped by --from.
  std::ofstream(listing, std::ios::binary) << "# taken from a.dat\n" << got.out;
  ASSERT_EQ(Exec({"new", "-o", b}, false).status, 0);
  const Result set = Exec({"set", b, "--from", listing}, false);
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(Slurp(b), Slurp(a));

  std::ofstream(bad, std::ios::binary) << "features.beep = off\n\nchannels.1.qt-dqt = 254.1\n";
  const std::string before = Slurp(b);
  const Result refused = Exec({"set", b, "--from", bad}, false);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err.rfind(Tagged("error", msg::kToneNotInTable) + ": Profile line 3: ", 0), 0u) << refused.err;
  EXPECT_EQ(Slurp(b), before);

  const Result json = Exec({"get", a, "message.line2", "features.time-out-timer", "--json"}, false);
  // The line set as " two " reads back as " two": only the trailing space went. Every value, the
  // number too, is a JSON string, and the keys keep the order they were asked for.
  EXPECT_EQ(json.out, "{\n  \"message.line2\": \" two\",\n  \"features.time-out-timer\": \"60\"\n}\n");
}

}  // namespace
