#pragma once
// The 64-byte header shared by data files and srgurn data files.
#include <cstddef>
#include <cstdint>

#include "files/data_file.h"

namespace qrt {

// Puts the signature, the version and `marker` into a header whose other bytes the caller
// has already filled (0xFF).
void WriteFileHeader(std::uint8_t* header, std::uint8_t marker);

// Checks the signature and the marker of the first `size` bytes of a file. A file that
// ends before the marker is kFileTruncated if what it has matches the signature; on
// kFileForeign the first ten bytes (missing ones 0) go to *signature.
FileResult CheckFileHeader(const std::uint8_t* data, std::size_t size, std::uint8_t marker, FileSignature* signature);

}  // namespace qrt
