/*
 * Builds the support report as one text: header lines for the time written, the program, the
 * system and the language file, then sections for the port inventory, the last kept port check and
 * the kept traces. KeepLastCheck stores a check's text in the user state folder as an owner-only
 * file, and LastCheck reads that same file back for the report.
 */
#include "comm/support_report.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "comm/exchange_trace.h"
#include "files/atomic_file.h"
#include "lang/lang_text.h"
#include "util/sys.h"
#include "util/user_folders.h"

namespace qrt {
namespace {

std::string LastCheckPath() { return UserStateFolder() + "/last-check.txt"; }

// Headings stay English whatever the language: the report is read by support.
void Section(std::string& out, const char* heading) { out += std::string("\n== ") + heading + " ==\n"; }

}  // namespace

void KeepLastCheck(const DoctorReport& report, const LangText& t) {
  std::error_code ec;
  // Passing the error code means a folder that cannot be made throws nothing; the write below then
  // fails and its result is ignored.
  std::filesystem::create_directories(UserStateFolder(), ec);
  const std::string text = DoctorText(report, t);
  (void)WriteFileAtomically(LastCheckPath(), std::vector<std::uint8_t>(text.begin(), text.end()),
                            NewFileAccess::kOwnerOnly);
}

// With no kept file, the stream yields nothing and the result is empty, which SupportReport prints
// as "(none)".
std::string LastCheck() {
  std::ifstream f(LastCheckPath(), std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string SupportReport(const LangText& t, const std::string& program, const SystemRoots& roots) {
  std::string out = "QRT-506M support report\n";
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // The "Written" line is left out when the local time cannot be had.
  if (sys::LocalTime(now, tm) == SysResult::kOk) {
    char b[32];
    std::strftime(b, sizeof b, "%Y-%m-%d %H:%M:%S", &tm);
    out += std::string("Written: ") + b + "\n";
  }
  out += "Program: " + program + "\n";
  out += "System: " + sys::SystemDescription() + "\n";
  // An empty path means no language file is loaded and the built-in English text is in use.
  out += "Language file: " + (t.Path().empty() ? std::string("(built-in English)") : t.Path()) + "\n";

  Section(out, "Ports");
  out += DoctorText(InventoryReport(t, roots), t);
  Section(out, "Last check");
  const std::string last = LastCheck();
  out += last.empty() ? std::string("(none)\n") : last;
  const auto traces = KeptTraces(TraceFolder());
  Section(out, "Traces of the last exchanges");
  if (traces.empty()) out += "(none)\n";
  for (const auto& [name, content] : traces) {
    out += "\n--- ";
    out += name;
    out += " ---\n";
    out += content;
  }
  return out;
}

}  // namespace qrt
