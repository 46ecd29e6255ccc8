// Writes the program's own pictures into a folder: qrt506m-pictures <dir>.
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include "app/pictures.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  bool ok = qrt::DrawAppIcon(256).save(dir + "/qrt506m.png");
  ok = qrt::DrawSplash(true).save(dir + "/splash.png") && ok;
  for (int i = 0; i < qrt::kKeyPictureCount; ++i)
    ok = qrt::DrawKeyRadio(i).save(dir + "/" + qrt::KeyPictureFile(i).section('/', -1)) && ok;
  QTextStream(stderr) << (ok ? "written to " : "could not write to ") << dir << "\n";
  return ok ? 0 : 1;
}
