#include "station/station_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace qrt {

const char* StationResultName(StationResult r) {
  switch (r) {
    case StationResult::kWritten: return "written";
    case StationResult::kVerified: return "verified";
    case StationResult::kRefused: return "refused";
    case StationResult::kFailed: return "failed";
  }
  return "failed";
}

std::string CsvCell(std::string_view text) {
  std::string cell;
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) cell += '\'';
  bool quote = false;
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\n' || c == '\r') quote = true;
    if (c == '"') {
      cell += "\"\"";
    } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r') || c == 0x7F) {
      cell += '?';
    } else {
      cell += c;
    }
  }
  return quote ? "\"" + cell + "\"" : cell;
}

std::string StationLogLine(const StationRow& row) {
  char message[16] = "";
  if (row.message != 0) std::snprintf(message, sizeof message, "%08d", row.message);
  const std::string_view cells[] = {
      row.time, row.port, row.serial, row.model, row.firmware, StationResultName(row.result), message, row.checksum};
  std::string line;
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    if (i > 0) line += ',';
    line += CsvCell(cells[i]);
  }
  return line + "\n";
}

std::string StationTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  // Offsets are within a day: hours and minutes fit two digits each.
  const int offset = static_cast<int>(local.tm_gmtoff / 60) % (24 * 60);
  const int magnitude = offset < 0 ? -offset : offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60 % 24, magnitude % 60);
  return std::string(stamp) + zone;
}

StationLog::~StationLog() {
  if (fd_ >= 0) ::close(fd_);
}

LogResult StationLog::Open(const std::string& path) {
  // Non-blocking: a pipe given as the log must be refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return errno == EISDIR ? LogResult::kNotRegular : LogResult::kCannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return LogResult::kNotRegular;
  }
  fcntl(fd, F_SETFL, O_APPEND);
  const std::string header = std::string(kStationLogHeader) + "\n";
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  path_ = path;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  if (st.st_size == 0) return AppendText(header);
  // Rows go only below our own header: appending to some other file would spoil it.
  std::string first(header.size(), '\0');
  const ssize_t n = ::pread(fd, first.data(), first.size(), 0);
  if (n != static_cast<ssize_t>(header.size()) || first != header) {
    ::close(fd_);
    fd_ = -1;
    return LogResult::kNotALog;
  }
  // A file that another program left without its last line feed: our rows start on a
  // line of their own.
  char last = '\n';
  if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') return AppendText("\n");
  return LogResult::kOk;
}

LogResult StationLog::Append(const StationRow& row) {
  const std::lock_guard lock(mu_);
  return AppendText(StationLogLine(row));
}

LogResult StationLog::Intact() const {
  if (fd_ < 0) return LogResult::kOk;
  struct stat opened {
  }, named{};
  // A row written to a file nobody can reach any more would be lost without a word.
  if (::fstat(fd_, &opened) != 0 || opened.st_nlink == 0) return LogResult::kReplaced;
  if (::stat(path_.c_str(), &named) != 0 || named.st_dev != device_ || named.st_ino != inode_)
    return LogResult::kReplaced;
  return LogResult::kOk;
}

LogResult StationLog::AppendText(const std::string& text) const {
  if (fd_ < 0) {
    errno = EBADF;
    return LogResult::kCannotWrite;
  }
  if (Intact() != LogResult::kOk) return LogResult::kReplaced;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return LogResult::kCannotWrite;
  // One write of the whole line; whatever part of it a full disk let through is cut off
  // again, so that the file ends on a whole row.
  ssize_t n = 0;
  do {
    n = ::write(fd_, text.data(), text.size());
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(text.size())) {
    const int err = n < 0 ? errno : ENOSPC;
    if (n > 0 && ::ftruncate(fd_, st.st_size) != 0) {
      // Nothing more to do: the error below says the log is not as it should be.
    }
    errno = err;
    return LogResult::kCannotWrite;
  }
  // The row is the record of a radio programmed: it must survive a power cut.
  if (::fdatasync(fd_) != 0) return LogResult::kCannotWrite;
  return LogResult::kOk;
}

}  // namespace qrt
