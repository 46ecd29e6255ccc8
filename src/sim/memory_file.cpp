#include "sim/memory_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <thread>
#include <vector>

#include "files/atomic_file.h"
#include "lang/format.h"
#include "sim/radio_wire.h"

namespace qrt {
namespace {

// A memory file of an older version kept the factory copy where writes reach it; the copy
// moves to its own place the first time such a file is read. (One that a write has wiped
// there stays lost, as the radio would have lost it.)
void MoveOldFactoryCopy(ImageBytes& m) {
  if (!sim_wire::AllFF(m.data() + kFactorySrgurnCopy.offset, kFactorySrgurnCopy.size) ||
      sim_wire::AllFF(m.data() + kOldFactorySrgurnCopy.offset, kOldFactorySrgurnCopy.size))
    return;
  std::copy_n(m.begin() + kOldFactorySrgurnCopy.offset, kFactorySrgurnCopy.size, m.begin() + kFactorySrgurnCopy.offset);
}

}  // namespace

SimResult MemoryFile::Lock(std::chrono::milliseconds wait, std::string* why) {
  if (lock_.Held()) return SimResult::kOk;
  namespace fs = std::filesystem;
  const fs::path target(path_);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // A file beside the memory carries the lock: the memory file itself is replaced by each
  // atomic save, and a lock on a replaced file would guard nothing.
  const std::string lockPath = path_ + ".lock";
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int error = 0;
    switch (lock_.TryLock(lockPath, &error)) {
      case SysResult::kOk: return SimResult::kOk;
      case SysResult::kBusy: break;
      default:  // kCannotOpen
        if (why != nullptr) *why = lockPath + ": " + SystemErrorText(error);
        return SimResult::kBadMemoryFile;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (why != nullptr) *why = path_;
      return SimResult::kMemoryInUse;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void MemoryFile::Unlock() { lock_.Unlock(); }

SimResult MemoryFile::Load(ImageBytes& out, bool& exists, std::string* why) const {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  const int err = ReadFileHead(path_, out.size() + 1, bytes, &size).error;
  exists = err != ENOENT;
  if (!exists) return SimResult::kOk;
  if (err != 0 || size != out.size()) {
    // A file of another size is not the radio's memory: leave it alone rather than replace it.
    if (why != nullptr)
      *why = path_ + ": " +
             (err == kNotRegularFile ? std::string("not a file")
              : err != 0             ? SystemErrorText(err)
                                     : "not a 2048-byte radio memory file");
    return SimResult::kBadMemoryFile;
  }
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(out.size()), out.begin());
  MoveOldFactoryCopy(out);
  return SimResult::kOk;
}

SimResult MemoryFile::Save(const ImageBytes& memory) const {
  return WriteFileAtomically(path_, memory) == kFileOk ? SimResult::kOk : SimResult::kNotSaved;
}

}  // namespace qrt
