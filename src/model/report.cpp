/*
 * Builds the text report of a RadioImage as a list of sections, each with a title, label-value
 * fields and tables, and renders that list as aligned plain text. BuildReport calls each function
 * of kSections in turn. Most sections come from the generic GridSection and FormSection, which
 * take labels and cell texts from a page's description; the fixed channels and the embedded
 * message read the image directly. BuildReportDocument puts a heading of program, model, data file
 * and date above those sections. Widths are counted in code points, so multi-byte UTF-8 text still
 * lines up.
 */
#include "model/report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
#include "model/bench_frequencies.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "model/forms.h"
#include "model/key_assignment.h"
#include "model/layout.h"
#include "model/model_info.h"
#include "model/table_item.h"
#include "model/text_bytes.h"
#include "model/tone_table.h"
#include "util/sys.h"

namespace qrt {

// Only declared here; ProgramText appends its text to the program's name.
const char* CoreVersion();

namespace {

// Texts this report adds.

// Dialog labels carry mnemonic markers ("&Model Type:"); a report shows them plain.
std::string Label(const LangText& t, int number) { return PlainLabel(t.Text(number)); }

std::string Number(int n) { return std::to_string(n); }

// Display width of a UTF-8 text: one column per code point.
std::size_t Width(const std::string& s) {
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "µs", three bytes long,
  // has width 2.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void Pad(std::string& out, const std::string& cell, std::size_t width) {
  out += cell;
  // A cell already as wide as the column or wider gets no padding, instead of an unsigned
  // subtraction that wraps around.
  out.append(width > Width(cell) ? width - Width(cell) : 0, ' ');
}

void AppendTable(std::string& out, const ReportTable& table) {
  std::vector<std::size_t> widths(table.headings.size(), 0);
  // Each column is as wide as its widest heading or cell. Cells beyond the number of headings are
  // neither measured nor shown.
  for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = Width(table.headings[c]);
  for (const auto& row : table.rows)
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));

  auto line = [&](const std::vector<std::string>& cells) {
    std::string text = "  ";
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::string& cell = c < cells.size() ? cells[c] : std::string();
      // Every column but the last is padded and followed by two spaces. The last is written as it
      // is, and trailing spaces left by empty final cells are trimmed below.
      if (c + 1 < widths.size()) {
        Pad(text, cell, widths[c]);
        text += "  ";
      } else {
        text += cell;
      }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text;
    out += '\n';
  };
  line(table.headings);
  std::vector<std::string> rule;
  rule.reserve(widths.size());
  // The rule row is one run of dashes per column width, laid out like any other row: widths 2 and
  // 9 give "  --  ---------".
  for (std::size_t w : widths) rule.emplace_back(w, '-');
  line(rule);
  for (const auto& row : table.rows) line(row);
}

// A grid page as a table: the row numbers, then each described column's cells. A table of
// one row names that row as its editor does, by the table's title ("PF Key").
ReportSection GridSection(const RadioImage& image, const LangText& t, const TablePage& grid) {
  ReportSection s;
  s.title = t.Text(grid.titleMessage);
  ReportTable table;
  const bool single = grid.keys == TableKeys::kSingleRow;
  // The first column holds row numbers. For a one-row table it has an empty heading, and its
  // single cell is the table's title.
  table.headings.push_back(single ? std::string() : Label(t, msg::kNumberHeading));
  for (const TableColumn& c : grid.columns) table.headings.push_back(Label(t, c.headerMessage));
  table.rows.reserve(static_cast<std::size_t>(grid.rows));
  for (int row = 0; row < grid.rows; ++row) {
    std::vector<std::string> cells{single ? t.Text(grid.titleMessage) : Number(row + 1)};
    for (const TableColumn& c : grid.columns) cells.push_back(CellText(image, grid, row, c, t));
    table.rows.push_back(std::move(cells));
  }
  s.tables.push_back(std::move(table));
  return s;
}

// Every value row of a form page as "label: text", check boxes as their report texts.
ReportSection FormSection(const RadioImage& image, const LangText& t, const FormPage& page) {
  ReportSection s;
  s.title = t.Text(page.titleMessage);
  for (const FormItem& item : page.items)
    if (ItemHasValue(item)) s.fields.emplace_back(Label(t, item.labelMessage), ItemReportText(image, item, t));
  return s;
}

// In the order of the editors' tree; the data passwords follow the features they are set from.
constexpr ReportSectionFn kSections[] = {
    ModelSection, ChannelSection, FixedChannelSection,  FeatureSection,         PasswordSection,
    KeySection,   ScanSection,    TestFrequencySection, EmbeddedMessageSection, ToneTableSection};

}  // namespace

std::span<const ReportSectionFn> ReportSections() { return kSections; }

std::vector<ReportSection> BuildReport(const RadioImage& image, const LangText& t) {
  std::vector<ReportSection> sections;
  for (ReportSectionFn fn : ReportSections()) sections.push_back(fn(image, t));
  return sections;
}

ReportDocument BuildReportDocument(const RadioImage& image, const LangText& t, const std::string& dataFile,
                                   const std::string& date) {
  ReportDocument doc;
  doc.title = t.Text(msg::kReportTitle);
  doc.name = dataFile.empty() ? doc.title : dataFile;
  doc.sections = BuildReport(image, t);
  const ModelRecord record = image.Model();
  // A record whose name matches no known model is shown by the name it actually holds.
  const std::string model = ModelNameIndex(record) >= 0
                                ? ModelDisplayName(record)
                                : FormatText(t.Text(msg::kReportUnknownModel), {RecordNameText(record)});
  doc.heading = {{t.Text(msg::kReportProgram), ProgramText()},
                 {t.Text(msg::kReportModel), model + ", " + BandText(TypeCode(record))},
                 {t.Text(msg::kReportDataFile), dataFile.empty() ? t.Text(msg::kReportNotSaved) : dataFile},
                 {t.Text(msg::kReportDate), date}};
  return doc;
}

std::string ReportDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time cannot be read, the date is left empty rather than shown wrong.
  if (sys::LocalTime(now, local) != SysResult::kOk) return {};
  char text[32];
  // strftime returns the count of characters written. The 16-character date fits the 32-byte
  // buffer; a count of zero would give an empty string.
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return std::string(text, n);
}

std::string ProgramText() { return std::string("qrt506m ") + CoreVersion(); }

std::string RenderReportText(const std::vector<ReportSection>& sections) {
  std::string out;
  for (const auto& s : sections) {
    // Sections are separated by one blank line, with none before the first.
    if (!out.empty()) out += '\n';
    out += s.title;
    out += '\n';
    std::size_t labelWidth = 0;
    // The label column is one wider than the longest label, to make room for its colon, so every
    // value starts in the same column: labels of 4 and 10 characters give width 11.
    for (const auto& [label, value] : s.fields) labelWidth = std::max(labelWidth, Width(label) + 1);
    for (const auto& [label, value] : s.fields) {
      std::string text = "  ";
      Pad(text, label + ":", labelWidth);
      text += " ";
      text += value;
      out += text;
      out += '\n';
    }
    for (const auto& table : s.tables) AppendTable(out, table);
  }
  return out;
}

std::string FixedChannelText(const RadioImage& image, int index) {
  // An index outside the table gives the same empty text as an entry without a frequency, which
  // FixedChannelSection shows as kNone.
  if (index < 0 || index >= static_cast<int>(kFixedChannelEntries)) return {};
  return DecodeFrequency(image.At(fixedch::Entry(static_cast<std::size_t>(index)).offset));
}

std::string EmbeddedLineText(const RadioImage& image, int line) {
  if (line < 0 || line > 1) return {};
  constexpr std::size_t kLineSize = area::EmbeddedMessage.size / 2;
  return EmbeddedLineText(image.At(area::EmbeddedMessage.offset + kLineSize * static_cast<unsigned>(line)));
}

ReportSection ModelSection(const RadioImage& image, const LangText& t) {
  const ModelRecord record = image.Model();
  ReportSection s;
  s.title = t.Text(msg::kReportModelTitle);
  // The model list would show an unknown name as the 16-channel model; a report of a file
  // says what the file holds.
  const std::string model = ModelNameIndex(record) >= 0
                                ? ModelDisplayName(record)
                                : FormatText(t.Text(msg::kReportUnknownModel), {RecordNameText(record)});
  s.fields.emplace_back(Label(t, msg::kModelTypeLabel), model);
  s.fields.emplace_back(Label(t, msg::kFrequencyBandLabel), BandText(TypeCode(record)));
  return s;
}

ReportSection ChannelSection(const RadioImage& image, const LangText& t) {
  return GridSection(image, t, ChannelTable());
}

ReportSection FeatureSection(const RadioImage& image, const LangText& t) {
  return FormSection(image, t, FeaturesPage());
}

ReportSection PasswordSection(const RadioImage& image, const LangText& t) {
  return FormSection(image, t, PasswordsPage());
}

ReportSection KeySection(const RadioImage& image, const LangText& t) {
  ReportSection s = FormSection(image, t, KeyPage());
  ReportSection grid = GridSection(image, t, KeyTable());
  // The key page's fields and the key table's rows appear under one title; the grid section's own
  // title is dropped.
  s.tables = std::move(grid.tables);
  return s;
}

ReportSection ScanSection(const RadioImage& image, const LangText& t) { return FormSection(image, t, ScanPage()); }

ReportSection FixedChannelSection(const RadioImage& image, const LangText& t) {
  ReportSection s;
  s.title = t.Text(msg::kReportFixedTitle);
  ReportTable table;
  table.headings = {Label(t, msg::kNumberHeading), Label(t, msg::kReportFixedFrequency)};
  for (int i = 0; i < static_cast<int>(kFixedChannelEntries); ++i) {
    std::string text = FixedChannelText(image, i);
    // An entry with no frequency still gets a row, so the numbering stays 1 to
    // kFixedChannelEntries.
    if (text.empty()) text = t.Text(msg::kNone);
    table.rows.push_back({Number(i + 1), std::move(text)});
  }
  s.tables.push_back(std::move(table));
  return s;
}

ReportSection ToneTableSection(const RadioImage& image, const LangText& t) {
  return GridSection(image, t, ToneTablePage());
}

ReportSection TestFrequencySection(const RadioImage& image, const LangText& t) {
  return GridSection(image, t, TestFrequencyTable());
}

ReportSection EmbeddedMessageSection(const RadioImage& image, const LangText& t) {
  ReportSection s;
  const FormPage& page = MessagePage();
  s.title = t.Text(page.titleMessage);
  for (const FormItem& item : page.items)
    s.fields.emplace_back(t.Text(item.labelMessage), "\"" + ItemText(image, item, t) + "\"");
  return s;
}

}  // namespace qrt
