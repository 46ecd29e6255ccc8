#pragma once
// The editors laid out from a form page: the optional features (with the calling alert
// tone's play button and the data-password dialog), the scan settings and the embedded
// message.
#include <memory>

#include "editors/form_view.h"
#include "editors/tone_player.h"

class QToolButton;

namespace qrt {

class CFeatureView : public CFormView {
  Q_OBJECT
 public:
  CFeatureView(MainServices& services, QWidget* parent = nullptr);
  ~CFeatureView() override;
  QToolButton* PlayButton() const { return play_; }
  // A tone plays (the button shows stop).
  bool Playing() const { return playing_; }
  // The sound of the calling alert tone now in its field.
  QString ToneFile() const;
  // Whether a sound output is there, asked before each tone (nullptr: the machine's list);
  // takes effect with the first press.
  void SetAudioOutputCheck(AudioOutputCheck check) { audioCheck_ = check; }

 private:
  void PlayOrStop();
  void ShowPlaying(bool playing);
  void OpenPasswords();

  QToolButton* play_ = nullptr;
  std::unique_ptr<TonePlayer> player_;  // made on the first press
  AudioOutputCheck audioCheck_ = nullptr;
  bool playing_ = false;  // from the press that starts a tone until it ends or is stopped
};

class CScanView : public CFormView {
  Q_OBJECT
 public:
  CScanView(MainServices& services, QWidget* parent = nullptr);
};

class CEmbView : public CFormView {
  Q_OBJECT
 public:
  CEmbView(MainServices& services, QWidget* parent = nullptr);
};

}  // namespace qrt
