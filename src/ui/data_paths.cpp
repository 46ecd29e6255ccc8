/*
 * Works out where the program's own data lives and where the user's files go by default.
 * ResourceDir tries its candidates in a fixed order: the environment override, the source tree
 * when the program runs from the build folder, the executable's folder, share/qrt506m beside it,
 * and finally the configured install folder. Every candidate except the override must pass
 * IsDataRoot. LanguageSetting shortens a path inside the language folder to a bare file name.
 * LanguageFileOfSetting turns a vanished absolute path back into that bare name. Every folder
 * returned ends with "/".
 */
#include "ui/data_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qrt {
namespace {

// An empty string comes back as "/".
QString WithSlash(QString dir) {
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

bool HasLanguageFiles(const QString& dir) {
  return !QDir(dir).entryList({QStringLiteral("*.lng")}, QDir::Files).isEmpty();
}

// A folder counts as a data root when it exists and holds "*.lng" files directly, holds them in
// lang/, or has a help/ subfolder.
bool IsDataRoot(const QString& dir) {
  return QFileInfo(dir).isDir() &&
         (HasLanguageFiles(dir) || HasLanguageFiles(dir + "/lang") || QFileInfo(dir + "/help").isDir());
}

}  // namespace

QString ResourceDir() {
  // The override is used as given; it is not checked with IsDataRoot.
  const QByteArray env = qgetenv("QRT506M_DATA_DIR");
  if (!env.isEmpty()) return WithSlash(QDir::cleanPath(QString::fromLocal8Bit(env)));

  const QString appDir = QCoreApplication::applicationDirPath();
#ifdef QRT_BUILD_DIR
  const QString buildDir = QDir::cleanPath(QStringLiteral(QRT_BUILD_DIR));
  // Equality or a prefix ending in "/" is required, so "/x/build2" does not count as inside build
  // folder "/x/build".
  if (!appDir.isEmpty() && (appDir == buildDir || appDir.startsWith(buildDir + '/')))
    return WithSlash(QDir::cleanPath(QStringLiteral(QRT_SOURCE_DATA_DIR)));
#endif
  // The Windows layout: lang/, help/ and sounds/ in the executable's own folder.
  if (!appDir.isEmpty() && IsDataRoot(appDir)) return WithSlash(appDir);
  // A package may be installed under another prefix than the one configured: the data
  // beside the executable wins.
  const QString beside = QDir::cleanPath(appDir + "/../share/qrt506m");
  // For example, "/opt/q/bin" gives "/opt/q/share/qrt506m".
  if (!appDir.isEmpty() && IsDataRoot(beside)) return WithSlash(beside);
  return WithSlash(QDir::cleanPath(QStringLiteral(QRT_INSTALL_DATA_DIR)));
}

QString LanguageDirOf(const QString& resourceDir) {
  QString sub = WithSlash(resourceDir) + "lang/";
  // If neither folder has "*.lng" files, "lang/" is still returned.
  if (HasLanguageFiles(sub) || !HasLanguageFiles(resourceDir)) return sub;
  return WithSlash(resourceDir);
}

QString LanguageSetting(const QString& file, const QString& languageDir) {
  const QFileInfo info(file);
  if (!info.isAbsolute() || languageDir.isEmpty()) return file;
  // canonicalFilePath resolves links and returns empty for a missing folder, so two missing
  // folders never compare equal.
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  const QString own = QFileInfo(languageDir).canonicalFilePath();
  return !folder.isEmpty() && folder == own ? info.fileName() : file;
}

QString LanguageFileOfSetting(const QString& setting, const QString& languageDir) {
  const QFileInfo info(setting);
  if (!info.isAbsolute() || info.exists()) return setting;
  const QString own = WithSlash(languageDir) + info.fileName();
  return QFileInfo::exists(own) ? info.fileName() : setting;
}

QString DefaultDataFolderIn(const QString& documentsDir, const QString& executableDir) {
  if (!documentsDir.isEmpty()) {
    QDir docs(documentsDir);
    const QString maker = docs.filePath(QStringLiteral("Vardexo"));
    // mkpath also succeeds when the folder already exists.
    if (QDir().mkpath(maker)) {
      const QString product = QDir(maker).filePath(QStringLiteral("QRT-506M"));
      if (QDir().mkpath(product)) return WithSlash(product);
    }
    return WithSlash(documentsDir);
  }
  QString exe = WithSlash(executableDir);
  // This branch is reached only when there is no documents folder.
  if (QFileInfo(exe + "DATA").isDir()) return exe + "DATA/";
  return exe;
}

QString DefaultDataFolder() {
  return DefaultDataFolderIn(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             QCoreApplication::applicationDirPath());
}

}  // namespace qrt
