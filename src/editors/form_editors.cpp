/*
 * Builds the optional features, scan and embedded message editors from their form pages, each with
 * its own setup of name, help topic and layout. The features view adds a play/stop button to the
 * calling alert tone row and opens the data-password dialog from the data password row. The tone
 * player is made on the first press and reused; playing_ tracks whether a tone is sounding and
 * decides what the next press does.
 */
#include "editors/form_editors.h"

#include <QAbstractSpinBox>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include "editors/data_password_dialog.h"
#include "editors/tone_player.h"
#include "lang/msg_editors.h"
#include "lang/msg_help.h"
#include "model/forms.h"

namespace qrt {
namespace {

FormViewSetup FeaturesSetup() {
  FormViewSetup s;
  s.objectName = "optionalFeatures";
  s.helpTopic = msg::kHelpFeaturesTopic;
  s.otherHelpMessage = msg::kHintFeatures;
  s.firstColumnRows = 14;  // the general rows and the mode group; the battery group starts the second
  return s;
}

FormViewSetup ScanSetup() {
  FormViewSetup s;
  s.objectName = "scanInformation";
  s.helpTopic = msg::kHelpScanTopic;
  s.otherHelpMessage = msg::kHintScan;
  return s;
}

FormViewSetup MessageSetup(const AppContext& ctx) {
  FormViewSetup s;
  s.objectName = "embeddedMessage";
  s.helpTopic = msg::kHelpMessageTopic;
  s.otherHelpMessage = msg::kHintMessage;
  // The form's event filter lets Ctrl+Tab pass on instead of swallowing it.
  s.passCtrlTab = true;
  s.valueFont = ctx.fonts[3];
  // Without this flag valueFont is ignored; the form applies it to text rows only.
  s.hasValueFont = true;
  return s;
}

}  // namespace

CFeatureView::CFeatureView(MainServices& services, QWidget* parent)
    : CFormView(services, FeaturesPage(), FeaturesSetup(), parent) {
  play_ = new QToolButton(this);
  play_->setObjectName(QStringLiteral("playButton"));
  play_->setAutoRaise(false);
  ShowPlaying(false);
  connect(play_, &QToolButton::clicked, this, &CFeatureView::PlayOrStop);
  AddRowWidget(FeaturesRow(features_row::kCallingAlertTone), play_);
  SetButtonHandler(FeaturesRow(features_row::kDataPassword), [this] { OpenPasswords(); });
}

QString CFeatureView::ToneFile() const {
  // The tone row is a number row, so its value widget is a FormSpinBox.
  const auto* field = static_cast<QAbstractSpinBox*>(ValueWidget(FeaturesRow(features_row::kCallingAlertTone)));
  // A field text of "3" gives "<resourceDir>sounds/Call Tone 3.wav".
  return QString::fromStdString(Ctx().resourceDir) + QStringLiteral("sounds/Call Tone %1.wav").arg(field->text());
}

void CFeatureView::ShowPlaying(bool playing) {
  playing_ = playing;
  play_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
  // The icon's meaning in words, for a screen reader.
  play_->setAccessibleName(Ctx().Tr(playing ? msg::kNameStop : msg::kNamePlay));
}

CFeatureView::~CFeatureView() = default;

void CFeatureView::PlayOrStop() {
  if (playing_) {
    // A failed stop leaves the button showing stop, so the user can press again.
    if (player_ != nullptr && !player_->Stop()) {
      Prompter().Show(ErrorBox(Ctx().texts, msg::kToneStopFailed));
      return;
    }
    ShowPlaying(false);
    return;
  }
  const QString file = ToneFile();
  // Checked before a player is made, so a missing file never creates one.
  if (!QFileInfo(file).isReadable()) {
    Prompter().Show(ErrorBox(Ctx().texts, msg::kToneOpenFailed));
    return;
  }
  if (player_ == nullptr) player_ = MakeTonePlayer(nullptr, audioCheck_);
  if (player_ == nullptr) {
    Prompter().Show(ErrorBox(Ctx().texts, msg::kTonePlayFailed));
    return;
  }
  // Set before Play: a callback that arrives while playing_ is still false would be ignored.
  ShowPlaying(true);
  // The end of the tone, or its failure; the view may be gone by then.
  const ToneStart start = player_->Play(file.toStdString(), [view = QPointer<CFeatureView>(this)](bool played) {
    // playing_ false means the tone was already stopped by a press, so no error is shown.
    if (view == nullptr || !view->playing_) return;
    view->ShowPlaying(false);
    if (!played) view->Prompter().Show(ErrorBox(view->Ctx().texts, msg::kTonePlayFailed));
  });
  // With no sound output the view resets the button itself and reports the failure.
  if (start == ToneStart::kNoDevice) {
    ShowPlaying(false);
    Prompter().Show(ErrorBox(Ctx().texts, msg::kTonePlayFailed));
  }
}

void CFeatureView::OpenPasswords() {
  CDataPasswordDialog dialog(Services(), this);
  dialog.exec();
}

CScanView::CScanView(MainServices& services, QWidget* parent) : CFormView(services, ScanPage(), ScanSetup(), parent) {}

CEmbView::CEmbView(MainServices& services, QWidget* parent)
    : CFormView(services, MessagePage(), MessageSetup(services.Context()), parent) {}

}  // namespace qrt
