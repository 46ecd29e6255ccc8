#include "tools/station_front_end.h"

#include <QCoreApplication>
#include <utility>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_station.h"
#include "sim/virtual_port.h"

namespace qrt {

// What the operations of one radio need of the window.
class CStationFrontEnd::RadioUi final : public OperationUi {
 public:
  RadioUi(CStationFrontEnd& front, std::string port) : front_(front), port_(std::move(port)) {}

  Answer Show(const MessageBox& box) override {
    if (box.number == msg::kWrongPassword) {
      // Told when the password is asked again; the row says what the station does about
      // a radio that refused every password entered.
      wrongPassword_ = box;
      front_.RecordFailure(port_, ErrorBox(Texts(), box.number, PasswordRowText(msg::kStationPasswordRefused)));
      return Answer::kOk;
    }
    if (box.buttons == Buttons::kOk) {
      front_.RecordFailure(port_, box);
      return Answer::kOk;
    }
    auto request = std::make_shared<Request>();
    request->box = box;
    return front_.Ask(request) ? request->answer : Answer::kCancel;
  }
  void Progress(int /*done*/, int /*total*/) override {}  // the station reports the stages
  std::optional<std::string> AskPassword(int title, const std::string& line1, const std::string& line2) override {
    title_ = title;
    auto request = std::make_shared<Request>();
    request->passwordTitle = title;
    request->line1 = line1;
    request->line2 = line2;
    // A password asked again follows the box that says the last one was wrong, as in
    // Write Data to Radio.
    request->before = std::exchange(wrongPassword_, std::nullopt);
    std::optional<std::string> typed;
    if (front_.Ask(request)) typed = std::move(request->password);
    if (!typed && request->before == std::nullopt) {
      const int number = title == msg::kReadPasswordLabel ? msg::kNoReadPassword : msg::kNoOverwritePassword;
      front_.RecordFailure(port_, ErrorBox(Texts(), number, PasswordRowText(msg::kStationNoPasswordEntered)));
    }
    return typed;
  }
  bool Interrupted() override { return false; }  // the station breaks radios off

 private:
  const LangText& Texts() const { return front_.services_.Context().texts; }
  std::string PasswordRowText(int number) const { return FormatText(Texts().Text(number), {Texts().Text(title_)}); }

  CStationFrontEnd& front_;
  std::string port_;
  std::optional<MessageBox> wrongPassword_;
  int title_ = msg::kOverwritePasswordLabel;
};

class CStationFrontEnd::Link final : public StationLink {
 public:
  Link(CStationFrontEnd& front, const std::string& port) : ui_(front, port) {
    session_.Port().SetDeviceFactory(VirtualAwareFactory());
    session_.Port().SetPort(port);
  }
  ProgramSession& Session() override { return session_; }
  OperationUi& Ui() override { return ui_; }

 private:
  ProgramSession session_;
  RadioUi ui_;
};

CStationFrontEnd::CStationFrontEnd(MainServices& services, QWidget* window)
    : services_(services), questions_(services, window, nullptr) {}

CStationFrontEnd::~CStationFrontEnd() { Close(); }

std::unique_ptr<StationLink> CStationFrontEnd::Connect(const std::string& port) {
  {
    const std::lock_guard lock(mu_);
    failures_.erase(port);
  }
  return std::make_unique<Link>(*this, port);
}

void CStationFrontEnd::Update(const RadioStatus& status) {
  QString message;
  if (status.finished && status.row.message != 0) {
    std::string text = services_.Context().texts.Text(status.row.message);
    {
      const std::lock_guard lock(mu_);
      // The box shown says it with the names filled in.
      if (auto it = failures_.find(status.port); it != failures_.end() && it->second.number == status.row.message)
        text = it->second.text;
    }
    message = QString::fromStdString(text);
  }
  QMetaObject::invokeMethod(
      &context_,
      [this, status, message] {
        if (onUpdate) onUpdate(status, message);
      },
      Qt::QueuedConnection);
}

void CStationFrontEnd::Flush() { QCoreApplication::sendPostedEvents(&context_, QEvent::MetaCall); }

void CStationFrontEnd::Close() {
  {
    const std::lock_guard lock(mu_);
    closed_ = true;
  }
  answered_.notify_all();
}

void CStationFrontEnd::RecordFailure(const std::string& port, const MessageBox& box) {
  if (box.icon != Icon::kError && box.icon != Icon::kWarning) return;
  const std::lock_guard lock(mu_);
  failures_[port] = box;
}

bool CStationFrontEnd::Ask(const std::shared_ptr<Request>& request) {
  std::unique_lock lock(mu_);
  if (closed_) return false;
  // The request is shared, not the radio's stack: a window that closes while its question
  // is open lets the radio go on before the question's box has returned.
  QMetaObject::invokeMethod(
      &context_,
      [this, request] {
        {
          const std::lock_guard guiLock(mu_);
          if (closed_) return;
        }
        Respond(*request);
        {
          const std::lock_guard guiLock(mu_);
          request->done = true;
        }
        answered_.notify_all();
      },
      Qt::QueuedConnection);
  answered_.wait(lock, [&] { return request->done || closed_; });
  return request->done;
}

void CStationFrontEnd::Respond(Request& request) {
  if (request.before) questions_.Show(*request.before);
  if (request.passwordTitle != 0)
    request.password = questions_.AskPassword(request.passwordTitle, request.line1, request.line2);
  else
    request.answer = questions_.Show(request.box);
}

}  // namespace qrt
