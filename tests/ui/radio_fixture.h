#pragma once
// The start-up the radio dialog tests share: a home folder of their own (the virtual radio
// keeps its memory under the user's data folder), the main window stand-in with the English
// texts on the `virtual` port, and the in-process virtual radio without passwords.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "comm/serial_port.h"
#include "editors_test_support.h"
#include "sim/virtual_port.h"

namespace qrt::test {

// The in-process virtual radio, started if it is not running.
inline VirtualRadio& Radio() {
  VirtualRadioHost& host = VirtualRadioHost::Instance();
  host.SlavePath();  // starts it
  return *host.Radio();
}

class RadioFixture {
 public:
  // From initTestCase: the private home, before anything reads the user's folders.
  void MakeHome() {
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("HOME", home->path().toUtf8());
    qputenv("XDG_DATA_HOME", (home->path() + "/share").toUtf8());
    // The kept traces and the last port check too.
    qputenv("XDG_STATE_HOME", (home->path() + "/state").toUtf8());
    QVERIFY(QString::fromStdString(VirtualRadioHost::DefaultMemoryFile()).startsWith(home->path()));
  }
  // From init: fresh services on the virtual port.
  void MakeServices() {
    services = std::make_unique<TestServices>();
    QVERIFY(services->loaded);
    services->ctx.session.Port().SetDeviceFactory(VirtualAwareFactory());
    services->ctx.session.Port().SetPort(kVirtualPort);
  }
  // Starts the radio anew with `config`, without passwords unless it names them;
  // `factoryMemory` forgets what earlier tests wrote to it.
  void StartRadio(VirtualRadioConfig config = {}, bool factoryMemory = false) {
    VirtualRadioHost& host = VirtualRadioHost::Instance();
    host.Shutdown();
    if (factoryMemory) QFile::remove(QString::fromStdString(VirtualRadioHost::DefaultMemoryFile()));
    if (!config.readPassword) config.readPassword = std::string();
    if (!config.overwritePassword) config.overwritePassword = std::string();
    QVERIFY(host.Configure(config) == SimResult::kOk);
    QVERIFY2(!host.SlavePath().empty(), host.Error().c_str());
  }
  // The program's data is what the radio holds, as after a read.
  void TakeRadioMemory() {
    services->ctx.image.working = Radio().Memory();
    services->ctx.image.MarkSaved();
  }
  // From cleanup.
  void Stop() {
    services.reset();
    VirtualRadioHost::Instance().Shutdown();
  }

  std::unique_ptr<QTemporaryDir> home;
  std::unique_ptr<TestServices> services;
};

}  // namespace qrt::test
