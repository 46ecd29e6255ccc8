// The srgurn (alignment) block of the radio: read, write and restore, each a programming
// connection of its own. The program's data image is not involved.
#include "comm/op_connection.h"
#include "comm/operations.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_srgurn.h"

namespace qrt {
namespace {

using detail::Connection;

// Entry, identification with the srgurn check, product information and serial number:
// the common start of every srgurn operation.
int SrgurnStart(Connection& c, std::array<std::uint8_t, 32>& serial) {
  if (int m = c.Open()) return m;
  ModelRecord radio{};
  if (int m = c.EnterAndIdentify(radio)) return m;
  if (int m = detail::CheckModelForSrgurn(radio)) return c.Fail(m);
  std::uint8_t product[14];
  if (int m = c.Check(c.session().ReadProductInfo(product))) return m;
  return c.Check(c.session().ReadSerialNumber(serial.data()));
}

}  // namespace

MessageBox SrgurnWriteQuestion(const LangText& t, const std::array<std::uint8_t, 32>& fileSerial,
                               const std::array<std::uint8_t, 32>& radioSerial) {
  const std::string text =
      FormatText("%s\n\n    %s: %s \n    %s: %s \n\n%s \n\n",
                 {t.Text(msg::kSrgurnWriteQuestion), t.Text(msg::kSrgurnFileSerial), SerialNumberText(fileSerial),
                  t.Text(msg::kSrgurnRadioSerial), SerialNumberText(radioSerial), t.Text(msg::kSrgurnWriteIntro)});
  MessageBox box = WarningBox(t, msg::kSrgurnWriteQuestion, Buttons::OkCancel, text);
  box.defaultAnswer = Answer::Cancel;
  return box;
}

OpResult ReadSrgurnFromRadio(ProgramSession& s, const LangText& t, OperationUi& ui, SrgurnData& data) {
  Connection c(s, t, ui);
  SrgurnData read;
  if (int m = SrgurnStart(c, read.identity)) return {m};
  if (int m = c.Check(s.ReadSrgurn(read.values.data()))) return {m};
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();
  data = read;
  ui.Show(InfoBox(t, msg::kReadDone, msg::kSrgurnCaption));
  return {};
}

OpResult WriteSrgurnToRadio(ProgramSession& s, const LangText& t, OperationUi& ui, const SrgurnData& data) {
  Connection c(s, t, ui);
  std::array<std::uint8_t, 32> radioSerial{};
  if (int m = SrgurnStart(c, radioSerial)) return {m};
  // Alignment values belong to one radio: always ask, even when the serial numbers agree.
  if (ui.Show(SrgurnWriteQuestion(t, data.identity, radioSerial)) != Answer::Ok) return {c.Fail(kCancelledByUser)};
  if (int m = c.Check(SessionResult::kOk)) return {m};
  c.SetWriting(true);
  ui.Progress(0, 4);
  if (int m = c.Check(s.WriteSrgurn(data.values.data(), [&ui](int done) { ui.Progress(done, 4); }))) return {m};
  c.SetWriting(false);
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();
  ui.Show(InfoBox(t, msg::kWriteDone, msg::kSrgurnCaption));
  return {};
}

OpResult RestoreSrgurnOnRadio(ProgramSession& s, const LangText& t, OperationUi& ui, SrgurnData* restored) {
  Connection c(s, t, ui);
  SrgurnData now;
  if (int m = SrgurnStart(c, now.identity)) return {m};
  if (int m = c.Check(s.RestoreSrgurn())) return {m};
  if (restored != nullptr) {
    // Whoever shows the values needs those the radio holds now, from the same connection.
    if (int m = c.Check(s.ReadSrgurn(now.values.data()), msg::kSrgurnRestoredNotRead)) return {m};
    *restored = now;
  }
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();
  return {};
}

}  // namespace qrt
