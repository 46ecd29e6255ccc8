#include "comm/op_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "model/data_password.h"
#include "model/model_info.h"
#include "util/secret.h"

namespace qrt::detail {
namespace {

constexpr char kAccessoryName[] = "QBZ-9021";
constexpr int kPasswordTries = 3;

}  // namespace

bool IsAccessoryModel(const ModelRecord& radio) {
  return std::memcmp(radio.data() + model::Name.offset, kAccessoryName, model::Name.size) == 0;
}

OpResult CheckModelForRead(const ModelRecord& radio) {
  if (IsAccessoryModel(radio)) return OpResult::Failed(msg::kAccessoryModel);
  if (!IsKnownModel(radio) || !IsKnownType(radio)) return OpResult::Failed(msg::kModelMismatch);
  return {};
}

OpResult CheckModelForSrgurn(const ModelRecord& radio) {
  if (IsAccessoryModel(radio)) return {};
  if (!IsKnownModel(radio) || !IsKnownType(radio)) return OpResult::Failed(msg::kModelMismatch);
  return {};
}

bool SameModelInfo(const ModelRecord& a, const ModelRecord& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (i != model::kStatus && a[i] != b[i]) return false;
  return true;
}

std::optional<int> PortOpenCause(int openError) {
  switch (openError) {
    case EACCES:
    case EPERM: return msg::kPortNoPermission;
    case EBUSY:
    case EWOULDBLOCK: return msg::kPortInUse;
    case ENOENT:
    case ENODEV:
    case ENXIO: return msg::kPortMissing;
    case ENOTTY:
    case EISDIR: return msg::kPortNotSerial;
    default: return std::nullopt;
  }
}

MessageBox CannotOpenPortBox(const LangText& t, const SerialPort& port) {
  if (!port.OpenErrorText().empty()) {
    const int why = port.OpenError() == EBUSY ? msg::kVirtualMemoryInUse : msg::kVirtualMemoryDamaged;
    const std::string reason = FormatText(t.Text(why), {port.OpenErrorText()});
    return ErrorBox(t, msg::kDeviceCannotOpen, FormatText(t.Text(msg::kDeviceCannotOpen), {reason}));
  }
  const std::optional<int> cause = PortOpenCause(port.OpenError());
  MessageBox box =
      !cause ? ErrorBox(t, msg::kCannotOpenPort)
             : ErrorBox(t, msg::kCannotOpenPort,
                        FormatText(t.Text(msg::kPortCannotOpenNamed), {port.Port()}) + "\n\n" + t.Text(*cause));
  box.detail = LineAdvice(t, port.Watch().Report());
  return box;
}

void AddLineDetail(MessageBox& box, const LangText& t, LineWatch& watch) {
  switch (box.number) {
    case msg::kModelMismatch:
    case msg::kModelInfoMismatch:
    case msg::kAccessoryModel:
    case msg::kWrongPassword: watch.Refuse(watch.CurrentStep()); break;
    default: break;
  }
  box.detail = LineAdvice(t, watch.Report());
}

Connection::Connection(ProgramSession& s, const LangText& t, OperationUi& ui) : s_(s), t_(t), ui_(ui) {
  s_.Port().SetPump([this] {
    if (ui_.Interrupted()) stopped_ = true;
  });
}

Connection::~Connection() {
  // Every path out of an operation leaves the port closed, even one that forgot to.
  if (s_.Port().IsOpen()) s_.Port().Close();
  s_.Port().SetPump({});
}

bool Connection::Stopped() {
  if (!stopped_ && ui_.Interrupted()) stopped_ = true;
  return stopped_;
}

OpResult Connection::Open() {
  s_.Port().Close();
  if (s_.Port().Open() != CommResult::kOk) {
    s_.Port().Close();
    ui_.Show(CannotOpenPortBox(t_, s_.Port()));
    return OpResult::Failed(msg::kCannotOpenPort);
  }
  SerialPort::Delay(50);
  if (Stopped()) {
    s_.Port().Close();
    ui_.Show(ErrorBox(t_, msg::kInterrupted));
    return OpResult::Failed(msg::kInterrupted);
  }
  return {};
}

OpResult Connection::EnterAndIdentify(ModelRecord& radio) {
  connected_ = true;
  if (OpResult r = Check(s_.EnterProgramMode()); !r.ok()) return r;
  return Check(s_.Identify(radio.data()));
}

void Connection::Release() {
  if (s_.Port().IsOpen()) {
    if (connected_) {
      // The connection ends either way; a radio that missed it leaves its session on its
      // own, and the failure that brought us here is what the user is told.
      if (writing_)
        (void)s_.AbortWrite();
      else
        (void)s_.EndSession();
    }
    s_.Port().Close();
  }
}

void Connection::End() {
  leftPartlyWritten_ = leftPartlyWritten_ || writing_;
  const LineReport line = s_.Port().Watch().Report();
  Release();
  // What the session reports afterwards is the failure, not the farewell.
  if (line.failed()) s_.Port().Watch().Keep(line);
}

OpResult Connection::Fail(int message, const std::string& text) {
  const bool partWritten = writing_;
  // Ending the connection is an exchange of its own: the verdict is of what failed before.
  MessageBox box = ErrorBox(t_, message, text);
  if (message != msg::kInterrupted) AddLineDetail(box, t_, s_.Port().Watch());
  End();
  // Blocks already written stay in the radio: the user must know that it holds a mix of
  // the new and the old data, and that a second write finishes the job.
  if (partWritten) box.text += "\n\n" + t_.Text(msg::kPartlyWritten);
  ui_.Show(box);
  return OpResult::Failed(message);
}

OpResult Connection::Cancel() {
  End();
  return OpResult::Cancelled();
}

OpResult Connection::Check(CommResult sessionResult, int message) {
  if (sessionResult != CommResult::kOk) return Fail(message);
  if (Stopped()) return Fail(msg::kInterrupted);
  return {};
}

CommResult Connection::Finish() {
  const CommResult rc = s_.EndSession();
  s_.Port().Close();
  return rc;
}

OpResult Connection::PasswordStep(bool read, const std::string& line1, const std::string& line2) {
  const int title = read ? msg::kReadPasswordLabel : msg::kOverwritePasswordLabel;
  for (int failed = 0; failed < kPasswordTries;) {
    std::optional<std::string> typed = ui_.AskPassword(title, line1, line2);
    if (Stopped()) return Fail(msg::kInterrupted);
    if (!typed) return Cancel();
    CommResult rc = CommResult::kRefused;
    // The entry takes digits only; anything else could never be the radio's password
    // and is not sent.
    if (IsPasswordDigits(*typed)) rc = read ? s_.SendReadPassword(*typed) : s_.SendWritePassword(*typed);
    WipeSecret(*typed);
    if (rc == CommResult::kOk) return Check(rc);
    if (rc != CommResult::kRefused) return Fail(msg::kCommunication);
    ++failed;
    MessageBox box = ErrorBox(t_, msg::kWrongPassword);
    if (failed == kPasswordTries) AddLineDetail(box, t_, s_.Port().Watch());
    ui_.Show(box);
  }
  Release();
  return OpResult::Failed(msg::kWrongPassword);
}

}  // namespace qrt::detail
