/*
 * Turns the line end's raw input into session input for the radio. Fill asks the line end to
 * append bytes, each with its value, speed, stop bits and framing, to the queue in_; WaitForEntry
 * and Next scan the queue's front for entry strings, and Next, PushBack and Send apply the link
 * key by XOR. Incoming accounting and Send's pacing share wireFree_, so a paced reply never starts
 * before the received bytes have finished arriving. BeginSession resets the key and the once-only
 * reports for each new session.
 */
#include "sim/radio_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace qrt {

RadioLine::RadioLine(int entryBaud, int latencyMs, ViolationFn violate)
    : entryBaud_(entryBaud), latencyMs_(latencyMs), violate_(std::move(violate)) {}

void RadioLine::SleepUntil(Clock::time_point t) {
  std::unique_lock lk(stopMu_);
  // The predicate makes RequestStop end the sleep early and lets spurious wake-ups pass unnoticed.
  stopCv_.wait_until(lk, t, [this] { return stop_.load(); });
}

void RadioLine::AccountIncoming(std::size_t n, int baud) {
  if (!pace_.load() || baud <= 0) return;
  // 11 bits per character (start, 8 data, 2 stop): at 19200 baud that is 572916 ns.
  const auto charTime = std::chrono::nanoseconds(11'000'000'000LL / baud);
  // The max keeps an idle wire from counting time already past; all n bytes are timed at the last
  // byte's speed.
  wireFree_ = std::max(wireFree_, Clock::now()) + charTime * static_cast<long>(n);
}

SimResult RadioLine::Fill(Clock::time_point deadline) {
  const std::size_t had = in_.size();
  if (const SimResult r = end_->Receive(in_, deadline, stop_); r != SimResult::kOk) return r;
  // A Receive that brought nothing counts as a timeout, so callers can tell whether anything came.
  if (in_.size() == had) return SimResult::kTimeout;
  AccountIncoming(in_.size() - had, in_.back().baud);
  return SimResult::kOk;
}

SimResult RadioLine::Reflect(LoopPlug& plug, Clock::time_point deadline) {
  if (const SimResult r = end_->Receive(in_, deadline, stop_); r != SimResult::kOk) return r;
  if (in_.empty()) return SimResult::kTimeout;
  // Only the byte values go to the plug; their speed and framing are dropped, and the queue is
  // emptied.
  std::vector<std::uint8_t> raw;
  raw.reserve(in_.size());
  for (const InByte& b : in_) raw.push_back(b.raw);
  in_.clear();
  const std::vector<std::uint8_t> back = plug.Reflect(raw.data(), raw.size());
  if (back.empty()) return SimResult::kOk;
  return end_->Send(back.data(), back.size(), Clock::now() + std::chrono::seconds(2), stop_);
}

namespace {
constexpr char kProgramText[] = "PROGRAM";
constexpr char kTestText[] = "SRGURN ";
constexpr std::size_t kEntryLen = 7;
}  // namespace

RadioLine::Entry RadioLine::EntryMatch() const {
  if (in_.size() < kEntryLen) return Entry::kNone;
  // Program is tried before test, and each of the 7 bytes must also have come at the entry speed.
  for (const Entry which : {Entry::kProgram, Entry::kTest}) {
    const char* s = which == Entry::kProgram ? kProgramText : kTestText;
    bool match = true;
    for (std::size_t i = 0; i < kEntryLen && match; ++i)
      match = in_[i].raw == static_cast<std::uint8_t>(s[i]) && in_[i].baud == entryBaud_;
    if (match) return which;
  }
  return Entry::kNone;
}

bool RadioLine::EntryPrefixPending() const {
  // Seven or more bytes are settled by EntryMatch; only a shorter queue can still grow into an
  // entry string: "PRO" at the entry speed is pending, "PRX" is not.
  if (in_.empty() || in_.size() >= kEntryLen) return false;
  for (const char* s : {kProgramText, kTestText}) {
    bool match = true;
    for (std::size_t i = 0; i < in_.size() && match; ++i)
      match = in_[i].raw == static_cast<std::uint8_t>(s[i]) && in_[i].baud == entryBaud_;
    if (match) return true;
  }
  return false;
}

void RadioLine::RequestStop() {
  {
    std::lock_guard lk(stopMu_);
    // Set under the mutex so a SleepUntil that has just tested the predicate cannot miss the
    // notification.
    stop_.store(true);
  }
  stopCv_.notify_all();
  // Also wakes a Receive blocked inside the line end.
  end_->Wake();
}

void RadioLine::BeginSession(int baud) {
  // With key 0 the first session bytes are read as they come.
  key_ = 0;
  oneStopReported_ = framingReported_ = false;
  sessionBaud_ = baud;
}

RadioLine::Entry RadioLine::WaitForEntry() {
  while (!StopRequested()) {
    if (in_.empty()) {
      // Whatever stopped the wait, the loop's test or the queue tells.
      (void)Fill(Clock::now() + std::chrono::hours(1));
      continue;
    }
    if (const Entry which = EntryMatch(); which != Entry::kNone) {
      in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(kEntryLen));
      return which;
    }
    if (EntryPrefixPending()) {
      const std::size_t had = in_.size();
      (void)Fill(Clock::now() + std::chrono::milliseconds(50));
      if (in_.size() != had) continue;
    }
    // Dropping one byte at a time lets an entry string start anywhere: in "xPROGRAM" the x goes
    // and the next pass matches.
    in_.pop_front();
  }
  return Entry::kNone;
}

RadioLine::Entry RadioLine::TakeEntry() {
  const Entry which = EntryMatch();
  if (which != Entry::kNone) in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(kEntryLen));
  return which;
}

RadioLine::Got RadioLine::Next(std::uint8_t& b, Clock::time_point deadline) {
  // Local to this call: one report for each run of wrong-speed bytes that this call skips.
  bool garbageRun = false;
  for (;;) {
    if (in_.empty()) {
      // A failed line counts as a quiet one: the session waits on.
      if (Fill(deadline) != SimResult::kOk) return StopRequested() ? Got::kStop : Got::kTimeout;
      continue;
    }
    // Tested before a byte is taken, so an entry string ends the session even in the middle of a
    // command.
    if (EntryMatch() != Entry::kNone) return Got::kReentry;
    if (EntryPrefixPending() && in_.front().baud != sessionBaud_) {
      // Perhaps the program starts over: give the rest of the entry string a moment.
      const std::size_t had = in_.size();
      (void)Fill(std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
      if (StopRequested()) return Got::kStop;
      if (in_.size() != had) continue;
    }
    const InByte x = in_.front();
    in_.pop_front();
    if (x.baud != sessionBaud_) {
      if (!garbageRun) {
        violate_(Violation::kWrongBaud, "bytes at " + std::to_string(x.baud) + " baud during a " +
                                            std::to_string(sessionBaud_) + " baud session");
      }
      garbageRun = true;
      continue;
    }
    // The byte is still used; each framing flaw is reported once until BeginSession clears its
    // flag.
    if (!x.twoStop && !oneStopReported_) {
      oneStopReported_ = true;
      violate_(Violation::kOneStopBit, "command bytes sent with 1 stop bit");
    }
    if (!x.framingOk && !framingReported_) {
      framingReported_ = true;
      violate_(Violation::kBadFraming, "command bytes not sent as 8 data bits without parity");
    }
    b = static_cast<std::uint8_t>(x.raw ^ key_);
    return Got::kByte;
  }
}

void RadioLine::PushBack(std::uint8_t decoded) {
  // Keyed again with the current key so that Next's XOR returns `decoded`, and marked as well
  // framed so no fault is reported for it twice.
  in_.push_front({static_cast<std::uint8_t>(decoded ^ key_), sessionBaud_, true, true});
}

SimResult RadioLine::Send(const std::uint8_t* data, std::size_t n) {
  std::vector<std::uint8_t> out(data, data + n);
  for (auto& b : out) b ^= key_;
  if (latencyMs_ > 0) SleepUntil(Clock::now() + std::chrono::milliseconds(latencyMs_));
  const bool pace = Pacing();
  int baud = 0;
  bool twoStop = false, framingOk = false;
  // A line that cannot be asked has no speed: the bytes then go out unpaced.
  if (pace) (void)Settings(baud, twoStop, framingOk);
  // A line whose settings could not be read leaves baud at 0 and the bytes unpaced; at 9600 baud a
  // byte takes 1145833 ns.
  const auto charTime = baud > 0 ? std::chrono::nanoseconds(11'000'000'000LL / baud) : std::chrono::nanoseconds(0);
  std::size_t done = 0;
  // One 2-second limit for the whole reply, not one per write.
  const auto giveUp = Clock::now() + std::chrono::seconds(2);
  while (done < out.size()) {
    std::size_t chunk = out.size() - done;
    if (pace && baud > 0) {
      // A byte is there once its last stop bit has left the radio. The bytes of one reply
      // follow each other back to back: their times count from the start of the reply, so
      // a late wake-up does not push every later byte back, and all bytes whose time has
      // come go out in one write.
      if (done == 0) wireFree_ = std::max(wireFree_, Clock::now());
      wireFree_ += charTime;
      SleepUntil(wireFree_);
      chunk = 1;
      const auto now = Clock::now();
      // At 9600 baud, a wake-up 3 ms after the first byte's time (1.15 ms) also finds the times
      // 2.29 and 3.44 ms past, but not 4.58 ms, so three bytes go out in this write.
      while (done + chunk < out.size() && wireFree_ + charTime <= now) {
        wireFree_ += charTime;
        ++chunk;
      }
    }
    if (StopRequested()) return SimResult::kStopped;
    // Stamped before the write, so it is never later than the moment the computer could read the
    // bytes.
    lastSentAt_ = Clock::now();
    // On failure the chunks already written stay sent.
    if (const SimResult r = end_->Send(out.data() + done, chunk, giveUp, stop_); r != SimResult::kOk) return r;
    done += chunk;
  }
  return SimResult::kOk;
}

}  // namespace qrt
