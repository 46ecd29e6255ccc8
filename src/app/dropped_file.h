#pragma once
// What a file dragged onto the main window is, by its name's ending.
#include <QString>

class QMimeData;

namespace qrt {

enum class DroppedKind { kNone, kData, kSrgurn, kChannels };

DroppedKind KindOf(const QString& path);
// The one local file a drop carries, or empty: a drop of several files is no command.
QString DroppedFile(const QMimeData* data);

}  // namespace qrt
