#include "editors/tone_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace qrt {
namespace {

// The module of the build folder for a program run from there, else the installed one.
QString ModulePath() {
  const QString appDir = QCoreApplication::applicationDirPath();
#ifdef QRT_BUILD_DIR
  const QString buildDir = QDir::cleanPath(QStringLiteral(QRT_BUILD_DIR));
  if (!appDir.isEmpty() && (appDir == buildDir || appDir.startsWith(buildDir + '/')))
    return QStringLiteral(QRT_SOUND_MODULE_BUILT);
#endif
  // A package may be installed under another prefix than the one configured: the module
  // beside the executable wins, as the data files do.
  QString beside = QDir::cleanPath(appDir + '/' + QStringLiteral(QRT_SOUND_MODULE_BESIDE));
  if (!appDir.isEmpty() && QFileInfo::exists(beside)) return beside;
  return QStringLiteral(QRT_SOUND_MODULE_INSTALLED);
}

}  // namespace

std::unique_ptr<TonePlayer> MakeTonePlayer(std::string* why, AudioOutputCheck check) {
  static TonePlayerFactory factory = nullptr;
  if (factory == nullptr) {
    // Never unloaded: the players it made run its code until they are gone.
    static QLibrary library;
    library.setFileName(ModulePath());
    if (library.load()) factory = reinterpret_cast<TonePlayerFactory>(library.resolve(kTonePlayerFactory));
    if (factory == nullptr) {
      if (why != nullptr) *why = library.errorString().toStdString();
      return nullptr;
    }
  }
  return std::unique_ptr<TonePlayer>(factory(check));
}

}  // namespace qrt
