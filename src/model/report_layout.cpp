#include "model/report_layout.h"

#include <algorithm>
#include <cmath>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"

namespace qrt {
namespace {

constexpr int kColumnGap = 2;
constexpr int kIndent = 2;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Characters of a UTF-8 text: one per code point.
int Chars(const std::string& s) {
  return static_cast<int>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `n` characters of a UTF-8 text.
std::string Head(const std::string& s, int n) {
  std::size_t i = 0;
  for (int seen = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == n) break;
      ++seen;
    }
  }
  return s.substr(0, i);
}

std::string Fit(const std::string& s, int width) {
  if (Chars(s) <= width) return s;
  if (width <= 1) return Head(s, width);
  return Head(s, width - 1) + kEllipsis;
}

// Splits a text into lines of at most `width` characters, at spaces where it can.
std::vector<std::string> Wrap(const std::string& s, int width) {
  std::vector<std::string> out;
  std::string rest = s;
  width = std::max(width, 1);
  while (Chars(rest) > width) {
    std::string head = Head(rest, width + 1);
    std::size_t cut = head.rfind(' ');
    if (cut == std::string::npos || cut == 0) {
      head = Head(rest, width);
      cut = head.size();
      out.push_back(head);
      rest = rest.substr(cut);
    } else {
      out.push_back(rest.substr(0, cut));
      rest = rest.substr(cut + 1);
    }
  }
  out.push_back(rest);
  return out;
}

class Layouter {
 public:
  explicit Layouter(const PageSetup& setup)
      : s_(setup),
        line_(setup.fontSize * kLineSpacing),
        char_(setup.fontSize * kCharAdvance),
        columns_(LineCharacters(setup)) {
    // The last two lines of the body are left to the page number.
    rows_ = std::max(1, static_cast<int>(std::floor((s_.height - s_.top - s_.bottom) / line_)) - 2);
    NewPage();
  }

  int Columns() const { return columns_; }

  // Starts a new page unless `n` more lines fit on this one (or the page is still empty).
  void Need(int n) {
    if (used_ > 0 && used_ + n > rows_) NewPage();
  }
  // An empty line, left out at the top of a page.
  void Gap() {
    if (used_ > 0 && used_ < rows_) ++used_;
  }
  bool AtTop() const { return used_ == 0; }

  // One line of texts at character columns.
  void Line(const std::vector<std::pair<int, std::string>>& cells, bool bold) {
    Need(1);
    const double y = Baseline();
    for (const auto& [column, text] : cells)
      if (!text.empty()) pages_.back().texts.push_back({s_.left + column * char_, y, text, bold});
    ++used_;
  }
  // A rule under the line just written, from column `from` over `chars` characters.
  void Rule(int from, int chars) {
    const double y = Baseline() - line_ + s_.fontSize * 0.3;
    pages_.back().lines.push_back({s_.left + from * char_, y, s_.left + (from + chars) * char_, y});
  }

  std::vector<ReportPage> Finish(const LangText& t) {
    const std::string total = std::to_string(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      const std::string text = FormatText(t.Text(msg::kReportPage), {std::to_string(i + 1), total});
      const double x = (s_.width - Chars(text) * char_) / 2;
      pages_[i].texts.push_back({std::max(x, s_.left), s_.height - s_.bottom, text, false});
    }
    return std::move(pages_);
  }

 private:
  double Baseline() const { return s_.top + s_.fontSize + used_ * line_; }
  void NewPage() {
    pages_.emplace_back();
    used_ = 0;
  }

  PageSetup s_;
  double line_, char_;
  int columns_;
  int rows_ = 1;
  int used_ = 0;
  std::vector<ReportPage> pages_;
};

// "label: value" rows with the values in one column; a long value wraps under itself.
void Fields(Layouter& out, const std::vector<std::pair<std::string, std::string>>& fields, int indent) {
  int labelWidth = 0;
  for (const auto& [label, value] : fields) labelWidth = std::max(labelWidth, Chars(label) + 1);
  // A label column wider than half the line would leave the values too little room.
  labelWidth = std::min(labelWidth, out.Columns() / 2);
  const int valueColumn = indent + labelWidth + 1;
  for (const auto& [label, value] : fields) {
    const std::vector<std::string> lines = Wrap(value, out.Columns() - valueColumn);
    out.Need(static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::vector<std::pair<int, std::string>> cells;
      if (i == 0) cells.emplace_back(indent, Fit(label + ":", labelWidth));
      cells.emplace_back(valueColumn, lines[i]);
      out.Line(cells, false);
    }
  }
}

void Table(Layouter& out, const ReportTable& table, int indent) {
  const std::size_t n = table.headings.size();
  if (n == 0) return;
  std::vector<int> widths(n, 0);
  for (std::size_t c = 0; c < n; ++c) widths[c] = Chars(table.headings[c]);
  for (const auto& row : table.rows)
    for (std::size_t c = 0; c < n && c < row.size(); ++c) widths[c] = std::max(widths[c], Chars(row[c]));
  // Narrow the widest column until the table fits the line.
  const int room = out.Columns() - indent - kColumnGap * static_cast<int>(n - 1);
  auto total = [&] {
    int sum = 0;
    for (int w : widths) sum += w;
    return sum;
  };
  while (total() > room) {
    auto widest = std::max_element(widths.begin(), widths.end());
    if (*widest <= 1) break;
    --*widest;
  }
  std::vector<int> at(n, indent);
  for (std::size_t c = 1; c < n; ++c) at[c] = at[c - 1] + widths[c - 1] + kColumnGap;
  const int span = at[n - 1] + widths[n - 1] - indent;

  auto cells = [&](const std::vector<std::string>& texts) {
    std::vector<std::pair<int, std::string>> out_;
    for (std::size_t c = 0; c < n && c < texts.size(); ++c) out_.emplace_back(at[c], Fit(texts[c], widths[c]));
    return out_;
  };
  auto heading = [&] {
    out.Line(cells(table.headings), true);
    out.Rule(indent, span);
  };
  // The heading row goes with the first row.
  out.Need(table.rows.empty() ? 1 : 2);
  heading();
  for (const auto& row : table.rows) {
    out.Need(1);
    if (out.AtTop()) heading();
    out.Line(cells(row), false);
  }
}

}  // namespace

int LineCharacters(const PageSetup& setup) {
  const double width = setup.width - setup.left - setup.right;
  return std::max(20, static_cast<int>(std::floor(width / (setup.fontSize * kCharAdvance) + 1e-9)));
}

std::vector<ReportPage> LayoutReport(const ReportDocument& doc, const PageSetup& setup, const LangText& t) {
  Layouter out(setup);
  if (!doc.title.empty()) {
    out.Line({{0, Fit(doc.title, out.Columns())}}, true);
    out.Gap();
  }
  Fields(out, doc.heading, 0);
  for (const ReportSection& section : doc.sections) {
    out.Gap();
    // A title keeps its first row (and a table's heading row) on its page.
    out.Need(section.tables.empty() || !section.fields.empty() ? 2 : 3);
    if (!section.title.empty()) out.Line({{0, Fit(section.title, out.Columns())}}, true);
    Fields(out, section.fields, kIndent);
    for (const ReportTable& table : section.tables) {
      if (!section.fields.empty()) out.Gap();
      Table(out, table, kIndent);
    }
  }
  return out.Finish(t);
}

}  // namespace qrt
