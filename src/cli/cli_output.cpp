/*
 * Decides whether a verb may write a path and then writes it. OutputRefusal adds the language file
 * in use and the global --yes to the caller's rule, asks JudgeOutput, and turns its verdict into a
 * message box. RefuseOutput turns that box into an exit status. SaveOutput sends bytes to standard
 * output or replaces a file atomically. FinishStandardOutput runs once a command is done and folds
 * any lost standard output into its status.
 */
#include "cli/cli_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "cli/console.h"
#include "files/atomic_file.h"
#include "files/file_flows.h"
#include "lang/format.h"
#include "lang/messages.h"

namespace qrt::cli {

std::optional<MessageBox> OutputRefusal(const Context& c, const std::string& path, OutputRule rule) {
  // The language file being read is added as an input, so no verb can save over it.
  if (!c.texts.Path().empty()) rule.inputs.push_back(c.texts.Path());
  rule.yes = rule.yes || c.yes;
  const OutputJudgement j = JudgeOutput(path, rule);
  const LangText& t = c.texts;
  switch (j.status) {
    case CliResult::kOk: return std::nullopt;
    case CliResult::kSameAsInput:
      return ErrorBox(t, msg::kOutputIsInput, FormatText(t.Text(msg::kOutputIsInput), {path, j.input}));
    case CliResult::kFolder: return ErrorBox(t, msg::kOutputIsFolder, FormatText(t.Text(msg::kOutputIsFolder), {path}));
    case CliResult::kExists:
      // An existing file is reported through the kAddYes text, which takes the file-exists message
      // and the path as its one argument.
      return ErrorBox(t, msg::kFileExists, FormatText(t.Text(msg::kAddYes), {t.Text(msg::kFileExists) + " " + path}));
    case CliResult::kCannotSave: return WriteFailureBox(j.error, path, t);
    default: break;  // JudgeOutput gives nothing else
  }
  return WriteFailureBox(EINVAL, path, t);
}

std::optional<int> RefuseOutput(const Context& c, const std::string& path, OutputRule rule) {
  const std::optional<MessageBox> box = OutputRefusal(c, path, std::move(rule));
  if (!box) return std::nullopt;
  return Fail(c, box->number, box->text);
}

int SaveOutput(const Context& c, const std::string& path, std::span<const std::uint8_t> bytes, NewFileAccess access) {
  if (IsStandardOutput(path)) {
    // Success needs every byte written and the flush to succeed; the stream's error stays set, so
    // FinishStandardOutput can report it.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return kExitOk;
    return kExitFailure;  // reported by FinishStandardOutput
  }
  const FileWriteResult written = WriteFileAtomically(path, bytes, access);
  if (written == kFileOk) return kExitOk;
  const MessageBox box = WriteFailureBox(written.sysError, path, c.texts);
  return Fail(c, box.number, box.text);
}

int FinishStandardOutput(const Context& c, int status) {
  // errno is cleared so that a value left by an earlier call is not taken as the flush's error.
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  int err = StandardOutputError();
  // The error comes from StandardOutputError first, then errno, and EIO when neither gives one.
  if (err == 0) err = errno != 0 ? errno : EIO;
  if (err != EPIPE) Fail(c, msg::kOutputLost, FormatText(c.texts.Text(msg::kOutputLost), {SystemErrorText(err)}));
  // A command that succeeded ends with outputLostStatus; one that had already failed keeps the
  // larger code, so a status of 2 and an outputLostStatus of 1 give 2. A closed pipe is silenced
  // above but still changes the status.
  return status == kExitOk ? c.outputLostStatus : std::max(status, c.outputLostStatus);
}

}  // namespace qrt::cli
