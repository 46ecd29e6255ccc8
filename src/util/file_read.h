#pragma once
// Reads of whole small files that never block on a pipe or a device put in a file's place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/sys_result.h"

namespace qrt {

// Opens a regular file for reading without blocking on a pipe or device. Returns the
// descriptor (close-on-exec, blocking reads), or -1 with *error set to kNotRegularFile or
// the errno value of the open.
int OpenRegularFile(const std::string& path, int* error);

// Reads at most `limit` bytes from the start of a regular file into `out`; the file's
// whole size goes to *size when given. kOk; kNotRegular (nothing is read, and a pipe or
// device never blocks the call); kCannotOpen with the errno value of the open; kFailed
// with the errno value of a read (`out` is then empty).
SysStatus ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                       std::uint64_t* size = nullptr);

// Reads a whole regular file of at most `limit` bytes into `out`, which holds the file only
// with kOk (at least one byte). kCannotOpen: missing, unreadable or not a regular file.
// kEmpty: the file is empty or a read failed part way. kTooLarge: larger than the limit, or
// it grew past it while read.
SysResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& out);

}  // namespace qrt
