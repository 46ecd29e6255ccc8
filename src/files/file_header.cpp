/*
 * Writes and checks the start of the program's files: a signature, a version and a marker byte
 * naming the file kind. CheckFileHeader reports foreign, truncated, wrong marker or ok, checked in
 * that order.
 */
#include "files/file_header.h"

#include <algorithm>
#include <cstring>

#include "files/file_layout.h"

namespace qrt {

void WriteFileHeader(std::uint8_t* header, std::uint8_t marker) {
  std::copy(filehdr::kSignature.begin(), filehdr::kSignature.end(), header + filehdr::Signature.offset);
  std::copy(filehdr::kVersion.begin(), filehdr::kVersion.end(), header + filehdr::Version.offset);
  header[filehdr::kMarker] = marker;
}

FileResult CheckFileHeader(const std::uint8_t* data, std::size_t size, std::uint8_t marker, FileSignature* signature) {
  const std::size_t n = std::min<std::size_t>(size, filehdr::Signature.size);
  // Only the bytes present are compared, so an empty or short file with a matching start is
  // reported truncated, not foreign.
  if (n > 0 && std::memcmp(data, filehdr::kSignature.data(), n) != 0) {
    if (signature != nullptr) {
      signature->fill(0);
      std::copy_n(data, n, signature->begin());
    }
    return kFileForeign;
  }
  if (size <= filehdr::kMarker) return kFileTruncated;
  if (data[filehdr::kMarker] != marker) return kFileMarkerMissing;
  return kFileOk;
}

}  // namespace qrt
