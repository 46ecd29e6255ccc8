#pragma once
// The data file (.dat): one complete data set, the 2048-byte image behind a 64-byte header
// that names the product, the format version and the model. Layout in files/file_layout.h.
#include <array>
#include <cstdint>
#include <string>

#include "files/atomic_file.h"
#include "files/file_result.h"
#include "model/radio_image.h"

namespace qrt {

using FileSignature = std::array<std::uint8_t, 10>;

// The 2113 bytes of a data file for the working image (key byte 0).
std::array<std::uint8_t, 2113> BuildDataFile(const RadioImage& image);

// How a new data file of `image` is created: readable by its owner only when it holds a
// password, else as the umask says. An existing file keeps its own permission bits.
NewFileAccess DataFileAccess(const RadioImage& image);

// Writes the working image to `path` (crash-safe: the old file stays intact on failure):
// kFileOk, or kFileCannotOpen with the errno value.
FileWriteResult WriteDataFile(const RadioImage& image, const std::string& path);

// Reads a data file into image.transfer. image.transfer is changed only when the whole
// file was read and every check passed (kFileOk); image.working is never touched. With
// kFileForeign the first ten bytes of the file (missing ones 0) are put in *signature.
// The file's whole size goes to *fileSize when given (bytes past the layout are ignored).
FileResult ReadDataFile(RadioImage& image, const std::string& path, FileSignature* signature = nullptr,
                        std::uint64_t* fileSize = nullptr);

// The same checks and decoding on bytes already in memory; `out` is written only on kFileOk.
// Both model records must be accepted, the header's copy and the image's own (a save
// writes the image's into the header, so a file accepted for the copy alone would open
// once and never again).
FileResult ParseDataFile(const std::uint8_t* data, std::size_t size, ImageBytes& out, FileSignature* signature);

}  // namespace qrt
