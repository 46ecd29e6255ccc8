#pragma once
// An exclusive lock on a lock file, held from Lock to Unlock (or the object's end): one
// process at a time holds it. flock on Linux, LockFileEx on Windows.
#include <cstdint>
#include <string>

#include "util/sys_result.h"

namespace qrt {

class LockFile {
 public:
  LockFile() = default;
  ~LockFile() { Unlock(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Creates `path` (owner-only) when missing and tries once to lock it. kOk: this object
  // holds the lock until Unlock. kBusy: another process holds it. kCannotOpen: the lock
  // file cannot be made or opened, and *error has the errno value.
  SysResult TryLock(const std::string& path, int* error);
  void Unlock();
  bool Held() const { return handle_ != kNone; }

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a descriptor, or a Win32 HANDLE
};

}  // namespace qrt
