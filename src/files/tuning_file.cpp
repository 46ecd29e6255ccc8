/*
 * Moves srgurn data between memory and its 160-byte file. Building fills the file with 0xFF,
 * stamps the header and copies the identity and the values to their fixed offsets; writing saves
 * that through the crash-safe write. Reading checks the header, then the length, then copies both
 * fields back.
 */
#include "files/tuning_file.h"

#include <algorithm>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_header.h"
#include "files/file_layout.h"

namespace qrt {

std::array<std::uint8_t, tunfile::kSize> BuildTuningFile(const TuningData& data) {
  std::array<std::uint8_t, tunfile::kSize> file{};
  // Bytes that nothing below sets stay 0xFF, as WriteFileHeader expects.
  file.fill(0xFF);
  WriteFileHeader(file.data(), filehdr::kTuningMarker);
  std::copy(data.identity.begin(), data.identity.end(), file.begin() + tunfile::Identity.offset);
  std::copy(data.values.begin(), data.values.end(), file.begin() + tunfile::Values.offset);
  return file;
}

FileWriteResult WriteTuningFile(const TuningData& data, const std::string& path) {
  const auto file = BuildTuningFile(data);
  return WriteFileAtomically(path, file);
}

FileResult ParseTuningFile(const std::uint8_t* bytes, std::size_t size, TuningData& out, FileSignature* signature) {
  const FileResult header = CheckFileHeader(bytes, size, filehdr::kTuningMarker, signature);
  if (header != kFileOk) return header;
  // The header check comes first, so a foreign or wrong-kind file is named as such even when it is
  // also short.
  if (size < tunfile::kSize) return kFileTruncated;
  std::copy_n(bytes + tunfile::Identity.offset, out.identity.size(), out.identity.begin());
  std::copy_n(bytes + tunfile::Values.offset, out.values.size(), out.values.begin());
  return kFileOk;
}

FileResult ReadTuningFile(TuningData& data, const std::string& path, FileSignature* signature) {
  std::vector<std::uint8_t> bytes;
  if (const SysStatus read = ReadFileHead(path, tunfile::kSize, bytes); !read.Ok())
    return read.status == SysResult::kNotRegular ? kFileNotRegular : kFileCannotOpen;
  TuningData loaded;
  const FileResult result = ParseTuningFile(bytes.data(), bytes.size(), loaded, signature);
  // Parsing goes into a local copy, so a failed read leaves `data` as it was.
  if (result == kFileOk) data = loaded;
  return result;
}

}  // namespace qrt
