// Texts from outside the program on their way to a terminal.
#include "cmdline/terminal_text.h"

#include <gtest/gtest.h>

namespace qrt::cmdline {
namespace {

TEST(TerminalText, ControlCodesAreShownAndTextIsKept) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"a\rb\x7f", "a\\x0Db\\x7F"},
      {"line\nnext\ttab", "line\\x0Anext\\x09tab"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      // UTF-8: German letters, a euro sign (continuation bytes 0x82 0xAC), a 4-byte emoji.
      {"Funkger\xc3\xa4t \xe2\x82\xac \xf0\x9f\x93\xbb", "Funkger\xc3\xa4t \xe2\x82\xac \xf0\x9f\x93\xbb"},
      // C1 codes: U+009B encoded in UTF-8, and bare bytes outside any sequence.
      {"x\xc2\x9b"
       "31m",
       "x\\xC2\\x9B31m"},
      {"x\x9b"
       "31m\x85",
       "x\\x9B31m\\x85"},
      // Latin-1 letters stay for a terminal that shows them; a UTF-8 lead byte cut short
      // is such a letter, its stray continuation a C1 code.
      {"Funkger\xe4t \xdf", "Funkger\xe4t \xdf"},
      {"\xe2\x82"
       "a",
       "\xe2\\x82"
       "a"},
      // Overlong and surrogate forms are no UTF-8.
      {"\xc0\x9b", "\xc0\\x9B"},
      {"\xed\xa0\x80", "\xed\xa0\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalText(c.in), c.out) << c.in;
}

TEST(TerminalText, LayoutKeepsLineFeedsAndTabsOnly) {
  EXPECT_EQ(TerminalText("a\tb\nc\r\n\x1b", true), "a\tb\nc\\x0D\n\\x1B");
}

TEST(TerminalText, OneLineJoinsLinesAndStillEscapes) {
  EXPECT_EQ(OneLine("  The file\r\ncannot be saved:\t\x1b[31mdisk full  \n"),
            "The file cannot be saved: \\x1B[31mdisk full");
}

}  // namespace
}  // namespace qrt::cmdline
