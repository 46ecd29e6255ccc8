// Read, modify and save of a data file, the round trip behind every open/edit/save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "files/data_file.h"
#include "files/file_flows.h"
#include "lang/lang_text.h"
#include "model/channels.h"
#include "model/model_info.h"

namespace {

// Makes a fresh folder under /tmp and writes a new default data set there as bench.dat, so every
// benchmark starts from a file that exists. Any failure aborts the whole process, because no
// benchmark can run without it.
struct Fixture {
  std::string dir;
  std::string path;
  qrt::LangText texts;
  Fixture() {
    char tmpl[] = "/tmp/bench_datafile_XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (made == nullptr) std::abort();
    dir = made;
    path = dir + "/bench.dat";
    qrt::RadioImage image;
    qrt::NewDataSet(image, qrt::DefaultModelRecord());
    if (qrt::WriteDataFile(image, path) != qrt::kFileOk) std::abort();
  }
  ~Fixture() {
    ::unlink(path.c_str());
    ::rmdir(dir.c_str());
  }
};

// The static is built on the first call and destroyed at program exit, so all four benchmarks
// share one folder and one file.
Fixture& Shared() {
  static Fixture f;
  return f;
}

const char* kFrequencies[] = {"446.00625", "446.01875", "446.03125", "446.04375"};

void BM_ReadDataFile(benchmark::State& state) {
  auto& f = Shared();
  qrt::RadioImage image;
  // Each pass goes read, CommitTransfer, PostLoadFixup, MarkSaved, the same order
  // BM_ReadModifySave uses before it edits.
  for (auto _ : state) {
    if (qrt::ReadDataFile(image, f.path) != qrt::kFileOk) state.SkipWithError("read failed");
    image.CommitTransfer();
    qrt::PostLoadFixup(image);
    image.MarkSaved();
    benchmark::DoNotOptimize(image.working.data());
  }
}
BENCHMARK(BM_ReadDataFile);

void BM_SetChannelFrequency(benchmark::State& state) {
  auto& f = Shared();
  qrt::RadioImage image;
  qrt::NewDataSet(image, qrt::DefaultModelRecord());
  std::size_t i = 0;
  for (auto _ : state) {
    // Because 16 is a multiple of 4, channel c always gets kFrequencies[c % 4]. For example, i = 5
    // and i = 21 both set channel 5 to "446.01875".
    const qrt::StoreResult status =
        qrt::SetChannelValue(image, static_cast<int>(i % 16), qrt::kChRxFrequency, kFrequencies[i % 4], f.texts);
    if (!status.Stored()) state.SkipWithError("frequency refused");
    ++i;
  }
}
BENCHMARK(BM_SetChannelFrequency);

// Includes the flush to the disk and the rename that make the save crash-safe.
void BM_SaveDataFile(benchmark::State& state) {
  auto& f = Shared();
  qrt::RadioImage image;
  qrt::NewDataSet(image, qrt::DefaultModelRecord());
  // Overwrites the shared file with a fresh default data set, so it stays readable for the
  // benchmarks that read it.
  for (auto _ : state)
    if (qrt::WriteDataFile(image, f.path) != qrt::kFileOk) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMicrosecond);

void BM_ReadModifySave(benchmark::State& state) {
  auto& f = Shared();
  qrt::RadioImage image;
  std::size_t i = 0;
  for (auto _ : state) {
    if (qrt::ReadDataFile(image, f.path) != qrt::kFileOk) state.SkipWithError("read failed");
    image.CommitTransfer();
    qrt::PostLoadFixup(image);
    image.MarkSaved();
    // Only channel 0 is edited, and i++ moves it to the next of the four frequencies on each pass,
    // so consecutive saves write different values.
    if (!qrt::SetChannelValue(image, 0, qrt::kChRxFrequency, kFrequencies[i++ % 4], f.texts).Stored())
      state.SkipWithError("frequency refused");
    if (qrt::WriteDataFile(image, f.path) != qrt::kFileOk) state.SkipWithError("save failed");
    image.MarkSaved();
  }
}
BENCHMARK(BM_ReadModifySave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
