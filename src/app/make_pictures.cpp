// Writes the pictures the program reads from its data folder (the key editor's radios) into
// a folder, and with a second folder the icon at the sizes of the desktop's icon theme
// (<icons>/<size>/qrt506m.png). The window icon and the splash are drawn as the program runs.
// qrt506m-pictures <dir> [<icons>]
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include "ui/pictures.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  bool ok = true;
  for (int i = 0; i < qrt::kKeyPictureCount; ++i)
    ok = qrt::DrawKeyRadio(i).save(dir + "/" + qrt::KeyPictureFile(i).section('/', -1)) && ok;
  if (argc > 2) {
    const QString icons = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
      const QString folder = icons + "/" + QString::number(size);
      ok = QDir().mkpath(folder) && qrt::DrawAppIcon(size).save(folder + "/qrt506m.png") && ok;
    }
  }
  QTextStream(stderr) << (ok ? "written to " : "could not write to ") << dir << "\n";
  return ok ? 0 : 1;
}
