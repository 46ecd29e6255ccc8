// The file verbs: new, show, check. They run the same file flows as the desktop program,
// with a front end that answers questions from --yes and turns message boxes into the
// "error [NNNNNNNN]: text" line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_output.h"
#include "cli/commands.h"
#include "cmdline/arg_parser.h"
#include "cmdline/terminal_text.h"
#include "files/atomic_file.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "files/file_layout.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "model/channels.h"
#include "model/model_info.h"
#include "model/radio_image.h"
#include "model/report.h"

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;
using cmdline::TerminalText;
namespace {

class CliFileUi : public FileUi {
 public:
  explicit CliFileUi(const Context& c) : c_(c) {}

  Answer Show(const MessageBox& box) override {
    switch (box.buttons) {
      case Buttons::kOk:
        if (box.icon == Icon::kError || box.icon == Icon::kWarning)
          failure_ = box;
        else
          Print(box.text);
        return Answer::kOk;
      case Buttons::kOkCancel:
        if (c_.yes) return Answer::kOk;
        refused_ = box;
        return Answer::kCancel;
      case Buttons::kYesNo:
      case Buttons::kYesNoCancel:
        if (c_.yes) return Answer::kYes;
        refused_ = box;
        return box.buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
      case Buttons::kRetryCancel: failure_ = box; return Answer::kCancel;
    }
    return Answer::kCancel;
  }
  // There are no file dialogs on the command line: every path is an argument.
  std::optional<std::string> ChooseOpenPath(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseSavePath(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }

  // The exit status of a flow that did not finish, with its message on stderr.
  int Report() const {
    if (failure_) return Fail(c_, failure_->number, failure_->text);
    if (refused_) return Fail(c_, refused_->number, FormatText(c_.texts.Text(msg::kAddYes), {refused_->text}));
    return kExitFailure;
  }

 private:
  const Context& c_;
  std::optional<MessageBox> failure_;
  std::optional<MessageBox> refused_;
};

constexpr OptionSpec kNewOptions[] = {
    {"-o", "--output", true},
    {"--model", {}, true},
    {"--yes", "-y"},
};
// --yes is taken by every file verb, as the global option is.
constexpr OptionSpec kFileOptions[] = {
    {"--yes", "-y"},
};

}  // namespace

CliResult LoadDataFile(Context& c, const std::string& path, RadioImage& image, int& status) {
  Document doc = NewDocument(FolderOf(path));
  CliFileUi ui(c);
  if (OpenDataFile(image, doc, path, c.texts, ui) == kFileOk) return CliResult::kOk;
  status = ui.Report();
  return CliResult::kFailed;
}

int CmdNew(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kNewOptions);
  if (!p.ok()) return Usage(p.problem, "new");
  if (p.Has("--yes")) c.yes = true;
  if (!p.positional.empty()) return Usage("unexpected argument \"" + EchoedInput(p.positional.front()) + "\"", "new");
  const std::string& output = p.Value("-o");
  if (output.empty()) return Usage("the output file is missing (-o FILE)", "new");
  int nameIndex = 1;
  if (p.Has("--model")) {
    const std::string& model = p.Value("--model");
    if (model != "0" && model != "1") return Usage("--model must be 0 or 1", "new");
    nameIndex = model[0] - '0';
  }

  if (auto rc = RefuseOutput(c, output, {})) return *rc;

  ModelRecord model = DefaultModelRecord();
  std::memcpy(model.data(), ModelName(nameIndex), 8);
  RadioImage image;
  NewDataSet(image, model);
  if (const int rc = SaveOutput(c, output, BuildDataFile(image))) return rc;
  if (!IsStandardOutput(output)) Print(FormatText(c.texts.Text(msg::kCreated), {output, ModelDisplayName(nameIndex)}));
  return kExitOk;
}

int CmdShow(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kFileOptions);
  if (!p.ok()) return Usage(p.problem, "show");
  if (p.positional.size() != 1) return Usage("give exactly one data file", "show");
  RadioImage image;
  int status = kExitFailure;
  if (LoadDataFile(c, p.positional[0], image, status) != CliResult::kOk) return status;
  Print(FormatText(c.texts.Text(msg::kShowFile), {p.positional[0]}) + "\n");
  // The report holds texts of the data file itself (the embedded message, for one).
  std::fputs(TerminalText(RenderReportText(BuildReport(image, c.texts)), true).c_str(), stdout);
  return kExitOk;
}

int CmdCheck(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kFileOptions);
  if (!p.ok()) return Usage(p.problem, "check");
  if (p.positional.size() != 1) return Usage("give exactly one data file", "check");
  RadioImage image;
  int status = kExitFailure;
  const std::string& path = p.positional[0];
  if (LoadDataFile(c, path, image, status) != CliResult::kOk) return status;
  // The desktop program opens a longer file and ignores what follows the data set; a check
  // says so, since such a file is not what this program writes.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size != datafile::kSize)
    return Fail(
        c, msg::kCheckSize,
        FormatText(c.texts.Text(msg::kCheckSize), {path, std::to_string(size), std::to_string(datafile::kSize)}));
  const ModelRecord model = image.Model();
  Print(FormatText(c.texts.Text(msg::kCheckOk), {p.positional[0], ModelDisplayName(model), BandText(TypeCode(model)),
                                                 std::to_string(ChannelCount(image))}));
  return kExitOk;
}

}  // namespace qrt::cli
