#pragma once
// The plain text a table editor puts on the clipboard for "to Clip" and
// "to Clip(w/Title)": cells joined by TAB, rows by LF, no LF after the last row; with a
// title, one heading line ended by LF comes first. Pure logic without Qt.
#include <string>
#include <vector>

namespace qrt {

using ClipRow = std::vector<std::string>;

std::string BuildClipText(const std::vector<ClipRow>& rows, const ClipRow* headings = nullptr);

}  // namespace qrt
