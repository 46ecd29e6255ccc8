/*
 * Converts settings values to and from text. Model records become colon-joined upper-case hex
 * bytes, and window placements become ten colon-joined integers. The parsers split the trimmed
 * text on ':' and reject the whole value if the field count or any field is wrong. PortShortName
 * shortens a device path for display.
 */
#include "ui/settings_format.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <vector>

#include "util/text.h"

namespace qrt {
namespace {

// Each separator closes a field, so "" gives one empty field and "a::b" gives three, the middle
// one empty; callers then fail on field count or emptiness.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = text.find(sep, start);
    out.push_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return out;
}

// A whole field as a signed integer: decimal, or hex with "0x" (the "%i" forms).
std::optional<int> ParseInt(std::string_view s) {
  // Only the whole field is trimmed, so "- 5" leaves " 5" after the sign, and from_chars rejects
  // the space.
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // The size test needs a digit after the prefix; "0x" alone stays decimal, parses as "0" and
  // fails on the leftover "x".
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  long long v = 0;
  // A value too large for long long comes back as an error code, not wrapped; "-2147483648" parses
  // as 2147483648 and is negated to INT_MIN.
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::string FormatModelSetting(const ModelRecord& record) {
  std::string out;
  // 16 bytes of two digits plus 15 separators gives 47 characters.
  out.reserve(47);
  // "%02X" of one byte writes two characters plus the terminating NUL.
  char buf[4];
  for (std::size_t i = 0; i < record.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(record[i]));
    if (i) out += ':';
    out += buf;
  }
  return out;
}

std::optional<ModelRecord> ParseModelSetting(std::string_view text) {
  const auto fields = Split(Trim(text), ':');
  ModelRecord record{};
  // "AA:BB" fails here on count, and so does a trailing ':', which adds an empty field.
  if (fields.size() != record.size()) return std::nullopt;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view f = fields[i];
    // Fields are not trimmed, so " A" fails; lower-case digits pass, and two hex digits always fit
    // a byte.
    if (f.empty() || f.size() > 2) return std::nullopt;
    unsigned v = 0;
    const auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), v, 16);
    if (ec != std::errc() || ptr != f.data() + f.size()) return std::nullopt;
    record[i] = static_cast<std::uint8_t>(v);
  }
  return record;
}

std::string PortShortName(std::string_view path) {
  constexpr auto npos = std::string_view::npos;
  std::size_t slash = path.rfind('/');
  if (slash == npos) return std::string(path);
  // A number alone names nothing (pseudo-terminals are /dev/pts/0, /dev/pts/1, ...): the
  // folder it is numbered in goes with it.
  const std::string_view last = path.substr(slash + 1);
  // "/dev/pts/0" moves the cut from the slash at 8 to the one at 4, giving "pts/0". "/0" keeps
  // "0", because the slash at 0 is left in place.
  if (!last.empty() && last.find_first_not_of("0123456789") == npos && slash > 0) slash = path.rfind('/', slash - 1);
  return std::string(path.substr(slash == npos ? 0 : slash + 1));
}

std::string FormatPlacement(const WindowPlacement& p) {
  char buf[160];
  // Ten ints of at most 11 characters plus 9 colons is 119, within the buffer.
  std::snprintf(buf, sizeof buf, "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", p.flags, p.showState, p.minX, p.minY, p.maxX, p.maxY,
                p.left, p.top, p.right, p.bottom);
  return buf;
}

std::optional<WindowPlacement> ParsePlacement(std::string_view text) {
  const auto fields = Split(Trim(text), ':');
  if (fields.size() != 10) return std::nullopt;
  int v[10];
  for (std::size_t i = 0; i < 10; ++i) {
    const auto n = ParseInt(fields[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  // The fields go back in the struct's declaration order, the same order FormatPlacement writes.
  return WindowPlacement{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
}

WindowPlacement PlacementToStore(WindowPlacement p) {
  // flags 2 with state 2 stores 3; flags 0 with state 2 stores 1.
  if (p.showState == kShowMinimized) p.showState = (p.flags & kRestoreToMaximized) ? kShowMaximized : kShowNormal;
  return p;
}

}  // namespace qrt
