/*
 * Provides the same history file functions on Windows. Folders get no explicit permissions and
 * keep whatever the parent folder lets them inherit. Create writes the bytes to a temporary file
 * with a random name, opened with CREATE_NEW so that it never reuses an existing file, and flushes
 * it. It then moves that file to the final name without the replace flag, so a taken name fails
 * instead of being overwritten. Windows error codes are turned into errno values through
 * win32::ErrnoOf, and the shared result mapping turns EEXIST into kNameTaken.
 */
#include "history/history_files.h"

#include <windows.h>

#include <cerrno>

#include "util/path.h"
#include "util/win32/temp_name.h"
#include "util/win32/wide.h"

namespace qrt::history_files {
namespace {

// The number of random letters appended to kTempPrefix for each temporary name tried.
constexpr std::size_t kTempLetters = 6;

// 100-nanosecond ticks since 1601 to seconds since 1970.
std::time_t UnixTime(const FILETIME& ft) {
  // FILETIME splits the 64-bit tick count into two 32-bit halves; the high half is shifted up and
  // the low half is ORed in.
  const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // The number of seconds between the FILETIME epoch and the Unix epoch.
  constexpr ULONGLONG kEpochDifference = 11644473600ULL;
  // Ticks are divided down to whole seconds first, dropping any fraction, and the epoch gap is
  // then subtracted. Example: 116444736000000000 ticks give 11644473600 seconds, which maps to
  // Unix time 0.
  return static_cast<std::time_t>(ticks / 10000000ULL - kEpochDifference);
}

// 0, or the errno value of the step that failed.
int MakeFolder(const std::string& dir) {
  // The history lives in the user's own application data, whose access list already keeps
  // other users out; a folder made there inherits it.
  const DWORD attributes = GetFileAttributesW(win32::Widen(dir).c_str());
  // An existing name counts as success only when it is a folder. Any failure of
  // GetFileAttributesW, not just a missing path, falls through to creating the folder.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
  const std::string parent = FolderOf(dir);
  // Recursion stops at an empty parent, ".", or a parent that FolderOf returns unchanged, so
  // parents are created top down without looping.
  if (parent != dir && parent != "." && !parent.empty()) {
    if (const int rc = MakeFolder(parent)) return rc;
  }
  // ERROR_ALREADY_EXISTS is accepted because another process may create the folder between the
  // attribute check and this call.
  if (!CreateDirectoryW(win32::Widen(dir).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return win32::ErrnoOf(GetLastError());
  return 0;
}

// 0, EEXIST when the name is taken, or the errno value of the step that failed.
int Create(const std::string& folder, const std::string& path, std::span<const std::uint8_t> bytes) {
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  // CREATE_NEW fails when the name already exists, so a collision just draws new letters. At most
  // 8 names are tried, and a failure for any reason also counts as an attempt.
  for (int attempt = 0; attempt < 8 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = win32::Widen(JoinPath(folder, std::string(kTempPrefix) + win32::RandomLetters(kTempLetters)));
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  // The error comes from the last attempt only.
  if (h == INVALID_HANDLE_VALUE) return win32::ErrnoOf(GetLastError());
  int rc = 0;
  std::size_t done = 0;
  // The loop stops at the first error or once every byte is written; each call asks for all bytes
  // that remain.
  while (rc == 0 && done < bytes.size()) {
    DWORD wrote = 0;
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done);
    // A call that reports success but writes 0 bytes is also treated as a failure, so the loop
    // cannot spin without progress.
    if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) rc = win32::ErrnoOf(GetLastError());
    done += wrote;
  }
  // Flushing puts the data on disk before the file can appear under its final name.
  if (rc == 0 && !FlushFileBuffers(h)) rc = win32::ErrnoOf(GetLastError());
  // The handle was opened with no sharing, so it must be closed before the file can be moved.
  CloseHandle(h);
  // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name instead of replacing it.
  if (rc == 0 && !MoveFileExW(temp.c_str(), win32::Widen(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD err = GetLastError();
    // Both codes that Windows uses for an existing target become EEXIST, which CreateExclusively
    // reports as kNameTaken.
    rc = (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) ? EEXIST : win32::ErrnoOf(err);
  }
  // After a successful move the temporary name no longer exists, so deletion is only needed on
  // failure. If CreateFileW never succeeded, this is not reached.
  if (rc != 0) DeleteFileW(temp.c_str());
  return rc;
}

}  // namespace

HistoryResult MakePrivateFolder(const std::string& dir, int& sysError) {
  // No access rules are set here; privacy rests on the location, as the comment in MakeFolder
  // says.
  sysError = MakeFolder(dir);
  return HistoryResultOf(sysError);
}

HistoryResult CreateExclusively(const std::string& folder, const std::string& path, std::span<const std::uint8_t> bytes,
                                int& sysError) {
  sysError = Create(folder, path, bytes);
  // EEXIST is tested first, so a taken name is reported as kNameTaken rather than as a general
  // failure.
  return sysError == EEXIST ? HistoryResult::kNameTaken : HistoryResultOf(sysError);
}

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  // The "*" pattern matches every entry of dir, including "." and "..". A missing or unreadable
  // folder gives an empty list, the same as an empty folder.
  const HANDLE h = FindFirstFileW(win32::Widen(JoinPath(dir, "*")).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    // Names come back in UTF-16 and are converted with win32::Narrow before being stored.
    names.push_back(win32::Narrow(found.cFileName));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

std::optional<std::time_t> ModifiedAt(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Any failure, including a missing file, gives nullopt; otherwise the last write time is
  // converted to Unix seconds.
  if (!GetFileAttributesExW(win32::Widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return UnixTime(data.ftLastWriteTime);
}

HistoryResult RemoveFile(const std::string& path) {
  // A failed deletion gives kFailed; the Windows error code is not passed on.
  return DeleteFileW(win32::Widen(path).c_str()) != 0 ? HistoryResult::kOk : HistoryResult::kFailed;
}

}  // namespace qrt::history_files
