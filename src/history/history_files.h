#pragma once
// The file-system calls of the radio history, whose form differs between Linux and Windows.
// posix/history_files.cpp and win32/history_files.cpp implement them; the build picks one.
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/history_result.h"

namespace qrt::history_files {

// The prefix of a copy being written; a name with it that stays behind is a crash's leftover.
inline constexpr const char* kTempPrefix = ".history-";

// Makes `dir` and its parents as needed; `dir` itself is narrowed to its owner, because the
// copies in it hold the radios' passwords (on Windows the user's own folder already is).
// kOk, or kFailed with the errno value in `sysError` (ENOTDIR when a file has the name).
HistoryResult MakePrivateFolder(const std::string& dir, int& sysError);
// Writes a new file at `path` that no other file had: the content goes to a temporary file
// in `folder` first, which then takes its name without replacing anything, so a copy is never
// seen half written. kOk, kNameTaken when the name is taken, or kFailed with the errno value
// in `sysError`.
HistoryResult CreateExclusively(const std::string& folder, const std::string& path, std::span<const std::uint8_t> bytes,
                                int& sysError);
// The names in `dir` ("." and ".." included where the system lists them); empty when it
// cannot be read.
std::vector<std::string> FolderEntries(const std::string& dir);
// When the file at `path` was last changed; nothing when it is missing.
std::optional<std::time_t> ModifiedAt(const std::string& path);
// Takes the file away: kOk, or kFailed when it could not.
HistoryResult RemoveFile(const std::string& path);

}  // namespace qrt::history_files
