#pragma once
// The cable and port doctor: the probe of one port through the protocol's own entry and
// identification (nothing is written to the radio), the loopback test of a bridged plug,
// and the port inventory, as one report that the CLI prints (as text or JSON) and the
// desktop's port dialog shows.
#include <optional>
#include <string>
#include <vector>

#include "comm/line_watch.h"
#include "comm/modem_lines.h"
#include "comm/port_inventory.h"
#include "comm/program_session.h"

namespace qrt {

class LangText;

struct LoopbackCounts {
  int sent = 0, received = 0, lost = 0, duplicated = 0, changed = 0;
  std::vector<int> silentBauds;  // speeds at which nothing came back
  ModemLineResult modemLines;    // whether the plug bridges DTR-DSR and RTS-CTS too (no failure when not)
  bool Clean() const { return lost == 0 && duplicated == 0 && changed == 0 && silentBauds.empty(); }
};

struct DoctorReport {
  std::string port;
  // "ok", "loopback-ok", "loopback-failed", a line verdict ("no-answer", "stopped", ...),
  // or for the inventory "inventory-ok" / "inventory-problems".
  std::string verdict;
  LineReport line;  // the probe's line verdict, with its step
  std::string detail;
  std::string advice;
  std::string model, firmware, serial;  // a radio that answered
  std::vector<PortHolder> holders;
  std::optional<PortInventory> inventory;
  std::optional<LoopbackCounts> loopback;
  std::vector<std::string> skipped;  // parts that mean nothing on this system, said so
  bool ok = false;                   // the exit status: 0 when true
};

// Opens `port` and reads the radio's identity, product information and serial number,
// then ends the session. A port another program holds is not probed: its reader would
// take the radio's answers.
DoctorReport ProbePort(ProgramSession& s, const std::string& port, const LangText& t, const SystemRoots& roots = {});
// Sends byte patterns at every speed of the entry and counts what comes back.
DoctorReport LoopbackTest(ProgramSession& s, const std::string& port, const LangText& t);
// The inventory of adapters and their ports.
DoctorReport InventoryReport(const LangText& t, const SystemRoots& roots = {},
                             const UserView& user = UserView::Current());

// Compares what was sent with what came back: lost, duplicated and changed bytes. The
// pattern's neighbouring bytes must differ.
void CountLoopback(const std::vector<std::uint8_t>& sent, const std::vector<std::uint8_t>& back, LoopbackCounts& c);

// One JSON object; fields that do not apply are left out.
std::string DoctorJson(const DoctorReport& r);
// The report for a reader, one finding a line.
std::string DoctorText(const DoctorReport& r, const LangText& t);

}  // namespace qrt
