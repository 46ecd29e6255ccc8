#pragma once
// The trace of each exchange with a radio, kept after it ended: every byte and note, with
// the passwords masked as the on-screen trace masks them, saved as one text file per
// exchange in the user's state folder, of which the newest are kept. Support reads them in
// the support report; the desktop and the CLI keep them alike.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comm/serial_port.h"
#include "comm/trace_mask.h"

namespace qrt {

// How many exchanges' traces are kept.
inline constexpr std::size_t kKeptTraces = 20;

class TraceRecorder : public TraceSink {
 public:
  TraceRecorder();
  void Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) override;
  void Note(const std::string& text) override;
  // The next bytes sent are a password command: its digits are masked.
  void HideNextPassword() { mask_.PasswordFollows(); }
  // The link key of the session, so that the masked bytes are found as they are on the line.
  void SetLinkKey(std::function<std::uint8_t()> key) { key_ = std::move(key); }
  // Another sink that sees everything too (the trace on screen).
  void SetNext(TraceSink* next) { next_ = next; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // Starts anew: no lines, the time from now (the link key and the next sink stay).
  void Clear();

 private:
  void Add(std::string line);
  std::chrono::steady_clock::time_point start_;
  TraceMask mask_;
  std::function<std::uint8_t()> key_;
  TraceSink* next_ = nullptr;
  std::vector<std::string> lines_;
};

// Records every exchange on `port` from its opening and keeps it when the port closes, as
// the program's own record (the desktop program, which shows no trace as it goes). Set it
// as the port's trace sink.
class ExchangeKeeper : public TraceSink {
 public:
  // `program` names who made the exchanges in each kept trace's title.
  ExchangeKeeper(const SerialPort& port, std::string program, std::string folder = {});
  void Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) override;
  void Note(const std::string& text) override;
  void HideNextPassword() { recorder_.HideNextPassword(); }
  void SetLinkKey(std::function<std::uint8_t()> key) { recorder_.SetLinkKey(std::move(key)); }

 private:
  const SerialPort& port_;
  std::string program_;
  std::string folder_;
  TraceRecorder recorder_;
};

// The folder of the kept traces: "traces" in the user's state folder.
std::string TraceFolder();
// Saves one exchange's trace as a file (readable by its owner only) in `folder`, created
// when missing: `title` on the first line, then the lines. Then removes the oldest files
// beyond kKeptTraces. kOk, or kSystemError when it could not be written.
CommResult KeepExchangeTrace(const std::string& folder, const std::string& title,
                             const std::vector<std::string>& lines);
// The kept traces, oldest first: file name and content.
std::vector<std::pair<std::string, std::string>> KeptTraces(const std::string& folder);

}  // namespace qrt
