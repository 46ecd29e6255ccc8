#pragma once
// Whole profiles as text: the listing `get` prints ("KEY = VALUE" lines in the value forms
// of value_form.h), read back and applied to a data set as the editors would apply each
// value.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_result.h"
#include "model/radio_image.h"

namespace qrt {

class LangText;

struct ProfileEntry {
  int line = 0;  // 1-based
  std::string key;
  std::string value;
};

// What reading or applying a profile found: kFileOk, or kFileRefused with the message
// number that refuses `line` (and the key and value given there).
struct [[nodiscard]] ProfileFindings {
  FileResult status = kFileOk;
  int message = 0;  // with kFileRefused: the message number that refuses `line`
  int line = 0;
  int firstLine = 0;  // msg::kProfileKeyTwice: the line that gave the key first
  std::string key, value;
  std::vector<std::pair<int, int>> warnings;  // line, message of a value stored with a warning
};

// The listing of every value, one "KEY = VALUE" line each, in the editors' tree order.
std::string FormatProfile(const RadioImage& image, bool showSecrets);

// Reads the lines; `#` comments and blank lines are skipped, blanks around key and value
// ignored. kFileOk, or kFileRefused with the line and its message: msg::kProfileBadLine for
// a line without "KEY =", msg::kUnknownKey for an unknown key, msg::kProfileKeyTwice for a
// key given a second time.
ProfileFindings ParseProfile(std::string_view text, std::vector<ProfileEntry>& entries);

// Applies the entries in an order that rebuilds what a full listing was taken from: the
// QT/DQT table before the channels that use it, the features before the channels' VOX, the
// channels before the scan settings that name them; and again while a value waits for
// another one. A value greyed by another setting takes the value the listing gives once
// nothing else would change it. kFileOk (values stored with a warning listed in
// `warnings`), or kFileRefused with the first refused line; `image` is then unchanged.
ProfileFindings ApplyProfile(RadioImage& image, std::span<const ProfileEntry> entries, const LangText& t);

}  // namespace qrt
