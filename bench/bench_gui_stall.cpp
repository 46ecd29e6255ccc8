// Responsiveness of the desktop program while it talks to a radio: the longest time its
// user-interface thread goes without handling events (a stall: no repaint, no timer) while
// the adjustment dialog polls the radio at 9600 baud, and during a whole-memory read and
// write at 19200 baud. The in-process virtual radio sends its bytes at the real wire speed;
// a 1 ms precise timer ticks on the user-interface thread, and the longest gap between two
// ticks less that millisecond is the stall.
//
// Reported time: the longest stall of the run (manual time); the median over the
// repetitions is the figure (target: under 16 ms, one frame). The offscreen platform is
// used unless QT_QPA_PLATFORM names another; the radio's memory goes to a fresh folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>

#include "comm/operations.h"
#include "model/adjust_items.h"
#include "sim/virtual_port.h"
#include "tools/adjust_dialog.h"
#include "tools/transfer_dialog.h"
#include "ui/app_context.h"

namespace {

using namespace qrt;

constexpr int kPollRunMs = 3000;

// Answers every question with its default and shows nothing.
class QuietPrompt : public Prompt {
 public:
  Answer Show(const MessageBox& box) override {
    switch (box.buttons) {
      case Buttons::kOk:
      case Buttons::kOkCancel: return Answer::kOk;
      case Buttons::kYesNo:
      case Buttons::kYesNoCancel: return Answer::kYes;
      case Buttons::kRetryCancel: return Answer::kCancel;
    }
    return Answer::kOk;
  }
};

class Services : public MainServices {
 public:
  Services() {
    ctx.texts.SetSearchPath({std::string(QRT_SOURCE_DATA_DIR) + "/lang"});
    loaded = ctx.texts.Load("qrt506M_en.lng", ctx.header) == LangResult::kOk;
    ctx.session.Port().SetDeviceFactory(VirtualAwareFactory());
    ctx.session.Port().SetPort(kVirtualPort);
  }
  AppContext& Context() override { return ctx; }
  void RefreshAllEditors() override {}
  void DataChanged() override {}
  void ShowHelp(int) override {}
  QWidget* Window() override { return nullptr; }
  bool PrintDocument(QWidget*, const ReportDocument&, const QString&) override { return false; }
  Prompt* MessagePrompt() override { return &prompt; }

  AppContext ctx;
  QuietPrompt prompt;
  bool loaded = false;
};

// The longest gap between two ticks of a 1 ms timer on this thread, in milliseconds.
class StallMeter {
 public:
  StallMeter() {
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(1);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, static_cast<double>(since_.nsecsElapsed()) / 1e6 - 1.0);
      since_.restart();
    });
    since_.start();
    tick_.start();
  }
  double Longest() const { return std::max(0.0, longest_); }

 private:
  QTimer tick_;
  QElapsedTimer since_;
  double longest_ = 0;
};

// A paced radio whose memory is what the program holds.
bool StartRadio(Services& s) {
  VirtualRadioHost& host = VirtualRadioHost::Instance();
  host.Shutdown();
  VirtualRadioConfig config;
  config.pace = true;
  config.readPassword = config.overwritePassword = std::string();
  if (host.Configure(config) != SimResult::kOk || host.SlavePath().empty()) return false;
  s.ctx.image.working = host.Radio()->Memory();
  s.ctx.image.MarkSaved();
  return true;
}

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void BM_StallWhileTheAdjustmentDialogPolls(benchmark::State& state) {
  Services s;
  if (!s.loaded || !StartRadio(s)) {
    state.SkipWithError("no language file or virtual radio");
    return;
  }
  class Quiet : public OperationUi {
   public:
    Answer Show(const MessageBox&) override { return Answer::kOk; }
    void Progress(int, int) override {}
    std::optional<std::string> AskPassword(int, const std::string&, const std::string&) override { return {}; }
  } ui;
  TestModeState tm;
  if (!StartTestMode(s.ctx.session, s.ctx.image, s.ctx.texts, ui, tm).ok()) {
    state.SkipWithError("test mode did not start");
    return;
  }
  const AdjustModel* model = AdjustModelFor(s.ctx.image.Model());
  for (auto _ : state) {
    CAdjustDialog dialog(s, *model, tm, 0, kReceiveVolumeAtEntry, nullptr);
    dialog.show();
    for (int i = 0; i < 300 && dialog.CurrentItem() == nullptr; ++i) Wait(10);
    if (dialog.CurrentItem() == nullptr) {
      state.SkipWithError("the adjustment dialog did not start its item");
      break;
    }
    double longest = 0;
    {
      StallMeter meter;
      Wait(kPollRunMs);
      longest = meter.Longest();
    }
    state.SetIterationTime(longest / 1000.0);
    dialog.reject();
  }
  EndTestModeConnection(s.ctx.session);
  VirtualRadioHost::Instance().Shutdown();
}

void TransferStall(benchmark::State& state, CTransferDialog::Kind kind) {
  Services s;
  if (!s.loaded || !StartRadio(s)) {
    state.SkipWithError("no language file or virtual radio");
    return;
  }
  for (auto _ : state) {
    CTransferDialog dialog(s, kind, nullptr);
    dialog.show();
    Wait(50);
    double longest = 0;
    {
      StallMeter meter;
      dialog.Start();
      longest = meter.Longest();
    }
    if (!dialog.Result().ok()) {
      state.SkipWithError("the transfer failed");
      break;
    }
    state.SetIterationTime(longest / 1000.0);
  }
  VirtualRadioHost::Instance().Shutdown();
}

void BM_StallDuringARead(benchmark::State& state) { TransferStall(state, CTransferDialog::Kind::kRead); }
void BM_StallDuringAWrite(benchmark::State& state) { TransferStall(state, CTransferDialog::Kind::kWrite); }

BENCHMARK(BM_StallWhileTheAdjustmentDialogPolls)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StallDuringARead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StallDuringAWrite)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // The radio's memory and the settings stay out of the user's folders.
  char pattern[] = "/tmp/qrt-stall-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  setenv("HOME", pattern, 1);                                                           // NOLINT(concurrency-mt-unsafe)
  setenv("XDG_DATA_HOME", (std::string(pattern) + "/share").c_str(), 1);                // NOLINT(concurrency-mt-unsafe)
  setenv("XDG_CONFIG_HOME", (std::string(pattern) + "/config").c_str(), 1);             // NOLINT(concurrency-mt-unsafe)
  if (getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);  // NOLINT(concurrency-mt-unsafe)
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return 0;
}
