// qrt506m-cli doctor: the port inventory, the probe of one port and the loopback test.
#include <cstdio>
#include <string>

#include "cli/arg_parser.h"
#include "cli/cli_output.h"
#include "cli/commands.h"
#include "cli/radio_run.h"
#include "cli/terminal_text.h"
#include "comm/port_doctor.h"

namespace qrt::cli {
namespace {

constexpr OptionSpec kDoctorOptions[] = {
    {"--port", {}, true},
    {"--loopback"},
    {"--json"},
};

}  // namespace

int CmdDoctor(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kDoctorOptions);
  if (!p.problem.empty()) return Usage(p.problem, "doctor");
  if (!p.positional.empty()) return Usage("unexpected argument", "doctor");
  if (p.Has("--loopback") && !p.Has("--port")) return Usage("--loopback needs --port", "doctor");
  DoctorReport report;
  if (p.Has("--port")) {
    RadioRun run(c, p.Value("--port"), false);
    report = p.Has("--loopback") ? LoopbackTest(run.session, p.Value("--port"), c.texts)
                                 : ProbePort(run.session, p.Value("--port"), c.texts);
  } else {
    report = InventoryReport(c.texts);
  }
  if (p.Has("--json")) {
    std::printf("%s\n", DoctorJson(report).c_str());
  } else {
    // Texts of devices and programs come from outside: no control code reaches the terminal.
    std::fputs(TerminalText(DoctorText(report, c.texts), true).c_str(), stdout);
  }
  std::fflush(stdout);
  return report.ok ? kExitOk : kExitFailure;
}

}  // namespace qrt::cli
