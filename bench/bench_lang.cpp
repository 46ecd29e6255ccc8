// Loading the English language file (done at start-up and on every language change) and
// looking up texts (done for every label, menu item and message shown).
#include <benchmark/benchmark.h>

#include <string>

#include "lang/format.h"
#include "lang/lang_text.h"

namespace {

// The macro must expand to a string literal, since it is joined to "/lang" at compile time.
const std::string kLangDir = QRT_SOURCE_DATA_DIR "/lang";

void BM_LoadEnglishFile(benchmark::State& state) {
  qrt::LangText t;
  t.SetSearchPath({kLangDir});
  // The same LangText reloads the file on every pass with a fresh header. On failure the loop
  // stops rather than timing failed loads.
  for (auto _ : state) {
    qrt::LangHeader header;
    if (t.Load(qrt::kEnglishFile, header) != qrt::LangResult::kOk) {
      state.SkipWithError("the English language file does not load");
      break;
    }
    benchmark::DoNotOptimize(t.Size());
  }
}
BENCHMARK(BM_LoadEnglishFile)->Unit(benchmark::kMicrosecond);

void BM_ListLanguageFiles(benchmark::State& state) {
  for (auto _ : state) {
    auto list = qrt::ListLanguageFiles(kLangDir);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_ListLanguageFiles)->Unit(benchmark::kMicrosecond);

void BM_TextLookup(benchmark::State& state) {
  qrt::LangText t;
  qrt::LangHeader header;
  t.SetSearchPath({kLangDir});
  if (t.Load(qrt::kEnglishFile, header) != qrt::LangResult::kOk) {
    state.SkipWithError("the English language file does not load");
    return;
  }
  // The texts are fetched once, outside the timed loop. The index then cycles through them,
  // wrapping to 0 after the last, so every number is looked up in turn.
  const auto required = qrt::RequiredNumbers();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.Text(required[i]));
    i = (i + 1) % required.size();
  }
}
BENCHMARK(BM_TextLookup);

void BM_FormatText(benchmark::State& state) {
  for (auto _ : state) {
    // Fills one string and two numbers into the pattern, giving "Block 57 / 128".
    benchmark::DoNotOptimize(qrt::FormatText("%s %d / %d", {"Block", "57", "128"}));
  }
}
BENCHMARK(BM_FormatText);

}  // namespace

BENCHMARK_MAIN();
