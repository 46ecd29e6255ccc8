// The command lines' one argument parser.
#include "cmdline/arg_parser.h"

#include <gtest/gtest.h>

namespace qrt::cmdline {
namespace {

// The fields are name, alias, whether it takes a value, and how a missing value is described;
// "--yes" takes no value.
constexpr OptionSpec kOptions[] = {
    {"--port", {}, true},
    {"-o", "--output", true},
    {"--lang", {}, true, "a file name"},
    {"--yes", "-y"},
};

// One parse mixes separate and "=" values, an alias, a flag, "-" and "--".
TEST(ArgParser, ValuesFlagsAndPositionalsInEverySpelling) {
  const ParsedArgs p =
      ParseArgs({"a.dat", "--port", "/dev/ttyUSB0", "--output=-", "-y", "-", "--", "--yes", "-o"}, kOptions);
  ASSERT_TRUE(p.ok()) << p.problem;
  EXPECT_EQ(p.Value("--port"), "/dev/ttyUSB0");
  // "--output=-" is found under "-o", the option's name, not under the alias that was typed.
  EXPECT_EQ(p.Value("-o"), "-") << "an alias is filed under the option's name";
  EXPECT_TRUE(p.Has("--yes"));
  // "-" alone is positional, and so is everything after "--", even "--yes" and "-o".
  EXPECT_EQ(p.positional, (std::vector<std::string>{"a.dat", "-", "--yes", "-o"})) << "\"-\" and all after --";
  EXPECT_FALSE(p.Has("--lang"));
  // An option that was never given reads as the empty string.
  EXPECT_EQ(p.Value("--lang"), "");

  // A value is taken as it is, even when it looks like an option or is empty.
  const ParsedArgs q = ParseArgs({"-o", "--yes", "--port="}, kOptions);
  // The word after "-o" is taken as its value even though it is "--yes", and "--port=" gives an
  // empty value that still counts as given.
  ASSERT_TRUE(q.ok()) << q.problem;
  EXPECT_EQ(q.Value("-o"), "--yes");
  EXPECT_TRUE(q.Has("--port"));
  EXPECT_EQ(q.Value("--port"), "");
  EXPECT_FALSE(q.Has("--yes"));
}

// Each case checks the status and the exact text. The text names the option as it was spelled, so
// the second "-o" is reported as "--output". No value, whether after '=' or in its own word,
// appears in it.
TEST(ArgParser, ProblemsNameTheOptionButNeverItsValue) {
  struct Case {
    std::vector<std::string> args;
    CmdlineResult status;
    const char* problem;
  };
  const Case cases[] = {
      {{"--password=123456"}, CmdlineResult::kUnknownOption, "unknown option \"--password\""},
      {{"--password", "123456"}, CmdlineResult::kUnknownOption, "unknown option \"--password\""},
      {{"-x"}, CmdlineResult::kUnknownOption, "unknown option \"-x\""},
      {{"--port", "a", "--port=b"}, CmdlineResult::kGivenTwice, "--port given twice"},
      {{"-o", "a", "--output", "b"}, CmdlineResult::kGivenTwice, "--output given twice"},
      {{"--port"}, CmdlineResult::kNeedsValue, "--port needs a value"},
      {{"--lang"}, CmdlineResult::kNeedsValue, "--lang needs a file name"},
      {{"--yes=secret"}, CmdlineResult::kTakesNoValue, "--yes takes no value"},
  };
  for (const Case& c : cases) {
    const ParsedArgs p = ParseArgs(c.args, kOptions);
    EXPECT_EQ(p.status, c.status) << c.args.front();
    EXPECT_EQ(p.problem, c.problem) << c.args.front();
    for (const char* value : {"123456", "secret"}) EXPECT_EQ(p.problem.find(value), std::string::npos);
  }
}

// The fifth field makes an option repeatable. All keeps every value in order, duplicates included,
// and Value returns the first. A non-repeatable option given twice is still refused.
TEST(ArgParser, ARepeatableOptionKeepsEveryValueInOrder) {
  constexpr OptionSpec kRepeat[] = {{"--port", {}, true, "a value", true}, {"-o", {}, true}};
  const ParsedArgs p = ParseArgs({"--port", "a", "--port=b", "x", "--port", "a"}, kRepeat);
  ASSERT_TRUE(p.ok()) << p.problem;
  EXPECT_EQ(p.All("--port"), (std::vector<std::string>{"a", "b", "a"})) << "duplicates are the caller's to judge";
  EXPECT_EQ(p.Value("--port"), "a");
  EXPECT_EQ(p.positional, std::vector<std::string>{"x"});
  EXPECT_TRUE(p.All("-o").empty());
  EXPECT_EQ(ParseArgs({"-o", "a", "-o", "b"}, kRepeat).problem, "-o given twice");
  EXPECT_EQ(ParseArgs({"--port", "a", "--port"}, kRepeat).problem, "--port needs a value");
}

// With the third argument true, parsing stops at the first positional. next is that argument's
// index: here 2, "read", and nothing after it is parsed.
TEST(ArgParser, GlobalOptionsEndAtTheVerb) {
  const std::vector<std::string> args{"--lang=de.lng", "--yes", "read", "--port", "p"};
  const ParsedArgs p = ParseArgs(args, kOptions, true);
  ASSERT_TRUE(p.ok()) << p.problem;
  EXPECT_EQ(p.next, 2u);
  EXPECT_EQ(p.Value("--lang"), "de.lng");
  EXPECT_TRUE(p.positional.empty());

  // "--" is consumed, and the argument right after it is the verb at index 1, even though it
  // starts with '-'.
  const ParsedArgs dashes = ParseArgs({"--", "-verb"}, kOptions, true);
  EXPECT_EQ(dashes.next, 1u) << "after --, the next argument is the verb whatever it looks like";
  // With no verb at all, next equals the argument count.
  EXPECT_EQ(ParseArgs({"--yes"}, kOptions, true).next, 1u);
}

}  // namespace
}  // namespace qrt::cmdline
