#include "sim/test_mode_protocol.h"

#include <algorithm>
#include <array>
#include <cstdio>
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

// Commands answered by steps of their own (identify, product, serial, end).
bool HasOwnFaultStep(std::uint8_t cmd) { return cmd == 0x02 || cmd == 0x50 || cmd == 0x55 || cmd == 0x45; }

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
  io_.DropRest();
  state_.Served("test command " + Hex(cmd, 2) + ": " + FaultKindName(f.kind));
  switch (f.kind) {
    case FaultKind::kSilence: return Outcome::kDrop;
    case FaultKind::kNoAnswer: return Outcome::kContinue;
    case FaultKind::kNoiseBeforeAck: io_.Send(kNoise, sizeof kNoise); return Outcome::kContinue;
    default: io_.Send({kNak}); return Outcome::kContinue;
  }
}

TestModeProtocol::Outcome TestModeProtocol::Command(std::uint8_t cmd, bool& ended) {
  if (!HasOwnFaultStep(cmd)) {
    if (const auto fault = state_.TakeFault(LineStep::kTest, cmd)) return CommandFault(cmd, *fault);
  }
  // A switch: one argument byte, on or off.
  auto onOff = [&](const char* what, bool BenchState::*flag) {
    std::uint8_t x = 0;
    if (!io_.ReadArgs(&x, 1, what)) return Outcome::kContinue;
    if (x != kOn && x != kOff) {
      state_.Violate(Violation::kUnexpectedByte, std::string(what) + ": " + Hex(x, 2) + " is neither on nor off");
      io_.Send({kNak});
      return Outcome::kContinue;
    }
    if (flag != nullptr) {
      const auto held = state_.Hold();
      held->bench.*flag = x == kOn;
    }
    state_.Served(std::string(what) + (x == kOn ? " on" : " off"));
    io_.Send({kAck});
    return Outcome::kContinue;
  };
  auto simple = [&](const std::string& what) {
    state_.Served(what);
    io_.Send({kAck});
    return Outcome::kContinue;
  };
  auto refuse = [&](std::string why) {
    state_.Violate(Violation::kRefused, std::move(why));
    io_.Send({kNak});
    return Outcome::kContinue;
  };
  auto set = [&](auto apply, const std::string& what) {
    {
      const auto held = state_.Hold();
      apply(held->bench);
    }
    return simple(what);
  };
  switch (cmd) {
    case 0x02:  // the test dialog identifies the radio at start-up as programming mode does
      return shared_.Identify();
    case 0x10: {
      std::uint8_t n = 0;
      if (!io_.ReadArgs(&n, 1, "test channel")) return Outcome::kContinue;
      if (n < 1 || n > kTestChannelCount) return refuse("test channel " + std::to_string(n) + " does not exist");
      // The synthesiser cannot be retuned under a carrier.
      if (state_.Keyed()) return refuse("test channel " + std::to_string(n) + " chosen while transmitting");
      std::array<std::uint8_t, 8> pair{};
      {
        const auto held = state_.Hold();
        const auto at = held->memory.begin() + area::TestPairs.offset + std::ptrdiff_t{8} * (n - 1);
        std::copy(at, at + 8, pair.begin());
      }
      if (!io_.Send(pair.data(), pair.size()) || !io_.ExpectPcAck("test channel")) return Outcome::kContinue;
      return set([n](BenchState& b) { b.testChannel = n; }, "test channel " + std::to_string(n));
    }
    case 0x11: {
      std::uint8_t n = 0;
      if (!io_.ReadArgs(&n, 1, "test signalling")) return Outcome::kContinue;
      const AdjustModel* m = AdjustModelFor(state_.Model());
      const int entries = m != nullptr ? m->testSignallingCount : 1;
      if (n < 1 || n > entries)
        return refuse("test signalling " + std::to_string(n) + " outside 1-" + std::to_string(entries));
      return set([n](BenchState& b) { b.signalling = n; }, "test signalling " + std::to_string(n));
    }
    case 0x08: {
      std::uint8_t x = 0;
      if (!io_.ReadArgs(&x, 1, "transmit")) return Outcome::kContinue;
      if (x != kOn && x != kOff) {
        state_.Violate(Violation::kUnexpectedByte, "transmit: " + Hex(x, 2) + " is neither on nor off");
        io_.Send({kNak});
        return Outcome::kContinue;
      }
      const bool on = x == kOn;
      // Keying the PA up and down takes the radio a moment.
      if (io_.Pacing()) io_.SleepUntil(Clock::now() + milliseconds(on ? 100 : 300));
      return set([on](BenchState& b) { b.transmitting = on; }, on ? "transmit on" : "transmit off");
    }
    case 0x47: return set([](BenchState& b) { b.spacing = 0; }, "channel spacing 0");
    case 0x4C: return set([](BenchState& b) { b.spacing = 1; }, "channel spacing 1");
    case 0x46: return set([](BenchState& b) { b.spacing = 2; }, "channel spacing 2");
    case 0x86: return set([](BenchState& b) { b.mskSet = true; }, "msk rate set");
    case 0x85: return set([](BenchState& b) { b.mskSet = false; }, "msk rate clear");
    case 0x0B: return onOff("beat shift", &BenchState::beatShift);
    case 0xA2: return onOff("compander", &BenchState::compander);
    case 0x75: return onOff("transmit power", &BenchState::highPower);
    case 0x6D: return onOff("test tone", &BenchState::testTone);
    case kBandPassFilterCode: return onOff("band pass filter", &BenchState::bandPassFilter);
    case kAutoSrgurnCode: return onOff("automatic srgurn", &BenchState::autoSrgurn);
    case 0x0C: {
      std::uint8_t level = 0;
      if (!io_.ReadArgs(&level, 1, "squelch level")) return Outcome::kContinue;
      if (level > SquelchRangeOf(state_.Model()).max) {
        state_.Served("squelch level " + std::to_string(level) + " refused");
        io_.Send({kNak});
        return Outcome::kContinue;
      }
      return set([level](BenchState& b) { b.squelch = level; }, "squelch level " + std::to_string(level));
    }
    case 0x21: {
      // Receive volume: the step coding of the items, kept within 0-31.
      std::uint8_t sub = 0, n = 1;
      if (!io_.ReadArgs(&sub, 1, "receive volume")) return Outcome::kContinue;
      if (sub == 0x1A || sub == 0x1B) {
        if (!io_.ReadArgs(&n, 1, "receive volume")) return Outcome::kContinue;
      } else if (sub != 0x0A && sub != 0x0B) {
        state_.Violate(Violation::kUnexpectedByte, "receive volume: " + Hex(sub, 2) + " is no step");
        io_.Send({kNak});
        return Outcome::kContinue;
      }
      const int d = (sub == 0x0A || sub == 0x1A) ? n : -n;
      int now = 0;
      {
        const auto held = state_.Hold();
        held->bench.receiveVolume = std::clamp(held->bench.receiveVolume + d, 0, kReceiveVolumeMax);
        now = held->bench.receiveVolume;
      }
      return simple("receive volume " + std::to_string(now));
    }
    case 0x1E: {
      std::uint8_t sub = 0;
      if (!io_.ReadArgs(&sub, 1, "status")) return Outcome::kContinue;
      StepAutoSrgurn();
      std::uint8_t status = 0;
      {
        const auto held = state_.Hold();
        status = held->bench.autoSrgurn ? 1 : 0;
      }
      if (!io_.Send({status}) || !io_.ExpectPcAck("status")) return Outcome::kContinue;
      return simple("status " + std::to_string(status));
    }
    case 0x05:
    case 0x42: {
      std::vector<std::uint8_t> reply;
      {
        const auto held = state_.Hold();
        if (cmd == 0x05) {
          // The factory values of the items the reference data stands for.
          reply.assign(kReferenceBytes, 0xFF);
          if (const AdjustModel* m = AdjustModelFor(ModelOf(held->memory))) {
            for (const AdjustItem& item : m->items)
              if (item.reference >= 0)
                reply[static_cast<std::size_t>(item.reference)] =
                    held->memory[kFactorySrgurnCopy.offset + static_cast<std::size_t>(item.offset)];
          }
        } else {
          reply.assign(held->memory.begin() + area::Alignment.offset,
                       held->memory.begin() + area::Alignment.offset + 24);
        }
      }
      const char* what = cmd == 0x05 ? "reference srgurn data" : "band limits";
      if (!io_.Send(reply.data(), reply.size()) || !io_.ExpectPcAck(what)) return Outcome::kContinue;
      return simple(what);
    }
    case 0x50: return shared_.ProductInfoCmd();
    case 0x55: return shared_.SerialNumberCmd();
    case 0x2F: {
      std::uint8_t d[4];
      if (!io_.ReadArgs(d, 4, "date stamp")) return Outcome::kContinue;
      if (!ValidDate(2000 + d[0], d[1], d[2]))
        return refuse("date stamp with month " + std::to_string(d[1]) + " day " + std::to_string(d[2]));
      char buf[40];
      std::snprintf(buf, sizeof buf, "date stamp %04d-%02d-%02d", 2000 + d[0], d[1], d[2]);
      return simple(buf);
    }
    case 0x45: return shared_.EndCmd(ended);
    case 0x07: return AdjustValuesCmd();
    case 0x7D: return MeasurementCmd();
    case 0x1F:
      // The radio writes its EEPROM only with the transmitter down.
      if (state_.Keyed()) return refuse("store while transmitting");
      return StoreCmd();
    default: return AdjustItemCmd(cmd);
  }
}

const AdjustItem* TestModeProtocol::ItemOf(std::uint8_t code) const {
  const AdjustModel* m = AdjustModelFor(state_.Model());
  return m ? FindAdjustItem(*m, code) : nullptr;
}

int TestModeProtocol::AdjustValue(std::uint8_t code) {
  if (const auto it = adjust_.find(code); it != adjust_.end()) return it->second;
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return 0;
  const auto held = state_.Hold();
  return held->memory[area::Srgurn.offset + static_cast<std::size_t>(item->offset)];
}

void TestModeProtocol::SetAdjustValue(std::uint8_t code, int value) {
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return;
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
  if (target == 0xFF) target = (item->minimum + item->maximum) / 2;
  target = std::clamp(target, item->minimum, item->maximum);
  const int now = AdjustValue(code);
  if (now != target) SetAdjustValue(code, now + (target > now ? 1 : -1));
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
  if (v.activeCode != 0) v.current = AdjustValue(static_cast<std::uint8_t>(v.activeCode));
  const auto reply = EncodeAdjustValuesForWire(v);
  if (!io_.Send(reply.data(), reply.size()) || !io_.ExpectPcAck("adjustment values")) return Outcome::kContinue;
  state_.Served("adjustment values");
  io_.Send({kAck});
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
  if (active != 0) tenMv = 60 + AdjustValue(static_cast<std::uint8_t>(active)) * 380 / 254;
  if (keyed) tenMv += 30;
  const std::uint8_t m[2] = {static_cast<std::uint8_t>(tenMv >> 8), static_cast<std::uint8_t>(tenMv & 0xFF)};
  if (!io_.Send(m, 2) || !io_.ExpectPcAck("measurement")) return Outcome::kContinue;
  state_.Served("measurement");
  io_.Send({kAck});
  return Outcome::kContinue;
}

TestModeProtocol::Outcome TestModeProtocol::StoreCmd() {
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
  io_.Send({kAck});
  return Outcome::kContinue;
}

// An adjustment item followed by its sub-command. Codes that are no item of the model's
// table are refused, and so is what the radio's firmware would not take: a value changed
// on an item that was never started, a second item started while one is being adjusted, a
// transmit test of an item aligned on receive.
TestModeProtocol::Outcome TestModeProtocol::AdjustItemCmd(std::uint8_t code) {
  std::uint8_t sub = 0;
  const std::string name = "item " + Hex(code, 2);
  if (!io_.ReadArgs(&sub, 1, name.c_str())) return Outcome::kContinue;
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) {
    io_.DropRest();
    state_.Violate(Violation::kRefused, name + " is no adjustment item of this radio");
    io_.Send({kNak});
    return Outcome::kContinue;
  }
  auto refuse = [&](const std::string& why) {
    state_.Violate(Violation::kRefused, name + ": " + why);
    io_.Send({kNak});
    return Outcome::kContinue;
  };
  int active = 0;
  {
    const auto held = state_.Hold();
    active = held->bench.activeItem;
  }
  const bool started = active == code;
  const int value = AdjustValue(code);
  switch (sub) {
    case kOn:
    case kOff: {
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
      if (!io_.ReadArgs(&n, 1, name.c_str())) return Outcome::kContinue;
      if (!started) return refuse(sub == 0x1C ? "set but never started" : "stepped but never started");
      if (sub == 0x1C) {
        SetAdjustValue(code, n);
        state_.Served(name + " set " + std::to_string(n));
      } else {
        SetAdjustValue(code, value + (sub == 0x1A ? n : -n));
        state_.Served(name + (sub == 0x1A ? " up " : " down ") + std::to_string(n));
      }
      break;
    }
    case 0x0C: {
      const std::uint8_t r = static_cast<std::uint8_t>(value);
      if (!io_.Send({r}) || !io_.ExpectPcAck(name.c_str())) return Outcome::kContinue;
      state_.Served(name + " read");
      break;
    }
    case 0x54: {
      std::uint8_t x = 0;
      if (!io_.ReadArgs(&x, 1, name.c_str())) return Outcome::kContinue;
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
      io_.Send({kNak});
      return Outcome::kContinue;
  }
  io_.Send({kAck});
  return Outcome::kContinue;
}

}  // namespace qrt
