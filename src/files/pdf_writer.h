#pragma once
// A plain PDF 1.4 file of report pages, without any library: the standard Courier and
// Courier-Bold fonts (every PDF reader has them, so nothing is embedded) and text in the
// WinAnsi encoding.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "model/report_layout.h"

namespace qrt {

// The document information a reader shows in its title bar and properties.
struct PdfInfo {
  std::string title;    // UTF-8
  std::string created;  // a PDF date (PdfDate); empty: none
};

// `when` in local time with its offset from UTC: "D:20261213094100+01'00'".
std::string PdfDate(std::time_t when);

// The whole file.
std::string BuildPdf(const std::vector<ReportPage>& pages, const PageSetup& setup, const PdfInfo& info);

// UTF-8 to the WinAnsi (Windows-1252) bytes of the standard fonts; a character they lack
// becomes "?".
std::string WinAnsiText(std::string_view utf8);

}  // namespace qrt
