/*
 * Serves the test dialog's commands once a session is open. Command tries each command byte in a
 * fixed order: the four codes shared with programming mode go to ProgramProtocol, then comes a
 * queued test-step fault, then the switch and setting tables, then the handler table, and any
 * other code is taken for an adjustment item. Bench state and memory live in RadioState and are
 * only touched under Hold. Adjusted item values wait in adjust_ until StoreCmd writes them into
 * the srgurn area. A served command ends with an ACK and a refusal with a NAK, while a failed read
 * ends the command with no reply.
 */
#include "sim/test_mode_protocol.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "model/adjust_items.h"
#include "model/model_info.h"
#include "sim/memory_file.h"
#include "sim/radio_wire.h"

namespace qrt {

using namespace sim_wire;
using std::chrono::milliseconds;

namespace {

constexpr std::uint8_t kOn = 0x0D, kOff = 0x0E;
constexpr int kBatteryTenMv = 740;  // a charged pack on the bench supply

// The switches of the test dialog: one argument byte, on or off.
struct Switch {
  std::uint8_t code;
  const char* what;
  bool BenchState::*flag;
};
constexpr Switch kSwitches[] = {
    {0x0B, "beat shift", &BenchState::beatShift},
    {0xA2, "compander", &BenchState::compander},
    {0x75, "transmit power", &BenchState::highPower},
    {0x6D, "test tone", &BenchState::testTone},
    {kBandPassFilterCode, "band pass filter", &BenchState::bandPassFilter},
    {kAutoSrgurnCode, "automatic srgurn", &BenchState::autoSrgurn},
};

// The settings the command byte makes on its own.
struct Setting {
  std::uint8_t code;
  const char* what;
  void (*apply)(BenchState&);
};
constexpr Setting kSettings[] = {
    {0x47, "channel spacing 0", [](BenchState& b) { b.spacing = 0; }},
    {0x4C, "channel spacing 1", [](BenchState& b) { b.spacing = 1; }},
    {0x46, "channel spacing 2", [](BenchState& b) { b.spacing = 2; }},
    {0x86, "msk rate set", [](BenchState& b) { b.mskSet = true; }},
    {0x85, "msk rate clear", [](BenchState& b) { b.mskSet = false; }},
};

// Identification, product information, serial number and end: answered as in programming
// mode, with fault steps of their own.
constexpr std::uint8_t kIdentifyCode = 0x02, kProductCode = 0x50, kSerialCode = 0x55, kEndCode = 0x45;
constexpr std::uint8_t kSharedCodes[] = {kIdentifyCode, kProductCode, kSerialCode, kEndCode};

// Linear search over a fixed table: the first row with the code wins, and nullptr is returned when
// no row has it.
template <class Row, std::size_t N>
const Row* Find(const Row (&rows)[N], std::uint8_t code) {
  for (const Row& r : rows)
    if (r.code == code) return &r;
  return nullptr;
}

// Uses the Gregorian leap rule. With 2024, month 2 and day 29, leap holds and the limit is 28 + 1,
// so the date passes. With 2100 it is not a leap year and day 29 fails. A month outside 1-12
// returns before kDays is indexed.
bool ValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

TestModeProtocol::TestModeProtocol(RadioLine& line, RadioState& state, ProgramProtocol& shared)
    : io_(line, state), state_(state), shared_(shared) {}

// A fault at a test-mode command: the rest of the command is taken off the line (it came in
// the same burst) and the acknowledgement goes wrong as asked.
TestModeProtocol::Outcome TestModeProtocol::CommandFault(std::uint8_t cmd, const Fault& f) {
  // The remaining argument bytes are cleared first so they are not read as the next command. A
  // noise fault sends the noise alone, with no ACK after it, and any fault kind not listed gets a
  // NAK.
  io_.DropRest();
  state_.Served("test command " + Hex(cmd, 2) + ": " + FaultKindName(f.kind));
  switch (f.kind) {
    case FaultKind::kSilence: return Outcome::kDrop;
    case FaultKind::kNoAnswer: return Outcome::kContinue;
    case FaultKind::kNoiseBeforeAck: io_.Reply(kNoise, sizeof kNoise); return Outcome::kContinue;
    default: io_.Reply({kNak}); return Outcome::kContinue;
  }
}

TestModeProtocol::Outcome TestModeProtocol::Command(std::uint8_t cmd, bool& ended) {
  // Shared codes are tested before faults, so a test-step fault never touches identification,
  // product information, serial number or end. A queued fault then wins over every table, the
  // adjustment-item fallback included.
  if (const auto shared = SharedCommand(cmd, ended)) return *shared;
  if (const auto fault = state_.TakeFault(LineStep::kTest, cmd)) return CommandFault(cmd, *fault);
  if (const Switch* s = Find(kSwitches, cmd)) return SwitchCmd(s->what, s->flag);
  if (const Setting* s = Find(kSettings, cmd)) return SetBench(s->apply, s->what);
  if (const Serve serve = HandlerOf(cmd)) return (this->*serve)();
  // Every other code is taken for an adjustment item.
  return AdjustItemCmd(cmd);
}

std::optional<TestModeProtocol::Outcome> TestModeProtocol::SharedCommand(std::uint8_t cmd, bool& ended) {
  switch (cmd) {
    case kIdentifyCode:  // the test dialog identifies the radio at start-up as programming mode does
      return shared_.Identify();
    case kProductCode: return shared_.ProductInfoCmd();
    case kSerialCode: return shared_.SerialNumberCmd();
    case kEndCode: return shared_.EndCmd(ended);
    default: return std::nullopt;
  }
}

TestModeProtocol::Serve TestModeProtocol::HandlerOf(std::uint8_t cmd) {
  struct Handler {
    std::uint8_t code;
    Serve serve;
  };
  // The table is static constexpr so the compile-time duplicate check below can read it.
  static constexpr Handler kHandlers[] = {
      {0x10, &TestModeProtocol::TestChannelCmd},   {0x11, &TestModeProtocol::TestSignallingCmd},
      {0x08, &TestModeProtocol::TransmitCmd},      {0x0C, &TestModeProtocol::SquelchCmd},
      {0x21, &TestModeProtocol::ReceiveVolumeCmd}, {0x1E, &TestModeProtocol::StatusCmd},
      {0x05, &TestModeProtocol::ReferenceDataCmd}, {0x42, &TestModeProtocol::BandLimitsCmd},
      {0x2F, &TestModeProtocol::DateStampCmd},     {0x07, &TestModeProtocol::AdjustValuesCmd},
      {0x7D, &TestModeProtocol::MeasurementCmd},   {0x1F, &TestModeProtocol::StoreCmd},
  };
  // A code in two tables would be served by whichever is asked first.
  static_assert([] {
    // Sized to hold the codes of all four tables. After sorting, adjacent_find finds any code
    // listed twice and the build fails. Codes in no table are not checked here; they fall through
    // to AdjustItemCmd.
    std::array<std::uint8_t,
               std::size(kSharedCodes) + std::size(kSwitches) + std::size(kSettings) + std::size(kHandlers)>
        codes{};
    std::size_t n = 0;
    for (const std::uint8_t c : kSharedCodes) codes[n++] = c;
    for (const Switch& s : kSwitches) codes[n++] = s.code;
    for (const Setting& s : kSettings) codes[n++] = s.code;
    for (const Handler& h : kHandlers) codes[n++] = h.code;
    std::sort(codes.begin(), codes.end());
    return std::adjacent_find(codes.begin(), codes.end()) == codes.end();
  }());
  const Handler* h = Find(kHandlers, cmd);
  return h != nullptr ? h->serve : nullptr;
}

// ---- Replies shared by the commands ---------------------------------------------------

TestModeProtocol::Outcome TestModeProtocol::Done(const std::string& what) {
  state_.Served(what);
  io_.Reply({kAck});
  return Outcome::kContinue;
}

// Unlike Done, this records a kRefused violation before the NAK goes out.
TestModeProtocol::Outcome TestModeProtocol::Refuse(std::string why) {
  state_.Violate(Violation::kRefused, std::move(why));
  io_.Reply({kNak});
  return Outcome::kContinue;
}

template <class Apply>
TestModeProtocol::Outcome TestModeProtocol::SetBench(Apply apply, const std::string& what) {
  {
    // The hold ends with this block, before Done replies on the line.
    const auto held = state_.Hold();
    apply(held->bench);
  }
  return Done(what);
}

// Returns nullopt both when the byte never came (nothing is sent) and when it is neither kOn nor
// kOff (a NAK is sent). Callers end the command in either case.
std::optional<bool> TestModeProtocol::ReadOnOff(const char* what) {
  std::uint8_t x = 0;
  if (io_.ReadArgs(&x, 1, what) != SimResult::kOk) return std::nullopt;
  if (x != kOn && x != kOff) {
    state_.Violate(Violation::kUnexpectedByte, std::string(what) + ": " + Hex(x, 2) + " is neither on nor off");
    io_.Reply({kNak});
    return std::nullopt;
  }
  return x == kOn;
}

TestModeProtocol::Outcome TestModeProtocol::SendReadout(const std::uint8_t* data, std::size_t n, const char* what) {
  // When the reply or the program's ACK fails, no final ACK is sent; ExpectPcAck has already
  // recorded a missing or wrong ACK.
  if (io_.SendForAck(data, n, what) != SimResult::kOk) return Outcome::kContinue;
  return Done(what);
}

// ---- The test dialog's switches and settings ----------------------------------------------

TestModeProtocol::Outcome TestModeProtocol::SwitchCmd(const char* what, bool BenchState::*flag) {
  const std::optional<bool> on = ReadOnOff(what);
  if (!on) return Outcome::kContinue;
  // The flag comes through a member pointer from kSwitches, so one method serves every switch.
  return SetBench([&](BenchState& b) { b.*flag = *on; }, std::string(what) + (*on ? " on" : " off"));
}

TestModeProtocol::Outcome TestModeProtocol::TestChannelCmd() {
  std::uint8_t n = 0;
  if (io_.ReadArgs(&n, 1, "test channel") != SimResult::kOk) return Outcome::kContinue;
  // Channels count from 1, so 0 and anything above kTestChannelCount get a NAK.
  if (n < 1 || n > kTestChannelCount) return Refuse("test channel " + std::to_string(n) + " does not exist");
  // The synthesiser cannot be retuned under a carrier.
  if (state_.Keyed()) return Refuse("test channel " + std::to_string(n) + " chosen while transmitting");
  std::array<std::uint8_t, 8> pair{};
  {
    const auto held = state_.Hold();
    // Each channel holds 8 bytes in TestPairs: channel 3 starts 16 bytes in, and its pair is bytes
    // 16 to 23.
    const auto at = held->memory.begin() + area::TestPairs.offset + std::ptrdiff_t{8} * (n - 1);
    std::copy(at, at + 8, pair.begin());
  }
  // The bench takes the new channel only after the program has acknowledged the pair. A failed
  // exchange leaves the old channel in place.
  if (io_.SendForAck(pair.data(), pair.size(), "test channel") != SimResult::kOk) return Outcome::kContinue;
  return SetBench([n](BenchState& b) { b.testChannel = n; }, "test channel " + std::to_string(n));
}

TestModeProtocol::Outcome TestModeProtocol::TestSignallingCmd() {
  std::uint8_t n = 0;
  if (io_.ReadArgs(&n, 1, "test signalling") != SimResult::kOk) return Outcome::kContinue;
  const AdjustModel* m = AdjustModelFor(state_.Model());
  // Without an adjustment model for the radio's model, only signalling 1 is accepted.
  const int entries = m != nullptr ? m->testSignallingCount : 1;
  if (n < 1 || n > entries)
    return Refuse("test signalling " + std::to_string(n) + " outside 1-" + std::to_string(entries));
  return SetBench([n](BenchState& b) { b.signalling = n; }, "test signalling " + std::to_string(n));
}

TestModeProtocol::Outcome TestModeProtocol::TransmitCmd() {
  const std::optional<bool> on = ReadOnOff("transmit");
  if (!on) return Outcome::kContinue;
  // Keying the PA up and down takes the radio a moment.
  if (io_.Pacing()) io_.SleepUntil(Clock::now() + milliseconds(*on ? 100 : 300));
  return SetBench([on = *on](BenchState& b) { b.transmitting = on; }, *on ? "transmit on" : "transmit off");
}

TestModeProtocol::Outcome TestModeProtocol::SquelchCmd() {
  std::uint8_t level = 0;
  if (io_.ReadArgs(&level, 1, "squelch level") != SimResult::kOk) return Outcome::kContinue;
  // A level above the model's squelch maximum gets a NAK but is logged as served, not as a
  // violation.
  if (level > SquelchRangeOf(state_.Model()).max) {
    state_.Served("squelch level " + std::to_string(level) + " refused");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  return SetBench([level](BenchState& b) { b.squelch = level; }, "squelch level " + std::to_string(level));
}

// Receive volume: the step coding of the items, kept within 0-31.
TestModeProtocol::Outcome TestModeProtocol::ReceiveVolumeCmd() {
  std::uint8_t sub = 0, n = 1;
  if (io_.ReadArgs(&sub, 1, "receive volume") != SimResult::kOk) return Outcome::kContinue;
  // 0x1A and 0x1B carry a step count in a second byte, while 0x0A and 0x0B step by the preset n of
  // 1.
  if (sub == 0x1A || sub == 0x1B) {
    if (io_.ReadArgs(&n, 1, "receive volume") != SimResult::kOk) return Outcome::kContinue;
  } else if (sub != 0x0A && sub != 0x0B) {
    state_.Violate(Violation::kUnexpectedByte, "receive volume: " + Hex(sub, 2) + " is no step");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  // 0x0A and 0x1A raise the volume and the others lower it. With the volume at 28, 0x1A with n =
  // 10 gives 38, which is then clamped to kReceiveVolumeMax.
  const int d = (sub == 0x0A || sub == 0x1A) ? n : -n;
  int now = 0;
  {
    const auto held = state_.Hold();
    held->bench.receiveVolume = std::clamp(held->bench.receiveVolume + d, 0, kReceiveVolumeMax);
    now = held->bench.receiveVolume;
  }
  return Done("receive volume " + std::to_string(now));
}

// ---- Read-outs ----------------------------------------------------------------------------

TestModeProtocol::Outcome TestModeProtocol::StatusCmd() {
  std::uint8_t sub = 0;
  // The sub-command byte is taken off the line; the reply does not depend on it.
  if (io_.ReadArgs(&sub, 1, "status") != SimResult::kOk) return Outcome::kContinue;
  // Each status poll advances automatic srgurn by one step. The reply is the switch after that
  // step: 1 while it is on, and 0 once the search has reached its target and turned it off, or if
  // it was never on.
  StepAutoSrgurn();
  std::uint8_t status = 0;
  {
    const auto held = state_.Hold();
    status = held->bench.autoSrgurn ? 1 : 0;
  }
  if (io_.SendForAck({status}, "status") != SimResult::kOk) return Outcome::kContinue;
  return Done("status " + std::to_string(status));
}

// The factory values of the items the reference data stands for.
TestModeProtocol::Outcome TestModeProtocol::ReferenceDataCmd() {
  // Reference slots that no item points at stay 0xFF, and so does the whole reply when the
  // memory's model has no adjustment model. Each item with a reference index gets the factory-copy
  // byte at its offset.
  std::vector<std::uint8_t> reply(kReferenceBytes, 0xFF);
  {
    const auto held = state_.Hold();
    if (const AdjustModel* m = AdjustModelFor(ModelOf(held->memory))) {
      for (const AdjustItem& item : m->items)
        if (item.reference >= 0)
          reply[static_cast<std::size_t>(item.reference)] =
              held->memory[kFactorySrgurnCopy.offset + static_cast<std::size_t>(item.offset)];
    }
  }
  return SendReadout(reply.data(), reply.size(), "reference srgurn data");
}

TestModeProtocol::Outcome TestModeProtocol::BandLimitsCmd() {
  std::vector<std::uint8_t> reply;
  {
    const auto held = state_.Hold();
    // The first 24 bytes of the Alignment area go out as stored.
    reply.assign(held->memory.begin() + area::Alignment.offset, held->memory.begin() + area::Alignment.offset + 24);
  }
  return SendReadout(reply.data(), reply.size(), "band limits");
}

TestModeProtocol::Outcome TestModeProtocol::DateStampCmd() {
  std::uint8_t d[4];
  if (io_.ReadArgs(d, 4, "date stamp") != SimResult::kOk) return Outcome::kContinue;
  // d[0] is the year after 2000, d[1] the month and d[2] the day. The stamp is only recorded in
  // the served log; memory is not written.
  if (!ValidDate(2000 + d[0], d[1], d[2]))
    return Refuse("date stamp with month " + std::to_string(d[1]) + " day " + std::to_string(d[2]));
  char buf[40];
  std::snprintf(buf, sizeof buf, "date stamp %04d-%02d-%02d", 2000 + d[0], d[1], d[2]);
  return Done(buf);
}

// ---- Adjustment ---------------------------------------------------------------------------

const AdjustItem* TestModeProtocol::ItemOf(std::uint8_t code) const {
  const AdjustModel* m = AdjustModelFor(state_.Model());
  return m ? FindAdjustItem(*m, code) : nullptr;
}

int TestModeProtocol::AdjustValue(std::uint8_t code) {
  // A pending value in adjust_ wins over memory; otherwise the stored srgurn byte is read. An
  // unknown code reads as 0.
  if (const auto it = adjust_.find(code); it != adjust_.end()) return it->second;
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return 0;
  const auto held = state_.Hold();
  return held->memory[area::Srgurn.offset + static_cast<std::size_t>(item->offset)];
}

void TestModeProtocol::SetAdjustValue(std::uint8_t code, int value) {
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return;
  // Clamping keeps a value at the end of its range: with a range of 0-63, a value of 63 stepped up
  // stays 63. Unknown codes are ignored.
  adjust_[code] = std::clamp(value, item->minimum, item->maximum);
}

// Automatic srgurn moves the item being adjusted one step towards its factory value each
// time the program looks, and stops there. The target is one the item can take: a factory
// byte outside its range (an erased 0xFF) would otherwise never be reached and the search
// would run on for ever; an erased byte stands for no value, so the search ends mid-range.
void TestModeProtocol::StepAutoSrgurn() {
  std::uint8_t code = 0;
  {
    const auto held = state_.Hold();
    // Nothing happens unless automatic srgurn is on and an item has been started; an activeItem of
    // 0 means none has.
    if (!held->bench.autoSrgurn || held->bench.activeItem == 0) return;
    code = static_cast<std::uint8_t>(held->bench.activeItem);
  }
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return;
  int target = 0;
  {
    const auto held = state_.Hold();
    target = held->memory[kFactorySrgurnCopy.offset + static_cast<std::size_t>(item->offset)];
  }
  // For example, an item with range 10-50 and an erased factory byte gets a target of 30. From 27
  // it moves to 28, and once it reads 30 the switch turns itself off.
  if (target == 0xFF) target = (item->minimum + item->maximum) / 2;
  target = std::clamp(target, item->minimum, item->maximum);
  const int now = AdjustValue(code);
  if (now != target) SetAdjustValue(code, now + (target > now ? 1 : -1));
  // This is checked after the step, so a value already at its target turns the switch off on the
  // first poll.
  if (AdjustValue(code) == target) {
    const auto held = state_.Hold();
    held->bench.autoSrgurn = false;
  }
}

TestModeProtocol::Outcome TestModeProtocol::AdjustValuesCmd() {
  StepAutoSrgurn();
  AdjustValues v;
  {
    const auto held = state_.Hold();
    v.activeCode = held->bench.activeItem;
    // A signal generator on the bench: the level follows the squelch point a little.
    v.signalLevel = held->bench.transmitting ? 0 : 120 + 8 * held->bench.squelch;
  }
  v.batteryTenMv = kBatteryTenMv;
  // The current value is only filled in when an item is active.
  if (v.activeCode != 0) v.current = AdjustValue(static_cast<std::uint8_t>(v.activeCode));
  const auto reply = EncodeAdjustValuesForWire(v);
  if (io_.SendForAck(reply.data(), reply.size(), "adjustment values") != SimResult::kOk) return Outcome::kContinue;
  state_.Served("adjustment values");
  io_.Reply({kAck});
  return Outcome::kContinue;
}

TestModeProtocol::Outcome TestModeProtocol::MeasurementCmd() {
  // The VCO lock voltage follows the item being adjusted; keying pulls it up a little.
  int active = 0;
  bool keyed = false;
  {
    const auto held = state_.Hold();
    active = held->bench.activeItem;
    keyed = held->bench.transmitting || held->bench.transmitTest;
  }
  int tenMv = 245;
  // Example: an active item at 127 gives 60 + 127 * 380 / 254 = 250. Keying adds 30 for 280, which
  // goes out high byte first as 0x01, 0x18. Without an active item the reading is 245.
  if (active != 0) tenMv = 60 + AdjustValue(static_cast<std::uint8_t>(active)) * 380 / 254;
  if (keyed) tenMv += 30;
  const std::uint8_t m[2] = {static_cast<std::uint8_t>(tenMv >> 8), static_cast<std::uint8_t>(tenMv & 0xFF)};
  if (io_.SendForAck(m, 2, "measurement") != SimResult::kOk) return Outcome::kContinue;
  state_.Served("measurement");
  io_.Reply({kAck});
  return Outcome::kContinue;
}

TestModeProtocol::Outcome TestModeProtocol::StoreCmd() {
  // The radio writes its EEPROM only with the transmitter down.
  if (state_.Keyed()) return Refuse("store while transmitting");
  // Each pending value goes into the srgurn area under its own hold, and codes the current model
  // does not know are skipped. The map is then emptied, and the memory is marked changed even when
  // nothing was pending.
  for (const auto& [code, value] : adjust_) {
    const AdjustItem* item = ItemOf(code);
    if (item == nullptr) continue;
    const auto held = state_.Hold();
    held->memory[area::Srgurn.offset + static_cast<std::size_t>(item->offset)] = static_cast<std::uint8_t>(value);
  }
  adjust_.clear();
  state_.MarkChanged();
  if (io_.Pacing()) io_.SleepUntil(Clock::now() + milliseconds(400));  // EEPROM write
  state_.Served("store adjustments");
  io_.Reply({kAck});
  return Outcome::kContinue;
}

// An adjustment item followed by its sub-command. Codes that are no item of the model's
// table are refused, and so is what the radio's firmware would not take: a value changed
// on an item that was never started, a second item started while one is being adjusted, a
// transmit test of an item aligned on receive.
TestModeProtocol::Outcome TestModeProtocol::AdjustItemCmd(std::uint8_t code) {
  std::uint8_t sub = 0;
  const std::string name = "item " + Hex(code, 2);
  // The sub-command byte is read before the item is checked. For an unknown code, DropRest then
  // clears whatever else came with it.
  if (io_.ReadArgs(&sub, 1, name.c_str()) != SimResult::kOk) return Outcome::kContinue;
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) {
    io_.DropRest();
    state_.Violate(Violation::kRefused, name + " is no adjustment item of this radio");
    io_.Reply({kNak});
    return Outcome::kContinue;
  }
  auto refuse = [&](const std::string& why) {
    state_.Violate(Violation::kRefused, name + ": " + why);
    io_.Reply({kNak});
    return Outcome::kContinue;
  };
  int active = 0;
  {
    const auto held = state_.Hold();
    active = held->bench.activeItem;
  }
  // started means this item is the active one; steps, sets and switching a transmit test on all
  // need it.
  const bool started = active == code;
  const int value = AdjustValue(code);
  switch (sub) {
    case kOn:
    case kOff: {
      // Starting the item that is already active is accepted again. Stopping an item that is not
      // active is served but changes nothing.
      if (sub == kOn && active != 0 && !started)
        return refuse("started while item " + Hex(static_cast<unsigned>(active), 2) + " is being adjusted");
      {
        const auto held = state_.Hold();
        if (sub == kOn)
          held->bench.activeItem = code;
        else if (started)
          held->bench.activeItem = 0;
      }
      state_.Served(name + (sub == kOn ? " start" : " stop"));
      break;
    }
    case 0x0A:
    case 0x0B:
      if (!started) return refuse("stepped but never started");
      SetAdjustValue(code, value + (sub == 0x0A ? 1 : -1));
      state_.Served(name + (sub == 0x0A ? " up" : " down"));
      break;
    case 0x1A:
    case 0x1B:
    case 0x1C: {
      std::uint8_t n = 0;
      // The count byte is read before the started check, so it is off the line even when the
      // command is refused.
      if (io_.ReadArgs(&n, 1, name.c_str()) != SimResult::kOk) return Outcome::kContinue;
      if (!started) return refuse(sub == 0x1C ? "set but never started" : "stepped but never started");
      if (sub == 0x1C) {
        // 0x1C sets n outright, while 0x1A and 0x1B step by n from the pending or stored value;
        // the result is clamped to the item's range.
        SetAdjustValue(code, n);
        state_.Served(name + " set " + std::to_string(n));
      } else {
        SetAdjustValue(code, value + (sub == 0x1A ? n : -n));
        state_.Served(name + (sub == 0x1A ? " up " : " down ") + std::to_string(n));
      }
      break;
    }
    case 0x0C: {
      // The value read back is the pending one if there is one, cut to a byte. After the program's
      // ACK, the radio still sends its final ACK below.
      const std::uint8_t r = static_cast<std::uint8_t>(value);
      if (io_.SendForAck({r}, name.c_str()) != SimResult::kOk) return Outcome::kContinue;
      state_.Served(name + " read");
      break;
    }
    case 0x54: {
      std::uint8_t x = 0;
      if (io_.ReadArgs(&x, 1, name.c_str()) != SimResult::kOk) return Outcome::kContinue;
      if (x != kOn && x != kOff) return refuse("transmit test " + Hex(x, 2) + " is neither on nor off");
      // Switching a test off is always taken: the carrier must be able to go down.
      if (x == kOn && !item->transmit) return refuse("transmit test of an item aligned on receive");
      if (x == kOn && !started) return refuse("transmit test of an item never started");
      {
        const auto held = state_.Hold();
        held->bench.transmitTest = x == kOn;
      }
      state_.Served(name + (x == kOn ? " transmit test on" : " transmit test off"));
      break;
    }
    default:
      state_.Violate(Violation::kUnexpectedByte, name + ": " + Hex(sub, 2) + " is no adjustment command");
      io_.Reply({kNak});
      return Outcome::kContinue;
  }
  // Every served sub-command ends here with the ACK; refusals and failed reads have already
  // returned.
  io_.Reply({kAck});
  return Outcome::kContinue;
}

}  // namespace qrt
