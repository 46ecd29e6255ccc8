/*
 * Records each byte and note of a serial exchange as timed text lines with password digits masked,
 * and saves each finished exchange as one file in a trace folder. TraceRecorder passes every event
 * to an optional next sink before adding its own line, timed from its start. ExchangeKeeper wraps
 * a recorder: a note beginning "open " clears it, and "close" or "cannot open ..." saves it and
 * clears it again. KeepExchangeTrace writes the file atomically, then removes the oldest files
 * until kKeptTraces remain. KeptTraces reads them back oldest first.
 */
#include "comm/exchange_trace.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/atomic_file.h"
#include "util/sys.h"
#include "util/user_folders.h"

namespace qrt {
namespace fs = std::filesystem;
namespace {

// A trace longer than any whole transfer is cut: a runaway line must not fill the disk.
constexpr std::size_t kMaxLines = 20000;
constexpr const char* kSuffix = ".trace.txt";

// Seconds since the start, ten characters wide with three decimals: 1.5 s gives "     1.500".
std::string Seconds(std::chrono::steady_clock::time_point start) {
  char b[16];
  std::snprintf(b, sizeof b, "%10.3f", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return b;
}

// Names sort by time: "20260101-120000-123-4711-2.trace.txt" (time, process, counter).
std::string NewFileName() {
  static std::atomic<int> counter{0};
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  // If the local time cannot be had, tm stays zeroed and the name begins "19000100-000000".
  if (sys::LocalTime(t, tm) != SysResult::kOk) tm = std::tm{};
  char b[80];
  // The counter keeps apart two names made by one process in the same millisecond.
  std::snprintf(b, sizeof b, "%04d%02d%02d-%02d%02d%02d-%03d-%d-%d%s", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms), sys::ProcessId(), counter.fetch_add(1),
                kSuffix);
  return b;
}

std::vector<fs::path> TraceFiles(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error_code form makes a missing folder give an empty list instead of throwing.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    // A file named only ".trace.txt" is skipped. The zero-padded time fields that begin each name
    // make sorting put the oldest first.
    if (name.size() > std::string(kSuffix).size() && name.ends_with(kSuffix) && e.is_regular_file(ec))
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TraceRecorder::TraceRecorder() : start_(std::chrono::steady_clock::now()) {}

void TraceRecorder::Clear() {
  start_ = std::chrono::steady_clock::now();
  mask_ = TraceMask();
  lines_.clear();
}

void TraceRecorder::Add(std::string line) {
  // Lines beyond kMaxLines are dropped without notice; the first ones stay.
  if (lines_.size() < kMaxLines) lines_.push_back(std::move(line));
}

void TraceRecorder::Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) {
  if (next_) next_->Bytes(direction, data, n, baud);
  // Sent bytes are masked using the session's link key when one is set, so that masking works on
  // the bytes as they appear on the line.
  const std::vector<bool> secret = direction == '>' ? mask_.Sent(data, n, key_ ? key_() : 0) : mask_.Received(data, n);
  const std::string hex = MaskedHex(data, n, secret);
  char head[32];
  // For example, " >   9600  " comes before the hex of bytes sent at 9600 baud.
  std::snprintf(head, sizeof head, " %c %6d  ", direction, baud);
  Add(Seconds(start_) + head + hex);
}

void TraceRecorder::Note(const std::string& text) {
  if (next_) next_->Note(text);
  std::string one = text;
  // Line breaks become spaces, so that each note stays on one line of the file.
  std::replace(one.begin(), one.end(), '\n', ' ');
  Add(Seconds(start_) + "   " + one);
}

ExchangeKeeper::ExchangeKeeper(const SerialPort& port, std::string program, std::string folder)
    : port_(port), program_(std::move(program)), folder_(std::move(folder)) {}

void ExchangeKeeper::Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) {
  recorder_.Bytes(direction, data, n, baud);
}

void ExchangeKeeper::Note(const std::string& text) {
  // Each opening begins an exchange, each closing ends one.
  if (text.starts_with("open ")) recorder_.Clear();
  recorder_.Note(text);
  // Other notes are only recorded; only a closing or a failed opening saves the trace.
  if (text != "close" && !text.starts_with("cannot open ")) return;
  const LineReport line = port_.Watch().Report();
  const std::string title =
      program_ + " --port " + port_.Port() + ": line " + (line.failed() ? LineSummary(line) : std::string("ok"));
  (void)KeepExchangeTrace(folder_.empty() ? TraceFolder() : folder_, title, recorder_.Lines());
  // Cleared after saving, so that the same lines are not saved again with the next exchange.
  recorder_.Clear();
}

std::string TraceFolder() { return UserStateFolder() + "/traces"; }

CommResult KeepExchangeTrace(const std::string& folder, const std::string& title,
                             const std::vector<std::string>& lines) {
  std::error_code ec;
  // A failure here is not reported directly; it shows up as the failed write and its kSystemError.
  fs::create_directories(folder, ec);
  std::string text = title + "\n";
  for (const std::string& l : lines) text += l + "\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const bool written =
      WriteFileAtomically((fs::path(folder) / NewFileName()).string(), bytes, NewFileAccess::kOwnerOnly) == kFileOk;
  std::vector<fs::path> files = TraceFiles(folder);
  // Pruning runs even when the write failed: with 23 files, the first 3 (the oldest) go.
  for (std::size_t i = 0; i + kKeptTraces < files.size(); ++i) fs::remove(files[i], ec);
  return written ? CommResult::kOk : CommResult::kSystemError;
}

std::vector<std::pair<std::string, std::string>> KeptTraces(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const fs::path& p : TraceFiles(folder)) {
    // A file that cannot be read contributes empty content under its name.
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    out.emplace_back(p.filename().string(), ss.str());
  }
  return out;
}

}  // namespace qrt
