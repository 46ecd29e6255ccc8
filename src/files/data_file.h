#pragma once
// The data file (.dat): one complete data set, the 2048-byte image behind a 64-byte header
// that names the product, the format version and the model. Layout in files/file_layout.h.
#include <array>
#include <cstdint>
#include <string>

#include "files/atomic_file.h"
#include "model/radio_image.h"

namespace qrt {

// What reading or writing a data file or srgurn data file did, in the manner of
// libserialport's sp_return: kFileOk is the one success, and each failure says what the
// caller does. Nothing here shows a message; the file flows turn a failure into one
// (ReadFailureBox, WriteFailureBox in files/file_flows.h).
enum class [[nodiscard]] FileResult{
    // Read: the whole file was read and every check passed; the target holds it. Write: the
    // file holds the new content whole.
    kFileOk = 0,
    // Read: the file cannot be opened or read. Write: it cannot be created or written, and
    // the old file is as it was; the errno value is in FileWriteResult::sysError. The caller
    // names the path and the system's reason.
    kFileCannotOpen = 1,
    // Read: the first ten bytes are not "QRT506M" FF FF FF (they are in *signature): no file
    // of this program. The caller says what the file seems to be.
    kFileForeign = 2,
    // Read: a model record (the header's or the image's) is no model this program knows. The
    // caller refuses the file as damaged.
    kFileModelInvalid = 5,
    // Read: byte 32 marks another kind of file (a data file opened as a srgurn data file, or
    // the reverse). The caller refuses it as the wrong kind.
    kFileMarkerMissing = 6,
    // Read: a valid beginning, but the file ends before its layout does. The caller refuses it
    // as cut short.
    kFileTruncated = 7,
    // Read: a device, pipe, socket or folder, refused before any read (nothing blocks). The
    // caller says that the path is no file.
    kFileNotRegular = 8,
};
// The results by their old unscoped names, which every caller uses.
using enum FileResult;

// What writing a data file or srgurn data file did: the result, and with kFileCannotOpen the
// errno value (kNotRegularFile for a path that names no regular file), which
// WriteFailureBox (files/file_flows.h) turns into the system's reason.
struct [[nodiscard]] FileWriteResult {
  FileResult result = kFileOk;
  int sysError = 0;

  friend constexpr bool operator==(const FileWriteResult& w, FileResult r) { return w.result == r; }
};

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
