#pragma once
// The user-level radio operations: whole-memory read and write, radio information, the
// srgurn transfers and test-mode start-up. They drive the one ProgramSession and report
// through OperationUi, so the desktop program and the CLI run the same code.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "comm/program_session.h"
#include "lang/message_box.h"
#include "model/radio_image.h"

namespace qrt {

class LangText;

// What an operation needs of its front end. Message boxes come through Prompt::Show
// (errors have only OK); progress is "done of total" slots (total 128).
class OperationUi : public Prompt {
 public:
  virtual void Progress(int done, int total) = 0;
  // Password entry: title message, the two 32-byte embedded-message lines (empty for the
  // overwrite password). Returns nullopt on Cancel.
  virtual std::optional<std::string> AskPassword(int titleMessage, const std::string& line1,
                                                 const std::string& line2) = 0;
  // False when a password of this kind (title message) cannot be had at all: none was given
  // and there is no one to ask. A step that can do without it then leaves it out instead
  // of failing (the read before a write).
  virtual bool CanAskPassword(int titleMessage) { return true; }
  // Called between protocol steps (repaint, Ctrl+C check). Returning true asks the
  // operation to stop as a failure would.
  virtual bool Interrupted() { return false; }
  // Called right before the operation sends a password it did not ask for (one the data
  // it wrote carries), so that a trace can hide the digits as it does for a typed one.
  virtual void PasswordFollows() {}
};

// Result of an operation: its status, with the message number where there is one. Every
// operation opens the port itself and has closed it again when it returns, whatever the
// result. For its duration it installs its own pump on the session (calling
// OperationUi::Interrupted) and clears it at the end.
struct [[nodiscard]] OpResult {
  CommResult status = CommResult::kOk;
  // With kFailed: the message number shown (or to show); 0 otherwise.
  int message = 0;
  // A write that failed after it had begun to send blocks: the radio holds part of the new
  // data (the message shown said so).
  bool partlyWritten = false;

  bool ok() const { return status == CommResult::kOk; }
  bool cancelled() const { return status == CommResult::kCancelled; }
  static OpResult Failed(int message) { return {CommResult::kFailed, message}; }
  static OpResult Cancelled() { return {CommResult::kCancelled}; }
  bool operator==(const OpResult&) const = default;
};

// Read: on success image.transfer holds the radio's memory as read (with the radio's model
// record at 0x750); the caller then calls FinishRead. A failure leaves image.working alone.
// `serial`, when given, receives the radio's serial-number block once the radio gave it.
OpResult ReadRadio(ProgramSession& s, RadioImage& image, const LangText& t, OperationUi& ui,
                   std::array<std::uint8_t, 32>* serial = nullptr);
// The steps after a successful read: commit, model in force, feature fix-up, mark saved.
void FinishRead(RadioImage& image);

// Write: the working image to the radio. Only a write that went through changes the data:
// the model status bit 2 (fixed table of 8), the band frequency block (rebuilt by the
// model's rule, or its restricted-range rule for a radio that reports that range) and test
// frequencies below such a range; the caller refreshes the editors afterwards. A failed or
// cancelled write leaves image.working as it was.
struct WriteOptions {
  // Read every written block back before the session ends and compare it with what was
  // sent; a difference fails the write with kVerifyMismatch naming its first address
  // (the data's changes are kept then: the blocks did reach the radio).
  bool verify = false;
  // Receives the radio's serial-number block, asked of the radio after its product
  // information (for a report that names the radio); untouched when the write ended before.
  std::array<std::uint8_t, 32>* serial = nullptr;
  // The serial-number block of the radio read before this write: another radio on the port
  // now fails the write with kOtherRadio before any block is sent.
  const std::array<std::uint8_t, 32>* expectSerial = nullptr;
  // Receives the radio's memory checksum, asked once every block is in (and verified):
  // what the radio holds now. Left empty when the radio did not give it; the write has
  // succeeded all the same.
  std::optional<std::array<std::uint8_t, 2>>* checksum = nullptr;
  // Called when the read-back of verify begins.
  std::function<void()> verifying;
};
OpResult WriteRadio(ProgramSession& s, RadioImage& image, const LangText& t, OperationUi& ui,
                    const WriteOptions& options = {});
// The confirmation a write asks before it sends data that carries passwords; nullopt when
// the data has none. (A front end that writes many radios asks it once, up front.)
std::optional<MessageBox> WritePasswordQuestion(const ModelRecord& data, const LangText& t);
// What a write checks of the identified radio before it sends anything: the radio's model
// record against the data's, and the firmware generation of its product information. kOk
// when the data may be written to it, else kFailed with msg::kModelMismatch (not shown).
OpResult CheckRadioForData(const ModelRecord& radio, const std::array<std::uint8_t, 14>& product,
                           const ModelRecord& data);
// Reads back every slot a write sends, in the session of that write after its blocks, and
// compares it with `sent`. The radio must answer the reads (its read password given where
// the written data set one). `step`, called before each slot with the slot number,
// returns false to stop. Returns kOk when every slot was read or the reads stopped at the
// first difference, kFailed when a read failed or `step` stopped them; firstDifference is
// the lowest differing address, or -1.
CommResult ReadBackWritten(ProgramSession& s, const ImageBytes& sent, int& firstDifference,
                           const std::function<bool(int slot)>& step = {});

struct RadioInfo {
  std::array<std::uint8_t, 16> model{};
  std::array<std::uint8_t, 32> serial{};
  std::array<std::uint8_t, 2> checksum{};
  std::array<std::uint8_t, 14> product{};
};
OpResult ReadRadioInfo(ProgramSession& s, const LangText& t, OperationUi& ui, RadioInfo& info);
// The five rows of the dialog, each as shown (with its two leading spaces).
struct RadioInfoRows {
  std::string modelType, frequency, serialNumber, firmware, checksum;
};
RadioInfoRows FormatRadioInfo(const RadioInfo& info);
// Serial number of a 32-byte serial-number block (bytes 16-27, 0xFF as spaces, trailing
// spaces cut); empty for a block of zeros (srgurn data never read from a radio).
std::string SerialNumberText(const std::array<std::uint8_t, 32>& block);

struct SrgurnData {
  std::array<std::uint8_t, 64> values{};
  std::array<std::uint8_t, 32> identity{};  // serial number of the radio it came from
};
OpResult ReadSrgurnFromRadio(ProgramSession& s, const LangText& t, OperationUi& ui, SrgurnData& data);
OpResult WriteSrgurnToRadio(ProgramSession& s, const LangText& t, OperationUi& ui, const SrgurnData& data);
// Restore brings back the radio's factory alignment values. With `restored`, the values
// the radio holds afterwards are read back in the same connection into it; a failure of
// that read is msg::kSrgurnRestoredNotRead (the restore itself went through).
OpResult RestoreSrgurnOnRadio(ProgramSession& s, const LangText& t, OperationUi& ui, SrgurnData* restored = nullptr);
// The question asked before every srgurn write (Cancel is the default answer).
MessageBox SrgurnWriteQuestion(const LangText& t, const std::array<std::uint8_t, 32>& fileSerial,
                               const std::array<std::uint8_t, 32>& radioSerial);

// Test mode as the test dialog holds it after start-up.
struct TestModeState {
  int channel = 0;           // selected test channel, 0-15
  bool firmware140 = false;  // firmware "1.40" or later: the adjustment dialogs consult it
  std::array<std::uint8_t, 16> model{};
  std::array<std::uint8_t, 14> product{};
  std::array<std::uint8_t, 21> reference{};  // reference srgurn data read at start
};
// Opens the port and runs the start-up of test mode against the data in `image`. On
// success the radio is in test mode and the port stays open until EndTestModeConnection.
// On failure the port is closed (after "E" where the radio was reached).
OpResult StartTestMode(ProgramSession& s, const RadioImage& image, const LangText& t, OperationUi& ui,
                       TestModeState& state);
// The test mode's date stamp: today's local date and the byte the data's model supplies.
// kFailed when the local date is unknown.
CommResult SendTodayDateStamp(ProgramSession& s, const ModelRecord& model);
// Sends "E" and closes the port: the end of the test dialog.
void EndTestModeConnection(ProgramSession& s);
// One test-mode action after start-up: `action` returns its session result. A failure
// asks Retry/Cancel (msg::kTestActionFailed); Retry runs the action again. kOk once the action
// went through, kCancelled when the user gave up (the test dialog then closes).
// `watch`, when given, is the session's: the box then names what the line showed.
CommResult RunTestAction(const LangText& t, Prompt& ui, const std::function<CommResult()>& action,
                         LineWatch* watch = nullptr);

}  // namespace qrt
