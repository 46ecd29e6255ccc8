// Feeds arbitrary bytes to the srgurn data file reader through a real file. Inputs whose
// first byte is odd get a valid srgurn header in front.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_layout.h"
#include "files/tuning_file.h"

namespace {

struct Scratch {
  std::string dir;
  Scratch() {
    // Memory-backed when available: rewriting a file on a disk file system costs far
    // more than the reader under test.
    std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzz_tunfile_XXXXXX";
    const char* made = ::mkdtemp(tmpl.data());
    if (made == nullptr) std::abort();
    dir = made;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  std::vector<std::uint8_t> bytes;
  if (size > 0 && (data[0] & 1) != 0) {
    const auto valid = qrt::BuildTuningFile({});
    bytes.assign(valid.begin(), valid.begin() + qrt::tunfile::Header.size);
    bytes.insert(bytes.end(), data + 1, data + size);
  } else {
    bytes.assign(data, data + size);
  }

  const std::string path = scratch.dir + "/fuzz.tun";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  qrt::TuningData data2;
  data2.values.fill(0x5A);
  data2.identity.fill(0x5A);
  const qrt::TuningData before = data2;
  qrt::FileSignature sig{};
  const qrt::FileResult result = qrt::ReadTuningFile(data2, path, &sig);
  if (result != qrt::kFileOk) {
    if (data2.values != before.values || data2.identity != before.identity) std::abort();
    return 0;
  }
  // A file that passed is exactly what the writer makes of what was read, apart from the
  // header bytes the reader does not look at.
  const auto rebuilt = qrt::BuildTuningFile(data2);
  for (std::size_t i = qrt::tunfile::Header.size; i < rebuilt.size(); ++i)
    if (rebuilt[i] != bytes[i]) std::abort();
  return 0;
}
