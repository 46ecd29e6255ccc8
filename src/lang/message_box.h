#pragma once
// Message boxes by message number, as data: the core builds them and a front end (Qt
// dialog, terminal, test double) shows them and returns the answer.
#include <string>

namespace qrt {

class LangText;

enum class Icon { kNone, kInformation, kError, kWarning, kQuestion };
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class Answer { kOk, kCancel, kYes, kNo, kRetry };

struct MessageBox {
  int number = 0;       // main message number (the CLI prints it in brackets)
  std::string text;     // the full formatted text
  std::string caption;  // "QRT-506M" unless a caption number was given
  Icon icon = Icon::kInformation;
  Buttons buttons = Buttons::kOk;
  Answer defaultAnswer = Answer::kOk;
  // More about it, shown apart from the text (a dialog's details, a second line on a
  // terminal): what the line showed when an exchange failed.
  std::string detail;
};

inline constexpr const char* kAppCaption = "QRT-506M";

// Standard boxes; `text` empty means the text of `number`.
MessageBox InfoBox(const LangText& t, int number, int captionNumber = 0, std::string text = {});
MessageBox ErrorBox(const LangText& t, int number, std::string text = {});
MessageBox WarningBox(const LangText& t, int number, Buttons buttons, std::string text = {});
// The box for a language file that failed to load (`t` after the failed Load): caption
// "QRT-506M", stop icon, the standard sentence and what was wrong with which file.
MessageBox LoadErrorBox(const LangText& t, const std::string& fileName);

// What a core flow needs of the user: an answer to a message box.
class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual Answer Show(const MessageBox& box) = 0;
};

}  // namespace qrt
