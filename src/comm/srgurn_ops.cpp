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
OpResult SrgurnStart(Connection& c, std::array<std::uint8_t, 32>& serial) {
  if (OpResult r = c.Open(); !r.ok()) return r;
  ModelRecord radio{};
  if (OpResult r = c.EnterAndIdentify(radio); !r.ok()) return r;
  if (const OpResult r = detail::CheckModelForSrgurn(radio); !r.ok()) return c.Fail(r.message);
  std::uint8_t product[14];
  if (OpResult r = c.Check(c.session().ReadProductInfo(product)); !r.ok()) return r;
  return c.Check(c.session().ReadSerialNumber(serial.data()));
}

}  // namespace

MessageBox SrgurnWriteQuestion(const LangText& t, const std::array<std::uint8_t, 32>& fileSerial,
                               const std::array<std::uint8_t, 32>& radioSerial) {
  const std::string text =
      FormatText("%s\n\n    %s: %s \n    %s: %s \n\n%s \n\n",
                 {t.Text(msg::kSrgurnWriteQuestion), t.Text(msg::kSrgurnFileSerial), SerialNumberText(fileSerial),
                  t.Text(msg::kSrgurnRadioSerial), SerialNumberText(radioSerial), t.Text(msg::kSrgurnWriteIntro)});
  MessageBox box = WarningBox(t, msg::kSrgurnWriteQuestion, Buttons::kOkCancel, text);
  box.defaultAnswer = Answer::kCancel;
  return box;
}

OpResult ReadSrgurnFromRadio(ProgramSession& s, const LangText& t, OperationUi& ui, SrgurnData& data) {
  Connection c(s, t, ui);
  SrgurnData read;
  if (OpResult r = SrgurnStart(c, read.identity); !r.ok()) return r;
  if (OpResult r = c.Check(s.ReadSrgurn(read.values.data())); !r.ok()) return r;
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();
  data = read;
  ui.Show(InfoBox(t, msg::kReadDone, msg::kSrgurnCaption));
  return {};
}

OpResult WriteSrgurnToRadio(ProgramSession& s, const LangText& t, OperationUi& ui, const SrgurnData& data) {
  Connection c(s, t, ui);
  std::array<std::uint8_t, 32> radioSerial{};
  if (OpResult r = SrgurnStart(c, radioSerial); !r.ok()) return r;
  // Alignment values belong to one radio: always ask, even when the serial numbers agree.
  if (ui.Show(SrgurnWriteQuestion(t, data.identity, radioSerial)) != Answer::kOk) return c.Cancel();
  if (OpResult r = c.Check(CommResult::kOk); !r.ok()) return r;
  c.SetWriting(true);
  ui.Progress(0, 4);
  if (OpResult r = c.Check(s.WriteSrgurn(data.values.data(), [&ui](int done) { ui.Progress(done, 4); })); !r.ok())
    return r;
  c.SetWriting(false);
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();
  ui.Show(InfoBox(t, msg::kWriteDone, msg::kSrgurnCaption));
  return {};
}

OpResult RestoreSrgurnOnRadio(ProgramSession& s, const LangText& t, OperationUi& ui, SrgurnData* restored) {
  Connection c(s, t, ui);
  SrgurnData now;
  if (OpResult r = SrgurnStart(c, now.identity); !r.ok()) return r;
  if (OpResult r = c.Check(s.RestoreSrgurn()); !r.ok()) return r;
  if (restored != nullptr) {
    // Whoever shows the values needs those the radio holds now, from the same connection.
    if (OpResult r = c.Check(s.ReadSrgurn(now.values.data()), msg::kSrgurnRestoredNotRead); !r.ok()) return r;
    *restored = now;
  }
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();
  return {};
}

}  // namespace qrt
