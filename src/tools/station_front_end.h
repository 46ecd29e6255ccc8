#pragma once
// The desktop program's side of the programming station. Each radio runs on a thread of
// its own: what it reports reaches the window on the user-interface thread, queued, and a
// question it must ask (a password, a warning that needs an answer) is carried out there
// while that radio waits. Failures are not shown as boxes, which would pile up while
// nobody watches: their texts go into the radio's row.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "station/station.h"
#include "tools/transfer_dialog.h"
#include "ui/app_context.h"

namespace qrt {

class CStationFrontEnd final : public StationFrontEnd {
 public:
  // Construct on the user-interface thread; `window` is the parent of the questions.
  CStationFrontEnd(MainServices& services, QWidget* window);
  ~CStationFrontEnd() override;
  CStationFrontEnd(const CStationFrontEnd&) = delete;
  CStationFrontEnd& operator=(const CStationFrontEnd&) = delete;

  std::unique_ptr<StationLink> Connect(const std::string& port) override;
  void Update(const RadioStatus& status) override;

  // Called on the user-interface thread for every report, in the order of each radio's
  // reports; `message` is the text of a refusal or failure once the radio finished.
  std::function<void(const RadioStatus& status, const QString& message)> onUpdate;

  // Delivers the reports still on their way (call on the user-interface thread, once the
  // radios' threads have ended: their last rows are then complete).
  void Flush();

  // The window goes: questions waiting and any asked from now on are answered Cancel, so
  // that no radio waits for a window that is not there.
  void Close();

 private:
  class Link;
  class RadioUi;
  struct Request {
    std::optional<MessageBox> before;  // shown first (a password asked again)
    MessageBox box;
    int passwordTitle = 0;
    std::string line1, line2;
    Answer answer = Answer::kCancel;
    std::optional<std::string> password;
    bool done = false;
  };

  // Carries out `request` on the user-interface thread and waits for it. False when the
  // window closed first (the request stays unanswered).
  bool Ask(const std::shared_ptr<Request>& request);
  void Respond(Request& request);
  void RecordFailure(const std::string& port, const MessageBox& box);

  MainServices& services_;
  DialogOperationUi questions_;
  QObject context_;  // lives on the user-interface thread; calls not yet delivered die with it
  std::mutex mu_;
  std::condition_variable answered_;
  bool closed_ = false;
  std::map<std::string, MessageBox> failures_;  // the last failure shown for each port
};

}  // namespace qrt
