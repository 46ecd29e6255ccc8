#pragma once
// A plain PDF 1.4 file of report pages, without any library: the standard Courier and
// Courier-Bold fonts (every PDF reader has them, so nothing is embedded) and text in the
// WinAnsi encoding.
#include <string>
#include <string_view>
#include <vector>

#include "model/report_layout.h"

namespace qrt {

// The whole file. `title` goes into the document information.
std::string BuildPdf(const std::vector<ReportPage>& pages, const PageSetup& setup, std::string_view title);

// UTF-8 to the WinAnsi (Windows-1252) bytes of the standard fonts; a character they lack
// becomes "?".
std::string WinAnsiText(std::string_view utf8);

// Writes the file as the data files are written (whole or not at all). 0 or an errno value.
int WritePdfFile(const std::string& path, const std::vector<ReportPage>& pages, const PageSetup& setup,
                 std::string_view title);

}  // namespace qrt
