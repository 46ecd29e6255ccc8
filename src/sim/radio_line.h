#pragma once
// The radio's end of the serial line, over the system's kind of wire (line_end.h: a
// pseudo-terminal's master on Linux, an in-process line on Windows). It learns the line
// settings the program chose from the line itself and, like the radio, takes bytes
// only at the session's speed and framing: bytes at another speed are garbage and reported
// once a run. It unkeys received and keys sent bytes with the session's link key, paces
// what it sends at the wire's speed when asked, holds replies as a USB adapter's latency
// timer does, and interrupts every wait when the radio stops. One thread (the radio's) uses
// it; only SetPacing and RequestStop come from others.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

#include "sim/line_end.h"
#include "sim/radio_log.h"

#include "sim/loop_plug.h"

namespace qrt {

class RadioLine {
 public:
  using Clock = std::chrono::steady_clock;
  using ViolationFn = std::function<void(Violation, std::string)>;
  enum class Got { kByte, kTimeout, kReentry, kStop };
  // The entry strings at the entry speed.
  enum class Entry { kNone, kProgram, kTest };

  // `entryBaud`: the speed at which the entry strings are understood; `latencyMs`: how long
  // each reply is held before its first byte goes out.
  RadioLine(int entryBaud, int latencyMs, ViolationFn violate);
  ~RadioLine() { end_->Close(); }
  RadioLine(const RadioLine&) = delete;
  RadioLine& operator=(const RadioLine&) = delete;

  // Opens the line: kOk, or kNoLine with `error` naming the step and the reason.
  SimResult Open(std::string& error) { return end_->Open(error); }
  void Close() { end_->Close(); }
  // The name a program opens: the pseudo-terminal's slave, or "virtual".
  const std::string& SlavePath() const { return end_->PortName(); }
  // A device for a program in this process to open SlavePath() with.
  std::unique_ptr<SerialDevice> Connect() { return end_->Connect(); }
  int EntryBaud() const { return entryBaud_; }

  // Stopping: every wait returns once RequestStop is called (from any thread).
  void ClearStop() { stop_.store(false); }
  void RequestStop();
  bool StopRequested() const { return stop_.load(); }
  void SleepUntil(Clock::time_point t);

  void SetPacing(bool on) { pace_.store(on); }
  bool Pacing() const { return pace_.load(); }

  // The line as the program has set it up now: kOk, or kNoLine when it cannot be asked.
  SimResult Settings(int& baud, bool& twoStop, bool& framingOk) const {
    return end_->Settings(baud, twoStop, framingOk);
  }

  // A session at `baud`: no link key, and each kind of framing fault reported anew.
  void BeginSession(int baud);
  int SessionBaud() const { return sessionBaud_; }
  void SetKey(std::uint8_t key) { key_ = key; }

  // Out of a session: waits for an entry string, dropping everything else as line noise.
  // Entry::kNone once stopping.
  Entry WaitForEntry();
  // After Next returned Got::kReentry: which entry string it was, taken off the line.
  Entry TakeEntry();
  // The next session byte, unkeyed; Reentry when an entry string is waiting instead.
  Got Next(std::uint8_t& b, Clock::time_point deadline);
  // Puts an unkeyed byte back in front of the input.
  void PushBack(std::uint8_t decoded);
  // Sends keyed bytes (paced, after the latency): kOk, or kStopped, kTimeout (the line
  // stayed full) or kLineFailed, with the bytes before perhaps gone.
  SimResult Send(const std::uint8_t* data, std::size_t n);
  SimResult Send(std::initializer_list<std::uint8_t> bytes) { return Send(bytes.begin(), bytes.size()); }
  // When the last bytes sent were handed to the line: never after the computer could read
  // them, so a pause the radio times from there is never shorter than the computer's.
  Clock::time_point LastSentAt() const { return lastSentAt_; }
  // No radio at all, only wires: whatever comes in before `deadline` goes straight back
  // through `plug`, at whatever speed the line is set to. kOk when what came went back (or
  // the plug kept it); kTimeout when nothing came, kStopped or kLineFailed.
  SimResult Reflect(LoopPlug& plug, Clock::time_point deadline);

 private:
  using InByte = LineByte;
  // Waits for input: kOk when bytes came, else kTimeout, kStopped or kLineFailed.
  SimResult Fill(Clock::time_point deadline);
  Entry EntryMatch() const;  // an entry string at the queue front
  bool EntryPrefixPending() const;
  void AccountIncoming(std::size_t n, int baud);

  const int entryBaud_;
  const int latencyMs_;
  ViolationFn violate_;
  std::shared_ptr<RadioLineEnd> end_ = MakeRadioLineEnd();
  std::atomic<bool> stop_{false};
  std::atomic<bool> pace_{false};
  std::mutex stopMu_;
  std::condition_variable stopCv_;

  std::deque<InByte> in_;
  std::uint8_t key_ = 0;
  int sessionBaud_ = 19200;
  bool oneStopReported_ = false;
  bool framingReported_ = false;
  Clock::time_point wireFree_{};
  Clock::time_point lastSentAt_{};
};

}  // namespace qrt
