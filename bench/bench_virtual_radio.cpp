// How close the virtual radio's pacing comes to the wire time of the real cable, measured
// through the program's own protocol engine: one 16-byte block read and the 118-block
// whole-memory read at 19200 baud, 11 bits a character.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "comm/program_session.h"
#include "model/layout.h"
#include "sim/virtual_radio.h"

namespace {

using namespace qrt;

// Characters on the wire for one block read: command 4, reply 4 + 16, ACK, ACK.
constexpr double kBlockChars = 4 + 20 + 1 + 1;
constexpr double kCharMs = 11.0 * 1000.0 / 19200.0;

struct Bench {
  explicit Bench(bool pace) : radio(Config(pace)) {
    const bool started = radio.Start() == SimResult::kOk;
    session.Port().SetPort(radio.SlavePath());
    ok = started && session.Port().Open() == CommResult::kOk && session.EnterProgramMode() == CommResult::kOk &&
         session.Identify(model) == CommResult::kOk;
  }
  ~Bench() {
    (void)session.EndSession();
    session.Port().Close();
    (void)radio.Stop();
  }
  static VirtualRadioConfig Config(bool pace) {
    VirtualRadioConfig c;  // memory in this process only
    c.pace = pace;
    return c;
  }
  VirtualRadio radio;
  ProgramSession session;
  std::uint8_t model[16];
  bool ok = false;
};

void BM_BlockRead(benchmark::State& state) {
  Bench b(state.range(0) != 0);
  if (!b.ok) return state.SkipWithError("no programming-mode connection");
  std::uint8_t buf[16];
  for (auto _ : state) {
    if (b.session.ReadBlock(buf, 0x1C0, 16) != CommResult::kOk) return state.SkipWithError("block read failed");
  }
  state.counters["wire_ms"] = kBlockChars * kCharMs;
  state.SetLabel(state.range(0) ? "paced" : "unpaced");
}
BENCHMARK(BM_BlockRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_WholeMemoryRead(benchmark::State& state) {
  Bench b(state.range(0) != 0);
  if (!b.ok) return state.SkipWithError("no programming-mode connection");
  std::uint8_t buf[16];
  for (auto _ : state) {
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
      if (!SlotInRanges(kReadRanges, slot)) continue;
      if (b.session.ReadBlock(buf, static_cast<std::uint16_t>(slot * kSlotSize), 16) != CommResult::kOk)
        return state.SkipWithError("block read failed");
    }
  }
  state.counters["wire_ms"] = SlotsIn(kReadRanges) * kBlockChars * kCharMs;
  state.SetLabel(state.range(0) ? "paced" : "unpaced");
}
BENCHMARK(BM_WholeMemoryRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
