// The radio's test mode: test channels and signalling, the transmitter and the switches
// of the test dialog, and the adjustment items that end up in the srgurn block.
#include <algorithm>
#include <cstdio>

#include "sim/radio_wire.h"
#include "sim/virtual_radio.h"

namespace qrt {

using namespace sim_wire;
using std::chrono::milliseconds;

VirtualRadio::Outcome VirtualRadio::TestCommand(std::uint8_t cmd, bool& ended) {
  auto onOff = [&](const char* what, bool* state) {
    std::uint8_t x = 0;
    if (!ReadArgs(&x, 1, what)) return Outcome::Continue;
    if (x != 0x0D && x != 0x0E) {
      Violate(Violation::UnexpectedByte, std::string(what) + ": " + Hex(x, 2) + " is neither on nor off");
      Send({kNak});
      return Outcome::Continue;
    }
    if (state) *state = x == 0x0D;
    Served(std::string(what) + (x == 0x0D ? " on" : " off"));
    Send({kAck});
    return Outcome::Continue;
  };
  auto simple = [&](const std::string& what) {
    Served(what);
    Send({kAck});
    return Outcome::Continue;
  };
  switch (cmd) {
    case 0x02:  // the test dialog identifies the radio at start-up as programming mode does
      return Identify();
    case 0x10: {
      std::uint8_t n = 0;
      if (!ReadArgs(&n, 1, "test channel")) return Outcome::Continue;
      if (n < 1 || n > kTestChannelCount) {
        Violate(Violation::Refused, "test channel " + std::to_string(n) + " does not exist");
        Send({kNak});
        return Outcome::Continue;
      }
      std::array<std::uint8_t, 8> pair{};
      {
        std::lock_guard lk(mu_);
        const auto at = memory_.begin() + area::TestPairs.offset + std::ptrdiff_t{8} * (n - 1);
        std::copy(at, at + 8, pair.begin());
      }
      if (!Send(pair.data(), pair.size()) || !ExpectPcAck("test channel")) return Outcome::Continue;
      return simple("test channel " + std::to_string(n));
    }
    case 0x11: {
      std::uint8_t n = 0;
      if (!ReadArgs(&n, 1, "test signalling")) return Outcome::Continue;
      signalling_ = n;
      return simple("test signalling " + std::to_string(n));
    }
    case 0x08: {
      std::uint8_t x = 0;
      if (!ReadArgs(&x, 1, "transmit")) return Outcome::Continue;
      if (x != 0x0D && x != 0x0E) {
        Violate(Violation::UnexpectedByte, "transmit: " + Hex(x, 2) + " is neither on nor off");
        Send({kNak});
        return Outcome::Continue;
      }
      transmitting_ = x == 0x0D;
      // Keying the PA up and down takes the radio a moment.
      if (pace_.load()) SleepUntil(Clock::now() + milliseconds(transmitting_ ? 100 : 300));
      return simple(transmitting_ ? "transmit on" : "transmit off");
    }
    case 0x47: spacing_ = 0; return simple("channel spacing 0");
    case 0x4C: spacing_ = 1; return simple("channel spacing 1");
    case 0x46: spacing_ = 2; return simple("channel spacing 2");
    case 0x86: return simple("msk rate set");
    case 0x85: return simple("msk rate clear");
    case 0x0B: return onOff("beat shift", nullptr);
    case 0xA2: return onOff("compander", nullptr);
    case 0x75: return onOff("transmit power", nullptr);
    case 0x6D: return onOff("test tone", nullptr);
    case 0x0C: {
      std::uint8_t level = 0;
      if (!ReadArgs(&level, 1, "squelch level")) return Outcome::Continue;
      if (level > 9) {
        Served("squelch level " + std::to_string(level) + " refused");
        Send({kNak});
        return Outcome::Continue;
      }
      squelch_ = level;
      return simple("squelch level " + std::to_string(level));
    }
    case 0x05:
    case 0x42: {
      std::vector<std::uint8_t> reply;
      {
        std::lock_guard lk(mu_);
        if (cmd == 0x05)
          reply.assign(memory_.begin() + area::Srgurn.offset, memory_.begin() + area::Srgurn.offset + 21);
        else
          reply.assign(memory_.begin() + area::Alignment.offset, memory_.begin() + area::Alignment.offset + 24);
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
      if (d[1] < 1 || d[1] > 12 || d[2] < 1 || d[2] > 31) {
        Violate(Violation::Refused, "date stamp with month " + std::to_string(d[1]) + " day " + std::to_string(d[2]));
        Send({kNak});
        return Outcome::Continue;
      }
      char buf[40];
      std::snprintf(buf, sizeof buf, "date stamp %04d-%02d-%02d", 2000 + d[0], d[1], d[2]);
      return simple(buf);
    }
    case 0x45: {
      const Outcome o = EndCmd(ended);
      return o;
    }
    case 0x07: {
      std::vector<std::uint8_t> reply;
      const auto n = static_cast<std::size_t>(config_.adjustValueBytes);
      for (int i = 0; reply.size() < n; ++i) {
        const int v = AdjustValue(static_cast<std::uint8_t>(0x30 + i), true);
        reply.push_back(static_cast<std::uint8_t>(v >> 8));  // high byte first, as the radio sends it
        if (reply.size() < n) reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
      }
      if (!Send(reply.data(), reply.size()) || !ExpectPcAck("adjustment values")) return Outcome::Continue;
      return simple("adjustment values");
    }
    case 0x7D: {
      // VCO lock voltage in 10 mV, a little higher while transmitting.
      const int v = transmitting_ ? 310 : 245;
      const std::uint8_t m[2] = {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v & 0xFF)};
      if (!Send(m, 2) || !ExpectPcAck("measurement")) return Outcome::Continue;
      return simple("measurement");
    }
    case 0x1F: {
      {
        std::lock_guard lk(mu_);
        for (const auto& [item, value] : adjust_) {
          const std::size_t off = item % area::Srgurn.size;
          memory_[area::Srgurn.offset + off] = static_cast<std::uint8_t>(value & 0xFF);
          if (value > 0xFF || config_.wideItems.contains(item) || learnedWide_.contains(item))
            memory_[area::Srgurn.offset + (off + 1) % area::Srgurn.size] = static_cast<std::uint8_t>(value >> 8);
        }
      }
      adjust_.clear();
      dirty_ = true;
      if (pace_.load()) SleepUntil(Clock::now() + milliseconds(400));  // EEPROM write
      return simple("store adjustments");
    }
    default: return AdjustItemCmd(cmd);
  }
}

int VirtualRadio::AdjustValue(std::uint8_t item, bool wide) {
  if (const auto it = adjust_.find(item); it != adjust_.end()) return it->second;
  std::lock_guard lk(mu_);
  const std::size_t off = item % area::Srgurn.size;
  const int lo = memory_[area::Srgurn.offset + off];
  if (!wide) return lo;
  return lo | memory_[area::Srgurn.offset + (off + 1) % area::Srgurn.size] << 8;
}

void VirtualRadio::SetAdjustValue(std::uint8_t item, bool wide, int value) {
  adjust_[item] = std::clamp(value, 0, wide ? 0xFFFF : 0xFF);
}

// An adjustment item followed by its sub-command. The item codes belong to the model's
// tables; the radio takes any code that is not a command of its own.
VirtualRadio::Outcome VirtualRadio::AdjustItemCmd(std::uint8_t item) {
  std::uint8_t sub = 0;
  const std::string name = "item " + Hex(item, 2);
  if (!ReadArgs(&sub, 1, name.c_str())) return Outcome::Continue;
  bool wide = config_.wideItems.contains(item) || learnedWide_.contains(item);
  // A value or step count: one byte, or two (high first) for a 16-bit item. An item not
  // known as wide that brings a second byte in the same burst is taken as wide.
  auto number = [&](int& out) {
    std::uint8_t b[2] = {0, 0};
    if (!ReadArgs(b, 1, name.c_str())) return false;
    if (!wide) {
      if (in_.empty()) Fill(Clock::now() + milliseconds(20));
      if (!in_.empty() && in_.front().baud == sessionBaud_) {
        wide = true;
        learnedWide_.insert(item);
      }
    }
    if (wide && !ReadArgs(b + 1, 1, name.c_str())) return false;
    out = wide ? (b[0] << 8 | b[1]) : b[0];
    return true;
  };
  const int value = AdjustValue(item, wide);
  switch (sub) {
    case 0x0D: Served(name + " start"); break;
    case 0x0E: Served(name + " stop"); break;
    case 0x0A:
      SetAdjustValue(item, wide, value + 1);
      Served(name + " up");
      break;
    case 0x0B:
      SetAdjustValue(item, wide, value - 1);
      Served(name + " down");
      break;
    case 0x1A:
    case 0x1B: {
      int n = 0;
      if (!number(n)) return Outcome::Continue;
      SetAdjustValue(item, wide, AdjustValue(item, wide) + (sub == 0x1A ? n : -n));
      Served(name + (sub == 0x1A ? " up " : " down ") + std::to_string(n));
      break;
    }
    case 0x1C: {
      int v = 0;
      if (!number(v)) return Outcome::Continue;
      SetAdjustValue(item, wide, v);
      Served(name + " set " + std::to_string(v));
      break;
    }
    case 0x0C: {
      const int v = AdjustValue(item, wide);
      std::uint8_t r[2] = {static_cast<std::uint8_t>(wide ? v >> 8 : v), static_cast<std::uint8_t>(v & 0xFF)};
      if (!Send(r, wide ? 2 : 1) || !ExpectPcAck(name.c_str())) return Outcome::Continue;
      Served(name + " read");
      break;
    }
    case 0x54: {
      std::uint8_t x = 0;
      if (!ReadArgs(&x, 1, name.c_str())) return Outcome::Continue;
      Served(name + (x == 0x0D ? " transmit test on" : " transmit test off"));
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
