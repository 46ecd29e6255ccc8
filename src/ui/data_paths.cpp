#include "ui/data_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace qrt {
namespace {

QString WithSlash(QString dir) {
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

bool HasLanguageFiles(const QString& dir) {
  return !QDir(dir).entryList({QStringLiteral("*.lng")}, QDir::Files).isEmpty();
}

bool IsDataRoot(const QString& dir) {
  return QFileInfo(dir).isDir() &&
         (HasLanguageFiles(dir) || HasLanguageFiles(dir + "/lang") || QFileInfo(dir + "/help").isDir());
}

}  // namespace

QString ResourceDir() {
  const QByteArray env = qgetenv("QRT506M_DATA_DIR");
  if (!env.isEmpty()) return WithSlash(QDir::cleanPath(QString::fromLocal8Bit(env)));

  const QString appDir = QCoreApplication::applicationDirPath();
#ifdef QRT_BUILD_DIR
  const QString buildDir = QDir::cleanPath(QStringLiteral(QRT_BUILD_DIR));
  if (!appDir.isEmpty() && (appDir == buildDir || appDir.startsWith(buildDir + '/')))
    return WithSlash(QDir::cleanPath(QStringLiteral(QRT_SOURCE_DATA_DIR)));
#endif
  // A package may be installed under another prefix than the one configured: the data
  // beside the executable wins.
  const QString beside = QDir::cleanPath(appDir + "/../share/qrt506m");
  if (!appDir.isEmpty() && IsDataRoot(beside)) return WithSlash(beside);
  return WithSlash(QDir::cleanPath(QStringLiteral(QRT_INSTALL_DATA_DIR)));
}

QString LanguageDirOf(const QString& resourceDir) {
  QString sub = WithSlash(resourceDir) + "lang/";
  if (HasLanguageFiles(sub) || !HasLanguageFiles(resourceDir)) return sub;
  return WithSlash(resourceDir);
}

QString DefaultDataFolderIn(const QString& documentsDir, const QString& executableDir) {
  if (!documentsDir.isEmpty()) {
    QDir docs(documentsDir);
    const QString maker = docs.filePath(QStringLiteral("Vardexo"));
    if (QDir().mkpath(maker)) {
      const QString product = QDir(maker).filePath(QStringLiteral("QRT-506M"));
      if (QDir().mkpath(product)) return WithSlash(product);
    }
    return WithSlash(documentsDir);
  }
  QString exe = WithSlash(executableDir);
  if (QFileInfo(exe + "DATA").isDir()) return exe + "DATA/";
  return exe;
}

QString DefaultDataFolder() {
  return DefaultDataFolderIn(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             QCoreApplication::applicationDirPath());
}

namespace {
std::chrono::steady_clock::time_point g_mark = std::chrono::steady_clock::now();
bool g_marked = false;

// When the process was created, on the boot-time clock, from /proc (10 ms resolution).
double ProcStartBootMs() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  // Fields after the command name start at number 3; starttime is number 22.
  for (int i = 3; i <= 22 && rest >> field; ++i) {
    if (i == 22) return std::strtod(field.c_str(), nullptr) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return -1;
}
}  // namespace

void MarkProcessStart() {
  g_mark = std::chrono::steady_clock::now();
  g_marked = true;
}

double MsSinceProcessStart() {
  // The launcher may pass its own clock reading (date +%s%N) for a precise figure.
  if (const char* launch = std::getenv("QRT506M_LAUNCH_NS")) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double nowNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    const double launchNs = std::strtod(launch, nullptr);
    if (launchNs > 0 && nowNs >= launchNs) return (nowNs - launchNs) / 1e6;
  }
  const double started = ProcStartBootMs();
  if (started >= 0) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    if (nowMs >= started) return nowMs - started;
  }
  (void)g_marked;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_mark).count();
}

}  // namespace qrt
