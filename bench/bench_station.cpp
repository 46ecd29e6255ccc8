// The programming station with paced virtual radios plugged into a watched folder: eight
// radios plugged in at once against one alone, through the whole path a technician's radio
// takes (the folder watcher, the station's thread per radio, radio information, the write).
//
// Counters: single_s = time from one radio's link appearing to its row; batch_s = time from
// eight links appearing to the last row (mean of the iterations); ratio = batch_s /
// single_s (target <= 1.1); first_byte_ms = the longest time from a link appearing to the
// first byte the station sent to that radio (target < 500).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "comm/port_watcher.h"
#include "lang/lang_text.h"
#include "sim/virtual_radio.h"
#include "station/station.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class QuietUi : public OperationUi {
 public:
  Answer Show(const MessageBox&) override { return Answer::kOk; }
  void Progress(int, int) override {}
  std::optional<std::string> AskPassword(int, const std::string&, const std::string&) override { return {}; }
};

// Notes when the first byte went out to the radio.
class FirstByte : public TraceSink {
 public:
  void Bytes(char direction, const std::uint8_t*, std::size_t, int) override {
    if (direction == '>' && !seen) {
      seen = true;
      at = Clock::now();
    }
  }
  void Note(const std::string&) override {}
  bool seen = false;
  Clock::time_point at;
};

class BenchFront : public StationFrontEnd {
 public:
  struct Link final : StationLink {
    ProgramSession session;
    QuietUi ui;
    FirstByte first;
    ProgramSession& Session() override { return session; }
    OperationUi& Ui() override { return ui; }
  };

  std::unique_ptr<StationLink> Connect(const std::string& port) override {
    auto link = std::make_unique<Link>();
    link->session.Port().SetPort(port);
    link->session.Port().SetTrace(&link->first);
    const std::lock_guard lock(mu);
    links[port] = link.get();
    return link;
  }
  void Update(const RadioStatus& status) override {
    if (!status.finished) return;
    const std::lock_guard lock(mu);
    done[status.port] = Clock::now();
    if (status.row.result != StationOutcome::kWritten) failed = true;
    // The link dies with the radio's job; keep what it measured.
    firstByte[status.port] = links[status.port]->first.at;
  }

  std::mutex mu;
  std::map<std::string, Link*> links;
  std::map<std::string, Clock::time_point> done, firstByte;
  bool failed = false;
};

struct Outcome {
  double lastRowSeconds = 0;
  double worstFirstByteMs = 0;
  bool ok = false;
};

// Plugs `radios` into a fresh folder at once and runs a station until each has its row.
Outcome PlugIn(const std::vector<std::unique_ptr<VirtualRadio>>& radios, const RadioImage& data, const LangText& texts,
               const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::unique_ptr<PortWatcher> watcher;
  if (WatchFolder(dir.string(), watcher) != CommResult::kOk) return {};
  BenchFront front;
  StationOptions options;
  options.count = static_cast<int>(radios.size());
  Outcome out;
  std::map<std::string, Clock::time_point> appeared;
  Clock::time_point t0;
  {
    Station station(data, texts, options, front, nullptr);
    t0 = Clock::now();
    for (std::size_t i = 0; i < radios.size(); ++i) {
      const fs::path link = dir / ("r" + std::to_string(i));
      fs::create_symlink(radios[i]->SlavePath(), link);
      appeared[link.string()] = Clock::now();
    }
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (!station.Done() && Clock::now() < deadline) {
      pollfd fds[2] = {{watcher->Fd(), POLLIN, 0}, {station.WakeFd(), POLLIN, 0}};
      if (::poll(fds, 2, 1000) < 0) break;
      if (fds[0].revents & POLLIN) station.Apply(watcher->TakeChanges());
      if (fds[1].revents & POLLIN) station.Reap();
    }
    if (!station.Done()) return {};
  }
  fs::remove_all(dir);
  out.ok = !front.failed && front.done.size() == radios.size();
  for (const auto& [port, at] : front.done)
    out.lastRowSeconds = std::max(out.lastRowSeconds, std::chrono::duration<double>(at - t0).count());
  for (const auto& [port, at] : front.firstByte)
    out.worstFirstByteMs =
        std::max(out.worstFirstByteMs, std::chrono::duration<double, std::milli>(at - appeared[port]).count());
  return out;
}

void BM_StationEightAgainstOne(benchmark::State& state) {
  constexpr std::size_t kRadios = 8;
  std::vector<std::unique_ptr<VirtualRadio>> radios;
  for (std::size_t i = 0; i < kRadios; ++i) {
    VirtualRadioConfig config;
    config.pace = true;
    config.serialDigits = std::to_string(1000 + i);
    radios.push_back(std::make_unique<VirtualRadio>(config));
    if (radios.back()->Start() != SimResult::kOk) {
      state.SkipWithError(("virtual radio: " + radios.back()->StartError()).c_str());
      return;
    }
  }
  RadioImage data;
  data.working = radios.front()->Memory();
  data.MarkSaved();
  const LangText texts;
  const fs::path dir = fs::temp_directory_path() / ("qrt-bench-station-" + std::to_string(::getpid()));

  // One radio alone, the best of two.
  double single = 1e9, firstByte = 0;
  for (int i = 0; i < 2; ++i) {
    std::vector<std::unique_ptr<VirtualRadio>> alone;
    alone.push_back(std::move(radios.front()));
    const Outcome o = PlugIn(alone, data, texts, dir);
    radios.front() = std::move(alone.front());
    if (!o.ok) {
      state.SkipWithError("the single radio was not written");
      return;
    }
    single = std::min(single, o.lastRowSeconds);
    firstByte = std::max(firstByte, o.worstFirstByteMs);
  }

  double total = 0;
  for (auto _ : state) {
    const Outcome o = PlugIn(radios, data, texts, dir);
    if (!o.ok) {
      state.SkipWithError("a radio of the eight was not written");
      return;
    }
    state.SetIterationTime(o.lastRowSeconds);
    total += o.lastRowSeconds;
    firstByte = std::max(firstByte, o.worstFirstByteMs);
  }
  for (auto& radio : radios) (void)radio->Stop();
  const double batch = total / static_cast<double>(state.iterations());
  state.counters["single_s"] = single;
  state.counters["batch_s"] = batch;
  state.counters["ratio"] = batch / single;
  state.counters["first_byte_ms"] = firstByte;
}

BENCHMARK(BM_StationEightAgainstOne)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qrt

BENCHMARK_MAIN();
