// Feeds arbitrary bytes to the profile reader and applies what it reads to a new data set.
// A profile taken is never half applied, and the listing of its result applied to that
// result changes nothing (every value is held already).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "files/file_flows.h"
#include "files/profile.h"
#include "lang/lang_text.h"
#include "model/model_info.h"

namespace {

const qrt::LangText& English() {
  static const qrt::LangText t = [] {
    qrt::LangText table;
    qrt::LangHeader header;
    table.Load(QRT_SOURCE_DATA_DIR "/lang/qrt506M_en.lng", header);
    return table;
  }();
  return t;
}

const qrt::RadioImage& Base() {
  static const qrt::RadioImage image = [] {
    qrt::RadioImage i;
    qrt::NewDataSet(i, qrt::DefaultModelRecord());
    return i;
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<qrt::ProfileEntry> entries;
  if (qrt::ParseProfile(text, entries).message != 0) return 0;
  qrt::RadioImage image = Base();
  if (qrt::ApplyProfile(image, entries, English()).message != 0) {
    if (image.working != Base().working) std::abort();
    return 0;
  }
  const std::string listing = qrt::FormatProfile(image, true);
  if (qrt::ParseProfile(listing, entries).message != 0) std::abort();
  const qrt::ImageBytes before = image.working;
  if (qrt::ApplyProfile(image, entries, English()).message != 0 || image.working != before) std::abort();
  return 0;
}
