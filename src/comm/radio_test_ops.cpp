// Start-up and end of test mode, and the Retry/Cancel rule of every later test action.
#include <cstring>
#include <ctime>

#include "comm/op_connection.h"
#include "comm/operations.h"
#include "lang/messages.h"
#include "model/encoding.h"
#include "model/model_info.h"
#include "util/sys.h"

namespace qrt {
namespace {

// Set as the read time-out in Open, in place of the port's own setting, for every exchange of the
// test session.
constexpr unsigned kTestModeTimeoutMs = 1500;
// Compared byte by byte with the first four product bytes, so version text "1.52" counts as at or
// above this level and "1.3x" does not.
constexpr char kFirmwareAdjustLevel[4] = {'1', '.', '4', '0'};

// Test mode runs its own connection: a failure ends it with "E" (not the programming
// mode's EndSession) and closes the port.
class TestConnection {
 public:
  // The pump latches stopped_, so an interruption seen inside a protocol loop still ends the next
  // Check even if Interrupted() no longer reports it.
  TestConnection(ProgramSession& s, const LangText& t, OperationUi& ui) : s_(s), t_(t), ui_(ui) {
    s_.Port().SetPump([this] {
      if (ui_.Interrupted()) stopped_ = true;
    });
  }
  TestConnection(const TestConnection&) = delete;
  TestConnection& operator=(const TestConnection&) = delete;
  // The port stays open only after KeepOpen, which StartTestMode calls once every step went. The
  // pump is always removed because its lambda captures this.
  ~TestConnection() {
    if (!keepOpen_ && s_.Port().IsOpen()) s_.Port().Close();
    s_.Port().SetPump({});
  }
  // Switches to 9600 baud but keeps the current parity, data and stop bits: mode "19200,E,8,1"
  // becomes "9600,E,8,1". The port is closed on failure because SerialPort::Open leaves it open
  // when the mode is refused.
  OpResult Open() {
    s_.Port().Close();
    if (s_.Port().Open() != CommResult::kOk || s_.Port().SetMode("9600" + s_.Port().GetModeTail()) != CommResult::kOk) {
      s_.Port().Close();
      ui_.Show(detail::CannotOpenPortBox(t_, s_.Port()));
      return OpResult::Failed(msg::kCannotOpenPort);
    }
    s_.Port().SetReadTimeout(kTestModeTimeoutMs);
    SerialPort::Delay(50);
    return {};
  }
  OpResult Fail(int message) {
    // The failure is what the user is told; "E" only lets the radio go as soon as it can.
    MessageBox box = ErrorBox(t_, message);
    // A model mismatch marks the watch's current step as refused before the report is taken.
    if (message == msg::kModelMismatch || message == msg::kModelInfoMismatch)
      s_.Port().Watch().Refuse(s_.Port().Watch().CurrentStep());
    // Taken before "E" is sent, so the advice describes the failed step, not the end-of-session
    // exchange.
    const LineReport line = s_.Port().Watch().Report();
    (void)s_.EndTestMode();
    s_.Port().Close();
    if (message != msg::kInterrupted) box.detail = LineAdvice(t_, line);
    ui_.Show(box);
    return OpResult::Failed(message);
  }
  // A failed exchange is reported with its own message first; an interruption is checked only
  // after an exchange that went.
  OpResult Check(CommResult rc, int message = msg::kCommunication) {
    if (rc != CommResult::kOk) return Fail(message);
    if (stopped_ || ui_.Interrupted()) return Fail(msg::kInterrupted);
    return {};
  }
  void KeepOpen() { keepOpen_ = true; }

 private:
  ProgramSession& s_;
  const LangText& t_;
  OperationUi& ui_;
  bool stopped_ = false;
  bool keepOpen_ = false;
};

// Each pair holds two 4-byte frequencies; the pair is in use when either one is set.
bool InUse(const std::uint8_t pair[8]) { return !IsNoFrequency(pair) || !IsNoFrequency(pair + 4); }

}  // namespace

OpResult StartTestMode(ProgramSession& s, const RadioImage& image, const LangText& t, OperationUi& ui,
                       TestModeState& state) {
  // Reset first, so a start that fails leaves no part of an earlier session in the state.
  state = TestModeState{};
  TestConnection c(s, t, ui);
  if (OpResult r = c.Open(); !r.ok()) return r;
  if (OpResult r = c.Check(s.EnterTestMode()); !r.ok()) return r;

  ModelRecord radio{};
  if (OpResult r = c.Check(s.Identify(radio.data())); !r.ok()) return r;
  if (!IsKnownModel(radio) || !IsKnownType(radio)) return c.Fail(msg::kModelMismatch);
  if (!detail::SameModelInfo(radio, image.Model())) return c.Fail(msg::kModelInfoMismatch);
  state.model = radio;

  if (OpResult r = c.Check(s.ReadProductInfo(state.product.data())); !r.ok()) return r;
  state.firmware140 = std::memcmp(state.product.data(), kFirmwareAdjustLevel, 4) >= 0;

  bool selected = false;
  // Each channel's 8 bytes must equal the data's pair at TestPairs.offset + 8 * ch (channel 3:
  // offset + 24). The first pair in use becomes the channel; with none, the state's default stays.
  for (int ch = 0; ch < static_cast<int>(kTestChannelCount); ++ch) {
    std::uint8_t freqs[8];
    if (OpResult r = c.Check(s.SelectTestChannel(ch, freqs)); !r.ok()) return r;
    const std::uint8_t* expected = image.At(area::TestPairs.offset + 8 * ch);
    if (std::memcmp(freqs, expected, 8) != 0) return c.Fail(msg::kTestFreqMismatch);
    if (!selected && InUse(expected)) {
      state.channel = ch;
      selected = true;
    }
  }

  std::uint8_t limits[24];
  if (OpResult r = c.Check(s.ReadBandLimits(limits)); !r.ok()) return r;
  if (std::memcmp(limits, image.At(area::AlignmentPoints.offset), sizeof limits) != 0)
    return c.Fail(msg::kBandLimitMismatch);

  if (OpResult r = c.Check(s.ReadReferenceSrgurn(state.reference.data())); !r.ok()) return r;

  // The loop left the last channel selected, so the chosen one is selected again after spacing and
  // signalling are set to 0.
  std::uint8_t freqs[8];
  if (OpResult r = c.Check(s.SetChannelSpacing(0)); !r.ok()) return r;
  if (OpResult r = c.Check(s.SelectTestChannel(state.channel, freqs)); !r.ok()) return r;
  if (OpResult r = c.Check(s.SelectSignalling(0)); !r.ok()) return r;
  c.KeepOpen();
  return {};
}

// tm_year counts from 1900 and tm_mon from 0, hence the two corrections. Nothing is sent when the
// local time cannot be had.
CommResult SendTodayDateStamp(ProgramSession& s, const ModelRecord& model) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (sys::LocalTime(now, local) != SysResult::kOk) return CommResult::kFailed;
  return s.SendDateStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, DateStampByte(model));
}

void EndTestModeConnection(ProgramSession& s) {
  // Does nothing once the port is closed, so a second call after the end is harmless.
  if (!s.Port().IsOpen()) return;
  // The dialog closes either way; a radio that missed the "E" leaves test mode on its own.
  (void)s.EndTestMode();
  s.Port().Close();
}

// Tries the action until it goes or the user answers anything but Retry. The failure is cleared
// before each try, so the advice shows only the latest attempt; with no watch the box has no
// detail.
CommResult RunTestAction(const LangText& t, Prompt& ui, const std::function<CommResult()>& action, LineWatch* watch) {
  for (;;) {
    if (watch) watch->ClearFailure();
    if (action() == CommResult::kOk) return CommResult::kOk;
    MessageBox box = ErrorBox(t, msg::kTestActionFailed);
    if (watch) box.detail = LineAdvice(t, watch->Report());
    box.buttons = Buttons::kRetryCancel;
    box.defaultAnswer = Answer::kRetry;
    if (ui.Show(box) != Answer::kRetry) return CommResult::kCancelled;
  }
}

}  // namespace qrt
