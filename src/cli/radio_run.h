#pragma once
// The session of one radio verb on one port: the port, the trace and the terminal's
// answers. A batch of several radios runs one of these per radio, each on its own thread.
#include <optional>
#include <string>

#include "cli/cli_terminal.h"
#include "cli/commands.h"
#include "comm/exchange_trace.h"
#include "comm/program_session.h"
#include "sim/virtual_port.h"

namespace qrt::cli {

struct RadioRun {
  // `batch` set: one radio of a batch, named by its port in every line; the batch owns the
  // Ctrl+C handling, which must outlive every radio's run.
  RadioRun(Context& c, const std::string& port, bool yes, BatchShared* batch = nullptr) : ui(c, yes || c.yes) {
    // "virtual" reaches the in-process virtual radio, any other name a serial device.
    session.Port().SetDeviceFactory(VirtualAwareFactory());
    session.Port().SetPort(port);
    if (batch != nullptr) {
      ui.SetBatch(batch, port);
      trace.SetLabel(port);
    } else {
      interrupts.emplace();
    }
    // Every exchange is recorded for the support report; --trace shows it as it goes.
    session.Port().SetTrace(&recorder);
    recorder.SetLinkKey([this] { return session.Port().Key(); });
    if (c.trace) {
      recorder.SetNext(&trace);
      trace.SetLinkKey([this] { return session.Port().Key(); });
    }
    ui.SetOnPassword([this, &c] {
      recorder.HideNextPassword();
      if (c.trace) trace.HideNextPassword();
    });
    title = "qrt506m-cli " + c.verb + " --port " + port;
  }
  ~RadioRun() {
    session.Port().SetTrace(nullptr);
    if (recorder.Lines().empty()) return;
    const LineReport line = session.Port().Watch().Report();
    (void)KeepExchangeTrace(TraceFolder(), title + ": line " + (line.failed() ? LineSummary(line) : "ok"),
                            recorder.Lines());
  }
  RadioRun(const RadioRun&) = delete;
  RadioRun& operator=(const RadioRun&) = delete;

  ProgramSession session;
  TraceRecorder recorder;
  StderrTrace trace;
  std::string title;
  TerminalUi ui;
  std::optional<InterruptGuard> interrupts;
};

}  // namespace qrt::cli
