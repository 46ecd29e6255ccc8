#pragma once
// The programming station's log: one CSV row per radio handled, for the technician's
// records and for scripts. Rows are appended whole or not at all, so a crash or a full disk
// never leaves a torn line for the next row to run into.

#include <mutex>
#include <string>
#include <string_view>

#include "station/station_result.h"
#include "util/sys.h"

namespace qrt {

// How a radio's programming ended, as its log row records it.
enum class StationOutcome { kWritten, kVerified, kRefused, kFailed };
// "written", "verified", "refused", "failed": the log's words, never translated.
const char* StationOutcomeName(StationOutcome r);

struct StationRow {
  std::string time;      // ISO 8601 with the local offset: 2026-03-01T14:05:09+01:00
  std::string port;      // as opened
  std::string serial;    // as Radio Information shows them; empty when the radio never
  std::string model;     // answered
  std::string firmware;  //
  StationOutcome result = StationOutcome::kFailed;
  int message = 0;       // the message number of a refusal or failure; 0 otherwise
  std::string checksum;  // four hexadecimal digits, empty when unknown
};

inline constexpr std::string_view kStationLogHeader = "time,port,serial,model,firmware,result,message,checksum";

// One CSV cell. Text that came from a radio or a port name is quoted where it holds a comma,
// quote or line break, control characters become '?', and a cell a spreadsheet would run as
// a formula (starting with = + - @) gets a leading apostrophe.
std::string CsvCell(std::string_view text);
// The row as one line with its line feed.
std::string StationLogLine(const StationRow& row);
// The time of a row: now, in local time with the offset from UTC.
std::string StationTimeNow();

class StationLog {
 public:
  StationLog() = default;
  ~StationLog();
  StationLog(const StationLog&) = delete;
  StationLog& operator=(const StationLog&) = delete;

  // Opens `path` for appending: a new or empty file gets the header, an existing log is
  // continued: kOk, kCannotOpen, kNotRegular, kNotALog, or kCannotWrite or kReplaced when
  // the header could not go in. errno holds the cause of kCannotOpen and kCannotWrite.
  StationResult Open(const std::string& path);
  // Appends one row; safe from several threads. A row goes only into the file that is the
  // log by its name: one deleted or replaced under the station takes no more rows. kOk,
  // kCannotWrite (errno tells why) or kReplaced.
  StationResult Append(const StationRow& row);
  // kOk while the file opened is still the log by its name, else kReplaced.
  StationResult Intact() const;
  const std::string& Path() const { return path_; }

 private:
  // Appends under mu_ (or before any other thread has the log).
  StationResult AppendText(const std::string& text) const;
  std::mutex mu_;
  int fd_ = -1;
  std::string path_;
  sys::FileIdentity identity_;
};

}  // namespace qrt
