#pragma once
// Reads of whole small files that never block on a pipe or a device put in a file's place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qrt {

// Returned instead of an errno value when the path names something other than a regular
// file (a device, a pipe, a socket, a folder): saving over it would turn it into a file,
// and opening it could block for ever.
inline constexpr int kNotRegularFile = -1;

// Opens a regular file for reading without blocking on a pipe or device. Returns the
// descriptor (close-on-exec, blocking reads), or -1 with *error set to kNotRegularFile or
// the errno value of the open.
int OpenRegularFile(const std::string& path, int* error);

// Reads at most `limit` bytes from the start of a regular file into `out`; the file's
// whole size goes to *size when given. Returns 0, kNotRegularFile (nothing is read, and a
// pipe or device never blocks the call), or the errno value of the open or read.
int ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                 std::uint64_t* size = nullptr);

// How ReadWholeFile went. `out` holds the file only with kOk.
enum class [[nodiscard]] WholeFileRead{
    kOk,          // `out` holds the whole file, at least one byte.
    kCannotOpen,  // Missing, unreadable or not a regular file: the caller keeps what it had.
    kEmpty,       // The file is empty or a read failed part way: the caller treats it as damaged.
    kTooLarge,    // Larger than the limit (or it grew past it while read): the caller refuses it.
};

// Reads a whole regular file of at most `limit` bytes into `out`.
WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit, std::string& out);

}  // namespace qrt
