#pragma once
// One programming-mode connection of a user-level operation: opening the port, mode entry
// and identification, the password steps, and the single way every failure ends (release
// the radio, close the port, then tell the user). Internal to the operations.
#include <cstdint>
#include <string>

#include "comm/operations.h"
#include "model/radio_image.h"

namespace qrt::detail {

// Radio checks of the identified model record: 0 or the message number.
int CheckModelForRead(const ModelRecord& radio);    // accessory 10007021, unknown 10007004
int CheckModelForSrgurn(const ModelRecord& radio);  // accessory accepted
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

  // Close and reopen the port, then the 50 ms pause. 0, or 10007002 (shown).
  int Open();
  // Mode entry and identification; the radio's model record goes to `radio`.
  int EnterAndIdentify(ModelRecord& radio);
  // From now on a failure sends AbortWrite instead of "E".
  void SetWriting(bool writing) { writing_ = writing; }

  // 0 when a session call succeeded and the user did not stop; otherwise ends the
  // connection and shows `message` (or kInterrupted), returning the number shown. With
  // kOk it checks only that the user did not stop.
  int Check(SessionResult sessionResult, int message = 10007003);
  // Ends the connection as a failure and shows `message` as an error (with `text` in
  // place of the message's own text when given); returns it. kCancelledByUser ends it
  // without a message.
  int Fail(int message, const std::string& text = {});
  // Ends the connection without showing anything (the message was shown already).
  void Release();
  // Normal end: "E", close. Returns the EndSession result.
  SessionResult Finish();

  bool Stopped();
  // A failure ended the connection while blocks were being written.
  bool LeftPartlyWritten() const { return leftPartlyWritten_; }

  // The password step: `read` picks the read password (title 10306702, with the two lines
  // of the embedded message) or the overwrite password (10306703). 0, or the result shown.
  int PasswordStep(bool read, const std::string& line1, const std::string& line2);

 private:
  ProgramSession& s_;
  const LangText& t_;
  OperationUi& ui_;
  bool writing_ = false;
  bool stopped_ = false;
  bool connected_ = false;  // mode entry was attempted: a failure sends "E"
  bool leftPartlyWritten_ = false;
};

// The cause of a port that would not open, from SerialPort::OpenError(), as the message
// (1082xxxx) that names it and says what to do: no permission (the dialout group), in use,
// missing, not a serial device. 0 when the system's answer is none of these.
int PortOpenCause(int openError);
// Message 10007002 for a port that would not open: the port and the one cause found with
// what to do about it, or, when the cause is unknown, the message's own text that lists
// the likely ones.
MessageBox CannotOpenPortBox(const LangText& t, const SerialPort& port);
// Gives an operation's failure box the line's verdict as its detail. A message that says
// the radio was refused (its model, its firmware, a wrong password) marks the step as
// refused when the line itself showed no failure.
void AddLineDetail(MessageBox& box, const LangText& t, LineWatch& watch);

}  // namespace qrt::detail
