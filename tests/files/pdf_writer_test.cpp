/*
 * Checks the bytes the PDF writer produces. Report pages are laid out from a fresh data set, built
 * with BuildPdf, and then checked for header, trailer, cross-reference offsets, stream lengths,
 * page count, font and each text's escaped literal and position. ExpectSoundStructure is the
 * structural check that the tests share. The remaining tests cover the information dictionary's
 * title and creation date, PdfDate's local UTC offset under several TZ values, and WinAnsiText's
 * conversion of UTF-8.
 */
#include "files/pdf_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "files_test_util.h"
#include "model/report.h"

#include "portable.h"

namespace qrt {
namespace {

RadioImage NewDataSet() { return testing::FreshImage(); }

// What a reader needs to find its way through the file: each xref entry points at its
// object, startxref at the table, each stream is as long as its /Length says.
void ExpectSoundStructure(const std::string& pdf, std::size_t objects) {
  // The header must be exact, and nothing may follow %%EOF except its newline.
  ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
  ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
  const std::size_t startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  // "startxref\n" is 10 characters, so the number right after it is the byte offset of the xref
  // keyword; stoul stops at the newline that follows.
  const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  // The subsection header must read "0 N", where N counts the free entry 0 plus every object: 7
  // objects give "0 8".
  EXPECT_EQ(pdf.substr(xref + 5, pdf.find('\n', xref + 5) - xref - 5), "0 " + std::to_string(objects + 1));
  // Every xref entry is exactly 20 bytes (10-digit offset, space, 5-digit generation, space, n,
  // space, newline), so entry 1 starts 20 bytes after the subsection line.
  std::size_t entry = pdf.find('\n', xref + 5) + 1 + 20;  // past the free entry 0
  for (std::size_t n = 1; n <= objects; ++n, entry += 20) {
    const std::string line = pdf.substr(entry, 20);
    // Each object must be in use and of generation zero.
    ASSERT_TRUE(line.ends_with(" 00000 n \n")) << line;
    const std::size_t offset = std::stoul(line.substr(0, 10));
    // The offset must land on "n 0 obj"; the length compared is the digits of n plus the six
    // characters of " 0 obj".
    EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << "object " << n;
  }
  // The trailer's /Size must match the xref count, and the catalog must be object 1.
  EXPECT_NE(pdf.find("/Size " + std::to_string(objects + 1) + " /Root 1 0 R"), std::string::npos);

  // The dictionary must end right after /Length and be followed by "stream\n", so the stream data
  // starts where the match ends.
  const std::regex stream("/Length (\\d+) >>\nstream\n");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), stream); it != std::sregex_iterator(); ++it) {
    const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
    const std::size_t length = std::stoul((*it)[1]);
    // Exactly /Length bytes on, "endstream" must begin, with no end-of-line byte between data and
    // keyword.
    EXPECT_EQ(pdf.compare(start + length, 9, "endstream"), 0) << "stream at " << start;
  }
}

TEST(PdfWriter, ReportOfANewDataSetIsASoundFileWithEveryPageAndText) {
  const ReportDocument doc = BuildReportDocument(NewDataSet(), testing::ShippedEnglish(), "a.dat", "2026-12-13 09:41");
  const PageSetup setup;
  const std::vector<ReportPage> pages = LayoutReport(doc, setup, testing::ShippedEnglish());
  // At least two pages, so the page counts below test more than the trivial case.
  ASSERT_GE(pages.size(), 2u);
  const std::string pdf = BuildPdf(pages, setup, {doc.name, "D:20261213094100+01'00'"});

  // Five objects besides two per page: two pages give nine objects and an xref of ten entries.
  ExpectSoundStructure(pdf, 5 + 2 * pages.size());
  EXPECT_NE(pdf.find("/Count " + std::to_string(pages.size()) + " >>"), std::string::npos);
  std::size_t pageObjects = 0;
  // The search string matches page objects only, not the /Pages node, whose type is followed by
  // "s".
  for (std::size_t at = pdf.find("/Type /Page /Parent"); at != std::string::npos;
       at = pdf.find("/Type /Page /Parent", at + 1))
    ++pageObjects;
  EXPECT_EQ(pageObjects, pages.size());
  EXPECT_NE(pdf.find("/BaseFont /Courier /Encoding /WinAnsiEncoding"), std::string::npos);
  // Every text of every page is drawn, at its place measured from the foot of the paper.
  for (const ReportPage& page : pages)
    for (const PageText& text : page.texts) {
      // Builds the literal the writer is expected to emit: the WinAnsi bytes with the three
      // characters reserved in PDF string literals escaped by a backslash.
      std::string literal;
      for (char c : WinAnsiText(text.text)) {
        if (c == '(' || c == ')' || c == '\\') literal += '\\';
        literal += c;
      }
      EXPECT_NE(pdf.find("(" + literal + ") Tj"), std::string::npos) << text.text;
    }
  // A text holding parentheses must appear with them escaped.
  EXPECT_NE(pdf.find("(\\(10\\) 94.8) Tj"), std::string::npos);
  EXPECT_NE(pdf.find("42.52 790.37 Td (Data set report) Tj"), std::string::npos);
}

// A reader's title bar and file properties name the data file and when the report was made.
TEST(PdfWriter, InformationNamesTheDataFileAndTheCreationDate) {
  const ReportDocument saved = BuildReportDocument(NewDataSet(), testing::ShippedEnglish(), "Hall \xC3\xA9.dat", "");
  EXPECT_EQ(saved.name, "Hall \xC3\xA9.dat");
  // An empty file name falls back to the report's own title text.
  EXPECT_EQ(BuildReportDocument(NewDataSet(), testing::ShippedEnglish(), "", "").name, "Data set report");

  const std::string pdf = BuildPdf({ReportPage{}}, PageSetup{}, {saved.name, "D:20261213094100+01'00'"});
  // A non-ASCII title is written as a hex text string that begins with the byte order mark FEFF.
  EXPECT_NE(pdf.find("/Title <FEFF00480061006C006C002000E9002E006400610074>"), std::string::npos);
  EXPECT_NE(pdf.find("/CreationDate (D:20261213094100+01'00')"), std::string::npos);
  // An empty creation date leaves the entry out entirely.
  EXPECT_EQ(BuildPdf({ReportPage{}}, PageSetup{}, {"a.dat", ""}).find("/CreationDate"), std::string::npos);
}

TEST(PdfWriter, DatesCarryTheLocalOffsetFromUtc) {
  const char* const saved = std::getenv("TZ");
  // The value is copied into a string because setting TZ may invalidate the pointer getenv
  // returned.
  const std::string before = saved != nullptr ? saved : "";
  const struct {
    const char* zone;
    const char* date;
  } cases[] = {
      {"UTC0", "D:20261213084100+00'00'"},
      {"IST-5:30", "D:20261213141100+05'30'"},
      {"ART3", "D:20261213054100-03'00'"},
  };
  const std::time_t when = 1797151260;  // 2026-12-13 08:41:00 UTC
  for (const auto& c : cases) {
    // tzset makes the C library reread TZ before PdfDate converts to local time.
    test::SetEnv("TZ", c.zone);
    ::tzset();
    // POSIX zone signs run opposite to the PDF offset: "IST-5:30" lies five and a half hours east,
    // giving +05'30', and "ART3" three hours west, giving -03'00'.
    EXPECT_EQ(PdfDate(when), c.date) << c.zone;
  }
  // Restores the zone the process had, or unsets it, so later tests see the same local time.
  if (saved != nullptr) {
    test::SetEnv("TZ", before.c_str());
  } else {
    test::UnsetEnv("TZ");
  }
  ::tzset();
}

TEST(PdfWriter, TextIsWinAnsiWithLiteralsEscaped) {
  const struct {
    const char* utf8;
    const char* winAnsi;
  } cases[] = {
      {"plain", "plain"},         {"caf\xC3\xA9", "caf\xE9"}, {"\xE2\x82\xAC 5", "\x80 5"},
      {"a\xE2\x80\xA6", "a\x85"}, {"\xCE\xA9 ohm", "? ohm"},  {"\xFF broken", "? broken"},
  };
  // Characters outside WinAnsi and invalid UTF-8 bytes both become '?', while the euro sign and
  // the ellipsis map to single WinAnsi bytes.
  for (const auto& c : cases) EXPECT_EQ(WinAnsiText(c.utf8), c.winAnsi) << c.utf8;

  ReportPage page;
  // Position 10, 20 plus a text holding all three escaped characters and one non-ASCII letter.
  page.texts.push_back({10, 20, "a(b)\\c \xC3\xA9", false});
  const std::string pdf = BuildPdf({page}, PageSetup{}, {"t", ""});
  // One page gives seven objects, matching five plus two per page.
  ExpectSoundStructure(pdf, 7);
  // x stays 10, while y 20 from the top becomes 821.89 from the foot, so the page height is
  // 841.89; the non-ASCII byte is written as a three-digit octal escape.
  EXPECT_NE(pdf.find("10 821.89 Td (a\\(b\\)\\\\c \\351) Tj"), std::string::npos);
}

}  // namespace
}  // namespace qrt
