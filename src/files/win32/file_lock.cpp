#include "files/file_lock.h"

#include <windows.h>

#include <cerrno>

#include "util/win32/wide.h"

namespace qrt {
namespace {

// Windows' byte-range locks are mandatory: a lock on the data would stop every other handle,
// the holder's own load among them, from reading the file. The lock sits far past any data
// file's end instead, where it binds only the programs that ask for it.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION ia{};
  BY_HANDLE_FILE_INFORMATION ib{};
  return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

HANDLE OpenShared(const std::wstring& path) {
  // Delete sharing lets a save replace the file while it is locked, as it must.
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

FileLock::~FileLock() { Unlock(); }

void FileLock::Unlock() {
  // Closing the handle releases the lock.
  if (handle_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
}

FileResult FileLock::Lock(const std::string& path) {
  Unlock();
  error_ = 0;
  const std::wstring wide = win32::Widen(path);
  for (;;) {
    const HANDLE h = OpenShared(wide);
    if (h == INVALID_HANDLE_VALUE) {
      error_ = win32::ErrnoOf(GetLastError());
      return kFileCannotOpen;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
      // A device or a pipe is no data file; the read refuses it without waiting here.
      CloseHandle(h);
      error_ = EINVAL;
      return kFileCannotOpen;
    }
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
      error_ = win32::ErrnoOf(GetLastError());
      CloseHandle(h);
      return kFileCannotOpen;
    }
    // The holder before may have replaced the file while this waited: the lock is then on
    // the old one, which nobody reads any more.
    const HANDLE now = OpenShared(wide);
    const bool same = now != INVALID_HANDLE_VALUE && SameFile(h, now);
    if (now != INVALID_HANDLE_VALUE) CloseHandle(now);
    if (same) {
      handle_ = reinterpret_cast<std::intptr_t>(h);
      return kFileOk;
    }
    CloseHandle(h);
  }
}

}  // namespace qrt
