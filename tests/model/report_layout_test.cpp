/*
 * Tests how LayoutReport places a report document on pages. BuildReportDocument supplies the
 * document, and the checks look at the text positions on each page that comes out. The helpers
 * measure text width in characters, group texts into lines by their height on the page, and keep
 * only the channel section so tables run over page breaks. Short and narrow PageSetup values force
 * page breaks, cut cells and wrapped values.
 */
#include "model/report_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model_test_util.h"
#include "qrt_version.h"

namespace qrt {
namespace {

using testing::NewDataSet;
using testing::Texts;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count as
// one, so multibyte text is not measured too wide.
int Chars(const std::string& s) {
  int n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Every text inside the margins, every line of a page at its own height.
void ExpectInsideMargins(const std::vector<ReportPage>& pages, const PageSetup& s) {
  // A text's width is estimated as characters × font size × kCharAdvance, and y is its baseline,
  // so its top is y − fontSize; the 1e-6 slack absorbs rounding in the layout's arithmetic.
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const PageText& t : pages[p].texts) {
      EXPECT_GE(t.x, s.left - 1e-6) << t.text;
      EXPECT_LE(t.x + Chars(t.text) * s.fontSize * kCharAdvance, s.width - s.right + 1e-6) << t.text;
      EXPECT_GE(t.y - s.fontSize, s.top - 1e-6) << t.text;
      EXPECT_LE(t.y, s.height - s.bottom + 1e-6) << t.text;
    }
}

// The texts of a page by line, left to right, the page number left out.
std::vector<std::string> Lines(const ReportPage& page) {
  // Keying on the exact y puts lines in top-to-bottom order and relies on every text of one line
  // sharing the same y; texts on a line are joined with '|' in the order the page lists them.
  std::map<double, std::string> byY;
  for (const PageText& t : page.texts) {
    if (t.text.starts_with("Page ")) continue;
    std::string& line = byY[t.y];
    line += (line.empty() ? "" : "|") + t.text;
  }
  std::vector<std::string> out;
  for (auto& [y, text] : byY) out.push_back(text);
  return out;
}

ReportDocument ChannelsOnly() {
  ReportDocument doc = BuildReportDocument(NewDataSet(), Texts(), "a.dat", "2026-12-13 09:41");
  // Keeps only the channel section, whose title reads as its number because the test language file
  // gives that number no text.
  std::erase_if(doc.sections, [](const ReportSection& s) { return s.title != "R10305000"; });
  return doc;
}

TEST(ReportLayout, NewDataSetOnA4HasHeadingSectionsInOrderAndNumberedPages) {
  const ReportDocument doc = BuildReportDocument(NewDataSet(), Texts(), "", "2026-12-13 09:41");
  const PageSetup a4;
  const std::vector<ReportPage> pages = LayoutReport(doc, a4, Texts());
  // On default A4 paper a new data set fills exactly three pages; the page count also appears in
  // each page number.
  ASSERT_EQ(pages.size(), 3u);
  ExpectInsideMargins(pages, a4);

  const std::vector<std::string> first = Lines(pages[0]);
  EXPECT_EQ(first[0], "Data set report");
  EXPECT_EQ(first[1], std::string("Program:|qrt506m ") + kProgramVersion);
  EXPECT_EQ(first[2], "Model:|MV-5130 [UHF]: E/T V2, 446 MHz");
  // An empty file name is reported as not saved yet.
  EXPECT_EQ(first[3], "Data file:|not saved yet");
  EXPECT_EQ(first[4], "Date:|2026-12-13 09:41");

  // Section titles in the order of the sections, each once.
  std::vector<std::string> titles;
  for (const ReportPage& page : pages)
    for (const PageText& t : page.texts)
      if (t.bold && t.x == a4.left && t.text != doc.title) titles.push_back(t.text);
  std::vector<std::string> expected;
  for (const ReportSection& s : doc.sections) expected.push_back(s.title);
  EXPECT_EQ(titles, expected);

  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The page number is each page's last text and sits on the bottom margin line.
    const PageText& number = pages[i].texts.back();
    EXPECT_EQ(number.text, "Page " + std::to_string(i + 1) + " of 3");
    EXPECT_DOUBLE_EQ(number.y, a4.height - a4.bottom);
  }
}

TEST(ReportLayout, ATableGoesOnWithItsHeadingRowAndNoTitleEndsAPage) {
  PageSetup short_;
  short_.height = 250;  // 12 lines of body
  const ReportDocument doc = ChannelsOnly();
  const std::vector<ReportPage> pages = LayoutReport(doc, short_, Texts());
  ASSERT_GE(pages.size(), 3u);
  ExpectInsideMargins(pages, short_);

  const std::string heading = "R10301001|R10305001|R10305002|R10305003|R10305004|R10305005";
  std::vector<std::string> rows;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> lines = Lines(pages[p]);
    ASSERT_FALSE(lines.empty());
    // A title is never a page's last line.
    EXPECT_NE(lines.back(), "R10305000") << "page " << p + 1;
    bool table = false;
    for (const std::string& line : lines) {
      if (line == heading) {
        table = true;
        continue;
      }
      // Only the first cell (the row number) of each table row is kept, so the row order across
      // pages can be checked.
      if (table) rows.push_back(line.substr(0, line.find('|')));
    }
    if (p > 0) {
      EXPECT_EQ(lines.front(), heading) << "page " << p + 1 << " goes on with the heading row";
      // A continued page draws one line only, the rule under its repeated heading row.
      EXPECT_EQ(pages[p].lines.size(), 1u) << "and its rule";
    }
  }
  std::vector<std::string> numbers;
  for (int i = 1; i <= 16; ++i) numbers.push_back(std::to_string(i));
  // Sixteen numbers in order prove no row is lost or repeated at a page break.
  EXPECT_EQ(rows, numbers) << "every row once, in order";
}

TEST(ReportLayout, NarrowPaperCutsCellsAndWrapsLongValues) {
  PageSetup narrow;
  // Two 42.52 margins plus exactly 30 character widths, so LineCharacters must come out at 30.
  narrow.width = 42.52 * 2 + 30 * narrow.fontSize * kCharAdvance;  // 30 characters
  ASSERT_EQ(LineCharacters(narrow), 30);
  ReportDocument doc = ChannelsOnly();
  doc.sections[0].fields.emplace_back("Note", "one two three four five six seven eight nine");
  const std::vector<ReportPage> pages = LayoutReport(doc, narrow, Texts());
  ExpectInsideMargins(pages, narrow);

  bool cut = false;
  std::vector<std::string> lines;
  for (const ReportPage& page : pages) {
    for (const PageText& t : page.texts) cut = cut || t.text.ends_with("\xE2\x80\xA6");
    for (const std::string& line : Lines(page)) lines.push_back(line);
  }
  EXPECT_TRUE(cut) << "cells too wide for the paper end in an ellipsis";
  const auto note = std::find(lines.begin(), lines.end(), "Note:|one two three four");
  ASSERT_NE(note, lines.end());
  // The long value wraps at spaces, and its continuation lines carry no label, hence no '|'.
  ASSERT_GE(lines.end() - note, 3);
  EXPECT_EQ(note[1], "five six seven eight");
  EXPECT_EQ(note[2], "nine");
}

}  // namespace
}  // namespace qrt
