#pragma once
// The text report of a data set: one section per data area, each built by a function of
// its own from the same item formatters the editors use. The CLI prints it as text; the
// printed report lays out the same sections.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/radio_image.h"

namespace qrt {

class LangText;

struct ReportTable {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;  // each row has one cell per heading
};

struct ReportSection {
  std::string title;
  std::vector<std::pair<std::string, std::string>> fields;  // label, value
  std::vector<ReportTable> tables;
};

using ReportSectionFn = ReportSection (*)(const RadioImage& image, const LangText& t);

// The sections in report order. An editor adds its section by adding its function here.
std::span<const ReportSectionFn> ReportSections();

std::vector<ReportSection> BuildReport(const RadioImage& image, const LangText& t);

// The printed report: a heading (the document's title, then program, model, data file and
// date as label and value) above the sections.
struct ReportDocument {
  std::string title;
  std::string name;  // what a reader or print queue calls it: the data file's name, else the title
  std::vector<std::pair<std::string, std::string>> heading;
  std::vector<ReportSection> sections;
};
// `dataFile` is the name the data set was opened or saved as (empty: not saved yet);
// `date` is shown as given (ReportDate gives the present one).
ReportDocument BuildReportDocument(const RadioImage& image, const LangText& t, const std::string& dataFile,
                                   const std::string& date);
// The local date and time as "2026-12-13 09:41".
std::string ReportDate();
// "qrt506m 1.0.0"
std::string ProgramText();
// Plain text: a title line per section, "label: value" lines, tables with aligned columns.
std::string RenderReportText(const std::vector<ReportSection>& sections);

// Item formatters of the areas that have no editor of their own yet.
// Fixed channel table entry 0-15: its frequency, or empty when the entry holds none.
std::string FixedChannelText(const RadioImage& image, int index);
// Embedded message line 0 or 1: the text up to its first 0 byte, unprintable bytes as "?".
std::string EmbeddedLineText(const RadioImage& image, int line);

// Report sections, also usable one by one.
ReportSection ModelSection(const RadioImage& image, const LangText& t);
ReportSection ChannelSection(const RadioImage& image, const LangText& t);
ReportSection FixedChannelSection(const RadioImage& image, const LangText& t);
ReportSection FeatureSection(const RadioImage& image, const LangText& t);
ReportSection PasswordSection(const RadioImage& image, const LangText& t);
ReportSection KeySection(const RadioImage& image, const LangText& t);
ReportSection ScanSection(const RadioImage& image, const LangText& t);
ReportSection ToneTableSection(const RadioImage& image, const LangText& t);
ReportSection TestFrequencySection(const RadioImage& image, const LangText& t);
ReportSection EmbeddedMessageSection(const RadioImage& image, const LangText& t);

}  // namespace qrt
