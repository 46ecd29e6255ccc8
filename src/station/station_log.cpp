#include "station/station_log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "util/file_read.h"
#include "util/sys.h"

namespace qrt {

const char* StationOutcomeName(StationOutcome r) {
  switch (r) {
    case StationOutcome::kWritten: return "written";
    case StationOutcome::kVerified: return "verified";
    case StationOutcome::kRefused: return "refused";
    case StationOutcome::kFailed: return "failed";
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
      row.time, row.port, row.serial, row.model, row.firmware, StationOutcomeName(row.result), message, row.checksum};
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
  (void)sys::LocalTime(now, local);  // left all zero when the system cannot give it
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  // Offsets are within a day: hours and minutes fit two digits each.
  const int offset = static_cast<int>(sys::UtcOffsetMinutes(now));
  const int magnitude = offset < 0 ? -offset : offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60 % 24, magnitude % 60);
  return std::string(stamp) + zone;
}

StationLog::~StationLog() {
  if (fd_ >= 0) ::close(fd_);
}

StationResult StationLog::Open(const std::string& path) {
  int error = 0;
  const int fd = sys::OpenForAppend(path, &error);
  if (fd < 0) {
    if (error == kNotRegularFile) return StationResult::kNotRegular;
    errno = error;
    return StationResult::kCannotOpen;
  }
  const long long size = sys::FileSize(fd);
  const std::string header = std::string(kStationLogHeader) + "\n";
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  path_ = path;
  // The log's identity, to see later that it was not deleted or replaced.
  identity_ = {};
  (void)sys::IdentityOf(fd, identity_);
  if (size == 0) return AppendText(header);
  // Rows go only below our own header: appending to some other file would spoil it.
  std::string first(header.size(), '\0');
  const long long n = sys::ReadAt(fd, first.data(), first.size(), 0);
  if (n != static_cast<long long>(header.size()) || first != header) {
    ::close(fd_);
    fd_ = -1;
    return StationResult::kNotALog;
  }
  // A file that another program left without its last line feed: our rows start on a
  // line of their own.
  char last = '\n';
  if (size > 0 && sys::ReadAt(fd, &last, 1, static_cast<std::uint64_t>(size - 1)) == 1 && last != '\n')
    return AppendText("\n");
  return StationResult::kOk;
}

StationResult StationLog::Append(const StationRow& row) {
  const std::lock_guard lock(mu_);
  return AppendText(StationLogLine(row));
}

StationResult StationLog::Intact() const {
  if (fd_ < 0) return StationResult::kOk;
  sys::FileIdentity opened, named;
  // A row written to a file nobody can reach any more would be lost without a word.
  if (sys::IdentityOf(fd_, opened) != SysResult::kOk || opened.links == 0) return StationResult::kReplaced;
  if (sys::IdentityOf(path_, named) != SysResult::kOk || !named.SameFileAs(identity_)) return StationResult::kReplaced;
  return StationResult::kOk;
}

StationResult StationLog::AppendText(const std::string& text) const {
  if (fd_ < 0) {
    errno = EBADF;
    return StationResult::kCannotWrite;
  }
  if (Intact() != StationResult::kOk) return StationResult::kReplaced;
  const long long size = sys::FileSize(fd_);
  if (size < 0) return StationResult::kCannotWrite;
  // One write of the whole line; whatever part of it a full disk let through is cut off
  // again, so that the file ends on a whole row.
  long long n = 0;
  do {
    n = ::write(fd_, text.data(), static_cast<unsigned>(text.size()));
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<long long>(text.size())) {
    const int err = n < 0 ? errno : ENOSPC;
    if (n > 0 && !sys::Truncate(fd_, static_cast<std::uint64_t>(size)).Ok()) {
      // Nothing more to do: the error below says the log is not as it should be.
    }
    errno = err;
    return StationResult::kCannotWrite;
  }
  // The row is the record of a radio programmed: it must survive a power cut.
  if (const SysStatus synced = sys::SyncData(fd_); !synced.Ok()) {
    errno = synced.error;
    return StationResult::kCannotWrite;
  }
  return StationResult::kOk;
}

}  // namespace qrt
