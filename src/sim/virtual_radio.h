#pragma once
// A radio of the QRT-506M family in software: it answers the programming and test-mode
// protocols on the master side of a pseudo-terminal, so the program reaches it through its
// real serial code by opening the slave. It learns the line settings the program chose from
// the terminal itself and, like the radio, understands bytes only at the right speed.
//
// The radio is built of parts: its line (radio_line.h: speed, framing, pacing, latency),
// its memory file (memory_file.h: claim, lock, load, atomic save), its state (radio_state.h:
// memory, bench, mode, armed faults, what it recorded) and the two protocols it speaks over
// that state (program_protocol.h, test_mode_protocol.h). This class holds its life cycle
// and the thread-safe views, and its thread hands each session's bytes to the protocol the
// entry string chose (radio_serve.cpp).
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/radio_image.h"
#include "sim/faults.h"
#include "sim/memory_file.h"
#include "sim/program_protocol.h"
#include "sim/radio_config.h"
#include "sim/radio_identity.h"
#include "sim/radio_line.h"
#include "sim/radio_log.h"
#include "sim/radio_state.h"
#include "sim/sim_result.h"
#include "sim/test_mode_protocol.h"

namespace qrt {

class VirtualRadio {
 public:
  using Mode = RadioMode;

  explicit VirtualRadio(VirtualRadioConfig config = {});
  ~VirtualRadio();
  VirtualRadio(const VirtualRadio&) = delete;
  VirtualRadio& operator=(const VirtualRadio&) = delete;

  // Loads (or creates) the memory, opens the pseudo-terminal and starts serving: kOk, or
  // kBadConfig, kAlreadyRunning, kMemoryInUse, kBadMemoryFile, kNoLine (StartError() says
  // why).
  SimResult Start();
  // Stops serving, joins the thread and saves the memory. Safe to call twice. kOk, or what
  // SaveMemory returned when the memory file could not be written.
  SimResult Stop();
  bool Running() const { return thread_.joinable(); }
  const std::string& SlavePath() const { return line_.SlavePath(); }
  // A device for a program in this process to open SlavePath() with: a termios device on
  // a pseudo-terminal's slave, or the program's end of an in-process line.
  std::unique_ptr<SerialDevice> Connect() { return line_.Connect(); }
  // Why the last Start or Claim failed (a file name, an errno text).
  const std::string& StartError() const { return startError_; }

  // Thread-safe views and controls.
  ImageBytes Memory() const { return state_.Memory(); }
  void SetMemory(const ImageBytes& m);  // saved to the memory file at once
  RadioLog Log() const { return state_.Log(); }
  void ClearLog() { state_.ClearLog(); }
  Mode CurrentMode() const { return state_.Mode(); }
  void SetFaults(const std::vector<Fault>& faults) { state_.SetFaults(faults); }
  void SetPacing(bool on) { line_.SetPacing(on); }
  // Saves the memory file now (atomic: temp file + rename): kOk, kNoMemoryFile when no
  // file is configured, kMemoryInUse or kBadMemoryFile when it cannot be taken, kNotSaved
  // when it cannot be written.
  SimResult SaveMemory();

  // Takes the memory file for one use (a connection): waits up to `wait` for another
  // process to give it back, then loads what that process left in it, so that every
  // process works on the memory as the last one saved it. kOk, kMemoryInUse or
  // kBadMemoryFile (StartError() names the file). A radio without a memory file, or one
  // that holds its file while running, returns kOk at once.
  SimResult Claim(std::chrono::milliseconds wait);
  // Saves what the use changed and gives the memory file back.
  void Release();
  std::array<std::uint8_t, 14> ProductInfo() const;
  BenchState Bench() const { return state_.Bench(); }

 private:
  using Clock = std::chrono::steady_clock;

  // Set-up and the memory file (virtual_radio.cpp)
  SimResult LoadOrCreateMemory(bool& fromFile);  // kOk or kBadMemoryFile
  void ApplyConfigToMemory();
  SimResult SaveLocked();  // with fileMu_ held: kOk or kNotSaved
  // Saves a changed memory where it is kept: kOk at once when it lives in this process
  // only, else what SaveMemory returned.
  SimResult KeepMemory() { return config_.memoryFile.empty() ? SimResult::kOk : SaveMemory(); }

  // The radio's thread (radio_serve.cpp)
  void Serve();
  // kOk when a session began; kEntryRefused, kStopped or what a failed send returned.
  SimResult EntryHandshake(RadioLine::Entry which);
  RadioLine::Entry ServeSession(RadioLine::Entry which);
  void FinishSession();

  VirtualRadioConfig config_;
  std::string startError_;
  RadioState state_;
  RadioLine line_;
  ProgramProtocol program_;
  TestModeProtocol testMode_;
  std::thread thread_;

  std::mutex fileMu_;  // guards memoryFile_ and its saves
  MemoryFile memoryFile_;
};

}  // namespace qrt
