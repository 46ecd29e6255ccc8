#pragma once
// The history of every radio: each read of a radio's memory and the two copies around each
// write, kept as data files in a folder per radio (ROOT/SERIAL/YYYYMMDD-HHMMSS-KIND.dat),
// so that whatever a radio held can be written back. The copies hold the radio's
// passwords: files are 0600 in 0700 folders. The first copy of a radio is kept for good
// ("as delivered"); of the others the newest `keep` are kept.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/history_result.h"
#include "model/radio_image.h"

namespace qrt {

enum class HistoryKind {
  kRead,         // a read of the radio (read, compare, a write's read-back)
  kBeforeWrite,  // what the radio held right before a write
  kAfterWrite,   // what the radio holds after a write went through
};
// "read", "before-write", "after-write": the end of the file name.
const char* HistoryKindName(HistoryKind kind);

// Copies kept per radio beside the first one unless a setting says otherwise.
inline constexpr int kDefaultHistoryKeep = 20;
// The fewest a history that is on keeps, so that both copies of the last write survive it.
inline constexpr int kMinimumHistoryKeep = 2;

struct HistoryCopy {
  std::string path;   // the file
  std::string name;   // its name in the radio's folder
  std::string stamp;  // "YYYYMMDD-HHMMSS", local time
  int counter = 1;    // 2, 3 ... for further copies in the same second
  HistoryKind kind = HistoryKind::kRead;
  bool asDelivered = false;  // the radio's first copy, never pruned
};

// How keeping a copy went: kOk (the only one that made a file), kSameAsLast, kOff, or
// kFailed with the errno value and the file or folder that failed.
struct HistoryOutcome {
  HistoryResult result = HistoryResult::kOff;
  int sysError = 0;
  std::string path;  // the copy kept, or the file or folder that failed
};

class HistoryStore {
 public:
  using Clock = std::function<std::time_t()>;
  // `root` holds a folder per radio; `keep` copies are kept beside the first (0: the history
  // is off, 1 counts as kMinimumHistoryKeep); `clock` names the copies (the system's clock
  // when empty).
  explicit HistoryStore(std::string root, int keep = kDefaultHistoryKeep, Clock clock = {});

  bool Enabled() const { return keep_ > 0; }
  int Keep() const { return keep_; }
  const std::string& Root() const { return root_; }

  // Keeps `memory` (a radio's memory as read; the unread ranges are taken from a new data
  // set) for the radio `serial`. A plain read equal to the last copy in every byte read adds
  // nothing; copies around a write are always kept. Prunes afterwards.
  HistoryOutcome Add(const std::string& serial, HistoryKind kind, const ImageBytes& memory);

  // The radio's copies, oldest first; empty for a radio without a history.
  std::vector<HistoryCopy> Copies(const std::string& serial) const;
  // The radios that have a history, by their folder names, sorted.
  std::vector<std::string> Radios() const;
  // The folder of a radio (its serial number made safe as a file name).
  std::string FolderOf(const std::string& serial) const;

 private:
  void Prune(const std::string& folder, const std::vector<HistoryCopy>& copies) const;

  std::string root_;
  int keep_;
  Clock clock_;
};

// The history folder the programs use: UserDataFolder()/radios.
std::string DefaultHistoryRoot();
// The folder name of a radio: its serial number reduced to a safe file name ("no-serial"
// for a radio that gave none).
std::string RadioFolderName(const std::string& serial);

// The memory a history copy keeps of a read: the bytes read, and a new data set's bytes
// where a read does not reach, so that a copy does not depend on the data open at the time.
ImageBytes HistoryImage(const ImageBytes& read);
// What a radio holds after a write went through: what it held before, with the written
// ranges of the data sent.
ImageBytes AfterWriteImage(const ImageBytes& before, const ImageBytes& written);
// True when two memories agree in every byte a read transfers.
bool SameReadBytes(const ImageBytes& a, const ImageBytes& b);
// The 16-bit sum of the bytes a read transfers, as four upper-case hexadecimal digits: two
// copies with the same sum most likely hold the same.
std::string HistorySum(const ImageBytes& memory);
// Reads a copy's memory: kOk, or kFailed when it is no readable data file (`memory` is then
// as it was).
HistoryResult LoadHistoryCopy(const HistoryCopy& copy, ImageBytes& memory);
// Parses a copy's file name; nullopt for a name that is no history copy.
std::optional<HistoryCopy> ParseHistoryName(const std::string& name);

}  // namespace qrt
