// The desktop program qrt506m.
#include <QApplication>

#include "app/main_frame.h"
#include "app/radio_app.h"
#include "app/signal_quit.h"
#include "ui/data_paths.h"
#include "ui/pictures.h"

int main(int argc, char** argv) {
  qrt::MarkProcessStart();
  QApplication app(argc, argv);
  QApplication::setStyle(new qrt::LazyPictureStyle);
  // Lets the desktop match the windows to qrt506m.desktop and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("qrt506m"));
  QApplication::setWindowIcon(qrt::AppIcon());
  qrt::CRadioApp radio;
  if (!radio.InitInstance(QApplication::arguments())) return 1;
  const qrt::SignalQuit quitOnSignal([&radio] {
    if (radio.MainFrame() != nullptr) radio.MainFrame()->SavePlacement();
  });
  const int rc = QApplication::exec();
  radio.ExitInstance();
  return rc;
}
