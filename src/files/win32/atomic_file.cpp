// Crash-safe saves on Windows: a temporary file beside the target, flushed to the disk and
// moved over the target with MoveFileExW, which replaces it in one step and returns only
// once the move is on the disk.
#include <windows.h>

#include <cerrno>
#include <string>

#include "files/atomic_file.h"
#include "util/win32/temp_name.h"
#include "util/win32/wide.h"

namespace qrt {
namespace {

// Takes away temporary files that a killed save left in the folder. A running save holds
// its file open without sharing, so its deletion fails and it stays.
void RemoveStaleTemps(const std::string& prefix) {
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileW(win32::Widen(prefix + ".*" + kTempSuffix).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = win32::Narrow(entry.cFileName);
    if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        IsSaveTempName(name))
      DeleteFileW(win32::Widen(prefix + name).c_str());
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

int LastErrno() { return win32::ErrnoOf(GetLastError()); }

// 0, or the errno value of the step that failed.
int Replace(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::wstring target = win32::Widen(path);
  const auto slash = path.find_last_of("/\\");
  const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A folder (or a device name) would be replaced by a plain file or fail late; it is
    // left as it is. A file marked read-only is refused, as writing into it would be.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return kNotRegularFile;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
  } else if (const DWORD err = GetLastError(); err != ERROR_FILE_NOT_FOUND) {
    return win32::ErrnoOf(err);
  }

  RemoveStaleTemps(prefix);

  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 8 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = win32::Widen(prefix + "." + FileNameOf(path) + "." + win32::RandomLetters(kTempRandom) + kTempSuffix);
    // Not shared while it is written: another save takes it for a live one and leaves it.
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return LastErrno();
  }
  if (h == INVALID_HANDLE_VALUE) return EAGAIN;

  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < bytes.size()) {
    DWORD wrote = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr))
      err = LastErrno();
    else if (wrote == 0)
      err = EIO;
    done += wrote;
  }
  if (err == 0 && !FlushFileBuffers(h)) err = LastErrno();
  CloseHandle(h);
  if (err == 0 && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    err = LastErrno();
  if (err != 0) DeleteFileW(temp.c_str());
  return err;
}

}  // namespace

FileWriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, NewFileAccess) {
  return WriteResultOf(Replace(path, bytes));
}

}  // namespace qrt
