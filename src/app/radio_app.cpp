#include "app/radio_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <clocale>
#include <cstdio>

#include "app/fonts.h"
#include "app/help_window.h"
#include "app/main_frame.h"
#include "app/qt_translations.h"
#include "app/splash.h"
#include "comm/serial_port.h"
#include "files/file_flows.h"
#include "lang/msg_app.h"
#include "model/model_info.h"
#include "sim/virtual_port.h"
#include "ui/commands.h"
#include "ui/data_paths.h"
#include "ui/qt_prompt.h"
#include "ui/settings_format.h"
#include "ui/settings_store.h"

namespace qrt {

CRadioApp::CRadioApp() : ctx_(std::make_unique<AppContext>()) {}

CRadioApp::~CRadioApp() {
  delete splash_;
  frame_.reset();
}

void CRadioApp::ScanArguments(const QStringList& arguments) {
  // Only "_db" has an effect; anything else, a file name included, is ignored.
  for (int i = 1; i < arguments.size(); ++i)
    if (arguments[i].compare(QStringLiteral("_db"), Qt::CaseInsensitive) == 0) ctx_->debugTexts = true;
}

std::string CRadioApp::FirstRunPort(PortWatcher* watcher) {
  if (watcher == nullptr) {
    for (const PortInfo& p : ListPorts())
      if (p.usb) return p.path;
    return kVirtualPort;
  }
  for (const PortChange& p : watcher->Present())
    if (p.usb) return p.path;
  return kVirtualPort;
}

bool CRadioApp::LoadLanguage() {
  AppContext& c = *ctx_;
  c.texts.SetDebug(c.debugTexts);
  c.texts.SetSearchPath({c.languageDir, c.resourceDir});
  c.header = LangHeader{};
  if (c.texts.Load(c.languageFile, c.header) == LangResult::kOk) return true;
  c.languageFile = kEnglishFile;
  c.header = LangHeader{};
  if (c.texts.Load(c.languageFile, c.header) == LangResult::kOk) return true;
  MessageBox box;
  box.text = LoadErrorText(c.texts, c.languageFile);
  box.caption = kAppCaption;
  box.icon = Icon::kError;
  if (prompt_)
    prompt_->Show(box);
  else
    ShowMessageBox(nullptr, box);
  return false;
}

bool CRadioApp::SetupApplication() {
  AppContext& c = *ctx_;
  SettingsStore settings;

  // 1. The language file: a chosen one by name, else the built-in table's.
  const std::string chosen = settings.String(kKeyLanguageName);
  c.resourceDir = ResourceDir().toStdString();
  c.languageDir = LanguageDirOf(QString::fromStdString(c.resourceDir)).toStdString();
  c.languageFile =
      !chosen.empty()
          ? LanguageFileOfSetting(QString::fromStdString(chosen), QString::fromStdString(c.languageDir)).toStdString()
          : BuiltinLanguageFile(settings.Int(kKeyLanguage, 0));

  // 2. The list offered by Language File Setup is read when that dialog opens: a start does
  // not need it, and a file added since is offered too.

  // 3-5. Header defaults, then the file (silently), then English with a message.
  if (!LoadLanguage()) return false;
  UseQtTranslations(LanguageCode(QString::fromStdString(c.header.helpFile), QString::fromStdString(c.languageFile)));

  // 6-7. An erased image and the default file name.
  c.image.ClearImage();

  // 8. The port.
  c.session.Port().SetDeviceFactory(VirtualAwareFactory());
  // A udev monitor costs a socket and no scan; the ports are listed only on a first run.
  if (WatchSystemPorts(portWatcher_) != CommResult::kOk) portWatcher_.reset();
  const std::string port = settings.Contains(kKeyComPort) ? PortPathFromSetting(settings.String(kKeyComPort))
                                                          : FirstRunPort(portWatcher_.get());
  c.session.Port().SetPort(port);

  // 9. The data folder.
  const std::string last = settings.String(kKeyLastFilePath);
  if (!last.empty() && QFileInfo(QString::fromStdString(last)).isDir()) {
    c.dataDir = last.back() == '/' ? last : last + '/';
  } else {
    c.dataDir = DefaultDataFolder().toStdString();
  }
  c.filePath = c.dataDir + kDefaultDataFileName;

  // 10-12. The model last used, the defaults of a new data set, recorded as saved.
  modelFromSettings_ = false;
  if (const auto record = ParseModelSetting(settings.String(kKeyLastModel)); record && IsAcceptedModel(*record)) {
    ModelRecord r = *record;
    r[model::kStatus] |= 0x03;  // no passwords in a new data set
    c.image.SetModel(r);
    modelFromSettings_ = true;
  }
  c.image.InitDefaults(!modelFromSettings_);
  c.image.MarkSaved();

  // 13. Fonts.
  CreateFonts(c);
  setupDone_ = true;
  return true;
}

bool CRadioApp::InitInstance(const QStringList& arguments) {
  ScanArguments(arguments);
  // The core reads and writes numbers with "." whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");  // NOLINT(concurrency-mt-unsafe): at start-up, before any thread
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
  QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) colourDepth_ = screen->depth();

  if (!SetupApplication()) {
    settingsLoaded_ = false;
    return false;
  }

  frame_ = std::make_unique<CMainFrame>(*ctx_);
  if (portWatcher_) frame_->WatchPorts(std::move(portWatcher_));
  SplashTexts words;
  words.subtitle = ctx_->Tr(msg::kSplashSubtitle);
  words.version = ctx_->Tr(msg::kSplashVersion);
  splash_ = new CSplashWnd(colourDepth_ >= 16, words, frame_.get());
  splash_->show();
  frame_->SetCommandGate([this] {
    if (!splash_ || !splash_->IsUp()) return true;
    splash_->Dismiss();  // the first key or click only takes the splash away
    return false;
  });
  connect(frame_.get(), &CMainFrame::Closed, this, [this] {
    if (splash_) splash_->close();
    QCoreApplication::quit();
  });
  connect(frame_.get(), &CMainFrame::EditorShown, this, [this](int command) {
    if (command == cmd::kChannelInfo) StartupMeasurement();
  });

  if (!frame_->RestorePlacement()) frame_->showMaximized();
  frame_->PostCommand(cmd::kChannelInfo);
  return true;
}

void CRadioApp::StartupMeasurement() {
  static bool done = false;
  if (done || qEnvironmentVariableIsEmpty("QRT506M_EXIT_AFTER_SHOWN")) return;
  done = true;
  // Measured once the events that paint the editor have been handled.
  QTimer::singleShot(0, this, [] {
    std::printf("startup_ms=%.1f\n", MsSinceProcessStart());
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
}

void CRadioApp::ExitInstance() {
  if (exited_) return;
  exited_ = true;
  if (!settingsLoaded_ || !setupDone_) return;
  AppContext& c = *ctx_;
  SettingsStore settings;
  settings.SetString(kKeyLastModel, FormatModelSetting(c.image.Model()));
  settings.SetString(kKeyComPort, c.session.Port().Port());
  settings.SetString(kKeyLastFilePath, c.dataDir);
  settings.SetString(
      kKeyLanguageName,
      LanguageSetting(QString::fromStdString(c.languageFile), QString::fromStdString(c.languageDir)).toStdString());
}

}  // namespace qrt
