#pragma once
// What a call to the system that can fail did: the one result of the util layer, for reads
// of small files, the lock file and the few system calls of sys.h.

namespace qrt {

// Kept as the error value of a path that names something other than a regular file (a
// device, a pipe, a socket, a folder), where callers carry an errno value on: saving over
// it would turn it into a file, and opening it could block for ever.
inline constexpr int kNotRegularFile = -1;

// In the manner of libserialport's sp_return: kOk is the one success, and each failure says
// what the caller does. Each function's comment says which values it returns.
enum class [[nodiscard]] SysResult{
    // Done: the file was read or made, the lock is held, the call succeeded.
    kOk,
    // The path names something other than a regular file (a device, a pipe, a socket, a
    // folder). Nothing was read or written, and a pipe or device never blocked the call.
    // The caller refuses the path and says it is no file. The error beside it is
    // kNotRegularFile.
    kNotRegular,
    // Missing or unreadable (for a lock: cannot be made or opened). The caller keeps what it
    // had and names the system's reason where it has one (the errno value beside it).
    kCannotOpen,
    // Another process holds the lock. The caller tries again later or gives up.
    kBusy,
    // Something is at the path already: nothing was made. The caller picks another name.
    kExists,
    // The file is empty, or a read failed part way. The caller treats it as damaged.
    kEmpty,
    // Larger than the caller's limit (or it grew past it while read). The caller refuses it.
    kTooLarge,
    // The system refused the call; the errno value beside it says why (EACCES, ENOTDIR,
    // ENOSPC...). Nothing the caller asked for was done; it reports the reason.
    kFailed,
};

// A SysResult with the system's reason beside it.
struct [[nodiscard]] SysStatus {
  SysResult status = SysResult::kOk;
  // The errno value of a failure, kNotRegularFile with kNotRegular; 0 with kOk.
  int error = 0;

  constexpr bool Ok() const { return status == SysResult::kOk; }
};

// The status of a call that gave 0 or an errno value (kNotRegularFile included): kOk,
// kNotRegular, or kFailed.
constexpr SysStatus StatusOfError(int error) {
  if (error == 0) return {};
  return {error == kNotRegularFile ? SysResult::kNotRegular : SysResult::kFailed, error};
}

}  // namespace qrt
