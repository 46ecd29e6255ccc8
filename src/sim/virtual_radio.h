#pragma once
// A radio of the QRT-506M family in software: it answers the programming and test-mode
// protocols on the master side of a pseudo-terminal, so the program reaches it through its
// real serial code by opening the slave. It learns the line settings the program chose from
// the terminal itself and, like the radio, understands bytes only at the right speed.
//
// The radio is built of parts: its line (radio_line.h: speed, framing, pacing, latency),
// its memory file (memory_file.h: claim, lock, load, atomic save), the faults it can be told
// to commit at a chosen step (faults.h) and what it records for the tests (radio_log.h).
// This class holds its life cycle and the thread-safe views; the protocol on top is in
// radio_protocol.cpp (programming mode) and radio_test_mode.cpp (test mode).
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/adjust_items.h"
#include "model/layout.h"
#include "model/radio_image.h"
#include "sim/faults.h"
#include "sim/loop_plug.h"
#include "sim/memory_file.h"
#include "sim/radio_line.h"
#include "sim/radio_log.h"

namespace qrt {

struct AdjustItem;

// ---- Configuration -------------------------------------------------------------------

struct VirtualRadioConfig {
  // Memory file (2048 bytes, raw); empty keeps the memory in this process only.
  std::string memoryFile;
  // Speed at which "PROGRAM" and "SRGURN " are understood.
  int entryBaud = 9600;
  // Model record to present; unset keeps the one in memory (a new memory gets the default
  // model "LMV 5130").
  std::optional<ModelRecord> model;
  // Firmware text, product information bytes 0-6; empty: "1.40" for the 8-frequency
  // model "LMV-5130", "2.00" otherwise.
  std::string firmware;
  std::uint8_t productFlags = 0x00;  // product information byte 10 (bits 6+7: restricted range)
  // Serial-number digits (up to 12), written into the radio's information block.
  std::optional<std::string> serialDigits;
  // Passwords (up to 6 digits, empty = none); unset keeps what the memory holds.
  std::optional<std::string> readPassword;
  std::optional<std::string> overwritePassword;
  // Answer to 0x7C; unset: the 16-bit sum of the memory, high byte first.
  std::optional<std::array<std::uint8_t, 2>> checksum;
  std::vector<Fault> faults;
  // Deliver bytes no faster than the wire would: 11 bits a character at the line's speed.
  bool pace = false;
  // Memory cells that keep what they hold whatever is written to them, as a worn-out
  // EEPROM cell does: the block write is acknowledged all the same.
  std::set<std::uint16_t> stuckBytes;
  // Each served command and violation as a line of text (called on the radio's thread).
  std::function<void(const std::string&)> onEvent;
  // Time from SYN to the entry ACK: the radio switches its line then, ready or not.
  int entryAckDelayMs = 150;
  // Each reply is held this long before its first byte reaches the program, as a USB
  // adapter holds received bytes up to its latency timer (16 ms unless lowered).
  int adapterLatencyMs = 0;
  // One stray byte follows the checksum reply.
  bool strayByteAfterChecksum = false;
  // Hold the memory file's lock from Start to Stop. Off for a radio whose memory is taken
  // and given back around each use (Claim/Release), as a port is opened and closed.
  bool claimWhileRunning = true;
  // No radio on the line, only a cable: every byte comes back (a radio switched off behind
  // an adapter that echoes, or a plug with its lines bridged), through the fault when one
  // is given.
  bool loop = false;
  LoopFault loopFault;
};

// The model record of name index 0 ("LMV-5130") or 1 ("LMV 5130"), variant 3, band 0x11.
ModelRecord ModelRecordForIndex(int nameIndex);
// The radio's 32-byte serial-number block: model name (12, 0xFF padded), variant text (4),
// serial digits (12), 0xFF.
std::array<std::uint8_t, 32> MakeSerialBlock(const ModelRecord& model, const std::string& digits);
// A factory-fresh memory for the model: a new data set of the core's defaults, the radio's
// identity, serial number and alignment data in place.
ImageBytes MakeFactoryMemory(const ModelRecord& model, const std::string& serialDigits);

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

// ---- The radio -----------------------------------------------------------------------

class VirtualRadio {
 public:
  enum StartResult : int {
    kStarted = 0,
    kNoPty = 1,
    kBadMemoryFile = 2,
    kBadConfig = 3,
    kAlreadyRunning = 4,
    kMemoryInUse = 5,  // another process holds the memory file (Start and Claim)
  };
  enum class Mode { Idle, Program, Test };

  explicit VirtualRadio(VirtualRadioConfig config = {});
  ~VirtualRadio();
  VirtualRadio(const VirtualRadio&) = delete;
  VirtualRadio& operator=(const VirtualRadio&) = delete;

  // Loads (or creates) the memory, opens the pseudo-terminal and starts serving.
  int Start();
  // Stops serving, joins the thread and saves the memory. Safe to call twice. False when
  // the memory file could not be written.
  bool Stop();
  bool Running() const { return thread_.joinable(); }
  const std::string& SlavePath() const { return line_.SlavePath(); }
  // A device for a program in this process to open SlavePath() with: a termios device on
  // a pseudo-terminal's slave, or the program's end of an in-process line.
  std::unique_ptr<SerialDevice> Connect() { return line_.Connect(); }
  // Why the last Start failed (a file name, an errno text).
  const std::string& StartError() const { return startError_; }

  // Thread-safe views and controls.
  ImageBytes Memory() const;
  void SetMemory(const ImageBytes& m);  // saved to the memory file at once
  RadioLog Log() const;
  void ClearLog();
  Mode CurrentMode() const { return mode_.load(); }
  void SetFaults(const std::vector<Fault>& faults);
  void SetPacing(bool on) { line_.SetPacing(on); }
  // Saves the memory file now (atomic: temp file + rename). False on failure or when no
  // file is configured.
  bool SaveMemory();

  // Takes the memory file for one use (a connection): waits up to `wait` for another
  // process to give it back, then loads what that process left in it, so that every
  // process works on the memory as the last one saved it. kStarted, kMemoryInUse or
  // kBadMemoryFile (StartError() names the file). A radio without a memory file, or one
  // that holds its file while running, returns kStarted at once.
  int Claim(std::chrono::milliseconds wait);
  // Saves what the use changed and gives the memory file back.
  void Release();
  std::array<std::uint8_t, 14> ProductInfo() const;
  BenchState Bench() const;

 private:
  using Got = RadioLine::Got;
  enum class Outcome { Continue, Drop };
  using Clock = std::chrono::steady_clock;

  // Set-up and the memory file (virtual_radio.cpp)
  bool LoadOrCreateMemory(bool& fromFile);
  void ApplyConfigToMemory();
  bool SaveLocked();  // with fileMu_ held

  // The line, as the protocol uses it
  bool StopRequested() const { return line_.StopRequested(); }
  void SleepUntil(Clock::time_point t) { line_.SleepUntil(t); }
  Got Next(std::uint8_t& b, Clock::time_point deadline) { return line_.Next(b, deadline); }
  void PushBack(std::uint8_t decoded) { line_.PushBack(decoded); }
  bool Send(const std::uint8_t* data, std::size_t n) { return line_.Send(data, n); }
  bool Send(std::initializer_list<std::uint8_t> bytes) { return line_.Send(bytes); }

  // Recording
  void Violate(Violation v, std::string detail);
  void Served(std::string what);

  // Protocol (radio_protocol.cpp)
  void Serve();
  bool EntryHandshake(RadioLine::Entry which);
  RadioLine::Entry ServeSession(RadioLine::Entry which);
  Outcome ProgramCommand(std::uint8_t cmd, bool& ended);
  Outcome TestCommand(std::uint8_t cmd, bool& ended);
  Outcome Identify();
  Outcome Password(bool overwrite);
  Outcome ProductInfoCmd();
  Outcome SerialNumberCmd();
  Outcome ReadBlockCmd();
  Outcome WriteBlockCmd();
  Outcome ChecksumCmd();
  Outcome EndCmd(bool& ended);
  void StopBenchTests();
  Outcome RestoreCmd();
  Outcome AdjustItemCmd(std::uint8_t code);
  Outcome TestFault(std::uint8_t cmd, const Fault& f);
  Outcome AdjustValuesCmd();
  Outcome MeasurementCmd();
  Outcome StoreCmd();
  bool ReadArgs(std::uint8_t* out, std::size_t n, const char* what);
  bool ExpectPcAck(const char* what);
  void CheckPause(Clock::time_point since, std::chrono::milliseconds pause, const char* what);
  std::optional<Fault> TakeFault(FaultStep step, std::optional<std::uint16_t> address = std::nullopt) {
    return faults_.Take(step, address);
  }
  Outcome FinalAck(const std::optional<Fault>& f);
  bool LockedRead(std::uint16_t address, int length) const;
  bool LockedWrite(std::uint16_t address, int length) const;
  std::array<std::uint8_t, 2> Checksum() const;
  // Values of the adjustment items: the adjusted one if it was changed, else the block's.
  int AdjustValue(std::uint8_t code);
  void SetAdjustValue(std::uint8_t code, int value);
  void StepAutoSrgurn();
  ModelRecord ModelRecordOfMemory() const;
  ModelRecord ModelRecordLocked() const;  // with mu_ held
  const AdjustItem* ItemOf(std::uint8_t code) const;
  bool Keyed() const;  // the transmitter or an item's transmit test is on
  void FinishSession();

  VirtualRadioConfig config_;
  std::string startError_;
  RadioLine line_;
  std::thread thread_;
  std::atomic<Mode> mode_{Mode::Idle};
  ArmedFaults faults_;

  std::mutex fileMu_;  // guards memoryFile_ and its saves
  MemoryFile memoryFile_;
  mutable std::mutex mu_;  // guards memory_, log_
  ImageBytes memory_{};
  RadioLog log_;

  // Radio-thread state
  bool readUnlocked_ = false;
  bool writeUnlocked_ = false;
  std::atomic<bool> dirty_{false};  // memory written since the last save (Release saves it)
  Clock::time_point entryAckAt_{};
  bool identifyPending_ = false;  // the first STX of a session must keep its pause
  std::uint32_t seed_ = 0x5A17C0DEu;
  std::map<std::uint8_t, int> adjust_;  // adjusted but not yet stored item values
  BenchState bench_;                    // guarded by mu_
};

}  // namespace qrt
