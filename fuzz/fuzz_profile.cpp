// Feeds arbitrary bytes to the profile reader and applies what it reads to a new data set.
// A profile taken is never half applied, and the listing of its result applied to that
// result changes nothing (every value is held already).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "files/profile.h"
#include "fuzz_support.h"

using qrt::fuzz::English;
using qrt::fuzz::NewImage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<qrt::ProfileEntry> entries;
  if (qrt::ParseProfile(text, entries).status != qrt::kFileOk) return 0;
  qrt::RadioImage image = NewImage();
  if (qrt::ApplyProfile(image, entries, English()).status != qrt::kFileOk) {
    if (image.working != NewImage().working) std::abort();
    return 0;
  }
  const std::string listing = qrt::FormatProfile(image, true);
  if (qrt::ParseProfile(listing, entries).status != qrt::kFileOk) std::abort();
  const qrt::ImageBytes before = image.working;
  if (qrt::ApplyProfile(image, entries, English()).status != qrt::kFileOk || image.working != before) std::abort();
  return 0;
}
