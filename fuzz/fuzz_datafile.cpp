// Feeds arbitrary bytes to the data file reader through a real file, then runs what an
// open does with a file that passed: commit, post-load fix-up, and the report, which
// formats every area of the (arbitrary) image. Inputs whose first byte is odd get a valid
// header in front, so that the fuzzer spends its time on image contents and lengths.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/file_flows.h"
#include "files/file_layout.h"
#include "lang/lang_text.h"
#include "model/model_info.h"
#include "model/report.h"

namespace {

struct Scratch {
  std::string dir;
  Scratch() {
    // Memory-backed when available: rewriting a file on a disk file system costs far
    // more than the reader under test.
    std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzz_datafile_XXXXXX";
    const char* made = ::mkdtemp(tmpl.data());
    if (made == nullptr) std::abort();
    dir = made;
  }
};

const std::vector<std::uint8_t>& ValidHeader() {
  static const std::vector<std::uint8_t> header = [] {
    qrt::RadioImage image;
    image.ClearImage();
    image.SetModel(qrt::DefaultModelRecord());
    const auto file = qrt::BuildDataFile(image);
    return std::vector<std::uint8_t>(file.begin(), file.begin() + qrt::datafile::Header.size);
  }();
  return header;
}

class SilentUi : public qrt::FileUi {
 public:
  qrt::Answer Show(const qrt::MessageBox&) override { return qrt::Answer::kCancel; }
  std::optional<std::string> ChooseOpenPath(const std::string&, const std::string&) override { return {}; }
  std::optional<std::string> ChooseSavePath(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  static const qrt::LangText texts;  // empty table: every lookup gives ""
  std::vector<std::uint8_t> bytes;
  if (size > 0 && (data[0] & 1) != 0) {
    bytes = ValidHeader();
    bytes.insert(bytes.end(), data + 1, data + size);
  } else {
    bytes.assign(data, data + size);
  }

  const std::string path = scratch.dir + "/fuzz.dat";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  qrt::RadioImage image;
  image.transfer.fill(0xA5);
  qrt::FileSignature sig{};
  const qrt::FileResult result = qrt::ReadDataFile(image, path, &sig);
  if (result != qrt::kFileOk) {
    // A refused file never reaches the transfer image.
    for (std::uint8_t b : image.transfer)
      if (b != 0xA5) std::abort();
    (void)qrt::ReadFailureBox(result, sig, path, texts);
    return 0;
  }
  if (bytes.size() < qrt::datafile::kSize) std::abort();
  // Decoding is the XOR with the file's key, byte for byte.
  const std::uint8_t key = bytes[qrt::datafile::kKey];
  for (std::size_t i = 0; i < qrt::kImageSize; ++i) {
    const std::size_t at = i < qrt::datafile::kImageSplit
                               ? qrt::datafile::ImageLow.offset + i
                               : qrt::datafile::ImageHigh.offset + i - qrt::datafile::kImageSplit;
    if (image.transfer[i] != (bytes[at] ^ key)) std::abort();
  }

  qrt::Document doc = qrt::NewDocument(scratch.dir);
  SilentUi ui;
  if (qrt::OpenDataFile(image, doc, path, texts, ui) != qrt::kFileOk) std::abort();
  if (image.IsModified()) std::abort();
  (void)qrt::RenderReportText(qrt::BuildReport(image, texts));
  return 0;
}
