#include "cli/cli_terminal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/console.h"
#include "cmdline/terminal_text.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "model/data_password.h"

namespace qrt::cli {
using cmdline::OneLine;
using cmdline::TerminalText;

void PrintNumbered(const char* kind, int number, const std::string& text) {
  std::fprintf(stderr, "%s [%08d]: %s\n", kind, number, OneLine(text).c_str());
}

BatchShared::~BatchShared() {
  for (auto& p : typed)
    if (p) std::fill(p->begin(), p->end(), '\0');
}

void BatchShared::Line(const std::string& text, std::FILE* to) {
  const std::lock_guard lock(output);
  Print(text, to);
  std::fflush(to);
}

TerminalUi::TerminalUi(const Context& c, bool yes) : c_(c), t_(c.texts), yes_(yes), stderrTty_(StderrIsTerminal()) {}

void TerminalUi::SetBatch(BatchShared* shared, std::string label) {
  batch_ = shared;
  label_ = std::move(label);
}

void TerminalUi::Report(const char* kind, int number, const std::string& text) {
  if (std::strcmp(kind, "error") == 0) lastError_ = number;
  if (batch_ == nullptr) {
    if (std::strcmp(kind, "error") == 0)
      Fail(c_, number, text);
    else
      PrintNumbered(kind, number, text);
    return;
  }
  const std::lock_guard lock(batch_->output);
  std::fprintf(stderr, "%s: %s [%08d]: %s\n", TerminalText(label_).c_str(), kind, number,
               OneLine(text.empty() ? t_.Text(number) : text).c_str());
}

bool TerminalUi::CanAskPassword(int titleMessage) {
  const auto& given = titleMessage == msg::kReadPasswordLabel ? readPassword_ : overwritePassword_;
  return given.has_value() || StdinIsTerminal();
}

void TerminalUi::Line(const std::string& text) {
  if (batch_ == nullptr) {
    Print(text);
    return;
  }
  batch_->Line(label_ + ": " + text, stdout);
}

Answer TerminalUi::Show(const MessageBox& box) {
  if (progressShown_) {
    std::fputc('\n', stderr);
    progressShown_ = false;
  }
  const Answer answer = ShowMessage(box);
  // What the line showed follows the message it explains, on a line of its own.
  if (!box.detail.empty()) {
    if (batch_ == nullptr) {
      std::fprintf(stderr, "%s\n", TerminalText(box.detail).c_str());
    } else {
      const std::lock_guard lock(batch_->output);
      std::fprintf(stderr, "%s: %s\n", TerminalText(label_).c_str(), OneLine(box.detail).c_str());
    }
    std::fflush(stderr);
  }
  return answer;
}

Answer TerminalUi::ShowMessage(const MessageBox& box) {
  switch (box.buttons) {
    case Buttons::kOk:
      if (box.icon == Icon::kError || box.icon == Icon::kWarning) {
        Report("error", box.number, box.text);
      } else if (!box.text.empty() && batch_ == nullptr) {
        // A batch reports each radio's result on a line of its own instead.
        Print(box.text, infoOut_);
        std::fflush(infoOut_);
      }
      return Answer::kOk;
    case Buttons::kOkCancel:
    case Buttons::kYesNo:
    case Buttons::kYesNoCancel:
      if (yes_) {
        Report("note", box.number, box.text + "\n" + t_.Text(msg::kAnsweredByYes));
        return box.buttons == Buttons::kOkCancel ? Answer::kOk : Answer::kYes;
      }
      Report("error", box.number, FormatText(t_.Text(msg::kAddYes), {box.text}));
      return Answer::kCancel;
    case Buttons::kRetryCancel: Report("error", box.number, box.text); return Answer::kCancel;
  }
  return Answer::kCancel;
}

void TerminalUi::Progress(int done, int total) {
  // Several radios' counts on one line would only garble each other.
  if (!stderrTty_ || batch_ != nullptr) return;
  const std::string text =
      FormatText("%s %d / %d", {t_.Text(msg::kBlockWord), std::to_string(done), std::to_string(total)});
  std::fprintf(stderr, "\r%s   ", TerminalText(text).c_str());
  progressShown_ = true;
  if (done >= total) {
    std::fputc('\n', stderr);
    progressShown_ = false;
  }
  std::fflush(stderr);
}

void TerminalUi::SetPassword(int titleMessage, std::string digits) {
  if (titleMessage == msg::kReadPasswordLabel)
    readPassword_ = std::move(digits);
  else
    overwritePassword_ = std::move(digits);
}

std::optional<std::string> TerminalUi::AskPassword(int titleMessage, const std::string& line1,
                                                   const std::string& line2) {
  const bool read = titleMessage == msg::kReadPasswordLabel;
  auto& given = read ? readPassword_ : overwritePassword_;
  bool& offered = read ? readOffered_ : overwriteOffered_;
  if (given) {
    // A password from the command line is tried once: asking again could only repeat it.
    if (offered) return std::nullopt;
    offered = true;
    if (onPassword_) onPassword_();
    return *given;
  }
  if (!StdinIsTerminal()) {
    Report("error", read ? msg::kNoReadPassword : msg::kNoOverwritePassword, {});
    return std::nullopt;
  }
  if (batch_ == nullptr) return Prompt(titleMessage, line1, line2);
  // The first radio of a batch that wants the password asks for it, for all of them; each
  // radio tries it once, as a password given on the command line.
  const std::size_t which = read ? 0 : 1;
  const std::lock_guard lock(batch_->passwordMu);
  if (!batch_->asked[which]) {
    batch_->asked[which] = true;
    // No other radio's line may land in the middle of the prompt.
    const std::lock_guard terminal(batch_->output);
    batch_->typed[which] = Prompt(titleMessage, line1, line2);
    offered = true;
    return batch_->typed[which];
  }
  if (offered || !batch_->typed[which]) return std::nullopt;
  offered = true;
  if (onPassword_) onPassword_();
  return batch_->typed[which];
}

std::optional<std::string> TerminalUi::Prompt(int titleMessage, const std::string& line1, const std::string& line2) {
  if (progressShown_) {
    std::fputc('\n', stderr);
    progressShown_ = false;
  }
  if (!line1.empty() || !line2.empty())
    std::fprintf(stderr, "  %s\n  %s\n", TerminalText(line1).c_str(), TerminalText(line2).c_str());
  for (;;) {
    std::fprintf(stderr, "%s: ", OneLine(FormatText(t_.Text(msg::kPasswordPrompt), {t_.Text(titleMessage)})).c_str());
    std::fflush(stderr);
    std::optional<std::string> typed = ReadHiddenLine();
    if (!typed) {
      // Ctrl+C is reported by the operation itself; end of input is a failure of its own.
      if (!InterruptGuard::Raised()) Fail(c_, msg::kNoPasswordEntered);
      return std::nullopt;
    }
    // An empty line at the prompt is taken for a slip of the Enter key, not for the empty
    // password, which only a file or the environment gives.
    if (!typed->empty() && IsPasswordDigits(*typed)) {
      if (onPassword_) onPassword_();
      return typed;
    }
    std::fill(typed->begin(), typed->end(), '\0');
    std::fprintf(stderr, "%s\n", OneLine(t_.Text(msg::kDigitsOnly)).c_str());
  }
}

StderrTrace::StderrTrace() : start_(std::chrono::steady_clock::now()) {}

void StderrTrace::Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) {
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const std::vector<bool> secret = direction == '>' ? mask_.Sent(data, n, key_ ? key_() : 0) : mask_.Received(data, n);
  const std::string hex = MaskedHex(data, n, secret);
  std::fprintf(stderr, "%s%10.3f %c %6d  %s\n", label_.c_str(), t, direction, baud, hex.c_str());
}

void StderrTrace::Note(const std::string& text) {
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(stderr, "%s%10.3f   %s\n", label_.c_str(), t, OneLine(text).c_str());
}

}  // namespace qrt::cli
