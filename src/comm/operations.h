#pragma once
// The user-level radio operations: whole-memory read and write, radio information, the
// srgurn transfers and test-mode start-up. They drive the one ProgramSession and report
// through OperationUi, so the desktop program and the CLI run the same code.
#include <array>
#include <cstdint>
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
  // Called between protocol steps (repaint, Ctrl+C check). Returning true asks the
  // operation to stop as a failure would.
  virtual bool Interrupted() { return false; }
};

// Result of an operation: 0 = success, else the message number shown (or 1 for cancel by
// the user with no message).
struct OpResult {
  int code = 0;
  bool ok() const { return code == 0; }
};
inline constexpr int kCancelledByUser = 1;

// Read: on success image.transfer holds the radio's memory as read (with the radio's model
// record at 0x750); the caller then calls FinishRead. A failure leaves image.working alone.
OpResult ReadRadio(ProgramSession& s, RadioImage& image, const LangText& t, OperationUi& ui);
// The steps after a successful read: commit, model in force, feature fix-up, mark saved.
void FinishRead(RadioImage& image);

// Scan settings that block a write (message 10007054 with the items), or 0.
int CheckScanSettings(const RadioImage& image, const LangText& t, std::string& text);
// Write: the working image to the radio; changes the data only where the write must.
OpResult WriteRadio(ProgramSession& s, RadioImage& image, const LangText& t, OperationUi& ui);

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

struct SrgurnData {
  std::array<std::uint8_t, 64> values{};
  std::array<std::uint8_t, 32> identity{};  // serial number of the radio it came from
};
OpResult ReadSrgurnFromRadio(ProgramSession& s, const LangText& t, OperationUi& ui, SrgurnData& data);
OpResult WriteSrgurnToRadio(ProgramSession& s, const LangText& t, OperationUi& ui, const SrgurnData& data);
OpResult RestoreSrgurnOnRadio(ProgramSession& s, const LangText& t, OperationUi& ui);

}  // namespace qrt
