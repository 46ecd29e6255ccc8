/*
 * Joins each row's cells with TAB and the rows with LF; headings, when given, come first with
 * their own LF, so no rows plus headings yield just that line.
 */
#include "editors/clip_text.h"

namespace qrt {
namespace {

void AppendRow(std::string& out, const ClipRow& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += '\t';
    out += row[i];
  }
}

}  // namespace

std::string BuildClipText(const std::vector<ClipRow>& rows, const ClipRow* headings) {
  std::string out;
  if (headings != nullptr) {
    AppendRow(out, *headings);
    out += '\n';
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += '\n';
    AppendRow(out, rows[r]);
  }
  return out;
}

}  // namespace qrt
