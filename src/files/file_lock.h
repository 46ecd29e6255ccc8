#pragma once
// A lock on a data file held across reading it, changing it and saving it back, so that two
// programs changing one file at once both see their change land: the second reads what the
// first saved. The lock is advisory; it binds the programs of this package.
#include <cstdint>
#include <string>

#include "files/file_result.h"

namespace qrt {

class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Waits until no other holder has the file. A save replaces the file by a new one under
  // the same name; a lock taken on the file it replaced is given up and taken again on the
  // new one, so the holder always holds what `path` names. A link is followed. kFileOk: the
  // lock is held on the file that `path` names now, until Unlock or the destructor.
  // kFileCannotOpen: the file could not be opened to lock it (the errno value is in
  // SystemError()); the caller goes on unlocked, and the read that follows reports the same
  // failure in its own words.
  FileResult Lock(const std::string& path);
  void Unlock();
  int SystemError() const { return error_; }

 private:
  // The open file: a descriptor on Linux, a HANDLE on Windows (posix/ and win32/file_lock.cpp).
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
  int error_ = 0;
};

}  // namespace qrt
