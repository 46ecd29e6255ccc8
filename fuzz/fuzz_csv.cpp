// Feeds arbitrary bytes to the CSV channel-list reader, with and without renumbering. A
// list it takes must come back unchanged: exported and imported again into the result, it
// gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/chirp_csv.h"
#include "fuzz_support.h"

using qrt::fuzz::English;
using qrt::fuzz::NewImage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool renumber = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const qrt::CsvImport result = qrt::ImportChannelsCsv(NewImage(), text, English(), renumber);
  if (result.status != qrt::kFileOk) return 0;
  for (const qrt::CsvRefusal& r : result.refused) (void)qrt::RefusalText(r, English());
  const std::string exported = qrt::ExportChannelsCsv(result.image, English());
  const qrt::CsvImport again = qrt::ImportChannelsCsv(result.image, exported, English());
  if (again.result != 0 || !again.refused.empty() || again.image.working != result.image.working) std::abort();
  return 0;
}
