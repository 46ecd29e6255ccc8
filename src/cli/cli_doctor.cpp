// qrt506m-cli doctor: the port inventory, the probe of one port and the loopback test.
#include <cstdio>
#include <span>
#include <string>

#include "cli/cli_output.h"
#include "cli/commands.h"
#include "cli/radio_run.h"
#include "cmdline/arg_parser.h"
#include "cmdline/terminal_text.h"
#include "comm/port_doctor.h"
#include "comm/support_report.h"
#include "files/atomic_file.h"
#include "lang/format.h"
#include "lang/msg_doctor.h"

namespace qrt {
const char* CoreVersion();
}  // namespace qrt

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;
using cmdline::TerminalText;
namespace {

// Only --port takes a value; --loopback and --json are plain flags.
constexpr OptionSpec kDoctorOptions[] = {
    {"--port", {}, true},
    {"--loopback"},
    {"--json"},
};

}  // namespace

// Checks the arguments before any port is opened: no positional argument, and --loopback only
// together with --port. A port runs the loopback test or the probe on a session of its own, and no
// port lists the inventory. Either way one DoctorReport is printed as JSON or as text, and its ok
// field alone decides the exit status.
int CmdDoctor(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kDoctorOptions);
  if (!p.ok()) return Usage(p.problem, "doctor");
  if (!p.positional.empty()) return Usage("unexpected argument", "doctor");
  if (p.Has("--loopback") && !p.Has("--port")) return Usage("--loopback needs --port", "doctor");
  DoctorReport report;
  if (p.Has("--port")) {
    // The run is opened with false for its yes argument, so --yes answers none of this run's
    // questions.
    RadioRun run(c, p.Value("--port"), false);
    report = p.Has("--loopback") ? LoopbackTest(run.session, p.Value("--port"), c.texts)
                                 : ProbePort(run.session, p.Value("--port"), c.texts);
    // Only a check of a port is kept as the last check; the inventory is not.
    KeepLastCheck(report, c.texts);
  } else {
    report = InventoryReport(c.texts);
  }
  if (p.Has("--json")) {
    std::printf("%s\n", DoctorJson(report).c_str());
  } else {
    // Texts of devices and programs come from outside: no control code reaches the terminal.
    std::fputs(TerminalText(DoctorText(report, c.texts), true).c_str(), stdout);
  }
  // Flushed before returning, so the report is out before any later output of the process.
  std::fflush(stdout);
  return report.ok ? kExitOk : kExitFailure;
}

// The output is refused before the report is built, so nothing is collected for a file that may
// not be written. -o is required, and --yes only sets the rule that decides whether an existing
// file is replaced.
int CmdSupportReport(Context& c, const Args& args) {
  static constexpr OptionSpec kOptions[] = {{"-o", "--output", true}, {"--yes", "-y"}};
  const ParsedArgs p = ParseArgs(args, kOptions);
  if (!p.ok()) return Usage(p.problem, "support-report");
  if (!p.positional.empty()) return Usage("unexpected argument", "support-report");
  if (!p.Has("-o")) return Usage("give -o FILE", "support-report");
  const std::string out = p.Value("-o");
  OutputRule rule;
  rule.yes = p.Has("--yes");
  if (auto rc = RefuseOutput(c, out, rule)) return *rc;
  const std::string text = SupportReport(c.texts, std::string("qrt506m-cli ") + CoreVersion());
  // The traces name serial numbers and the user's ports: the report is the user's to hand on.
  if (const int rc = SaveOutput(c, out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                NewFileAccess::kOwnerOnly))
    return rc;
  // A report sent to standard output is followed by no confirmation line, so standard output holds
  // the report alone.
  if (!IsStandardOutput(out)) Print(FormatText(c.texts.Text(msg::kSupportReportWritten), {out}));
  return kExitOk;
}

}  // namespace qrt::cli
