/*
 * Sorts a dropped file into a kind by its file name's ending, and takes the single local file out
 * of a drop, giving kNone or an empty string otherwise.
 */
#include "app/dropped_file.h"

#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace qrt {

DroppedKind KindOf(const QString& path) {
  // Lowercased, so "x.DAT" and "x.dat" are both data files; a name without a dot has an empty
  // suffix and is kNone.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("dat")) return DroppedKind::kData;
  if (suffix == QLatin1String("tun")) return DroppedKind::kSrgurn;
  if (suffix == QLatin1String("csv")) return DroppedKind::kChannels;
  return DroppedKind::kNone;
}

QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

}  // namespace qrt
