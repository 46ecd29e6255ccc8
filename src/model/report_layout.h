#pragma once
// The printed report laid out on pages once, in points, for a fixed-pitch font: the PDF
// writer of the command line and the desktop program's printer both draw these pages as
// they are, so that paper, preview and PDF break at the same rows.
#include <string>
#include <vector>

#include "model/report.h"

namespace qrt {

class LangText;

// The paper and margins in points (1/72 inch); A4 with 15 mm margins by default.
struct PageSetup {
  double width = 595.28;
  double height = 841.89;
  double left = 42.52, top = 42.52, right = 42.52, bottom = 42.52;
  double fontSize = 9.0;
};

// Courier's advance is 0.6 of its size for every character; the renderers use a
// fixed-pitch font of that width.
inline constexpr double kCharAdvance = 0.6;
inline constexpr double kLineSpacing = 1.3;

// A text whose baseline starts at (x, y), y measured from the top of the paper.
struct PageText {
  double x = 0, y = 0;
  std::string text;  // UTF-8
  bool bold = false;
};

struct PageLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ReportPage {
  std::vector<PageText> texts;
  std::vector<PageLine> lines;
};

// Lays out the heading, then each section: its title, its "label: value" rows (a long
// value wraps under itself) and its tables. A table row is one line and never split; a
// table that goes on to the next page repeats its heading row; a section title never ends
// a page. Every page ends with its number ("Page 1 of 3"). Cells too wide for the paper
// are cut with "…".
std::vector<ReportPage> LayoutReport(const ReportDocument& doc, const PageSetup& setup, const LangText& t);

// Characters of the fixed-pitch font that fit on a line of the paper.
int LineCharacters(const PageSetup& setup);

}  // namespace qrt
