/*
 * Builds a whole PDF 1.4 file as one string from report pages. NextChar decodes UTF-8, and the
 * text goes two ways: page text is mapped to Windows-1252 bytes and escaped into string literals,
 * while the title is written as UTF-16BE hex. BuildPdf puts the objects in a fixed numbered order,
 * writes them while recording each one's byte offset, and ends with the cross-reference table and
 * trailer that point at those offsets. PdfDate formats a time for the information object's
 * creation date.
 */
#include "files/pdf_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "model/encoding.h"
#include "util/sys.h"

namespace qrt {
namespace {

// The characters of Windows-1252 at 0x80-0x9F; 0 where the code is unused.
constexpr char32_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 character at `i`; a malformed byte reads as U+FFFD.
char32_t NextChar(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i++);
  if (b < 0x80) return b;
  // The lead byte gives the count of continuation bytes: F0 and up three, E0 two, C0 one; a stray
  // continuation byte (80-BF) is malformed.
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  // A sequence that runs past the end gives U+FFFD and uses up only its lead byte.
  if (more < 0 || i + static_cast<std::size_t>(more) > s.size()) return 0xFFFD;
  // Keeps the lead byte's payload bits: 0x3F >> 1 = 0x1F for one continuation byte, 0x0F for two,
  // 0x07 for three.
  char32_t c = b & (0x3F >> more);
  for (; more > 0; --more) {
    // The bad byte is not used up, so the next call reads it again as a new lead byte.
    if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (byte(i++) & 0x3F);
  }
  return c;
}

std::string Number(double v) {
  std::string s = FormatFixed(v, 2);
  while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
    const bool point = s.back() == '.';
    s.pop_back();
    if (point) break;
  }
  return s;
}

// A PDF string literal of WinAnsi bytes.
std::string Literal(std::string_view utf8) {
  std::string out = "(";
  for (const char ch : WinAnsiText(utf8)) {
    const auto b = static_cast<unsigned char>(ch);
    // Parentheses and the backslash are escaped with a backslash, which PDF literal strings
    // require.
    if (ch == '(' || ch == ')' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b >= 0x7F) {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + ")";
}

// A text string of the document information in UTF-16BE, so that a data file's name keeps
// every character.
std::string TextString(std::string_view utf8) {
  // The FEFF byte order mark makes readers take the hex string as UTF-16BE.
  std::string out = "<FEFF";
  const auto unit = [&out](unsigned u) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", u & 0xFFFFU);
    out += hex;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextChar(utf8, i);
    // A character above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
    // gives D83D and DE00.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      unit(0xD800U + ((static_cast<unsigned>(c) - 0x10000U) >> 10));
      unit(0xDC00U + ((static_cast<unsigned>(c) - 0x10000U) & 0x3FFU));
    } else {
      // A value above U+10FFFF has no UTF-16 form and is written as U+FFFD.
      unit(c > 0x10FFFF ? 0xFFFDU : static_cast<unsigned>(c));
    }
  }
  return out + ">";
}

// Page positions count y from the top and PDF counts it from the bottom, so each y is written as
// the page height minus y; bold text uses F2, other text F1.
std::string PageContent(const ReportPage& page, const PageSetup& setup) {
  std::string out;
  const std::string size = Number(setup.fontSize);
  for (const PageText& t : page.texts) {
    out += "BT /" + std::string(t.bold ? "F2 " : "F1 ") + size + " Tf " + Number(t.x) + " " +
           Number(setup.height - t.y) + " Td " + Literal(t.text) + " Tj ET\n";
  }
  if (!page.lines.empty()) {
    // One line width of 0.5 is set for all the lines, and only when the page has lines.
    out += "0.5 w\n";
    for (const PageLine& l : page.lines)
      out += Number(l.x1) + " " + Number(setup.height - l.y1) + " m " + Number(l.x2) + " " +
             Number(setup.height - l.y2) + " l S\n";
  }
  return out;
}

}  // namespace

// ASCII and U+00A0-U+00FF keep their own byte value; any other character is looked up in the
// 0x80-0x9F table and stays '?' if it is not there.
std::string WinAnsiText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextChar(utf8, i);
    char b = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      b = static_cast<char>(c);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kHighControls[k] != 0 && kHighControls[k] == c) b = static_cast<char>(0x80 + k);
    }
    out += b;
  }
  return out;
}

// Empty when the local time or its formatting fails; BuildPdf then leaves out /CreationDate.
std::string PdfDate(std::time_t when) {
  std::tm local{};
  if (sys::LocalTime(when, local) != SysResult::kOk) return {};
  char stamp[16];
  if (std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local) == 0) return {};
  // Zones lie within a day of UTC.
  const long offset = std::clamp(sys::UtcOffsetMinutes(when), -24L * 60, 24L * 60);
  // Sign and size are split: an offset of -330 minutes gives -05'30'.
  const int minutes = static_cast<int>(offset < 0 ? -offset : offset);
  char zone[32];
  std::snprintf(zone, sizeof zone, "%c%02d'%02d'", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return std::string("D:") + stamp + zone;
}

std::string BuildPdf(const std::vector<ReportPage>& pages, const PageSetup& setup, const PdfInfo& info) {
  // Objects: 1 catalog, 2 page tree, 3 and 4 the fonts, 5 the information, then a page
  // and its content for each page.
  std::vector<std::string> objects;
  // Page i is object 6+2i and its content is 7+2i, so the second page is 8 0 R with content 9.
  const std::size_t firstPage = 6;
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) kids += ' ';
    kids += std::to_string(firstPage + 2 * i) + " 0 R";
  }
  objects.emplace_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  objects.emplace_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
  objects.emplace_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >>");
  std::string information = "<< /Title " + TextString(info.title) + " /Producer (qrt506m)";
  if (!info.created.empty()) information += " /CreationDate (" + info.created + ")";
  objects.push_back(information + " >>");
  const std::string box = "[0 0 " + Number(setup.width) + " " + Number(setup.height) + "]";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::size_t content = firstPage + 2 * i + 1;
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox " + box +
                      " /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " + std::to_string(content) +
                      " 0 R >>");
    const std::string stream = PageContent(pages[i], setup);
    // /Length counts the stream's bytes; each content line ends in a newline, so endstream starts
    // on its own line.
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream");
  }

  // The binary comment line tells transfer programs that the file is not plain text.
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is written, because the xref table needs the byte
    // where each object starts.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // Entry 0 heads the free list, so the count is the number of objects plus one.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    // Each entry is exactly 20 bytes: a ten-digit offset, a space, generation 00000, a space, "n",
    // a space and a newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out += entry;
  }
  // Root points to the catalog (object 1), Info to the information (object 5), and startxref to
  // the byte where the xref table starts.
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace qrt
