/*
 * Serves the radio's side of a programming session. Command dispatches each command byte to a
 * handler, which reads that command's arguments through io_, checks the range, the factory areas
 * and the passwords, draws at most one planned fault from state_, touches the shared memory only
 * while holding it, and answers through io_. Begin must run at each entry to set which passwords
 * the session starts past, and Entered records the entry ACK so the first Identify can check its
 * pause. Block writes and restores only mark the memory changed; EndCmd is where keepMemory_ saves
 * it, before the final ACK.
 */
#include "sim/program_protocol.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/model_info.h"
#include "sim/memory_file.h"
#include "sim/radio_identity.h"
#include "sim/radio_wire.h"

namespace qrt {

namespace {

using namespace sim_wire;
using std::chrono::milliseconds;

constexpr std::uint8_t kReadHeader = 0x57;  // first byte of the 4-byte header of a block reply

// Areas that hold the user's settings: reading them needs the read password, writing them
// the overwrite password.
constexpr const auto& kProtected = kPasswordRanges;
// What the factory wrote and a programming cable must not change: the identity block, the
// serial-number part of the radio information and the factory copy of the srgurn data.
constexpr Area kFactory[] = {area::Identity, kSerialBlock, kFactorySrgurnCopy};

// Compares half-open ranges. A one-byte write at 0x17F misses kFactorySrgurnCopy (0x180 up to
// 0x1C0), and one at 0x1BF hits it. The sum address + length is an int, so 0x7FF + 256 does not
// wrap.
bool Overlaps(std::uint16_t address, int length, Area a) { return address < a.end() && address + length > a.offset; }
template <std::size_t N>
bool OverlapsAny(std::uint16_t address, int length, const Area (&areas)[N]) {
  return std::any_of(std::begin(areas), std::end(areas), [&](Area a) { return Overlaps(address, length, a); });
}

}  // namespace

// seed_ feeds only the challenge bytes that Identify draws.
ProgramProtocol::ProgramProtocol(const VirtualRadioConfig& config, RadioLine& line, RadioState& state,
                                 KeepMemoryFn keepMemory)
    : config_(config), io_(line, state), state_(state), keepMemory_(std::move(keepMemory)) {
  // Challenge bytes differ between radios and runs.
  seed_ ^= static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
}

void ProgramProtocol::Begin() {
  // A password guards the session it was set before: one written during this session
  // (a data set that brings passwords) takes effect at the next entry, or the rest of
  // the write would be refused halfway.
  const auto held = state_.Hold();
  // Three bytes of 0xFF mean no password is set, so that kind starts unlocked. Otherwise it stays
  // locked until Password accepts the digits.
  readUnlocked_ = AllFF(held->memory.data() + area::ReadPassword.offset, 3);
  writeUnlocked_ = AllFF(held->memory.data() + area::OverwritePassword.offset, 3);
}

// identifyPending_ is set only for a programming entry, so only that entry's first STX has its
// pause checked; Identify clears it.
void ProgramProtocol::Entered(Clock::time_point ackAt, bool programming) {
  entryAckAt_ = ackAt;
  identifyPending_ = programming;
}

// Locked only when all three hold: this session has not passed the read password, the memory holds
// one right now, and the range touches a protected area. The memory is read now rather than at
// Begin, so a password cleared by a write in this session stops guarding at once. A newly set one
// stays harmless here because readUnlocked_ was already set true at Begin.
bool ProgramProtocol::LockedRead(std::uint16_t address, int length) const {
  const auto held = state_.Hold();
  return !readUnlocked_ && !AllFF(held->memory.data() + area::ReadPassword.offset, 3) &&
         OverlapsAny(address, length, kProtected);
}

// Applies the same rule for writes with the overwrite password, kept in its own flag so that
// passing one password never unlocks the other kind.
bool ProgramProtocol::LockedWrite(std::uint16_t address, int length) const {
  const auto held = state_.Hold();
  return !writeUnlocked_ && !AllFF(held->memory.data() + area::OverwritePassword.offset, 3) &&
         OverlapsAny(address, length, kProtected);
}

std::array<std::uint8_t, 2> ProgramProtocol::Checksum() const {
  // A configured checksum wins over the computed one. Otherwise the bytes are summed modulo 65536
  // and sent high byte first: 2048 bytes of 0xFF give 522240, which wraps to 0xF800, so the reply
  // is F8 00.
  if (config_.checksum) return *config_.checksum;
  std::uint16_t sum = 0;
  {
    const auto held = state_.Hold();
    for (auto b : held->memory) sum = static_cast<std::uint16_t>(sum + b);
  }
  return {static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum & 0xFF)};
}

// The handlers get only the command byte and read their own arguments. ended becomes true only for
// end and abort.
ProgramProtocol::Outcome ProgramProtocol::Command(std::uint8_t cmd, bool& ended) {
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
    // Abort answers ACK and closes the session at once. Unlike EndCmd it neither calls keepMemory_
    // nor stops bench tests, and a changed mark stays set.
    case 0xE7:
      state_.Served("abort");
      io_.Reply({kAck});
      ended = true;
      return Outcome::kContinue;
    case 0x2B: return RestoreCmd();
    // An unknown byte is reported but not answered, and the session goes on to the next command.
    default:
      state_.Violate(Violation::kUnexpectedByte, Hex(cmd, 2) + " is no programming-mode command");
      return Outcome::kContinue;
  }
}

ProgramProtocol::Outcome ProgramProtocol::Identify() {
  // The pause is checked once, and only for the first STX of a programming entry.
  if (identifyPending_) {
    identifyPending_ = false;
    io_.CheckPause(entryAckAt_, kPauseBeforeStx, "STX after the entry ACK");
  }
  const auto fault = state_.TakeFault(LineStep::kIdentify);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served("identify: silent");
    return Outcome::kDrop;
  }
  // The reply holds the model record at the front, 0xFF filler, and 12 challenge bytes at 32 to
  // 43. Their 8-bit sum is later combined with the program's one-byte answer.
  std::array<std::uint8_t, 48> id{};
  id.fill(0xFF);
  {
    const auto held = state_.Hold();
    const auto* m = held->memory.data();
    std::copy(m + area::ModelRecord.offset, m + area::ModelRecord.end(), id.begin());
    // The flags always tell the truth about the passwords the radio holds.
    SetBits(id.data(), model::NoReadPassword, AllFF(m + area::ReadPassword.offset, 3) ? 1 : 0);
    SetBits(id.data(), model::NoOverwritePassword, AllFF(m + area::OverwritePassword.offset, 3) ? 1 : 0);
  }
  std::uint8_t sum = 0;
  for (std::size_t i = 32; i < 44; ++i) {
    // Each byte takes one linear congruential step and uses the top byte of the state, since the
    // low bits of such a generator repeat with short periods.
    seed_ = seed_ * 1664525u + 1013904223u;
    id[i] = static_cast<std::uint8_t>(seed_ >> 24);
    sum = static_cast<std::uint8_t>(sum + id[i]);
  }
  // A failed send, read or PC ACK ends the command before any key is set.
  if (io_.Send(id.data(), id.size()) != SimResult::kOk) return Outcome::kContinue;
  std::uint8_t challenge = 0;
  if (io_.ReadArgs(&challenge, 1, "identify challenge") != SimResult::kOk) return Outcome::kContinue;
  if (io_.ExpectPcAck("identify") != SimResult::kOk) return Outcome::kContinue;
  state_.Served("identify");
  // This fault echoes the challenge in place of the final answer, and this call sets no key.
  if (fault && fault->kind == FaultKind::kWrongChallengeReply) {
    io_.Reply({challenge});
    return Outcome::kContinue;
  }
  const Outcome o = io_.FinalAck(fault);
  // With a NAK or no final answer, the radio has not finished identifying, and this call sets no
  // key.
  if (fault && (fault->kind == FaultKind::kNak || fault->kind == FaultKind::kNoAnswer)) return o;
  // A challenge other than the sum keys the rest of the connection.
  auto key = static_cast<std::uint8_t>(sum ^ challenge);
  if (fault && fault->kind == FaultKind::kBadSum) key ^= 0x5A;
  io_.Line().SetKey(key);
  return o;
}

ProgramProtocol::Outcome ProgramProtocol::Password(bool overwrite) {
  std::uint8_t given[3];
  const char* what = overwrite ? "overwrite password" : "read password";
  // The three digit bytes are read before any fault is drawn, so the line stays in step even when
  // the reply is withheld.
  if (io_.ReadArgs(given, 3, what) != SimResult::kOk) return Outcome::kContinue;
  const auto fault = state_.TakeFault(LineStep::kPassword);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served(std::string(what) + ": silent");
    return Outcome::kDrop;
  }
  bool ok = false;
  {
    const auto held = state_.Hold();
    const auto* stored = held->memory.data() + (overwrite ? area::OverwritePassword.offset : area::ReadPassword.offset);
    // A radio without this password (all 0xFF) accepts any three bytes.
    ok = AllFF(stored, 3) || std::equal(given, given + 3, stored);
  }
  // The digits themselves are never recorded.
  state_.Served(std::string(what) + (ok ? " accepted" : " refused"));
  // Acceptance unlocks only this kind for this session; Begin sets both flags again at the next
  // entry.
  if (ok) (overwrite ? writeUnlocked_ : readUnlocked_) = true;
  if (fault) {
    // These faults change only the reply. Acceptance has already been recorded above.
    if (fault->kind == FaultKind::kNak) return io_.Reply({kNak}), Outcome::kContinue;
    if (fault->kind == FaultKind::kNoAnswer) return Outcome::kContinue;
    if (fault->kind == FaultKind::kNoiseBeforeAck) io_.Reply(kNoise, sizeof kNoise);
  }
  io_.Reply({ok ? kAck : kNak});
  return Outcome::kContinue;
}

ProgramProtocol::Outcome ProgramProtocol::ProductInfoCmd() {
  const auto fault = state_.TakeFault(LineStep::kProduct);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served("product information: silent");
    return Outcome::kDrop;
  }
  // The product information is built fresh for each request, from the configuration and the model
  // that state_ reports.
  const auto p = MakeProductInfo(config_.firmware, config_.productFlags, state_.Model());
  if (io_.Send(p.data(), p.size()) != SimResult::kOk) return Outcome::kContinue;
  // The send time is taken before waiting for the program's ACK. The pause is therefore measured
  // from the moment the reply went out.
  const auto sent = io_.Line().LastSentAt();
  if (io_.ExpectPcAck("product information") != SimResult::kOk) return Outcome::kContinue;
  io_.CheckPause(sent, kPauseBeforeProductAck, "ACK of the product information");
  state_.Served("product information");
  return io_.FinalAck(fault);
}

// "U" has been taken; the request is "URK" in both modes.
ProgramProtocol::Outcome ProgramProtocol::SerialNumberCmd() {
  std::uint8_t rk[2];
  // After "U", the next two bytes must be "RK". Anything else is reported and gets no reply.
  if (io_.ReadArgs(rk, 2, "URK") != SimResult::kOk) return Outcome::kContinue;
  if (rk[0] != 'R' || rk[1] != 'K') {
    state_.Violate(Violation::kUnexpectedByte, "\"U\" not followed by \"RK\"");
    return Outcome::kContinue;
  }
  const auto fault = state_.TakeFault(LineStep::kSerial);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served("serial number: silent");
    return Outcome::kDrop;
  }
  // The reply is 0x55, the 32-byte serial block, then the 8-bit sum of those 32 bytes. kBadSum
  // XORs the sum with 0x5A so that it no longer matches.
  std::array<std::uint8_t, 34> reply{};
  reply[0] = 0x55;
  std::uint8_t sum = 0;
  {
    const auto held = state_.Hold();
    for (std::size_t i = 0; i < 32; ++i) {
      reply[1 + i] = held->memory[kSerialBlock.offset + i];
      sum = static_cast<std::uint8_t>(sum + reply[1 + i]);
    }
  }
  reply[33] = fault && fault->kind == FaultKind::kBadSum ? static_cast<std::uint8_t>(sum ^ 0x5A) : sum;
  if (io_.SendForAck(reply.data(), reply.size(), "serial number") != SimResult::kOk) return Outcome::kContinue;
  state_.Served("serial number");
  return io_.FinalAck(fault);
}

ProgramProtocol::Outcome ProgramProtocol::ReadBlockCmd() {
  std::uint8_t a[3];
  if (io_.ReadArgs(a, 3, "block read") != SimResult::kOk) return Outcome::kContinue;
  const auto address = static_cast<std::uint16_t>(a[0] << 8 | a[1]);
  // A length byte of 0 stands for 256, so one request covers 1 to 256 bytes. With a 2048-byte
  // image, 0x7F0 and 16 ends exactly at the top and is served, while 0x7F1 and 16 is refused.
  const int length = a[2] == 0 ? 256 : a[2];
  const std::string what = "S " + Hex(address, 3) + " " + std::to_string(length);
  if (address + length > static_cast<int>(kImageSize)) {
    state_.Violate(Violation::kRefused, what + ": outside the memory");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  // The range is checked before the password and both before TakeFault, so a refused request never
  // uses up a planned fault.
  if (LockedRead(address, length)) {
    state_.Violate(Violation::kRefused, what + ": read password not given");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  const auto fault = state_.TakeFault(LineStep::kReadBlock, address);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served(what + ": silent");
    return Outcome::kDrop;
  }
  // After the header, the reply repeats the request's three bytes, including the raw length byte
  // (0 for 256).
  std::vector<std::uint8_t> reply{kReadHeader, a[0], a[1], a[2]};
  {
    const auto held = state_.Hold();
    reply.insert(reply.end(), held->memory.begin() + address, held->memory.begin() + address + length);
  }
  if (io_.SendForAck(reply.data(), reply.size(), what.c_str()) != SimResult::kOk) return Outcome::kContinue;
  state_.Served(what);
  // The read is logged only after the program has acknowledged the data.
  state_.Hold()->log.readBlocks.push_back({address, length});
  return io_.FinalAck(fault);
}

ProgramProtocol::Outcome ProgramProtocol::WriteBlockCmd() {
  std::uint8_t a[3];
  if (io_.ReadArgs(a, 3, "block write") != SimResult::kOk) return Outcome::kContinue;
  const auto address = static_cast<std::uint16_t>(a[0] << 8 | a[1]);
  const int length = a[2] == 0 ? 256 : a[2];
  std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
  const std::string what = "X " + Hex(address, 3) + " " + std::to_string(length);
  // All data bytes are read before any check. A refused block is therefore consumed whole, and the
  // next byte read starts a new command.
  if (io_.ReadArgs(data.data(), data.size(), what.c_str()) != SimResult::kOk) return Outcome::kContinue;
  if (address + length > static_cast<int>(kImageSize)) {
    state_.Violate(Violation::kRefused, what + ": outside the memory");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  // The checks run in this order: range, factory areas, password, then the planned fault. A
  // refused block never draws a fault meant for an accepted one.
  if (OverlapsAny(address, length, kFactory)) {
    state_.Violate(Violation::kRefused, what + ": factory data");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  if (LockedWrite(address, length)) {
    state_.Violate(Violation::kRefused, what + ": overwrite password not given");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  const auto fault = state_.TakeFault(LineStep::kWriteBlock, address);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served(what + ": silent");
    return Outcome::kDrop;
  }
  // A NAK fault refuses the block before the memory changes, so nothing is written or logged.
  if (fault && fault->kind == FaultKind::kNak) {
    state_.Served(what + ": refused (nak)");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  {
    const auto held = state_.Hold();
    // After the range check, address + i stays below kImageSize, so the 16-bit cast cannot wrap.
    // Stuck cells keep their byte, yet the whole block is logged and acknowledged as written.
    for (int i = 0; i < length; ++i) {
      const auto at = static_cast<std::uint16_t>(address + i);
      if (!config_.stuckBytes.contains(at)) held->memory[at] = data[static_cast<std::size_t>(i)];
    }
    held->log.writtenBlocks.push_back({address, length});
  }
  // This only marks the memory changed; EndCmd is where the file gets saved.
  state_.MarkChanged();
  state_.Served(what);
  return io_.FinalAck(fault);
}

ProgramProtocol::Outcome ProgramProtocol::ChecksumCmd() {
  // Faults are tried in order: silence, no answer, NAK, noise. Only noise still lets the sum go
  // out.
  const auto fault = state_.TakeFault(LineStep::kChecksum);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served("checksum: silent");
    return Outcome::kDrop;
  }
  if (fault && fault->kind == FaultKind::kNoAnswer) {
    state_.Served("checksum: no answer");
    return Outcome::kContinue;
  }
  if (fault && fault->kind == FaultKind::kNak) {
    state_.Served("checksum: nak");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  if (fault && fault->kind == FaultKind::kNoiseBeforeAck) io_.Reply(kNoise, sizeof kNoise);
  const auto sum = Checksum();
  std::vector<std::uint8_t> reply(sum.begin(), sum.end());
  if (fault && fault->kind == FaultKind::kBadSum) reply[1] ^= 0x5A;
  // A stray byte after the reply (line noise, an echo) must not upset the program. It leaves
  // with the reply, right behind it as on a real line, not whenever this thread next runs.
  if (config_.strayByteAfterChecksum) reply.push_back(kStrayByte);
  // The program acknowledges the checksum and expects nothing more.
  if (io_.SendForAck(reply.data(), reply.size(), "checksum") != SimResult::kOk) return Outcome::kContinue;
  // No FinalAck follows: the exchange ends with the program's ACK to the sum.
  state_.Served("checksum");
  return Outcome::kContinue;
}

ProgramProtocol::Outcome ProgramProtocol::EndCmd(bool& ended) {
  const auto fault = state_.TakeFault(LineStep::kEnd);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served("end: silent");
    return Outcome::kDrop;
  }
  if (fault && (fault->kind == FaultKind::kNak || fault->kind == FaultKind::kNoAnswer)) {
    // The radio did not take the end: it stays in the session.
    state_.Served(std::string("end not taken (") + FaultKindName(fault->kind) + ")");
    if (fault->kind == FaultKind::kNak) io_.Reply({kNak});
    return Outcome::kContinue;
  }
  // Save before the acknowledgement, so that whoever waits for it finds the file written;
  // a memory that could not be kept is no finished write.
  if (state_.TakeChanged() && keepMemory_() != SimResult::kOk) {
    state_.MarkChanged();
    state_.Served("end refused: the memory file could not be written");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  // Leaving a session drops the carrier and ends every bench test before the radio answers, so
  // whoever hears the acknowledgement finds the transmitter already down.
  state_.StopBenchTests();
  state_.Served("end");
  if (fault && fault->kind == FaultKind::kNoiseBeforeAck) io_.Reply(kNoise, sizeof kNoise);
  io_.Reply({kAck});
  ended = true;
  return Outcome::kContinue;
}

// Restore checks no password and draws no fault. After "+FSY", the 64-byte factory copy overwrites
// the working srgurn area.
ProgramProtocol::Outcome ProgramProtocol::RestoreCmd() {
  std::uint8_t fsy[3];
  if (io_.ReadArgs(fsy, 3, "restore") != SimResult::kOk) return Outcome::kContinue;
  if (fsy[0] != 'F' || fsy[1] != 'S' || fsy[2] != 'Y') {
    state_.Violate(Violation::kUnexpectedByte, "\"+\" not followed by \"FSY\"");
    return Outcome::kContinue;
  }
  {
    const auto held = state_.Hold();
    std::copy(held->memory.begin() + kFactorySrgurnCopy.offset, held->memory.begin() + kFactorySrgurnCopy.end(),
              held->memory.begin() + area::Srgurn.offset);
  }
  state_.MarkChanged();
  if (io_.Pacing()) io_.SleepUntil(Clock::now() + milliseconds(300));  // the radio rewrites its EEPROM
  state_.Served("restore");
  io_.Reply({kAck});
  return Outcome::kContinue;
}

}  // namespace qrt
