#pragma once
// The virtual radio's memory as a file: 2048 raw bytes (srgurn block and factory copy
// included) that every process serving the radio shares. One process at a time takes it
// (a lock), loads it whole and saves it atomically, as one radio is on one cable at a time.
// Not thread-safe: the radio serialises its uses.
#include <chrono>
#include <string>

#include "model/layout.h"
#include "model/radio_image.h"
#include "sim/sim_result.h"
#include "util/lock_file.h"

namespace qrt {

// The radio's factory copy of its srgurn data, which the restore command brings back and
// the reference data (0x05) and automatic srgurn aim at. It lies where neither a read nor a
// write of the programming protocol reaches, so no data set written to the radio can
// overwrite it.
inline constexpr Area kFactorySrgurnCopy{0x180, 64};
// Where older memory files kept it: inside what a write sends.
inline constexpr Area kOldFactorySrgurnCopy{0x120, 64};
static_assert(kFactorySrgurnCopy.size == area::Srgurn.size);
static_assert([] {
  for (std::size_t slot = kFactorySrgurnCopy.offset / kSlotSize; slot * kSlotSize < kFactorySrgurnCopy.end(); ++slot)
    if (SlotInRanges(kWriteRanges, slot) || SlotInRanges(kReadRanges, slot)) return false;
  return true;
}());

class MemoryFile {
 public:
  explicit MemoryFile(std::string path) : path_(std::move(path)) {}
  ~MemoryFile() { Unlock(); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // False for a radio whose memory lives in its process only.
  bool Configured() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  bool Held() const { return lock_.Held(); }

  // Takes the file, waiting up to `wait` for another process to give it back; its folder
  // is made when missing. kOk (also when held already): this process holds the file until
  // Unlock, and loads and saves it; kMemoryInUse: another process held it for the whole
  // wait; kBadMemoryFile: the lock file cannot be made or opened. *why (when given) names
  // the file, or the lock file and the system's reason.
  SimResult Lock(std::chrono::milliseconds wait, std::string* why);
  void Unlock();

  // Reads the file into `out`: kOk. A missing file is no error: kOk with `exists` false and
  // `out` untouched. kBadMemoryFile for a file that is no radio memory (of another size,
  // not a regular file, unreadable), which is then left alone; *why says which and why. A
  // file of an older version gets its factory copy moved to where it is kept now.
  SimResult Load(ImageBytes& out, bool& exists, std::string* why) const;
  // Replaces the file atomically (a temporary file renamed over it): kOk, or kNotSaved
  // with the file as it was.
  SimResult Save(const ImageBytes& memory) const;

 private:
  std::string path_;
  LockFile lock_;
};

}  // namespace qrt
