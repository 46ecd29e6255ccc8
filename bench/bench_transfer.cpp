// Whole-memory read and write against the virtual radio pacing its line at the real wire
// speed: how close the transfer comes to the time its bytes need on the wire plus the
// pauses the protocol prescribes, and how much CPU it burns while waiting.
//
// Counters: ratio = wall time / minimum (target <= 1.05), ratio_best = the same for the
// fastest run (least disturbed by other load on the machine); min_s = the minimum in seconds;
// chars = characters exchanged on the line as traced (must equal the protocol's count);
// cpu_share = process CPU time / wall time (both sides of the line; no busy-waiting keeps
// it small).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "comm/operations.h"
#include "lang/lang_text.h"
#include "sim/virtual_radio.h"

namespace qrt {
namespace {

// ---- What the protocol must exchange --------------------------------------------------

constexpr double kBitsPerChar = 11.0;  // start, 8 data, 2 stop
constexpr int kEntryBaud = 9600;       // the radio answers the first rate tried
constexpr int kSessionBaud = 19200;

// Characters of each exchange, both directions.
constexpr int kEntryChars = 7 + 1;               // "PROGRAM", SYN (at the entry rate)
constexpr int kEntryAckChars = 1;                // ACK after the switch (at the session rate)
constexpr int kIdentifyChars = 1 + 48 + 2 + 1;   // STX, identification, challenge + ACK, ACK
constexpr int kProductChars = 1 + 14 + 1 + 1;    // "P", reply, ACK, ACK
constexpr int kSerialChars = 3 + 34 + 1 + 1;     // "URK", reply, ACK, ACK
constexpr int kReadBlockChars = 4 + 20 + 1 + 1;  // "S" addr len, header + 16 bytes, ACK, ACK
constexpr int kWriteBlockChars = 4 + 16 + 1;     // "X" addr len, 16 bytes, ACK
constexpr int kEndChars = 1 + 1;                 // "E", ACK
// Pauses the protocol prescribes: after opening the port, before identification, before
// acknowledging the product information; and the radio's own time from SYN to its entry
// ACK (the virtual radio's default).
constexpr double kPrescribedWaits = 0.050 + 0.050 + 0.200 + 0.150;

constexpr double CharTime(int baud) { return kBitsPerChar / baud; }

struct Minimum {
  int entryChars;
  int sessionChars;
  double seconds() const {
    return entryChars * CharTime(kEntryBaud) + sessionChars * CharTime(kSessionBaud) + kPrescribedWaits;
  }
};

constexpr Minimum kReadMinimum{
    kEntryChars, kEntryAckChars + kIdentifyChars + kProductChars + kSerialChars + 118 * kReadBlockChars + kEndChars};
constexpr Minimum kWriteMinimum{kEntryChars,
                                kEntryAckChars + kIdentifyChars + kProductChars + 114 * kWriteBlockChars + kEndChars};

// ---- Measuring ------------------------------------------------------------------------

class QuietUi : public OperationUi {
 public:
  Answer Show(const MessageBox& box) override {
    if (box.icon == Icon::kError) failed = true;
    return Answer::kOk;
  }
  void Progress(int, int) override {}
  std::optional<std::string> AskPassword(int, const std::string&, const std::string&) override { return {}; }
  bool failed = false;
};

// Counts the characters on the line per baud rate.
class CharCount : public TraceSink {
 public:
  void Bytes(char, const std::uint8_t*, std::size_t n, int baud) override { perBaud[baud] += static_cast<long>(n); }
  std::map<int, long> perBaud;
};

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

enum class Transfer { Read, Write };

// `latencyMs` holds each of the radio's replies as a USB adapter's latency timer would (16
// ms is the FTDI default, 1 ms what the program asks for on open).
void BM_Transfer(benchmark::State& state, Transfer which, int latencyMs) {
  VirtualRadioConfig config;
  config.pace = true;
  config.entryBaud = kEntryBaud;
  config.adapterLatencyMs = latencyMs;
  VirtualRadio radio(config);
  if (radio.Start() != SimResult::kOk) {
    state.SkipWithError(("virtual radio: " + radio.StartError()).c_str());
    return;
  }
  const ImageBytes memory = radio.Memory();
  LangText texts;
  ProgramSession session;
  session.Port().SetPort(radio.SlavePath());
  CharCount count;
  session.Port().SetTrace(&count);
  const Minimum minimum = which == Transfer::Read ? kReadMinimum : kWriteMinimum;

  double wall = 0, cpu = 0, best = 1e9;
  for (auto _ : state) {
    RadioImage image;
    image.working = memory;
    image.MarkSaved();
    QuietUi ui;
    count.perBaud.clear();
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const OpResult r =
        which == Transfer::Read ? ReadRadio(session, image, texts, ui) : WriteRadio(session, image, texts, ui);
    const auto t1 = std::chrono::steady_clock::now();
    cpu += ProcessCpuSeconds() - cpu0;
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    wall += seconds;
    best = std::min(best, seconds);
    if (!r.ok()) {
      state.SkipWithError("the transfer failed");
      break;
    }
  }
  session.Port().SetTrace(nullptr);
  (void)radio.Stop();
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  long chars = 0;
  for (const auto& [baud, c] : count.perBaud) chars += c;
  state.counters["min_s"] = minimum.seconds();
  state.counters["ratio"] = wall / n / minimum.seconds();
  state.counters["ratio_best"] = best / minimum.seconds();
  state.counters["chars"] = static_cast<double>(chars);
  state.counters["chars_expected"] = minimum.entryChars + minimum.sessionChars;
  state.counters["cpu_share"] = cpu / wall;
}

// Several paced radios written at once, each by a thread with a session of its own, as
// "qrt506m-cli write --port A --port B ..." does. The time of one radio alone is taken
// first with the same radios; ratio = batch time / that time (target <= 1.1): the radios
// wait on their lines side by side, so the batch should take hardly longer than one.
// Counters: single_s, batch_s (mean), ratio, ratio_worst (slowest batch).
bool WriteOnce(const std::string& port, const ImageBytes& memory, const LangText& texts) {
  ProgramSession session;
  session.Port().SetPort(port);
  RadioImage image;
  image.working = memory;
  image.MarkSaved();
  QuietUi ui;
  return WriteRadio(session, image, texts, ui).ok() && !ui.failed;
}

void BM_WriteSeveralAtOnce(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<VirtualRadio>> radios;
  for (std::size_t i = 0; i < count; ++i) {
    VirtualRadioConfig config;
    config.pace = true;
    config.entryBaud = kEntryBaud;
    radios.push_back(std::make_unique<VirtualRadio>(config));
    if (radios.back()->Start() != SimResult::kOk) {
      state.SkipWithError(("virtual radio: " + radios.back()->StartError()).c_str());
      return;
    }
  }
  const ImageBytes memory = radios.front()->Memory();
  const LangText texts;
  const auto since = [](std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };

  // One radio alone, the best of two.
  double single = 1e9;
  for (int i = 0; i < 2; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!WriteOnce(radios.front()->SlavePath(), memory, texts)) {
      state.SkipWithError("the single write failed");
      return;
    }
    single = std::min(single, since(t0));
  }

  double total = 0, worst = 0;
  for (auto _ : state) {
    std::vector<char> ok(count, 0);
    const auto t0 = std::chrono::steady_clock::now();
    {
      std::vector<std::jthread> threads;
      for (std::size_t i = 0; i < count; ++i)
        threads.emplace_back([&, i] { ok[i] = WriteOnce(radios[i]->SlavePath(), memory, texts) ? 1 : 0; });
    }
    const double seconds = since(t0);
    total += seconds;
    worst = std::max(worst, seconds);
    if (std::count(ok.begin(), ok.end(), 1) != static_cast<long>(count)) {
      state.SkipWithError("a write of the batch failed");
      break;
    }
  }
  for (auto& radio : radios) (void)radio->Stop();
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["single_s"] = single;
  state.counters["batch_s"] = total / n;
  state.counters["ratio"] = total / n / single;
  state.counters["ratio_worst"] = worst / single;
}

BENCHMARK(BM_WriteSeveralAtOnce)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_CAPTURE(BM_Transfer, FullRead, Transfer::Read, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Transfer, FullWrite, Transfer::Write, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Transfer, FullReadAdapterLatency16ms, Transfer::Read, 16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Transfer, FullReadAdapterLatency1ms, Transfer::Read, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace qrt

BENCHMARK_MAIN();
