#pragma once
// One programming-mode connection of a user-level operation: opening the port, mode entry
// and identification, the password steps, and the single way every failure ends (release
// the radio, close the port, then tell the user). Internal to the operations.
#include <cstdint>
#include <optional>
#include <string>

#include "comm/operations.h"
#include "lang/messages.h"
#include "model/radio_image.h"

namespace qrt::detail {

// Radio checks of the identified model record: kOk, or kFailed with the message to show
// (an accessory kAccessoryModel, an unknown radio kModelMismatch).
OpResult CheckModelForRead(const ModelRecord& radio);
OpResult CheckModelForSrgurn(const ModelRecord& radio);  // an accessory is accepted
bool IsAccessoryModel(const ModelRecord& radio);
// True when two model records agree in every byte but the status byte 14.
bool SameModelInfo(const ModelRecord& a, const ModelRecord& b);

class Connection {
 public:
  Connection(ProgramSession& s, const LangText& t, OperationUi& ui);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ProgramSession& session() { return s_; }
  const LangText& texts() const { return t_; }
  OperationUi& ui() { return ui_; }

  // Close and reopen the port, then the 50 ms pause. kOk, or kFailed with kCannotOpenPort
  // or kInterrupted (shown).
  OpResult Open();
  // Mode entry and identification; the radio's model record goes to `radio`.
  OpResult EnterAndIdentify(ModelRecord& radio);
  // From now on a failure sends AbortWrite instead of "E".
  void SetWriting(bool writing) { writing_ = writing; }

  // kOk when a session call succeeded and the user did not stop; otherwise ends the
  // connection and shows `message` (or kInterrupted), returning the failure shown. With
  // CommResult::kOk it checks only that the user did not stop.
  OpResult Check(CommResult sessionResult, int message = msg::kCommunication);
  // Ends the connection as a failure and shows `message` as an error (with `text` in
  // place of the message's own text when given).
  OpResult Fail(int message, const std::string& text = {});
  // Ends the connection as the user asked, without a message.
  OpResult Cancel();
  // Ends the connection without showing anything (the message was shown already).
  void Release();
  // Normal end: "E", close. Returns the EndSession result.
  CommResult Finish();

  bool Stopped();
  // A failure ended the connection while blocks were being written.
  bool LeftPartlyWritten() const { return leftPartlyWritten_; }

  // The password step: `read` picks the read password (title kReadPasswordLabel, with the two lines
  // of the embedded message) or the overwrite password (kOverwritePasswordLabel). kOk, or the
  // result shown.
  OpResult PasswordStep(bool read, const std::string& line1, const std::string& line2);

 private:
  ProgramSession& s_;
  const LangText& t_;
  OperationUi& ui_;
  bool writing_ = false;
  bool stopped_ = false;
  bool connected_ = false;  // mode entry was attempted: a failure sends "E"
  bool leftPartlyWritten_ = false;

  // The part every end before the normal one shares: release the radio, close the port,
  // and keep what the line showed before the farewell.
  void End();
};

// The cause of a port that would not open, from SerialPort::OpenError(), as the message
// that names it and says what to do: no permission (the dialout group), in use, missing,
// not a serial device. None when the system's answer is none of these.
std::optional<int> PortOpenCause(int openError);
// Message kCannotOpenPort for a port that would not open: the port and the one cause found with
// what to do about it, or, when the cause is unknown, the message's own text that lists
// the likely ones.
MessageBox CannotOpenPortBox(const LangText& t, const SerialPort& port);
// Gives an operation's failure box the line's verdict as its detail. A message that says
// the radio was refused (its model, its firmware, a wrong password) marks the step as
// refused when the line itself showed no failure.
void AddLineDetail(MessageBox& box, const LangText& t, LineWatch& watch);

}  // namespace qrt::detail
