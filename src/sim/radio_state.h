#pragma once
// What the virtual radio is at any moment, shared by its life cycle (virtual_radio.h) and
// the two protocols it speaks (program_protocol.h, test_mode_protocol.h): its memory, the
// bench as test mode has set it up, what it recorded for the tests, the mode it is in, the
// faults it is armed with and whether its memory changed since the last save. The radio's
// thread changes it; the tests and the program's threads look at it through the thread-safe
// views.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/adjust_items.h"
#include "model/layout.h"
#include "sim/faults.h"
#include "sim/radio_log.h"

namespace qrt {

// What the radio's test mode is doing, as the bench would see it.
struct BenchState {
  int testChannel = 0;  // 1-16 as selected, 0 before any
  int signalling = 0;   // as sent (1-based)
  int spacing = 0;      // item 0, 1, 2
  bool mskSet = false, beatShift = false, compander = false, highPower = false;
  int squelch = 5;
  bool transmitting = false;
  bool transmitTest = false;  // an item's TX test is on
  bool bandPassFilter = false, testTone = false, autoSrgurn = false;
  int receiveVolume = kReceiveVolumeAtEntry;
  int activeItem = 0;  // code of the item being adjusted, 0 none
};

// Which protocol the radio is speaking: none between sessions.
enum class RadioMode { kIdle, kProgram, kTest };

// The parts of the state that other threads read while the radio's thread changes them.
struct RadioContents {
  ImageBytes memory{};
  RadioLog log;
  BenchState bench;
};

// The model record a memory holds.
ModelRecord ModelOf(const ImageBytes& memory);

class RadioState {
 public:
  using EventFn = std::function<void(const std::string&)>;

  // The contents under the state's lock, for as long as the handle lives.
  template <class Contents>
  class Held {
   public:
    Held(std::mutex& mu, Contents& contents) : lock_(mu), contents_(&contents) {}
    Contents* operator->() const { return contents_; }
    Contents& operator*() const { return *contents_; }

   private:
    std::unique_lock<std::mutex> lock_;
    Contents* contents_;
  };

  // `onEvent`: each served command and violation as a line of text (on the radio's thread).
  explicit RadioState(EventFn onEvent) : onEvent_(std::move(onEvent)) {}

  Held<RadioContents> Hold() { return {mu_, contents_}; }
  Held<const RadioContents> Hold() const { return {mu_, contents_}; }

  ImageBytes Memory() const { return Hold()->memory; }
  void SetMemory(const ImageBytes& m) { Hold()->memory = m; }
  ModelRecord Model() const;
  RadioLog Log() const { return Hold()->log; }
  void ClearLog() { Hold()->log = RadioLog{}; }
  BenchState Bench() const { return Hold()->bench; }

  // A command the radio served, and a violation of the protocol it noticed.
  void Served(std::string what);
  void Violate(Violation v, std::string detail);

  RadioMode Mode() const { return mode_.load(); }
  void SetMode(RadioMode m) { mode_.store(m); }

  void SetFaults(const std::vector<Fault>& faults) { faults_.Set(faults); }
  std::optional<Fault> TakeFault(LineStep step, std::optional<std::uint16_t> address = std::nullopt) {
    return faults_.Take(step, address);
  }

  // The memory written since the last save, which the next save (or a release) keeps.
  void MarkChanged() { changed_.store(true); }
  // Whether it changed, and from now on unchanged: a save that fails marks it again.
  bool TakeChanged() { return changed_.exchange(false); }

  // The transmitter or an item's transmit test is on.
  bool Keyed() const;
  // The carrier down and every bench test over, as when a session ends.
  void StopBenchTests();

 private:
  EventFn onEvent_;
  mutable std::mutex mu_;  // guards contents_
  RadioContents contents_;
  std::atomic<RadioMode> mode_{RadioMode::kIdle};
  std::atomic<bool> changed_{false};
  ArmedFaults faults_;
};

}  // namespace qrt
