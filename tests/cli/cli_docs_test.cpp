// The manual page and the bash completion keep up with the tool: every command and option
// its help lists is in both, and the completion script offers them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "qrt_version.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ToolOutput(const std::string& arguments) {
  std::string out;
  if (FILE* p = ::popen((std::string("'") + QRT_CLI_PATH + "' " + arguments).c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::string HelpText() { return ToolOutput("--help"); }

// The commands of the help's usage lines ("  qrt506m-cli VERB ...") and every option named
// in them or in its options block.
void CommandsAndOptions(const std::string& help, std::set<std::string>& commands, std::set<std::string>& options) {
  const std::regex usage(R"(\n  qrt506m-cli ([a-z-]+))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), usage); it != std::sregex_iterator(); ++it)
    commands.insert((*it)[1]);
  const std::regex option(R"([ \[|](--?[a-z][a-z-]*))");
  const std::string head = help.substr(0, help.find("\nseveral radios:"));
  for (auto it = std::sregex_iterator(head.begin(), head.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[1]);
}

// roff writes a hyphen of a name as "\-".
std::string Roff(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(CliDocs, EveryCommandAndOptionIsInTheManualPageAndTheCompletion) {
  std::set<std::string> commands, options;
  CommandsAndOptions(HelpText(), commands, options);
  ASSERT_GE(commands.size(), 16U) << "the help's command list was not found";
  ASSERT_TRUE(options.contains("--port") && options.contains("--verify") && options.contains("-o"));

  const std::string man = Slurp(std::string(QRT_SOURCE_DIR) + "/man/qrt506m-cli.1");
  const std::string completion = Slurp(std::string(QRT_SOURCE_DIR) + "/completions/qrt506m-cli");
  ASSERT_FALSE(man.empty());
  ASSERT_FALSE(completion.empty());
  const auto line = completion.find("local commands=\"");
  ASSERT_NE(line, std::string::npos);
  const std::string offered = " " + completion.substr(line + 16, completion.find('"', line + 16) - line - 16) + " ";
  for (const std::string& c : commands) {
    const bool described = man.find("\n.B " + Roff(c)) != std::string::npos ||
                           man.find("\n.BI \"" + Roff(c)) != std::string::npos ||
                           man.find("\n.BI " + Roff(c) + " ") != std::string::npos;
    EXPECT_TRUE(described) << c << " is not in the manual page";
    EXPECT_NE(offered.find(" " + c + " "), std::string::npos) << c << " is not completed";
  }
  for (const std::string& o : options) {
    EXPECT_NE(man.find(Roff(o)), std::string::npos) << o << " is not in the manual page";
    EXPECT_NE(completion.find(o), std::string::npos) << o << " is not completed";
  }
}

TEST(CliDocs, TheManualPagesOfTheOtherProgramsExist) {
  for (const char* page : {"qrt506m.1", "qrt506m-radio.1"}) {
    const std::string text = Slurp(std::string(QRT_SOURCE_DIR) + "/man/" + page);
    EXPECT_NE(text.find(".TH "), std::string::npos) << page;
    EXPECT_NE(text.find(".SH SEE ALSO"), std::string::npos) << page;
  }
}

// The version is typed once, in the project's CMakeLists.txt; the program, its report and
// the package's changelog and AppStream release all say the same.
TEST(CliDocs, TheVersionIsTheProjectsEverywhere) {
  const std::string version = qrt::kProgramVersion;
  ASSERT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+)"))) << version;
  EXPECT_EQ(ToolOutput("--version"), "qrt506m-cli " + version + "\n");
  const std::string project = Slurp(std::string(QRT_SOURCE_DIR) + "/CMakeLists.txt");
  EXPECT_NE(project.find("project(qrt506m VERSION " + version + " "), std::string::npos);
  const std::string changelog = Slurp(std::string(QRT_SOURCE_DIR) + "/packaging/changelog");
  EXPECT_EQ(changelog.rfind("qrt506m (" + version + ") ", 0), 0U) << changelog.substr(0, 40);
  const std::string metainfo = Slurp(std::string(QRT_SOURCE_DIR) + "/packaging/qrt506m.metainfo.xml");
  std::smatch release;
  ASSERT_TRUE(std::regex_search(metainfo, release, std::regex(R"re(<release version="([^"]+)")re")));
  EXPECT_EQ(release[1].str(), version) << "the newest AppStream release comes first";
  // The printed report's heading names the program by the same version (the PDF's text is
  // plain in its page streams).
  const std::string data = ::testing::TempDir() + "qrt_version_" + std::to_string(::getpid()) + ".dat";
  ASSERT_EQ(ToolOutput("new -o '" + data + "' --yes").find("error"), std::string::npos);
  EXPECT_NE(ToolOutput("report '" + data + "' -o -").find("(qrt506m " + version + ")"), std::string::npos);
  std::remove(data.c_str());
}

}  // namespace
