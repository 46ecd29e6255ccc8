#include "cli/cli_batch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "cli/cli_output.h"
#include "cli/output_target.h"
#include "cli/radio_run.h"
#include "comm/operations.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "lang/messages.h"
#include "model/model_info.h"

namespace qrt::cli {
namespace {

struct RadioOutcome {
  OpResult result = OpResult::Cancelled();
  std::array<std::uint8_t, 32> serial{};  // zeros until the radio gave it
  std::string done;                       // what the result line says on success
};

std::string ResultLine(const std::string& port, const RadioOutcome& o) {
  std::string line = port + ": ";
  if (o.result.ok()) {
    line += o.done;
  } else if (o.result.cancelled()) {
    line += "failed";
  } else {
    char number[16];
    std::snprintf(number, sizeof number, "%08d", o.result.message);
    line += std::string("failed [") + number + "]";
  }
  const std::string serial = SerialNumberText(o.serial);
  return line + ", serial number " + (serial.empty() ? std::string("unknown") : serial);
}

// Runs `one` for every port, each on a thread of its own, and waits for all of them.
template <typename Fn>
int ForEachRadio(Context& c, const std::vector<std::string>& ports, bool yes, Fn one) {
  BatchShared shared;
  // One Ctrl+C handler for the whole batch: a radio that is done must not take it away from
  // the others still running.
  InterruptGuard interrupts;
  std::vector<char> succeeded(ports.size(), 0);
  {
    std::vector<std::jthread> threads;
    threads.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
      threads.emplace_back([&, i] {
        RadioRun run(c, ports[i], yes, &shared);
        RadioOutcome outcome;
        one(run, ports[i], outcome);
        // A question left unanswered or a password not given ends the run as cancelled;
        // its line names the message shown for it.
        if (outcome.result.cancelled() && run.ui.LastError() != 0)
          outcome.result = OpResult::Failed(run.ui.LastError());
        succeeded[i] = outcome.result.ok() ? 1 : 0;
        shared.Line(ResultLine(ports[i], outcome), stdout);
      });
    }
  }
  return std::all_of(succeeded.begin(), succeeded.end(), [](char ok) { return ok != 0; }) ? kExitOk : kExitFailure;
}

}  // namespace

int WriteToRadios(Context& c, const std::vector<std::string>& ports, const RadioImage& image, bool yes,
                  const GivenPasswords& passwords, const WriteJob& job) {
  return ForEachRadio(c, ports, yes, [&](RadioRun& run, const std::string&, RadioOutcome& outcome) {
    // Each radio's write fits the data to that radio (band block, status bit): a copy each.
    RadioImage mine = image;
    if (passwords.overwrite) run.ui.SetPassword(msg::kOverwritePasswordLabel, *passwords.overwrite);
    if (passwords.read) run.ui.SetPassword(msg::kReadPasswordLabel, *passwords.read);
    const WriteRun done = RunWrite(c, run, mine, job);
    outcome.result = done.result;
    outcome.serial = done.serial;
    switch (done.end) {
      case WriteEnd::kUnchanged: outcome.done = "unchanged"; break;
      case WriteEnd::kDryRun:
        outcome.done = "not written (dry run), " + std::to_string(done.changes) + " changes";
        break;
      default: outcome.done = job.verify ? "written and verified" : "written"; break;
    }
  });
}

int ReadFromRadios(Context& c, const std::vector<std::string>& ports, const std::string& folder,
                   const std::optional<std::string>& readPassword, const OutputRule& rule) {
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base != "/") base += '/';
  const std::unique_ptr<HistoryStore> history = OpenHistory(c);
  return ForEachRadio(c, ports, c.yes, [&](RadioRun& run, const std::string& port, RadioOutcome& outcome) {
    RadioImage image;
    NewDataSet(image, DefaultModelRecord());
    if (readPassword) run.ui.SetPassword(msg::kReadPasswordLabel, *readPassword);
    outcome.result = ReadRadio(run.session, image, c.texts, run.ui, &outcome.serial);
    if (!outcome.result.ok()) return;
    KeepReadCopy(c, run.ui, history.get(), outcome.serial, image.transfer);
    FinishRead(image);
    const std::string path = base + RadioFileName(port, SerialNumberText(outcome.serial));
    // The file's name is known only now, from the radio's serial number.
    std::optional<MessageBox> refused = OutputRefusal(c, path, rule);
    if (!refused)
      if (const FileWriteResult written = WriteDataFile(image, path); written != kFileOk)
        refused = WriteFailureBox(written.sysError, path, c.texts);
    if (refused) {
      run.ui.Show(*refused);
      outcome.result = OpResult::Failed(refused->number);
      return;
    }
    outcome.done = "read into " + path;
  });
}

}  // namespace qrt::cli
