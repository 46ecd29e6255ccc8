#pragma once
// The terminal side of the radio verbs: message boxes as lines on stderr, progress on a
// terminal, password entry without echo, the byte trace, and Ctrl+C as a request to end
// the connection cleanly.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "comm/operations.h"
#include "comm/serial_port.h"
#include "comm/trace_mask.h"
#include "lang/lang_text.h"

namespace qrt::cli {

// While alive, SIGINT, SIGTERM, SIGHUP and SIGQUIT (Ctrl+C, Ctrl+Break and closing the
// console on Windows) set a flag instead of ending the process; the operation sees it
// through OperationUi::Interrupted and ends the connection before returning. A station's
// wait (WaitForStationEvents, console.h) wakes at each. Implemented in posix/ and
// win32/console.cpp.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  static bool Raised();
  // How often the signal came since the guard was made (a station stops taking radios at
  // the first, breaks off those in progress at the second).
  static int Count();
};

// What the radios of one batch (one verb, several ports) share: the terminal, written in
// whole lines only, and the password typed once for all of them.
struct BatchShared {
  BatchShared() = default;
  ~BatchShared();
  BatchShared(const BatchShared&) = delete;
  BatchShared& operator=(const BatchShared&) = delete;

  std::mutex output;  // held for each line written, and through a password prompt
  // The read (index 0) and the overwrite password (1) as typed; asked once the first radio
  // wanted it, whether or not the prompt gave one.
  std::mutex passwordMu;
  std::array<std::optional<std::string>, 2> typed;
  std::array<bool, 2> asked{};
  // Prints one line on `to` while no other radio writes.
  void Line(const std::string& text, std::FILE* to);
};

class TerminalUi : public OperationUi {
 public:
  TerminalUi(const Context& c, bool yes);

  Answer Show(const MessageBox& box) override;
  void Progress(int done, int total) override;
  std::optional<std::string> AskPassword(int titleMessage, const std::string& line1, const std::string& line2) override;
  bool Interrupted() override { return InterruptGuard::Raised(); }

  // The read (msg::kReadPasswordLabel) or overwrite (msg::kOverwritePasswordLabel) password given by an option, a file
  // or the environment: offered once; a wrong one is not asked again.
  void SetPassword(int titleMessage, std::string digits);
  // True when a password of this kind can be had: given (SetPassword) or typed on a terminal.
  bool CanAskPassword(int titleMessage) override;
  // Messages that are no failure go to stderr instead of stdout (stdout carries a file).
  void SetMessagesToStderr() { infoOut_ = stderr; }
  // Called when a password is handed to the operation (the trace hides its bytes).
  void SetOnPassword(std::function<void()> f) { onPassword_ = std::move(f); }
  void PasswordFollows() override {
    if (onPassword_) onPassword_();
  }
  // One radio of a batch: its messages name `label` (the port) in front, its result is
  // reported by the caller instead of the completion message, there is no progress line,
  // and a password the radio asks for is typed once for the whole batch.
  void SetBatch(BatchShared* shared, std::string label);

  // A warning after the transfer (a copy the history could not keep): "warning [N]: text",
  // behind the batch label when there is one; the run's result stays as it was.
  void Warn(const MessageBox& box) { Report("warning", box.number, box.text); }
  // A note on stderr: "note [N]: text", behind the batch label when there is one.
  void Note(const std::string& text, int number) { Report("note", number, text); }
  // Prints a line of this radio's on stdout: behind its port in a batch.
  void Line(const std::string& text);

  // The number of the last error reported (0 if none): what a run ended by a refusal or a
  // missing answer failed with.
  int LastError() const { return lastError_; }

 private:
  const Context& c_;
  const LangText& t_;
  bool yes_;
  bool progressShown_ = false;
  bool stderrTty_;
  std::FILE* infoOut_ = stdout;
  std::optional<std::string> readPassword_, overwritePassword_;
  bool readOffered_ = false, overwriteOffered_ = false;
  int lastError_ = 0;
  std::function<void()> onPassword_;
  BatchShared* batch_ = nullptr;
  std::string label_;

  // "KIND [NNNNNNNN]: text" on stderr, behind the batch label when there is one.
  void Report(const char* kind, int number, const std::string& text);
  Answer ShowMessage(const MessageBox& box);  // the box without its detail
  std::optional<std::string> Prompt(int titleMessage, const std::string& line1, const std::string& line2);
};

// Every byte on the line, one line per burst: time since start, direction, baud, hex.
// The digits of a password command and the radio's passwords inside a block read or
// written are shown as "**".
class StderrTrace : public TraceSink {
 public:
  StderrTrace();
  void Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) override;
  void Note(const std::string& text) override;
  // The next bytes sent are a password command: its three digit bytes are hidden.
  void HideNextPassword() { mask_.PasswordFollows(); }
  // The link key of the session: the trace sees the bytes as they are on the line.
  void SetLinkKey(std::function<std::uint8_t()> key) { key_ = std::move(key); }
  // A batch names the port in front of each line.
  void SetLabel(const std::string& label) { label_ = label.empty() ? std::string() : label + ": "; }

 private:
  std::chrono::steady_clock::time_point start_;
  TraceMask mask_;
  std::function<std::uint8_t()> key_;
  std::string label_;
};

// Prints a message on one line of stderr as "KIND [NNNNNNNN]: text" (line breaks of a
// message box become spaces).
void PrintNumbered(const char* kind, int number, const std::string& text);

}  // namespace qrt::cli
