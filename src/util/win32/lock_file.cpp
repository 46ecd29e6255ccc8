#include "util/lock_file.h"

#include <windows.h>

#include "util/win32/wide.h"

namespace qrt {

SysResult LockFile::TryLock(const std::string& path, int* error) {
  if (Held()) return SysResult::kOk;
  // Others may open the file (their lock attempt is what fails); the lock, not the
  // sharing mode, says who holds it.
  const HANDLE h = CreateFileW(win32::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (error != nullptr) *error = win32::ErrnoOf(GetLastError());
    return SysResult::kCannotOpen;
  }
  OVERLAPPED whole{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
    const DWORD err = GetLastError();
    CloseHandle(h);
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) return SysResult::kBusy;
    if (error != nullptr) *error = win32::ErrnoOf(err);
    return SysResult::kCannotOpen;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return SysResult::kOk;
}

void LockFile::Unlock() {
  if (!Held()) return;
  // Closing the handle releases the lock.
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
}

}  // namespace qrt
