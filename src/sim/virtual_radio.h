#pragma once
// A radio of the QRT-506M family in software: it answers the programming and test-mode
// protocols on the master side of a pseudo-terminal, so the program reaches it through its
// real serial code by opening the slave. It learns the line settings the program chose from
// the terminal itself and, like the radio, understands bytes only at the right speed.
//
// The radio keeps its 2048-byte memory (srgurn block included) in a file, can be told to
// misbehave at a chosen step (fault injection) and records what it served and every
// protocol violation it noticed, for the tests.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

namespace qrt {

// The radio's factory copy of its srgurn data, which the restore command brings back and
// the reference data (0x05) and automatic srgurn aim at. It lies where neither a read nor a
// write of the programming protocol reaches, so no data set written to the radio can
// overwrite it.
inline constexpr Area kFactorySrgurnCopy{0x180, 64};
// Where older memory files kept it: inside what a write sends.
inline constexpr Area kOldFactorySrgurnCopy{0x120, 64};
static_assert(kFactorySrgurnCopy.size == area::Srgurn.size);
static_assert([] {
  for (std::size_t slot = kFactorySrgurnCopy.offset / kSlotSize; slot * kSlotSize < kFactorySrgurnCopy.end(); ++slot)
    if (SlotInRanges(kWriteRanges, slot) || SlotInRanges(kReadRanges, slot)) return false;
  return true;
}());

struct AdjustItem;

// ---- Faults --------------------------------------------------------------------------

enum class FaultKind {
  Silence,              // no answer at the step, and the radio drops out of the session
  Nak,                  // NAK where the acknowledgement belongs
  NoAnswer,             // the acknowledgement of the step is left out; the session goes on
  NoiseBeforeAck,       // a few stray bytes, then the acknowledgement
  BadSum,               // serial number: wrong sum byte; identify: the radio keys the link wrongly;
                        // checksum: a checksum that is not the memory's
  WrongChallengeReply,  // identify: the challenge is answered by its echo instead of ACK
};

// Test: any test-mode command other than identify, product, serial and end (which have
// their own steps); its address, when given, is the command's first byte.
enum class FaultStep { Entry, Identify, Product, Serial, Password, ReadBlock, WriteBlock, Checksum, End, Test };

struct Fault {
  FaultKind kind = FaultKind::Nak;
  FaultStep step = FaultStep::Entry;
  // read-block / write-block: only the block at this address; test: only this command
  std::optional<std::uint16_t> address;
  int times = 0;  // how often it strikes; 0 = every time
};

const char* FaultKindName(FaultKind k);  // "silence", "nak", "no-answer", "noise", "bad-sum", "wrong-challenge"
const char* FaultStepName(FaultStep s);  // "entry", "identify", ... "end", "test"
// Parses "KIND:STEP[:ADDR]" (ADDR decimal or 0x hex). False for an unknown name or a kind
// that means nothing at that step.
bool ParseFault(const std::string& text, Fault& out);
std::string FaultText(const Fault& f);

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

// ---- Recording -----------------------------------------------------------------------

enum class Violation {
  WrongBaud,          // bytes at a speed other than the session's (ignored as garbage)
  OneStopBit,         // the line lacks the 2 stop bits
  BadFraming,         // not 8 data bits without parity
  NoLineSwitch,       // after SYN the line never reached the session's settings
  UnexpectedByte,     // a byte that is no command, or not the ACK the radio waited for
  IncompleteCommand,  // a command whose remaining bytes never came
  MissingAck,         // the program did not acknowledge a reply
  Refused,            // a block the radio refused (password not given, outside memory, factory data)
  TooEarly,           // the program did not keep a pause the radio needs
};
const char* ViolationName(Violation v);

struct ViolationEntry {
  Violation kind;
  std::string detail;
};

struct BlockAccess {
  std::uint16_t address;
  int length;
  bool operator==(const BlockAccess&) const = default;
};

struct RadioLog {
  std::vector<ViolationEntry> violations;
  std::vector<std::string> commands;  // served commands in order ("program", "identify", "S 0x010 16", ...)
  std::vector<BlockAccess> readBlocks;
  std::vector<BlockAccess> writtenBlocks;
  int programSessions = 0;  // entries into programming mode
  int testSessions = 0;     // entries into test mode
  int saves = 0;            // memory file writes
  bool Has(Violation v) const;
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
  const std::string& SlavePath() const { return slavePath_; }
  // Why the last Start failed (a file name, an errno text).
  const std::string& StartError() const { return startError_; }

  // Thread-safe views and controls.
  ImageBytes Memory() const;
  void SetMemory(const ImageBytes& m);  // saved to the memory file at once
  RadioLog Log() const;
  void ClearLog();
  Mode CurrentMode() const { return mode_.load(); }
  void SetFaults(const std::vector<Fault>& faults);
  void SetPacing(bool on) { pace_.store(on); }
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
  struct InByte {
    std::uint8_t raw;
    int baud;
    bool twoStop;
    bool framingOk;  // 8 data bits, no parity
  };
  enum class Got { Byte, Timeout, Reentry, Stop };
  enum class Outcome { Continue, Drop };
  using Clock = std::chrono::steady_clock;

  // Setup (virtual_radio.cpp)
  bool LoadOrCreateMemory(bool& fromFile);
  void ApplyConfigToMemory();
  // With fileMu_ held:
  int LockMemoryFile(std::chrono::milliseconds wait, std::string* why);
  void UnlockMemoryFile();
  bool SaveLocked();
  bool ReadMemoryFile(ImageBytes& out, bool& exists, std::string* why) const;
  bool OpenPty();
  void ClosePty();

  // Line I/O (virtual_radio.cpp)
  bool Fill(Clock::time_point deadline);  // waits for input; false on timeout or stop
  bool StopRequested() const { return stop_.load(); }
  void SleepUntil(Clock::time_point t);
  bool LineNow(int& baud, bool& twoStop, bool& framingOk) const;
  int EntryMatch();  // 0 none, 1 "PROGRAM", 2 "SRGURN " at the queue front
  bool EntryPrefixPending() const;
  Got Next(std::uint8_t& b, Clock::time_point deadline);  // one session byte, decoded
  void PushBack(std::uint8_t decoded);
  bool Send(const std::uint8_t* data, std::size_t n);
  bool Send(std::initializer_list<std::uint8_t> bytes);
  void AccountIncoming(std::size_t n, int baud);

  // Recording
  void Violate(Violation v, std::string detail);
  void Served(std::string what);

  // Protocol (radio_protocol.cpp)
  void Serve();
  int IdleWait();
  bool EntryHandshake(int which);
  int ServeSession(int which);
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
  Outcome RestoreCmd();
  Outcome AdjustItemCmd(std::uint8_t code);
  Outcome TestFault(std::uint8_t cmd, const Fault& f);
  Outcome AdjustValuesCmd();
  Outcome MeasurementCmd();
  Outcome StoreCmd();
  bool ReadArgs(std::uint8_t* out, std::size_t n, const char* what);
  bool ExpectPcAck(const char* what);
  void CheckPause(Clock::time_point since, std::chrono::milliseconds pause, const char* what);
  std::optional<Fault> TakeFault(FaultStep step, std::optional<std::uint16_t> address = std::nullopt);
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
  std::string slavePath_;
  std::string startError_;
  int master_ = -1;
  int slaveKeep_ = -1;  // keeps the slave side alive while the program closes and reopens it
  int wake_ = -1;       // eventfd that interrupts poll on Stop
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> pace_{false};
  std::atomic<Mode> mode_{Mode::Idle};
  mutable std::mutex stopMu_;
  std::condition_variable stopCv_;

  std::mutex fileMu_;      // guards lockFd_ and the memory file's saves
  mutable std::mutex mu_;  // guards memory_, log_, faults_
  ImageBytes memory_{};
  RadioLog log_;
  struct ArmedFault {
    Fault fault;
    int left = 0;  // strikes left; <0 = unlimited
  };
  std::vector<ArmedFault> faults_;

  // Radio-thread state
  std::deque<InByte> in_;
  std::uint8_t key_ = 0;
  int sessionBaud_ = 19200;
  bool readUnlocked_ = false;
  bool writeUnlocked_ = false;
  std::atomic<bool> dirty_{false};  // memory written since the last save (Release saves it)
  int lockFd_ = -1;                 // the memory file's lock while claimed
  Clock::time_point entryAckAt_{};
  bool identifyPending_ = false;  // the first STX of a session must keep its pause
  bool oneStopReported_ = false;
  bool framingReported_ = false;
  Clock::time_point wireFree_{};
  std::uint32_t seed_ = 0x5A17C0DEu;
  std::map<std::uint8_t, int> adjust_;  // adjusted but not yet stored item values
  BenchState bench_;                    // guarded by mu_
};

}  // namespace qrt
