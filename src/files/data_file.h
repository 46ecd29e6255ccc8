#pragma once
// The data file (.dat): one complete data set, the 2048-byte image behind a 64-byte header
// that names the product, the format version and the model. Layout in files/file_layout.h.
#include <array>
#include <cstdint>
#include <string>

#include "model/radio_image.h"

namespace qrt {

// Results of the file readers and writers.
enum FileResult : int {
  kFileOk = 0,
  kFileCannotOpen = 1,     // cannot open (read) or cannot create/write (write); errno beside it
  kFileForeign = 2,        // the first ten bytes are not "QRT506M" FF FF FF; they are handed back
  kFileModelInvalid = 5,   // the model record in the header is not an accepted model
  kFileMarkerMissing = 6,  // byte 32 does not mark a file of the expected kind
  kFileTruncated = 7,      // a valid beginning, but the file ends before its layout does
  kFileNotRegular = 8,     // a device, pipe, socket or folder: refused before any read
};

using FileSignature = std::array<std::uint8_t, 10>;

// The 2113 bytes of a data file for the working image (key byte 0).
std::array<std::uint8_t, 2113> BuildDataFile(const RadioImage& image);

// Writes the working image to `path` (crash-safe: the old file stays intact on failure).
// Returns kFileOk or kFileCannotOpen with the errno value in *sysError.
int WriteDataFile(const RadioImage& image, const std::string& path, int* sysError = nullptr);

// Reads a data file into image.transfer. image.transfer is changed only when the whole
// file was read and every check passed (kFileOk); image.working is never touched. With
// kFileForeign the first ten bytes of the file (missing ones 0) are put in *signature.
// The file's whole size goes to *fileSize when given (bytes past the layout are ignored).
int ReadDataFile(RadioImage& image, const std::string& path, FileSignature* signature = nullptr,
                 std::uint64_t* fileSize = nullptr);

// The same checks and decoding on bytes already in memory; `out` is written only on kFileOk.
// Both model records must be accepted, the header's copy and the image's own (a save
// writes the image's into the header, so a file accepted for the copy alone would open
// once and never again).
int ParseDataFile(const std::uint8_t* data, std::size_t size, ImageBytes& out, FileSignature* signature);

}  // namespace qrt
