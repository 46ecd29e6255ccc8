#include "util/text.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

TEST(Trim, TakesAsciiWhiteSpaceOffBothEndsAndKeepsInnerAndUtf8Bytes) {
  const struct {
    std::string_view in, out;
  } kCases[] = {
      {"", ""},
      {" \t\r\n\v\f", ""},
      {"  12.500\r\n", "12.500"},
      {"\r\nD023N\t", "D023N"},
      {"a b", "a b"},
      // A no-break space's bytes and a UTF-8 letter's are text, never white space.
      {"\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0"},
      {" \xce\xb1 ", "\xce\xb1"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Trim(c.in), c.out) << '"' << c.in << '"';
}

}  // namespace
}  // namespace qrt
