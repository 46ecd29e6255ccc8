/*
 * Keeps a radio's history as data files in a folder per radio, named by local time stamp, counter
 * and kind, and lists, parses and prunes them. Add makes the root and the radio folder private,
 * builds the kept memory with HistoryImage, skips a plain read equal to the newest copy, clears
 * stale temporary files, then tries rising counters through CreateExclusively until a name is
 * free, and prunes from a fresh listing. Copies picks files with ParseHistoryName and sorts them
 * by stamp and counter, the order Prune relies on. The image helpers work on kReadRanges and
 * kWriteRanges only.
 */
#include "history/history_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "files/data_file.h"
#include "files/file_flows.h"
#include "files/file_names.h"
#include "history/history_files.h"
#include "model/layout.h"
#include "model/model_info.h"
#include "util/path.h"
#include "util/sys.h"
#include "util/user_folders.h"

namespace qrt {
namespace {

// More copies in one second than this is no clock at all: give up rather than loop.
constexpr int kMaxCounter = 1000;
// A copy being written is renamed within moments; a temporary file older than this was left
// by a program that was killed mid-copy.
constexpr std::time_t kStaleTempSeconds = 3600;

// ParseHistoryName walks these to match the kind at the end of a name.
constexpr HistoryKind kKinds[] = {HistoryKind::kRead, HistoryKind::kBeforeWrite, HistoryKind::kAfterWrite};

using history_files::CreateExclusively;
using history_files::MakePrivateFolder;

// Takes away what a killed copy left in `folder`, so the folder does not fill with
// half-written copies that nobody lists.
void RemoveStaleTemps(const std::string& folder, std::time_t now) {
  const std::string prefix = history_files::kTempPrefix;
  for (const std::string& name : history_files::FolderEntries(folder)) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = JoinPath(folder, name);
    const std::optional<std::time_t> changed = history_files::ModifiedAt(path);
    // A temporary file whose time cannot be read is left; removal failures are ignored.
    if (changed && now - *changed > kStaleTempSeconds) (void)history_files::RemoveFile(path);
  }
}

std::string Stamp(std::time_t when) {
  std::tm local{};
  // On failure the time is all zero, so the stamp keeps its fixed form of digits and a dash.
  if (sys::LocalTime(when, local) != SysResult::kOk) local = std::tm{};
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string CopyName(const std::string& stamp, int counter, HistoryKind kind) {
  std::string name = stamp;
  // Counter 1 carries no number; counter 3 of a before-write copy gives STAMP-3-before-write.dat.
  if (counter > 1) name += "-" + std::to_string(counter);
  return name + "-" + HistoryKindName(kind) + ".dat";
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t count) {
  if (s.size() < from + count) return false;
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                     s.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const char* HistoryKindName(HistoryKind kind) {
  switch (kind) {
    case HistoryKind::kRead: return "read";
    case HistoryKind::kBeforeWrite: return "before-write";
    case HistoryKind::kAfterWrite: return "after-write";
  }
  // Reached only for a value outside the three kinds.
  return "read";
}

std::optional<HistoryCopy> ParseHistoryName(const std::string& name) {
  // YYYYMMDD-HHMMSS[-N]-KIND.dat
  if (!AllDigits(name, 0, 8) || name.size() < 16 || name[8] != '-' || !AllDigits(name, 9, 6) || name[15] != '-')
    return std::nullopt;
  HistoryCopy copy;
  copy.name = name;
  copy.stamp = name.substr(0, 15);
  std::string rest = name.substr(16);
  // A digit after the stamp's dash starts a counter; every kind name begins with a letter.
  if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
    const auto dash = rest.find('-');
    // No dash at all (npos) is longer than any counter too.
    if (dash > 4 || !AllDigits(rest, 0, dash)) return std::nullopt;
    copy.counter = std::stoi(rest.substr(0, dash));
    // Counter 1 is written without a number, so "1" here is rejected and each copy has one name.
    if (copy.counter < 2) return std::nullopt;
    rest = rest.substr(dash + 1);
  }
  for (const HistoryKind kind : kKinds) {
    if (rest == std::string(HistoryKindName(kind)) + ".dat") {
      copy.kind = kind;
      return copy;
    }
  }
  return std::nullopt;
}

std::string RadioFolderName(const std::string& serial) {
  std::string name = FileNamePart(serial);
  return name.empty() ? std::string("no-serial") : name;
}

std::string DefaultHistoryRoot() { return UserDataFolder() + "/radios"; }

ImageBytes HistoryImage(const ImageBytes& read) {
  RadioImage fresh;
  NewDataSet(fresh, DefaultModelRecord());
  ImageBytes out = fresh.working;
  // The read ranges overwrite a new data set's bytes; everything else keeps its defaults.
  for (const Area& r : kReadRanges) std::copy(read.begin() + r.offset, read.begin() + r.end(), out.begin() + r.offset);
  return out;
}

ImageBytes AfterWriteImage(const ImageBytes& before, const ImageBytes& written) {
  ImageBytes out = before;
  for (const Area& r : kWriteRanges)
    std::copy(written.begin() + r.offset, written.begin() + r.end(), out.begin() + r.offset);
  return out;
}

bool SameReadBytes(const ImageBytes& a, const ImageBytes& b) {
  return std::all_of(kReadRanges.begin(), kReadRanges.end(), [&](const Area& r) {
    return std::equal(a.begin() + r.offset, a.begin() + r.end(), b.begin() + r.offset);
  });
}

std::string HistorySum(const ImageBytes& memory) {
  unsigned sum = 0;
  for (const Area& r : kReadRanges)
    for (std::size_t i = r.offset; i < r.end(); ++i) sum += memory[i];
  char text[8];
  // Only the low 16 bits are shown: a sum of 0x1234A gives "234A".
  std::snprintf(text, sizeof text, "%04X", sum & 0xFFFFU);
  return text;
}

HistoryResult LoadHistoryCopy(const HistoryCopy& copy, ImageBytes& memory) {
  RadioImage image;
  // On failure `memory` is not touched.
  if (ReadDataFile(image, copy.path) != kFileOk) return HistoryResult::kFailed;
  memory = image.transfer;
  return HistoryResult::kOk;
}

HistoryStore::HistoryStore(std::string root, int keep, Clock clock)
    : root_(std::move(root)), keep_(keep <= 0 ? 0 : std::max(keep, kMinimumHistoryKeep)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::time(nullptr); };
}

std::string HistoryStore::FolderOf(const std::string& serial) const { return JoinPath(root_, RadioFolderName(serial)); }

std::vector<HistoryCopy> HistoryStore::Copies(const std::string& serial) const {
  const std::string folder = FolderOf(serial);
  std::vector<HistoryCopy> copies;
  for (const std::string& name : history_files::FolderEntries(folder)) {
    if (auto copy = ParseHistoryName(name)) {
      copy->path = JoinPath(folder, name);
      copies.push_back(std::move(*copy));
    }
  }
  // Stamps are fixed-width digits, so comparing them as text orders them in time; the counter
  // orders copies of the same second.
  std::sort(copies.begin(), copies.end(), [](const HistoryCopy& a, const HistoryCopy& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
  });
  if (!copies.empty()) copies.front().asDelivered = true;
  return copies;
}

std::vector<std::string> HistoryStore::Radios() const {
  std::vector<std::string> radios;
  for (const std::string& name : history_files::FolderEntries(root_)) {
    // Names starting with a dot are skipped, which takes out "." and "..".
    if (name.empty() || name[0] == '.') continue;
    if (sys::IsFolder(JoinPath(root_, name))) radios.push_back(name);
  }
  std::sort(radios.begin(), radios.end());
  return radios;
}

HistoryOutcome HistoryStore::Add(const std::string& serial, HistoryKind kind, const ImageBytes& memory) {
  HistoryOutcome out;
  if (!Enabled()) return out;
  const std::string folder = FolderOf(serial);
  out.path = folder;
  // Stays kFailed until a copy is made, with `path` naming what failed.
  out.result = HistoryResult::kFailed;
  // The root is made first so that its failure reports the root, not the radio's folder.
  if (MakePrivateFolder(root_, out.sysError) != HistoryResult::kOk) {
    out.path = root_;
    return out;
  }
  if (MakePrivateFolder(folder, out.sysError) != HistoryResult::kOk) return out;
  const ImageBytes kept = HistoryImage(memory);
  const std::vector<HistoryCopy> before = Copies(serial);
  // Only plain reads are compared, and only with the newest copy of any kind; if that copy cannot
  // be loaded, the read is kept.
  if (kind == HistoryKind::kRead && !before.empty()) {
    ImageBytes last{};
    if (LoadHistoryCopy(before.back(), last) == HistoryResult::kOk && SameReadBytes(last, kept)) {
      out.result = HistoryResult::kSameAsLast;
      out.path = before.back().path;
      return out;
    }
  }

  RadioImage image;
  image.working = kept;
  const auto bytes = BuildDataFile(image);
  // The clock is read once so that the stale check and the stamp use the same time.
  const std::time_t now = clock_();
  RemoveStaleTemps(folder, now);
  const std::string stamp = Stamp(now);
  // The counter goes past every copy of this second, whatever its kind, so that the names
  // sort in the order the copies were made.
  int counter = 1;
  for (const HistoryCopy& c : before)
    if (c.stamp == stamp) counter = std::max(counter, c.counter + 1);
  for (; counter < kMaxCounter; ++counter) {
    const std::string path = JoinPath(folder, CopyName(stamp, counter, kind));
    const HistoryResult created = CreateExclusively(folder, path, bytes, out.sysError);
    // A taken name moves to the next counter; any other failure ends Add with that path and errno.
    if (created == HistoryResult::kNameTaken) continue;
    if (created != HistoryResult::kOk) {
      out.path = path;
      return out;
    }
    out.result = HistoryResult::kOk;
    out.path = path;
    break;
  }
  // Every counter below kMaxCounter was taken: reported as kFailed with EEXIST.
  if (out.result != HistoryResult::kOk) {
    out.sysError = EEXIST;
    return out;
  }
  // A fresh listing, so the new copy is counted when pruning.
  Prune(folder, Copies(serial));
  return out;
}

void HistoryStore::Prune(const std::string& folder, const std::vector<HistoryCopy>& copies) const {
  // The first copy stays for good; of the rest the newest keep_.
  if (copies.size() <= static_cast<std::size_t>(keep_) + 1) return;
  const std::size_t extra = copies.size() - 1 - static_cast<std::size_t>(keep_);
  // Removal failures are ignored; the copy is found again at the next prune.
  for (std::size_t i = 1; i <= extra; ++i) (void)history_files::RemoveFile(JoinPath(folder, copies[i].name));
}

}  // namespace qrt
