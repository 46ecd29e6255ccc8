#pragma once
// Crash-safe whole-file writes for the program's small data files (the reads and path
// helpers they go with are in src/util).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/file_result.h"
#include "util/file_read.h"
#include "util/path.h"

namespace qrt {

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to the disk and
// renames it over `path`, so that `path` holds either its old or its complete new content.
// A symbolic link at `path` is kept and the file it points to is replaced. Only a regular
// file or a new name is written; anything else is left alone with kNotRegularFile. An
// existing file's permission bits are kept; a new file gets 0666 less the umask, or 0600
// less the umask with NewFileAccess::kOwnerOnly (a file that holds a password). An
// existing file that may not be written (read-only) is left alone with EACCES. Returns
// kFileOk, or kFileCannotOpen with the errno value of the step that failed (the temporary
// file is then removed).
//
// The temporary file is readable by its owner only until its content is complete, and
// temporary files that a killed save left in the folder are removed first.
enum class NewFileAccess { kUmask, kOwnerOnly };
FileWriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                    NewFileAccess access = NewFileAccess::kUmask);

// Temporary files of a save are ".NAME.XXXXXX.qrtsave", XXXXXX random letters and digits.
inline constexpr const char* kTempSuffix = ".qrtsave";
inline constexpr std::size_t kTempRandom = 6;
// True when `name` is a temporary file of a save of this program.
bool IsSaveTempName(const std::string& name);

}  // namespace qrt
