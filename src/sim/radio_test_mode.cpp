// The radio's test mode: test channels and signalling, the transmitter and the switches
// of the test dialog, and the adjustment items that end up in the srgurn block. The items
// are those of the model table, so the program and the radio agree on every code.
#include <algorithm>
#include <cstdio>

#include "model/adjust_items.h"
#include "model/model_info.h"
#include "sim/radio_wire.h"
#include "sim/virtual_radio.h"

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

BenchState VirtualRadio::Bench() const {
  std::lock_guard lk(mu_);
  return bench_;
}

// A fault at a test-mode command: the rest of the command is taken off the line (it came in
// the same burst) and the acknowledgement goes wrong as asked.
VirtualRadio::Outcome VirtualRadio::TestFault(std::uint8_t cmd, const Fault& f) {
  std::uint8_t b = 0;
  while (Next(b, Clock::now() + milliseconds(30)) == Got::Byte) {
  }
  Served("test command " + Hex(cmd, 2) + ": " + FaultKindName(f.kind));
  switch (f.kind) {
    case FaultKind::Silence: return Outcome::Drop;
    case FaultKind::NoAnswer: return Outcome::Continue;
    case FaultKind::NoiseBeforeAck: Send(kNoise, sizeof kNoise); return Outcome::Continue;
    default: Send({kNak}); return Outcome::Continue;
  }
}

VirtualRadio::Outcome VirtualRadio::TestCommand(std::uint8_t cmd, bool& ended) {
  if (!HasOwnFaultStep(cmd)) {
    if (const auto fault = TakeFault(FaultStep::Test, cmd)) return TestFault(cmd, *fault);
  }
  // A switch: one argument byte, on or off.
  auto onOff = [&](const char* what, bool BenchState::*flag) {
    std::uint8_t x = 0;
    if (!ReadArgs(&x, 1, what)) return Outcome::Continue;
    if (x != kOn && x != kOff) {
      Violate(Violation::UnexpectedByte, std::string(what) + ": " + Hex(x, 2) + " is neither on nor off");
      Send({kNak});
      return Outcome::Continue;
    }
    if (flag != nullptr) {
      std::lock_guard lk(mu_);
      bench_.*flag = x == kOn;
    }
    Served(std::string(what) + (x == kOn ? " on" : " off"));
    Send({kAck});
    return Outcome::Continue;
  };
  auto simple = [&](const std::string& what) {
    Served(what);
    Send({kAck});
    return Outcome::Continue;
  };
  auto refuse = [&](std::string why) {
    Violate(Violation::Refused, std::move(why));
    Send({kNak});
    return Outcome::Continue;
  };
  auto set = [&](auto apply, const std::string& what) {
    {
      std::lock_guard lk(mu_);
      apply(bench_);
    }
    return simple(what);
  };
  switch (cmd) {
    case 0x02:  // the test dialog identifies the radio at start-up as programming mode does
      return Identify();
    case 0x10: {
      std::uint8_t n = 0;
      if (!ReadArgs(&n, 1, "test channel")) return Outcome::Continue;
      if (n < 1 || n > kTestChannelCount) return refuse("test channel " + std::to_string(n) + " does not exist");
      // The synthesiser cannot be retuned under a carrier.
      if (Keyed()) return refuse("test channel " + std::to_string(n) + " chosen while transmitting");
      std::array<std::uint8_t, 8> pair{};
      {
        std::lock_guard lk(mu_);
        const auto at = memory_.begin() + area::TestPairs.offset + std::ptrdiff_t{8} * (n - 1);
        std::copy(at, at + 8, pair.begin());
      }
      if (!Send(pair.data(), pair.size()) || !ExpectPcAck("test channel")) return Outcome::Continue;
      return set([n](BenchState& b) { b.testChannel = n; }, "test channel " + std::to_string(n));
    }
    case 0x11: {
      std::uint8_t n = 0;
      if (!ReadArgs(&n, 1, "test signalling")) return Outcome::Continue;
      const AdjustModel* m = AdjustModelFor(ModelRecordOfMemory());
      const int entries = m != nullptr ? m->testSignallingCount : 1;
      if (n < 1 || n > entries)
        return refuse("test signalling " + std::to_string(n) + " outside 1-" + std::to_string(entries));
      return set([n](BenchState& b) { b.signalling = n; }, "test signalling " + std::to_string(n));
    }
    case 0x08: {
      std::uint8_t x = 0;
      if (!ReadArgs(&x, 1, "transmit")) return Outcome::Continue;
      if (x != kOn && x != kOff) {
        Violate(Violation::UnexpectedByte, "transmit: " + Hex(x, 2) + " is neither on nor off");
        Send({kNak});
        return Outcome::Continue;
      }
      const bool on = x == kOn;
      // Keying the PA up and down takes the radio a moment.
      if (line_.Pacing()) SleepUntil(Clock::now() + milliseconds(on ? 100 : 300));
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
      if (!ReadArgs(&level, 1, "squelch level")) return Outcome::Continue;
      if (level > SquelchRangeOf(ModelRecordOfMemory()).max) {
        Served("squelch level " + std::to_string(level) + " refused");
        Send({kNak});
        return Outcome::Continue;
      }
      return set([level](BenchState& b) { b.squelch = level; }, "squelch level " + std::to_string(level));
    }
    case 0x21: {
      // Receive volume: the step coding of the items, kept within 0-31.
      std::uint8_t sub = 0, n = 1;
      if (!ReadArgs(&sub, 1, "receive volume")) return Outcome::Continue;
      if (sub == 0x1A || sub == 0x1B) {
        if (!ReadArgs(&n, 1, "receive volume")) return Outcome::Continue;
      } else if (sub != 0x0A && sub != 0x0B) {
        Violate(Violation::UnexpectedByte, "receive volume: " + Hex(sub, 2) + " is no step");
        Send({kNak});
        return Outcome::Continue;
      }
      const int d = (sub == 0x0A || sub == 0x1A) ? n : -n;
      int now = 0;
      {
        std::lock_guard lk(mu_);
        bench_.receiveVolume = std::clamp(bench_.receiveVolume + d, 0, kReceiveVolumeMax);
        now = bench_.receiveVolume;
      }
      return simple("receive volume " + std::to_string(now));
    }
    case 0x1E: {
      std::uint8_t sub = 0;
      if (!ReadArgs(&sub, 1, "status")) return Outcome::Continue;
      StepAutoSrgurn();
      std::uint8_t status = 0;
      {
        std::lock_guard lk(mu_);
        status = bench_.autoSrgurn ? 1 : 0;
      }
      if (!Send({status}) || !ExpectPcAck("status")) return Outcome::Continue;
      return simple("status " + std::to_string(status));
    }
    case 0x05:
    case 0x42: {
      std::vector<std::uint8_t> reply;
      {
        std::lock_guard lk(mu_);
        if (cmd == 0x05) {
          // The factory values of the items the reference data stands for.
          reply.assign(kReferenceBytes, 0xFF);
          if (const AdjustModel* m = AdjustModelFor(ModelRecordLocked())) {
            for (const AdjustItem& item : m->items)
              if (item.reference >= 0)
                reply[static_cast<std::size_t>(item.reference)] =
                    memory_[kFactorySrgurnCopy.offset + static_cast<std::size_t>(item.offset)];
          }
        } else {
          reply.assign(memory_.begin() + area::Alignment.offset, memory_.begin() + area::Alignment.offset + 24);
        }
      }
      const char* what = cmd == 0x05 ? "reference srgurn data" : "band limits";
      if (!Send(reply.data(), reply.size()) || !ExpectPcAck(what)) return Outcome::Continue;
      return simple(what);
    }
    case 0x50: return ProductInfoCmd();
    case 0x55: return SerialNumberCmd();
    case 0x2F: {
      std::uint8_t d[4];
      if (!ReadArgs(d, 4, "date stamp")) return Outcome::Continue;
      if (!ValidDate(2000 + d[0], d[1], d[2]))
        return refuse("date stamp with month " + std::to_string(d[1]) + " day " + std::to_string(d[2]));
      char buf[40];
      std::snprintf(buf, sizeof buf, "date stamp %04d-%02d-%02d", 2000 + d[0], d[1], d[2]);
      return simple(buf);
    }
    case 0x45: return EndCmd(ended);
    case 0x07: return AdjustValuesCmd();
    case 0x7D: return MeasurementCmd();
    case 0x1F:
      // The radio writes its EEPROM only with the transmitter down.
      if (Keyed()) return refuse("store while transmitting");
      return StoreCmd();
    default: return AdjustItemCmd(cmd);
  }
}

void VirtualRadio::StopBenchTests() {
  std::lock_guard lk(mu_);
  bench_.transmitting = bench_.transmitTest = bench_.testTone = bench_.autoSrgurn = false;
  bench_.activeItem = 0;
}

ModelRecord VirtualRadio::ModelRecordOfMemory() const {
  std::lock_guard lk(mu_);
  return ModelRecordLocked();
}

ModelRecord VirtualRadio::ModelRecordLocked() const {
  ModelRecord r{};
  std::copy_n(memory_.begin() + area::ModelRecord.offset, r.size(), r.begin());
  return r;
}

const AdjustItem* VirtualRadio::ItemOf(std::uint8_t code) const {
  const AdjustModel* m = AdjustModelFor(ModelRecordOfMemory());
  return m ? FindAdjustItem(*m, code) : nullptr;
}

int VirtualRadio::AdjustValue(std::uint8_t code) {
  if (const auto it = adjust_.find(code); it != adjust_.end()) return it->second;
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return 0;
  std::lock_guard lk(mu_);
  return memory_[area::Srgurn.offset + static_cast<std::size_t>(item->offset)];
}

void VirtualRadio::SetAdjustValue(std::uint8_t code, int value) {
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return;
  adjust_[code] = std::clamp(value, item->minimum, item->maximum);
}

// Automatic srgurn moves the item being adjusted one step towards its factory value each
// time the program looks, and stops there. The target is one the item can take: a factory
// byte outside its range (an erased 0xFF) would otherwise never be reached and the search
// would run on for ever; an erased byte stands for no value, so the search ends mid-range.
void VirtualRadio::StepAutoSrgurn() {
  std::uint8_t code = 0;
  {
    std::lock_guard lk(mu_);
    if (!bench_.autoSrgurn || bench_.activeItem == 0) return;
    code = static_cast<std::uint8_t>(bench_.activeItem);
  }
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) return;
  int target = 0;
  {
    std::lock_guard lk(mu_);
    target = memory_[kFactorySrgurnCopy.offset + static_cast<std::size_t>(item->offset)];
  }
  if (target == 0xFF) target = (item->minimum + item->maximum) / 2;
  target = std::clamp(target, item->minimum, item->maximum);
  const int now = AdjustValue(code);
  if (now != target) SetAdjustValue(code, now + (target > now ? 1 : -1));
  if (AdjustValue(code) == target) {
    std::lock_guard lk(mu_);
    bench_.autoSrgurn = false;
  }
}

VirtualRadio::Outcome VirtualRadio::AdjustValuesCmd() {
  StepAutoSrgurn();
  AdjustValues v;
  {
    std::lock_guard lk(mu_);
    v.activeCode = bench_.activeItem;
    // A signal generator on the bench: the level follows the squelch point a little.
    v.signalLevel = bench_.transmitting ? 0 : 120 + 8 * bench_.squelch;
  }
  v.batteryTenMv = kBatteryTenMv;
  if (v.activeCode != 0) v.current = AdjustValue(static_cast<std::uint8_t>(v.activeCode));
  const auto reply = EncodeAdjustValuesForWire(v);
  if (!Send(reply.data(), reply.size()) || !ExpectPcAck("adjustment values")) return Outcome::Continue;
  Served("adjustment values");
  Send({kAck});
  return Outcome::Continue;
}

VirtualRadio::Outcome VirtualRadio::MeasurementCmd() {
  // The VCO lock voltage follows the item being adjusted; keying pulls it up a little.
  int active = 0;
  bool keyed = false;
  {
    std::lock_guard lk(mu_);
    active = bench_.activeItem;
    keyed = bench_.transmitting || bench_.transmitTest;
  }
  int tenMv = 245;
  if (active != 0) tenMv = 60 + AdjustValue(static_cast<std::uint8_t>(active)) * 380 / 254;
  if (keyed) tenMv += 30;
  const std::uint8_t m[2] = {static_cast<std::uint8_t>(tenMv >> 8), static_cast<std::uint8_t>(tenMv & 0xFF)};
  if (!Send(m, 2) || !ExpectPcAck("measurement")) return Outcome::Continue;
  Served("measurement");
  Send({kAck});
  return Outcome::Continue;
}

VirtualRadio::Outcome VirtualRadio::StoreCmd() {
  for (const auto& [code, value] : adjust_) {
    const AdjustItem* item = ItemOf(code);
    if (item == nullptr) continue;
    std::lock_guard lk(mu_);
    memory_[area::Srgurn.offset + static_cast<std::size_t>(item->offset)] = static_cast<std::uint8_t>(value);
  }
  adjust_.clear();
  dirty_ = true;
  if (line_.Pacing()) SleepUntil(Clock::now() + milliseconds(400));  // EEPROM write
  Served("store adjustments");
  Send({kAck});
  return Outcome::Continue;
}

bool VirtualRadio::Keyed() const {
  std::lock_guard lk(mu_);
  return bench_.transmitting || bench_.transmitTest;
}

// An adjustment item followed by its sub-command. Codes that are no item of the model's
// table are refused, and so is what the radio's firmware would not take: a value changed
// on an item that was never started, a second item started while one is being adjusted, a
// transmit test of an item aligned on receive.
VirtualRadio::Outcome VirtualRadio::AdjustItemCmd(std::uint8_t code) {
  std::uint8_t sub = 0;
  const std::string name = "item " + Hex(code, 2);
  if (!ReadArgs(&sub, 1, name.c_str())) return Outcome::Continue;
  const AdjustItem* item = ItemOf(code);
  if (item == nullptr) {
    std::uint8_t b = 0;
    while (Next(b, Clock::now() + milliseconds(30)) == Got::Byte) {
    }
    Violate(Violation::Refused, name + " is no adjustment item of this radio");
    Send({kNak});
    return Outcome::Continue;
  }
  auto refuse = [&](const std::string& why) {
    Violate(Violation::Refused, name + ": " + why);
    Send({kNak});
    return Outcome::Continue;
  };
  int active = 0;
  {
    std::lock_guard lk(mu_);
    active = bench_.activeItem;
  }
  const bool started = active == code;
  const int value = AdjustValue(code);
  switch (sub) {
    case kOn:
    case kOff: {
      if (sub == kOn && active != 0 && !started)
        return refuse("started while item " + Hex(static_cast<unsigned>(active), 2) + " is being adjusted");
      {
        std::lock_guard lk(mu_);
        if (sub == kOn)
          bench_.activeItem = code;
        else if (started)
          bench_.activeItem = 0;
      }
      Served(name + (sub == kOn ? " start" : " stop"));
      break;
    }
    case 0x0A:
    case 0x0B:
      if (!started) return refuse("stepped but never started");
      SetAdjustValue(code, value + (sub == 0x0A ? 1 : -1));
      Served(name + (sub == 0x0A ? " up" : " down"));
      break;
    case 0x1A:
    case 0x1B:
    case 0x1C: {
      std::uint8_t n = 0;
      if (!ReadArgs(&n, 1, name.c_str())) return Outcome::Continue;
      if (!started) return refuse(sub == 0x1C ? "set but never started" : "stepped but never started");
      if (sub == 0x1C) {
        SetAdjustValue(code, n);
        Served(name + " set " + std::to_string(n));
      } else {
        SetAdjustValue(code, value + (sub == 0x1A ? n : -n));
        Served(name + (sub == 0x1A ? " up " : " down ") + std::to_string(n));
      }
      break;
    }
    case 0x0C: {
      const std::uint8_t r = static_cast<std::uint8_t>(value);
      if (!Send({r}) || !ExpectPcAck(name.c_str())) return Outcome::Continue;
      Served(name + " read");
      break;
    }
    case 0x54: {
      std::uint8_t x = 0;
      if (!ReadArgs(&x, 1, name.c_str())) return Outcome::Continue;
      if (x != kOn && x != kOff) return refuse("transmit test " + Hex(x, 2) + " is neither on nor off");
      // Switching a test off is always taken: the carrier must be able to go down.
      if (x == kOn && !item->transmit) return refuse("transmit test of an item aligned on receive");
      if (x == kOn && !started) return refuse("transmit test of an item never started");
      {
        std::lock_guard lk(mu_);
        bench_.transmitTest = x == kOn;
      }
      Served(name + (x == kOn ? " transmit test on" : " transmit test off"));
      break;
    }
    default:
      Violate(Violation::UnexpectedByte, name + ": " + Hex(sub, 2) + " is no adjustment command");
      Send({kNak});
      return Outcome::Continue;
  }
  Send({kAck});
  return Outcome::Continue;
}

}  // namespace qrt
