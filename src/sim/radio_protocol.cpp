// The radio's side of the programming protocol, and the entry and session loop it shares
// with test mode (radio_test_mode.cpp). The program (the PC) sends a command and the radio
// answers with data and/or an acknowledgement byte; everything here runs on the radio's
// own thread.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/model_info.h"
#include "sim/radio_wire.h"
#include "sim/virtual_radio.h"

namespace qrt {

namespace {

using namespace sim_wire;

constexpr std::uint8_t kReadHeader = 0x57;  // first byte of the 4-byte header of a block reply
constexpr int kProgramBaud = 19200;
constexpr int kTestBaud = 9600;

using std::chrono::milliseconds;

// Areas that hold the user's settings: reading them needs the read password, writing them
// the overwrite password.
constexpr const auto& kProtected = kPasswordRanges;
// What the factory wrote and a programming cable must not change: the identity block, the
// serial-number part of the radio information and the factory copy of the srgurn data.
constexpr Area kFactory[] = {area::Identity, kSerialBlock, kFactorySrgurnCopy};

bool Overlaps(std::uint16_t address, int length, Area a) { return address < a.end() && address + length > a.offset; }
template <std::size_t N>
bool OverlapsAny(std::uint16_t address, int length, const Area (&areas)[N]) {
  return std::any_of(std::begin(areas), std::end(areas), [&](Area a) { return Overlaps(address, length, a); });
}

}  // namespace

// ---- Main loop -----------------------------------------------------------------------

void VirtualRadio::Serve() {
  if (config_.loop) {
    LoopPlug plug(config_.loopFault);
    while (!StopRequested()) (void)line_.Reflect(plug, Clock::now() + std::chrono::milliseconds(200));
    return;
  }
  RadioLine::Entry pending = RadioLine::kNoEntry;
  while (!StopRequested()) {
    if (pending == RadioLine::kNoEntry) {
      // Out of a session everything but an entry string is line noise.
      mode_.store(Mode::Idle);
      pending = line_.WaitForEntry();
    }
    if (pending == RadioLine::kNoEntry) break;
    const RadioLine::Entry which = pending;
    pending = RadioLine::kNoEntry;
    if (!EntryHandshake(which)) {
      mode_.store(Mode::Idle);
      continue;
    }
    pending = ServeSession(which);
  }
  FinishSession();
}

// SYN at the entry speed, then ACK once the program has switched the line to the session's
// speed with 2 stop bits (19200 for programming, 9600 for test mode).
bool VirtualRadio::EntryHandshake(RadioLine::Entry which) {
  const bool program = which == RadioLine::kProgramEntry;
  adjust_.clear();
  {
    std::lock_guard lk(mu_);
    bench_ = BenchState{};
    // A password guards the session it was set before: one written during this session
    // (a data set that brings passwords) takes effect at the next entry, or the rest of
    // the write would be refused halfway.
    readUnlocked_ = AllFF(memory_.data() + area::ReadPassword.offset, 3);
    writeUnlocked_ = AllFF(memory_.data() + area::OverwritePassword.offset, 3);
  }
  const int sessionBaud = program ? kProgramBaud : kTestBaud;
  line_.BeginSession(sessionBaud);
  const std::string name = program ? "program" : "test";

  const auto fault = TakeFault(FaultStep::Entry);
  if (fault && fault->kind == FaultKind::Silence) {
    Served(name + " entry ignored (silence)");
    return false;
  }
  if (!Send({kSyn})) return false;

  // A radio switches its own line a fixed time after SYN, whatever the program does: the
  // ACK then leaves at the session's speed, and a program that has not switched its line
  // by then receives it garbled.
  SleepUntil(Clock::now() + milliseconds(config_.entryAckDelayMs));
  if (StopRequested()) return false;
  int baud = 0;
  bool twoStop = false, framingOk = false;
  line_.Settings(baud, twoStop, framingOk);
  if (baud != sessionBaud || !twoStop || !framingOk) {
    const std::string when = " when the " + name + " entry ACK was due";
    if (baud == config_.entryBaud && baud != sessionBaud)
      Violate(Violation::NoLineSwitch, "the line was still at " + std::to_string(baud) + " baud" + when);
    else if (baud != sessionBaud)
      Violate(Violation::WrongBaud,
              "the line was at " + std::to_string(baud) + " baud" + when + "; expected " + std::to_string(sessionBaud));
    else if (!twoStop)
      Violate(Violation::OneStopBit, "the line had 1 stop bit" + when);
    else
      Violate(Violation::BadFraming, "the line was not 8 data bits without parity" + when);
    Send({kGarbledAck});
    return false;
  }

  mode_.store(program ? Mode::Program : Mode::Test);
  {
    std::lock_guard lk(mu_);
    ++(program ? log_.programSessions : log_.testSessions);
  }
  if (fault) {
    switch (fault->kind) {
      case FaultKind::Nak:
        Served(name + " entry refused (nak)");
        Send({kNak});
        return false;
      case FaultKind::NoAnswer: Served(name + " entry without ack (no-answer)"); return false;
      case FaultKind::NoiseBeforeAck: Send(kNoise, sizeof kNoise); break;
      default: break;
    }
  }
  if (!Send({kAck})) return false;
  // Timed from the ACK's hand-over to the line: taken after Send returns, a thread that
  // lost the processor in between would stamp it late and blame a computer that waited.
  entryAckAt_ = line_.LastSentAt();
  identifyPending_ = program;
  Served(name + " entry at " + std::to_string(config_.entryBaud));
  return true;
}

// Serves commands until the session ends (kNoEntry) or the program starts over.
RadioLine::Entry VirtualRadio::ServeSession(RadioLine::Entry which) {
  while (!StopRequested()) {
    std::uint8_t b = 0;
    const Got g = Next(b, Clock::now() + std::chrono::hours(1));
    if (g == Got::Stop) break;
    if (g == Got::Timeout) continue;
    if (g == Got::Reentry) {
      const RadioLine::Entry again = line_.TakeEntry();
      FinishSession();
      return again;
    }
    bool ended = false;
    const Outcome o = which == RadioLine::kProgramEntry ? ProgramCommand(b, ended) : TestCommand(b, ended);
    if (o == Outcome::Drop || ended) break;
  }
  FinishSession();
  return RadioLine::kNoEntry;
}

void VirtualRadio::FinishSession() {
  mode_.store(Mode::Idle);
  line_.SetKey(0);
  if (dirty_.exchange(false) && !config_.memoryFile.empty() && !SaveMemory()) dirty_.store(true);
}

// ---- Helpers -------------------------------------------------------------------------

bool VirtualRadio::ReadArgs(std::uint8_t* out, std::size_t n, const char* what) {
  for (std::size_t i = 0; i < n; ++i) {
    const Got g = Next(out[i], Clock::now() + milliseconds(1000));
    if (g == Got::Byte) continue;
    if (g == Got::Timeout) Violate(Violation::IncompleteCommand, std::string(what) + ": the command's bytes stopped");
    return false;
  }
  return true;
}

void VirtualRadio::CheckPause(Clock::time_point since, milliseconds pause, const char* what) {
  const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - since);
  // A millisecond of slack for the clocks of the two ends.
  if (waited + milliseconds(1) < pause)
    Violate(Violation::TooEarly, std::string(what) + " came " + std::to_string(waited.count()) +
                                     " ms after; the radio needs " + std::to_string(pause.count()) + " ms");
}

bool VirtualRadio::ExpectPcAck(const char* what) {
  std::uint8_t b = 0;
  const Got g = Next(b, Clock::now() + milliseconds(2000));
  if (g == Got::Timeout) Violate(Violation::MissingAck, std::string(what) + ": no ACK for the reply");
  if (g != Got::Byte) return false;
  if (b != kAck) {
    Violate(Violation::UnexpectedByte, std::string(what) + ": " + Hex(b, 2) + " where the ACK belongs");
    PushBack(b);  // perhaps the next command
    return false;
  }
  return true;
}

VirtualRadio::Outcome VirtualRadio::FinalAck(const std::optional<Fault>& f) {
  if (f) {
    switch (f->kind) {
      case FaultKind::Silence: return Outcome::Drop;
      case FaultKind::Nak: Send({kNak}); return Outcome::Continue;
      case FaultKind::NoAnswer: return Outcome::Continue;
      case FaultKind::NoiseBeforeAck: Send(kNoise, sizeof kNoise); break;
      default: break;
    }
  }
  Send({kAck});
  return Outcome::Continue;
}

bool VirtualRadio::LockedRead(std::uint16_t address, int length) const {
  std::lock_guard lk(mu_);
  return !readUnlocked_ && !AllFF(memory_.data() + area::ReadPassword.offset, 3) &&
         OverlapsAny(address, length, kProtected);
}

bool VirtualRadio::LockedWrite(std::uint16_t address, int length) const {
  std::lock_guard lk(mu_);
  return !writeUnlocked_ && !AllFF(memory_.data() + area::OverwritePassword.offset, 3) &&
         OverlapsAny(address, length, kProtected);
}

std::array<std::uint8_t, 2> VirtualRadio::Checksum() const {
  if (config_.checksum) return *config_.checksum;
  std::uint16_t sum = 0;
  {
    std::lock_guard lk(mu_);
    for (auto b : memory_) sum = static_cast<std::uint16_t>(sum + b);
  }
  return {static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum & 0xFF)};
}

// ---- Programming mode ----------------------------------------------------------------

VirtualRadio::Outcome VirtualRadio::ProgramCommand(std::uint8_t cmd, bool& ended) {
  switch (cmd) {
    case kStx: return Identify();
    case 0x04: return Password(false);
    case 0x03: return Password(true);
    case 0x50: return ProductInfoCmd();
    case 0x55: return SerialNumberCmd();
    case 0x53: return ReadBlockCmd();
    case 0x58: return WriteBlockCmd();
    case 0x7C: return ChecksumCmd();
    case 0x45: return EndCmd(ended);
    case 0xE7:
      Served("abort");
      Send({kAck});
      ended = true;
      return Outcome::Continue;
    case 0x2B: return RestoreCmd();
    default:
      Violate(Violation::UnexpectedByte, Hex(cmd, 2) + " is no programming-mode command");
      return Outcome::Continue;
  }
}

VirtualRadio::Outcome VirtualRadio::Identify() {
  if (identifyPending_) {
    identifyPending_ = false;
    CheckPause(entryAckAt_, kPauseBeforeStx, "STX after the entry ACK");
  }
  const auto fault = TakeFault(FaultStep::Identify);
  if (fault && fault->kind == FaultKind::Silence) {
    Served("identify: silent");
    return Outcome::Drop;
  }
  std::array<std::uint8_t, 48> id{};
  id.fill(0xFF);
  {
    std::lock_guard lk(mu_);
    const auto* m = memory_.data();
    std::copy(m + area::ModelRecord.offset, m + area::ModelRecord.end(), id.begin());
    // The flags always tell the truth about the passwords the radio holds.
    SetBits(id.data(), model::NoReadPassword, AllFF(m + area::ReadPassword.offset, 3) ? 1 : 0);
    SetBits(id.data(), model::NoOverwritePassword, AllFF(m + area::OverwritePassword.offset, 3) ? 1 : 0);
  }
  std::uint8_t sum = 0;
  for (std::size_t i = 32; i < 44; ++i) {
    seed_ = seed_ * 1664525u + 1013904223u;
    id[i] = static_cast<std::uint8_t>(seed_ >> 24);
    sum = static_cast<std::uint8_t>(sum + id[i]);
  }
  if (!Send(id.data(), id.size())) return Outcome::Continue;
  std::uint8_t challenge = 0;
  if (!ReadArgs(&challenge, 1, "identify challenge")) return Outcome::Continue;
  if (!ExpectPcAck("identify")) return Outcome::Continue;
  Served("identify");
  if (fault && fault->kind == FaultKind::WrongChallengeReply) {
    Send({challenge});
    return Outcome::Continue;
  }
  const Outcome o = FinalAck(fault);
  if (fault && (fault->kind == FaultKind::Nak || fault->kind == FaultKind::NoAnswer)) return o;
  // A challenge other than the sum keys the rest of the connection.
  auto key = static_cast<std::uint8_t>(sum ^ challenge);
  if (fault && fault->kind == FaultKind::BadSum) key ^= 0x5A;
  line_.SetKey(key);
  return o;
}

VirtualRadio::Outcome VirtualRadio::Password(bool overwrite) {
  std::uint8_t given[3];
  const char* what = overwrite ? "overwrite password" : "read password";
  if (!ReadArgs(given, 3, what)) return Outcome::Continue;
  const auto fault = TakeFault(FaultStep::Password);
  if (fault && fault->kind == FaultKind::Silence) {
    Served(std::string(what) + ": silent");
    return Outcome::Drop;
  }
  bool ok = false;
  {
    std::lock_guard lk(mu_);
    const auto* stored = memory_.data() + (overwrite ? area::OverwritePassword.offset : area::ReadPassword.offset);
    ok = AllFF(stored, 3) || std::equal(given, given + 3, stored);
  }
  // The digits themselves are never recorded.
  Served(std::string(what) + (ok ? " accepted" : " refused"));
  if (ok) (overwrite ? writeUnlocked_ : readUnlocked_) = true;
  if (fault) {
    if (fault->kind == FaultKind::Nak) return Send({kNak}), Outcome::Continue;
    if (fault->kind == FaultKind::NoAnswer) return Outcome::Continue;
    if (fault->kind == FaultKind::NoiseBeforeAck) Send(kNoise, sizeof kNoise);
  }
  Send({ok ? kAck : kNak});
  return Outcome::Continue;
}

VirtualRadio::Outcome VirtualRadio::ProductInfoCmd() {
  const auto fault = TakeFault(FaultStep::Product);
  if (fault && fault->kind == FaultKind::Silence) {
    Served("product information: silent");
    return Outcome::Drop;
  }
  const auto p = ProductInfo();
  if (!Send(p.data(), p.size())) return Outcome::Continue;
  const auto sent = line_.LastSentAt();
  if (!ExpectPcAck("product information")) return Outcome::Continue;
  CheckPause(sent, kPauseBeforeProductAck, "ACK of the product information");
  Served("product information");
  return FinalAck(fault);
}

// "U" has been taken; the request is "URK" in both modes.
VirtualRadio::Outcome VirtualRadio::SerialNumberCmd() {
  std::uint8_t rk[2];
  if (!ReadArgs(rk, 2, "URK")) return Outcome::Continue;
  if (rk[0] != 'R' || rk[1] != 'K') {
    Violate(Violation::UnexpectedByte, "\"U\" not followed by \"RK\"");
    return Outcome::Continue;
  }
  const auto fault = TakeFault(FaultStep::Serial);
  if (fault && fault->kind == FaultKind::Silence) {
    Served("serial number: silent");
    return Outcome::Drop;
  }
  std::array<std::uint8_t, 34> reply{};
  reply[0] = 0x55;
  std::uint8_t sum = 0;
  {
    std::lock_guard lk(mu_);
    for (std::size_t i = 0; i < 32; ++i) {
      reply[1 + i] = memory_[kSerialBlock.offset + i];
      sum = static_cast<std::uint8_t>(sum + reply[1 + i]);
    }
  }
  reply[33] = fault && fault->kind == FaultKind::BadSum ? static_cast<std::uint8_t>(sum ^ 0x5A) : sum;
  if (!Send(reply.data(), reply.size())) return Outcome::Continue;
  if (!ExpectPcAck("serial number")) return Outcome::Continue;
  Served("serial number");
  return FinalAck(fault);
}

VirtualRadio::Outcome VirtualRadio::ReadBlockCmd() {
  std::uint8_t a[3];
  if (!ReadArgs(a, 3, "block read")) return Outcome::Continue;
  const auto address = static_cast<std::uint16_t>(a[0] << 8 | a[1]);
  const int length = a[2] == 0 ? 256 : a[2];
  const std::string what = "S " + Hex(address, 3) + " " + std::to_string(length);
  if (address + length > static_cast<int>(kImageSize)) {
    Violate(Violation::Refused, what + ": outside the memory");
    Send({kNak});
    return Outcome::Continue;
  }
  if (LockedRead(address, length)) {
    Violate(Violation::Refused, what + ": read password not given");
    Send({kNak});
    return Outcome::Continue;
  }
  const auto fault = TakeFault(FaultStep::ReadBlock, address);
  if (fault && fault->kind == FaultKind::Silence) {
    Served(what + ": silent");
    return Outcome::Drop;
  }
  std::vector<std::uint8_t> reply{kReadHeader, a[0], a[1], a[2]};
  {
    std::lock_guard lk(mu_);
    reply.insert(reply.end(), memory_.begin() + address, memory_.begin() + address + length);
  }
  if (!Send(reply.data(), reply.size())) return Outcome::Continue;
  if (!ExpectPcAck(what.c_str())) return Outcome::Continue;
  Served(what);
  {
    std::lock_guard lk(mu_);
    log_.readBlocks.push_back({address, length});
  }
  return FinalAck(fault);
}

VirtualRadio::Outcome VirtualRadio::WriteBlockCmd() {
  std::uint8_t a[3];
  if (!ReadArgs(a, 3, "block write")) return Outcome::Continue;
  const auto address = static_cast<std::uint16_t>(a[0] << 8 | a[1]);
  const int length = a[2] == 0 ? 256 : a[2];
  std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
  const std::string what = "X " + Hex(address, 3) + " " + std::to_string(length);
  if (!ReadArgs(data.data(), data.size(), what.c_str())) return Outcome::Continue;
  if (address + length > static_cast<int>(kImageSize)) {
    Violate(Violation::Refused, what + ": outside the memory");
    Send({kNak});
    return Outcome::Continue;
  }
  if (OverlapsAny(address, length, kFactory)) {
    Violate(Violation::Refused, what + ": factory data");
    Send({kNak});
    return Outcome::Continue;
  }
  if (LockedWrite(address, length)) {
    Violate(Violation::Refused, what + ": overwrite password not given");
    Send({kNak});
    return Outcome::Continue;
  }
  const auto fault = TakeFault(FaultStep::WriteBlock, address);
  if (fault && fault->kind == FaultKind::Silence) {
    Served(what + ": silent");
    return Outcome::Drop;
  }
  if (fault && fault->kind == FaultKind::Nak) {
    Served(what + ": refused (nak)");
    Send({kNak});
    return Outcome::Continue;
  }
  {
    std::lock_guard lk(mu_);
    for (int i = 0; i < length; ++i) {
      const auto at = static_cast<std::uint16_t>(address + i);
      if (!config_.stuckBytes.contains(at)) memory_[at] = data[static_cast<std::size_t>(i)];
    }
    log_.writtenBlocks.push_back({address, length});
  }
  dirty_ = true;
  Served(what);
  return FinalAck(fault);
}

VirtualRadio::Outcome VirtualRadio::ChecksumCmd() {
  const auto fault = TakeFault(FaultStep::Checksum);
  if (fault && fault->kind == FaultKind::Silence) {
    Served("checksum: silent");
    return Outcome::Drop;
  }
  if (fault && fault->kind == FaultKind::NoAnswer) {
    Served("checksum: no answer");
    return Outcome::Continue;
  }
  if (fault && fault->kind == FaultKind::Nak) {
    Served("checksum: nak");
    Send({kNak});
    return Outcome::Continue;
  }
  if (fault && fault->kind == FaultKind::NoiseBeforeAck) Send(kNoise, sizeof kNoise);
  const auto sum = Checksum();
  std::vector<std::uint8_t> reply(sum.begin(), sum.end());
  if (fault && fault->kind == FaultKind::BadSum) reply[1] ^= 0x5A;
  // A stray byte after the reply (line noise, an echo) must not upset the program. It leaves
  // with the reply, right behind it as on a real line, not whenever this thread next runs.
  if (config_.strayByteAfterChecksum) reply.push_back(kStrayByte);
  if (!Send(reply.data(), reply.size())) return Outcome::Continue;
  // The program acknowledges the checksum and expects nothing more.
  if (!ExpectPcAck("checksum")) return Outcome::Continue;
  Served("checksum");
  return Outcome::Continue;
}

VirtualRadio::Outcome VirtualRadio::EndCmd(bool& ended) {
  const auto fault = TakeFault(FaultStep::End);
  if (fault && fault->kind == FaultKind::Silence) {
    Served("end: silent");
    return Outcome::Drop;
  }
  if (fault && (fault->kind == FaultKind::Nak || fault->kind == FaultKind::NoAnswer)) {
    // The radio did not take the end: it stays in the session.
    Served(std::string("end not taken (") + FaultKindName(fault->kind) + ")");
    if (fault->kind == FaultKind::Nak) Send({kNak});
    return Outcome::Continue;
  }
  // Save before the acknowledgement, so that whoever waits for it finds the file written;
  // a memory that could not be kept is no finished write.
  if (dirty_.exchange(false) && !config_.memoryFile.empty() && !SaveMemory()) {
    dirty_.store(true);
    Served("end refused: the memory file could not be written");
    Send({kNak});
    return Outcome::Continue;
  }
  // Leaving a session drops the carrier and ends every bench test before the radio answers, so
  // whoever hears the acknowledgement finds the transmitter already down.
  StopBenchTests();
  Served("end");
  if (fault && fault->kind == FaultKind::NoiseBeforeAck) Send(kNoise, sizeof kNoise);
  Send({kAck});
  ended = true;
  return Outcome::Continue;
}

VirtualRadio::Outcome VirtualRadio::RestoreCmd() {
  std::uint8_t fsy[3];
  if (!ReadArgs(fsy, 3, "restore")) return Outcome::Continue;
  if (fsy[0] != 'F' || fsy[1] != 'S' || fsy[2] != 'Y') {
    Violate(Violation::UnexpectedByte, "\"+\" not followed by \"FSY\"");
    return Outcome::Continue;
  }
  {
    std::lock_guard lk(mu_);
    std::copy(memory_.begin() + kFactorySrgurnCopy.offset, memory_.begin() + kFactorySrgurnCopy.end(),
              memory_.begin() + area::Srgurn.offset);
  }
  dirty_ = true;
  if (line_.Pacing()) SleepUntil(Clock::now() + milliseconds(300));  // the radio rewrites its EEPROM
  Served("restore");
  Send({kAck});
  return Outcome::Continue;
}

}  // namespace qrt
