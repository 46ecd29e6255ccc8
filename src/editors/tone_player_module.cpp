// The module qrt506m-sound.so: the calling alert tone's player on QSoundEffect. It is the
// only part of the program that links Qt Multimedia (tone_player.h says why).
#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

#include "editors/tone_player.h"

namespace {

class SoundEffectPlayer final : public qrt::TonePlayer {
 public:
  explicit SoundEffectPlayer(qrt::AudioOutputCheck check) : check_(check) {}
  ~SoundEffectPlayer() override { Drop(); }
  SoundEffectPlayer(const SoundEffectPlayer&) = delete;
  SoundEffectPlayer& operator=(const SoundEffectPlayer&) = delete;

  qrt::ToneStart Play(const std::string& file, std::function<void(bool)> ended) override {
    Drop();
    if (!(check_ != nullptr ? check_() : !QMediaDevices::audioOutputs().isEmpty())) return qrt::ToneStart::kNoDevice;
    ended_ = std::move(ended);
    started_ = false;
    sound_ = new QSoundEffect;
    QObject::connect(sound_, &QSoundEffect::playingChanged, sound_, [this] {
      if (started_ && !sound_->isPlaying()) End(true);
    });
    QObject::connect(sound_, &QSoundEffect::statusChanged, sound_, [this] {
      if (sound_->status() == QSoundEffect::Error) {
        End(false);
      } else if (sound_->status() == QSoundEffect::Ready && !started_ && ended_) {
        started_ = true;
        sound_->play();
      }
    });
    sound_->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    return qrt::ToneStart::kStarted;
  }

  bool Stop() override {
    if (sound_ == nullptr) return true;
    sound_->stop();
    if (sound_->isPlaying()) return false;
    End(true);
    return true;
  }

 private:
  // Tells the end once, then lets the effect go (later: this may run inside its signal).
  void End(bool played) {
    auto ended = std::move(ended_);
    ended_ = nullptr;
    Drop();
    if (ended) ended(played);
  }
  void Drop() {
    if (sound_ == nullptr) return;
    sound_->disconnect();
    sound_->stop();
    sound_->deleteLater();
    sound_ = nullptr;
  }

  qrt::AudioOutputCheck check_;
  QSoundEffect* sound_ = nullptr;
  std::function<void(bool)> ended_;
  bool started_ = false;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) qrt::TonePlayer* qrt506m_create_tone_player(
    qrt::AudioOutputCheck check) {
  return new SoundEffectPlayer(check);
}
