// The calling alert tone's player on Windows: Windows' own wave output (PlaySoundW), so
// that the Windows program needs no Qt Multimedia. PlaySoundW tells no end, so the end is
// timed from the WAV file's own length.
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <optional>

#include "editors/tone_player.h"

namespace qrt {
namespace {

std::uint32_t Le32(const QByteArray& b, qsizetype at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// The playing time of a RIFF WAVE file in milliseconds, from its "fmt " byte rate and its
// "data" size; nothing when the file is no WAV file it can read.
std::optional<int> WaveLengthMs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray b = file.read(64 * 1024);
  if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
  std::uint32_t byteRate = 0;
  for (qsizetype at = 12; at + 8 <= b.size();) {
    const QByteArray id = b.mid(at, 4);
    const std::uint32_t size = Le32(b, at + 4);
    if (id == "fmt " && at + 16 <= b.size()) byteRate = Le32(b, at + 16);
    if (id == "data") {
      if (byteRate == 0) return std::nullopt;
      return static_cast<int>(static_cast<std::uint64_t>(size) * 1000 / byteRate);
    }
    at += 8 + static_cast<qsizetype>(size) + (size & 1U);
  }
  return std::nullopt;
}

bool HasWaveOutput() { return waveOutGetNumDevs() > 0; }

class WaveOutPlayer final : public TonePlayer {
 public:
  explicit WaveOutPlayer(AudioOutputCheck check) : check_(check != nullptr ? check : HasWaveOutput) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { End(played_); });
  }
  ~WaveOutPlayer() override {
    if (ended_) PlaySoundW(nullptr, nullptr, 0);
  }
  WaveOutPlayer(const WaveOutPlayer&) = delete;
  WaveOutPlayer& operator=(const WaveOutPlayer&) = delete;

  ToneStart Play(const std::string& file, std::function<void(bool)> ended) override {
    Stop();
    if (!check_()) return ToneStart::kNoDevice;
    ended_ = std::move(ended);
    const QString path = QString::fromStdString(file);
    const std::optional<int> ms = WaveLengthMs(path);
    const std::wstring wide = path.toStdWString();
    // A file it cannot play is told later, as a sound that fails on its way is.
    played_ = ms && PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
    timer_.start(played_ ? *ms : 0);
    return ToneStart::kStarted;
  }

  bool Stop() override {
    if (!ended_) return true;
    PlaySoundW(nullptr, nullptr, 0);
    End(true);
    return true;
  }

 private:
  void End(bool played) {
    timer_.stop();
    auto ended = std::move(ended_);
    ended_ = nullptr;
    if (ended) ended(played);
  }

  AudioOutputCheck check_;
  QTimer timer_;
  bool played_ = false;  // what the timer's end tells
  std::function<void(bool)> ended_;
};

}  // namespace

std::unique_ptr<TonePlayer> MakeTonePlayer(std::string* /*why*/, AudioOutputCheck check) {
  return std::make_unique<WaveOutPlayer>(check);
}

}  // namespace qrt
