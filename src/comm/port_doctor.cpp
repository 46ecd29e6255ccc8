/*
 * Diagnoses a programming cable and its port, and renders the findings as JSON or as text lines.
 * ProbePort first looks for other processes holding the port, then opens it through the session
 * and runs entry, identification, product information and serial number, and judges the outcome by
 * the port's line watch. LoopbackTest sends a pattern at each entry speed, tallies the echo with
 * CountLoopback, and then checks the modem lines on a separate device opened after the session's
 * port is closed. InventoryReport wraps TakeInventory. DoctorJson and DoctorText both read the
 * same DoctorReport, so a field filled in by any of the three shows in both renderings.
 */
#include "comm/port_doctor.h"

#include <array>
#include <cstdio>
#include <memory>

#include "comm/operations.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/msg_doctor.h"
#include "model/text_bytes.h"
#include "util/sys.h"

namespace qrt {
namespace {

// Bytes a loopback pattern has at each speed: a few USB frames' worth, quick at 1200 baud.
constexpr int kPatternBytes = 32;

// Only trailing spaces are cut, because the fixed-width model and firmware fields end in padding.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// For example "PID 42 (minicom), PID 77 (cat)"; an empty list gives an empty string.
std::string HoldersText(const std::vector<PortHolder>& holders) {
  std::string s;
  for (const PortHolder& h : holders) {
    if (!s.empty()) s += ", ";
    s += "PID " + std::to_string(h.pid) + " (" + h.command + ")";
  }
  return s;
}

// The permission bits as four octal digits, e.g. a mode of 0660 gives "0660".
std::string ModeText(unsigned mode) {
  char b[8];
  std::snprintf(b, sizeof b, "%04o", mode);
  return b;
}

// The driver of a chip maker's adapters, for the remedy of an adapter no driver took.
const char* DriverOfMaker(const std::string& vendor) {
  // These are the same four vendor ids that SerialChipMaker keeps in the inventory; any other
  // vendor gets the generic usbserial.
  if (vendor == "0403") return "ftdi_sio";
  if (vendor == "067b") return "pl2303";
  if (vendor == "1a86") return "ch341";
  if (vendor == "10c4") return "cp210x";
  return "usbserial";
}

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out += b;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// `out` starts as "{", so a size above 1 means a field is already there and a comma is needed. An
// empty value adds nothing, which is how fields that do not apply are left out.
void Field(std::string& out, const char* name, const std::string& value) {
  if (value.empty()) return;
  out += (out.size() > 1 ? ", " : "") + Json(name) + ": " + Json(value);
}

// The value goes in unquoted, so it must already be JSON (an array, object or true/false), and it
// is added even when empty.
void RawField(std::string& out, const char* name, const std::string& value) {
  out += (out.size() > 1 ? ", " : "") + Json(name) + ": " + value;
}

// For example [{"pid": 42, "command": "minicom"}], with the command escaped.
std::string HoldersJson(const std::vector<PortHolder>& holders) {
  std::string s = "[";
  for (std::size_t i = 0; i < holders.size(); ++i)
    s += (i ? ", " : "") + std::string("{\"pid\": ") + std::to_string(holders[i].pid) +
         ", \"command\": " + Json(holders[i].command) + "}";
  return s + "]";
}

// kNone gives "", so Field leaves the "problem" key out for an adapter that has none.
const char* ProblemName(AdapterProblem p) {
  switch (p) {
    case AdapterProblem::kNone: return "";
    case AdapterProblem::kClaimedByUsbfs: return "claimed-by-usbfs";
    case AdapterProblem::kNoDriver: return "no-driver";
  }
  return "";
}

// Empty for kNone. For kNoDriver the driver name fills the first and last placeholders around the
// vendor and product ids; for example vendor 067b gives pl2303.
std::string AdapterRemedy(const SerialAdapter& a, const LangText& t) {
  switch (a.problem) {
    case AdapterProblem::kClaimedByUsbfs: return t.Text(msg::kDoctorClaimedByUsbfs);
    case AdapterProblem::kNoDriver: {
      const char* driver = DriverOfMaker(a.vendorId);
      return FormatText(t.Text(msg::kDoctorNoDriver), {driver, a.vendorId, a.productId, driver});
    }
    case AdapterProblem::kNone: break;
  }
  return {};
}

// What the inventory says of one adapter's port, one finding a line.
std::vector<std::string> PortFindings(const SerialAdapter& a, bool modemManagerRuns, const LangText& t) {
  // Exactly one of three access lines comes first (may open, log in again, closed), and the closed
  // one repeats the group as its fourth argument. A holders line follows when any process holds
  // the port, and a ModemManager line when it runs and udev does not tell it to ignore this port.
  std::vector<std::string> lines;
  const std::string node = "/dev/" + a.tty;
  const std::string mode = ModeText(a.mode);
  if (a.access.mayOpen)
    lines.push_back(FormatText(t.Text(msg::kDoctorNodeOpen), {node, a.group, mode}));
  else if (a.access.inGroupNotLoggedIn)
    lines.push_back(FormatText(t.Text(msg::kDoctorNodeLogInAgain), {node, a.group, mode}));
  else
    lines.push_back(FormatText(t.Text(msg::kDoctorNodeClosed), {node, a.group, mode, a.group}));
  if (!a.holders.empty()) lines.push_back(FormatText(t.Text(msg::kDoctorNodeHeldBy), {node, HoldersText(a.holders)}));
  if (modemManagerRuns && !a.modemManagerIgnores) lines.push_back(FormatText(t.Text(msg::kDoctorModemManager), {node}));
  return lines;
}

}  // namespace

DoctorReport ProbePort(ProgramSession& s, const std::string& port, const LangText& t, const SystemRoots& roots) {
  DoctorReport r;
  r.port = port;
  // A virtual port has no process holders to look for. The doctor's own process id is excluded, so
  // its own open handles do not count.
  if (port != kVirtualPort) r.holders = PortHolders(roots, port, sys::ProcessId());
  // A held port is reported as in use without being opened, because the holder would take the
  // radio's replies.
  if (!r.holders.empty()) {
    r.line.verdict = LineVerdict::kInUse;
    r.verdict = LineVerdictName(r.line.verdict);
    r.detail = HoldersText(r.holders);
    r.advice = FormatText(t.Text(msg::kDoctorHeldBy), {r.detail});
    return r;
  }
  // Closing before opening ensures the port is opened afresh under the new name even if it was
  // left open.
  s.Port().SetPort(port);
  s.Port().Close();
  const CommResult opened = s.Port().Open();
  if (opened == CommResult::kOk) {
    SerialPort::Delay(50);
    std::array<std::uint8_t, 16> model{};
    std::array<std::uint8_t, 14> product{};
    std::array<std::uint8_t, 32> serial{};
    // The && chain stops at the first step that fails, so later reads are not tried, and the line
    // watch records which step it was.
    bool answered = s.EnterProgramMode() == CommResult::kOk && s.Identify(model.data()) == CommResult::kOk &&
                    s.ReadProductInfo(product.data()) == CommResult::kOk &&
                    s.ReadSerialNumber(serial.data()) == CommResult::kOk;
    // The watch's report is taken before the farewell and the close and is handed back with Keep
    // afterwards, so the Report read below still describes the probe itself.
    const LineReport seen = s.Port().Watch().Report();
    // Whatever went before, the radio is let go; the farewell does not change the verdict.
    (void)s.EndSession();
    s.Port().Close();
    s.Port().Watch().Keep(seen);
    // Success needs all four steps to return kOk and the watch to show no failure.
    if (answered && !seen.failed()) {
      r.ok = true;
      r.verdict = "ok";
      // Model is the first 8 of the 16 identity bytes and firmware the first 4 of the 14 product
      // bytes, with 0xFF shown as spaces and the trailing spaces cut.
      r.model = Trimmed(PrintableText(model.data(), 8, FfByte::kSpace));
      r.firmware = Trimmed(PrintableText(product.data(), 4, FfByte::kSpace));
      r.serial = SerialNumberText(serial);
      r.detail = FormatText(t.Text(msg::kDoctorRadioAnswers), {r.model, r.firmware, r.serial});
      return r;
    }
  } else {
    s.Port().Close();
  }
  // This is reached when the open failed and also when the radio did not answer.
  r.line = s.Port().Watch().Report();
  // When the watch recorded no failed step, the verdict falls back to kCannotOpen.
  if (!r.line.failed()) r.line.verdict = LineVerdict::kCannotOpen;
  r.verdict = LineVerdictName(r.line.verdict);
  r.detail = LineSummary(r.line);
  r.advice = LineAdvice(t, r.line);
  return r;
}

ModemLineResult JudgeModemLoop(const ModemLineAccess& lines) {
  ModemLineResult r;
  // Without both accessors the default result is returned unchanged.
  if (!lines.set || !lines.get) return r;
  bool dsrOn = false, ctsOn = false, dsrOff = false, ctsOff = false;
  // Each output on with the other off, then the other way round: a plug that ties both
  // inputs to one output shows itself.
  const auto ok = [](CommResult step) { return step == CommResult::kOk; };
  const bool read = ok(lines.set(true, false)) && ok(lines.get(dsrOn, ctsOff)) && ok(lines.set(false, true)) &&
                    ok(lines.get(dsrOff, ctsOn));
  (void)lines.set(true, false);
  if (!read) return r;
  // A line counts as following only when it is on with its output on and off with it off. A plug
  // tying both inputs to the first output reads CTS on during the first setting, so ctsFollowsRts
  // is false.
  r.dsrFollowsDtr = dsrOn && !dsrOff;
  r.ctsFollowsRts = ctsOn && !ctsOff;
  r.loop = r.dsrFollowsDtr && r.ctsFollowsRts ? ModemLoop::kBridged : ModemLoop::kNotBridged;
  return r;
}

// A greedy walk through both sequences; the counts are added to `c`, so they accumulate over all
// speeds. For sent A B C with back A A B C, the second A equals sent[i-1] and is counted as
// duplicated. For back A C, C equals sent[i+1], so B is counted as lost. Any other mismatch counts
// as changed. Sent bytes left over are lost and extra echoed bytes are duplicated.
void CountLoopback(const std::vector<std::uint8_t>& sent, const std::vector<std::uint8_t>& back, LoopbackCounts& c) {
  c.sent += static_cast<int>(sent.size());
  c.received += static_cast<int>(back.size());
  std::size_t i = 0, j = 0;
  while (i < sent.size() && j < back.size()) {
    if (back[j] == sent[i]) {
      ++i, ++j;
    } else if (i > 0 && back[j] == sent[i - 1]) {
      ++c.duplicated, ++j;
    } else if (i + 1 < sent.size() && back[j] == sent[i + 1]) {
      ++c.lost, ++i;
    } else {
      ++c.changed, ++i, ++j;
    }
  }
  c.lost += static_cast<int>(sent.size() - i);
  c.duplicated += static_cast<int>(back.size() - j);
}

DoctorReport LoopbackTest(ProgramSession& s, const std::string& port, const LangText& t) {
  DoctorReport r;
  r.port = port;
  s.Port().SetPort(port);
  s.Port().Close();
  // If the port does not open, the report carries only the line verdict and has no loopback
  // counts.
  if (s.Port().Open() != CommResult::kOk) {
    s.Port().Close();
    r.line = s.Port().Watch().Report();
    r.verdict = LineVerdictName(r.line.verdict);
    r.detail = LineSummary(r.line);
    r.advice = LineAdvice(t, r.line);
    return r;
  }
  LoopbackCounts c;
  // The read timeout and the mode text after the speed are saved, so that each speed is set with
  // the same tail and the timeout is restored at the end.
  const unsigned savedTimeout = s.Port().GetReadTimeout();
  const std::string tail = s.Port().GetModeTail();
  for (std::size_t k = 0; k < kEntryRates.size(); ++k) {
    const int baud = kEntryRates[k].baud;
    // A speed that cannot be set counts as silent, and no pattern is counted for it, so `sent`
    // does not grow.
    if (s.Port().SetMode(std::to_string(baud) + tail) != CommResult::kOk) {
      c.silentBauds.push_back(baud);
      continue;
    }
    // Neighbouring bytes differ by an odd step, so no byte of a pattern repeats and a
    // changed bit never makes one byte look like its neighbour.
    std::vector<std::uint8_t> pattern(kPatternBytes);
    // The step of 73 is odd and so coprime to 256, which makes all 32 bytes distinct. The 11*k
    // term moves each speed's pattern to a different start: k=0 gives 0x55, 0x9E, 0xE7, and so on,
    // wrapping modulo 256.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(0x55 + 11 * k + 73 * i);
    std::vector<std::uint8_t> back;
    if (s.Port().Write(pattern.data(), pattern.size()) == CommResult::kOk) {
      // The whole pattern's time on the wire, then a pause that ends the reply.
      const unsigned wireMs = static_cast<unsigned>(kPatternBytes * 11 * 1000 / baud);
      s.Port().SetReadTimeout(wireMs + 200);
      std::uint8_t b = 0;
      while (s.Port().Read(&b, 1) == CommResult::kOk) {
        back.push_back(b);
        // After the first byte, 150 ms of silence ends the reply.
        s.Port().SetReadTimeout(150);
      }
    }
    // A silent speed still goes through CountLoopback, so every byte of its pattern counts as
    // lost.
    if (back.empty()) c.silentBauds.push_back(baud);
    CountLoopback(pattern, back, c);
  }
  s.Port().SetReadTimeout(savedTimeout);
  s.Port().Close();
  // The modem lines, on the device itself: the session's port has no use for them.
  if (port != kVirtualPort) {
    // The modem lines are checked on a second, separate open of the port after the session's port
    // is closed; a null device or a failed open leaves the result unchecked.
    std::unique_ptr<SerialDevice> device = MakeSerialDevice();
    if (OpenFailure why; device && device->Open(port, why) == CommResult::kOk) {
      c.modemLines = JudgeModemLoop(ModemLinesOf(*device));
      device->Close();
    }
  }
  r.loopback = c;
  // Both outcomes are added to `skipped` as notes: either that the lines were not checked, or
  // whether each pair was bridged or open. The modem lines never affect the verdict.
  if (c.modemLines.loop == ModemLoop::kUnsupported)
    r.skipped.push_back(t.Text(msg::kDoctorModemLinesSkipped));
  else
    r.skipped.push_back(FormatText(t.Text(msg::kDoctorModemLines), {c.modemLines.dsrFollowsDtr ? "bridged" : "open",
                                                                    c.modemLines.ctsFollowsRts ? "bridged" : "open"}));
  r.detail = FormatText(t.Text(msg::kDoctorLoopbackCounts),
                        {std::to_string(c.sent), std::to_string(c.received), std::to_string(c.lost),
                         std::to_string(c.duplicated), std::to_string(c.changed)});
  // Clean needs no lost, duplicated or changed bytes and no silent speed.
  if (c.Clean()) {
    r.ok = true;
    r.verdict = "loopback-ok";
    r.advice = t.Text(msg::kDoctorLoopbackOk);
  } else if (c.received == 0) {
    r.verdict = LineVerdictName(LineVerdict::kNoAnswer);
    r.advice = FormatText(t.Text(msg::kDoctorLoopbackSilent), {std::to_string(c.silentBauds.front())});
  } else {
    r.verdict = "loopback-failed";
    // Some bytes came back: a silent speed is named first if there is one, otherwise the
    // faulty-loop text is used.
    r.advice = c.silentBauds.empty()
                   ? t.Text(msg::kDoctorLoopbackFaulty)
                   : FormatText(t.Text(msg::kDoctorLoopbackSilent), {std::to_string(c.silentBauds.front())});
  }
  return r;
}

// A system without inventory support reports ok with a skipped note. Having no adapters sets
// advice but keeps ok true, because ok is false only when HasProblem finds a problem.
DoctorReport InventoryReport(const LangText& t, const SystemRoots& roots, const UserView& user) {
  DoctorReport r;
  r.inventory = TakeInventory(roots, user);
  if (!r.inventory->supported) {
    r.ok = true;
    r.verdict = "inventory-skipped";
    r.skipped.push_back(t.Text(msg::kDoctorNoInventory));
    return r;
  }
  r.ok = !r.inventory->HasProblem();
  r.verdict = r.ok ? "inventory-ok" : "inventory-problems";
  if (r.inventory->adapters.empty()) r.advice = t.Text(msg::kDoctorNoAdapter);
  return r;
}

// Keys come in a fixed order, and empty strings are omitted by Field.
std::string DoctorJson(const DoctorReport& r) {
  std::string o = "{";
  Field(o, "port", r.port);
  Field(o, "verdict", r.verdict);
  Field(o, "step", LineStepName(r.line.step));
  if (r.line.address) {
    char b[8];
    // The address is written in hex with at least three digits, e.g. 0x750.
    std::snprintf(b, sizeof b, "0x%03X", static_cast<unsigned>(*r.line.address));
    Field(o, "address", b);
  }
  Field(o, "detail", r.detail);
  Field(o, "advice", r.advice);
  Field(o, "model", r.model);
  Field(o, "firmware", r.firmware);
  Field(o, "serial", r.serial);
  if (!r.holders.empty()) RawField(o, "holders", HoldersJson(r.holders));
  if (r.loopback) {
    const LoopbackCounts& c = *r.loopback;
    RawField(o, "loopback",
             "{\"sent\": " + std::to_string(c.sent) + ", \"received\": " + std::to_string(c.received) +
                 ", \"lost\": " + std::to_string(c.lost) + ", \"duplicated\": " + std::to_string(c.duplicated) +
                 ", \"changed\": " + std::to_string(c.changed) + ", \"modem_lines\": \"" +
                 (c.modemLines.loop == ModemLoop::kBridged      ? "bridged"
                  : c.modemLines.loop == ModemLoop::kNotBridged ? "not-bridged"
                                                                : "not-checked") +
                 "\"}");
  }
  // Adapters appear only for a supported inventory. The group, mode, access, holders and
  // ModemManager keys are present only for an adapter that has a tty.
  if (r.inventory && r.inventory->supported) {
    std::string list = "[";
    for (const SerialAdapter& a : r.inventory->adapters) {
      std::string e = "{";
      Field(e, "vendor", a.vendorId);
      Field(e, "product", a.productId);
      Field(e, "maker", a.maker);
      Field(e, "name", a.product);
      Field(e, "serial", a.serialNumber);
      Field(e, "driver", a.driver);
      Field(e, "tty", a.tty.empty() ? std::string() : "/dev/" + a.tty);
      Field(e, "problem", ProblemName(a.problem));
      if (!a.tty.empty()) {
        Field(e, "group", a.group);
        Field(e, "mode", ModeText(a.mode));
        RawField(e, "may_open", a.access.mayOpen ? "true" : "false");
        if (a.access.inGroupNotLoggedIn) RawField(e, "log_in_again", "true");
        if (!a.holders.empty()) RawField(e, "holders", HoldersJson(a.holders));
        if (r.inventory->modemManagerRuns && !a.modemManagerIgnores) RawField(e, "modem_manager", "true");
      }
      // Each entry's object is closed here, because Field and RawField only ever append.
      list += (list.size() > 1 ? ", " : "") + e + "}";
    }
    RawField(o, "adapters", list + "]");
    if (r.inventory->modemManagerRuns) RawField(o, "modem_manager_runs", "true");
  }
  if (!r.skipped.empty()) {
    std::string list = "[";
    for (const std::string& s : r.skipped) list += (list.size() > 1 ? ", " : "") + Json(s);
    RawField(o, "skipped", list + "]");
  }
  return o + "}";
}

std::string DoctorText(const DoctorReport& r, const LangText& t) {
  std::string out;
  // Empty strings are skipped, so parts that do not apply leave no blank lines.
  auto line = [&out](const std::string& s) {
    if (!s.empty()) out += s + "\n";
  };
  if (!r.port.empty()) {
    // A failed line shows its summary in place of the verdict name.
    const std::string verdict = r.line.failed() ? LineSummary(r.line) : r.verdict;
    line(FormatText(t.Text(msg::kDoctorPortVerdict), {r.port, verdict}));
  }
  line(r.detail);
  line(r.advice);
  if (r.inventory && r.inventory->supported) {
    for (const SerialAdapter& a : r.inventory->adapters) {
      // An adapter without a tty shows its remedy where a device path would go, and "-" stands for
      // an empty serial number.
      const std::string where = a.tty.empty() ? AdapterRemedy(a, t) : "/dev/" + a.tty;
      line(FormatText(t.Text(msg::kDoctorAdapter), {a.vendorId, a.productId, a.maker, a.product,
                                                    a.serialNumber.empty() ? "-" : a.serialNumber, where}));
      if (!a.tty.empty())
        for (const std::string& f : PortFindings(a, r.inventory->modemManagerRuns, t)) line("  " + f);
    }
  }
  for (const std::string& s : r.skipped) line(s);
  return out;
}

}  // namespace qrt
