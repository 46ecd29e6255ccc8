#include "editors/form_editors.h"

#include <QAbstractSpinBox>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include "editors/data_password_dialog.h"
#include "editors/tone_player.h"
#include "model/forms.h"

namespace qrt {
namespace {

constexpr int kMsgToneOpenFailed = 10007083;
constexpr int kMsgTonePlayFailed = 10007084;
constexpr int kMsgToneStopFailed = 10007085;
constexpr int kPlayName = 10890010;
constexpr int kStopName = 10890011;

FormViewSetup FeaturesSetup() {
  FormViewSetup s;
  s.objectName = "optionalFeatures";
  s.helpTopic = 16000002;
  s.otherHelpMessage = 14020001;
  s.firstColumnRows = 14;  // the general rows and the mode group; the battery group starts the second
  return s;
}

FormViewSetup ScanSetup() {
  FormViewSetup s;
  s.objectName = "scanInformation";
  s.helpTopic = 16000004;
  s.otherHelpMessage = 14040001;
  return s;
}

FormViewSetup MessageSetup(const AppContext& ctx) {
  FormViewSetup s;
  s.objectName = "embeddedMessage";
  s.helpTopic = 16000006;
  s.otherHelpMessage = 14060001;
  s.passCtrlTab = true;
  s.valueFont = ctx.fonts[3];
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
  AddRowWidget(features_row::kCallingAlertTone, play_);
  SetButtonHandler(features_row::kDataPassword, [this] { OpenPasswords(); });
}

QString CFeatureView::ToneFile() const {
  const auto* field = static_cast<QAbstractSpinBox*>(ValueWidget(features_row::kCallingAlertTone));
  return QString::fromStdString(Ctx().resourceDir) + QStringLiteral("sounds/Call Tone %1.wav").arg(field->text());
}

void CFeatureView::ShowPlaying(bool playing) {
  playing_ = playing;
  play_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
  // The icon's meaning in words, for a screen reader.
  play_->setAccessibleName(Ctx().Tr(playing ? kStopName : kPlayName));
}

CFeatureView::~CFeatureView() = default;

void CFeatureView::PlayOrStop() {
  if (playing_) {
    if (player_ != nullptr && !player_->Stop()) {
      Prompter().Show(ErrorBox(Ctx().texts, kMsgToneStopFailed));
      return;
    }
    ShowPlaying(false);
    return;
  }
  const QString file = ToneFile();
  if (!QFileInfo(file).isReadable()) {
    Prompter().Show(ErrorBox(Ctx().texts, kMsgToneOpenFailed));
    return;
  }
  if (player_ == nullptr) player_ = MakeTonePlayer(nullptr, audioCheck_);
  if (player_ == nullptr) {
    Prompter().Show(ErrorBox(Ctx().texts, kMsgTonePlayFailed));
    return;
  }
  ShowPlaying(true);
  // The end of the tone, or its failure; the view may be gone by then.
  const ToneStart start = player_->Play(file.toStdString(), [view = QPointer<CFeatureView>(this)](bool played) {
    if (view == nullptr || !view->playing_) return;
    view->ShowPlaying(false);
    if (!played) view->Prompter().Show(ErrorBox(view->Ctx().texts, kMsgTonePlayFailed));
  });
  if (start == ToneStart::kNoDevice) {
    ShowPlaying(false);
    Prompter().Show(ErrorBox(Ctx().texts, kMsgTonePlayFailed));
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
