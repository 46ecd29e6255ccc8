/*
 * Carries the open data set out to a printer, a PDF or a CSV channel list, brings a CSV channel
 * list in, and compares the data set with a data file or with a read of the radio.
 * RunExchangeCommand is the single entry point: each branch takes the AppContext from the frame,
 * asks for paths and answers through frame.Ui(), and reports success in the status bar. Writes go
 * through Save, which writes the file atomically and shows the failure box itself. An import
 * changes ctx.image.working only after every check and question has passed; comparisons work on a
 * separate RadioImage.
 */
#include "app/exchange_commands.h"

#include <cerrno>

#include "app/main_frame.h"
#include "comm/operations.h"
#include "files/atomic_file.h"
#include "files/chirp_csv.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_desktop.h"
#include "lang/msg_menus.h"
#include "lang/msg_values.h"
#include "model/channels.h"
#include "model/compare.h"
#include "print/report_printer.h"
#include "tools/compare_dialog.h"
#include "tools/radio_dialogs.h"
#include "ui/commands.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"

namespace qrt {
namespace {

// 1 MiB (1,048,576 bytes) is the most of a CSV file that is read; a larger file is then refused as
// no channel list, even though its first part was read.
constexpr std::size_t kMaxCsvSize = 1u << 20;

// Passes questions and file dialogs on, but not the notifications of a replaced data set:
// a file opened only to be compared replaces nothing.
class ScratchUi : public FileUi {
 public:
  // Holds a reference only, so it must not outlive the FileUi it forwards to, which in
  // CompareWithFile is the frame's.
  explicit ScratchUi(FileUi& to) : to_(to) {}
  Answer Show(const MessageBox& box) override { return to_.Show(box); }
  std::optional<std::string> ChooseOpenPath(const std::string& dir, const std::string& filter) override {
    return to_.ChooseOpenPath(dir, filter);
  }
  std::optional<std::string> ChooseSavePath(const std::string& start, const std::string& filter,
                                            const std::string& ext) override {
    return to_.ChooseSavePath(start, filter, ext);
  }

 private:
  FileUi& to_;
};

// Built fresh on each call from the image, the texts, the data file's bare name and ReportDate(),
// so print, preview and PDF each show the data as it stands when the command runs.
ReportDocument CurrentReport(const AppContext& ctx) {
  return BuildReportDocument(ctx.image, ctx.texts, FileNameOf(ctx.filePath), ReportDate());
}

// Beside the data file, with its name and another extension.
std::string SiblingPath(const AppContext& ctx, const std::string& extension) {
  std::string name = FileNameOf(ctx.filePath);
  // A dot at index 0 is not treated as an extension: ".radio" stays ".radio" and becomes
  // ".radio.pdf", while "set1.dat" becomes "set1".
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty()) name = "qrt506M";
  // A set data folder wins over the file's own folder: "/home/u/set1.dat" with an empty dataDir
  // gives "/home/u/set1.pdf". With no file name at all, the fixed fallback name is used instead.
  return JoinPath(ctx.dataDir.empty() ? FolderOf(ctx.filePath) : ctx.dataDir, name + "." + extension);
}

}  // namespace

// Export as PDF and a print to a file propose one place: beside the data file.
std::string ReportPdfPath(const AppContext& ctx) { return SiblingPath(ctx, "pdf"); }

namespace {

// True only when the atomic write reports kFileOk. On failure the box with the system error is
// shown here, so callers only decide whether to show a status message.
bool Save(CMainFrame& frame, const std::string& path, const char* data, std::size_t size) {
  const FileWriteResult written = WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(data), size});
  if (written != kFileOk) frame.Ui().Show(WriteFailureBox(written.sysError, path, frame.Context().texts));
  return written == kFileOk;
}

void ExportPdf(CMainFrame& frame) {
  AppContext& ctx = frame.Context();
  const auto path = frame.Ui().ChooseSavePath(ReportPdfPath(ctx), ctx.texts.Text(msg::kPdfFilter), "pdf");
  if (!path) return;
  const QByteArray pdf = ReportPdf(CurrentReport(ctx), ctx.texts);
  // An empty PDF is reported as an I/O error (EIO) on the chosen path, and nothing is written.
  if (pdf.isEmpty()) {
    frame.Ui().Show(WriteFailureBox(EIO, *path, ctx.texts));
    return;
  }
  if (Save(frame, *path, pdf.constData(), static_cast<std::size_t>(pdf.size())))
    frame.ShowStatusMessage(ToQString(FormatText(ctx.texts.Text(msg::kReportSaved), {*path})));
}

void ExportChannels(CMainFrame& frame) {
  AppContext& ctx = frame.Context();
  const auto path = frame.Ui().ChooseSavePath(SiblingPath(ctx, "csv"), ctx.texts.Text(msg::kCsvFilter), "csv");
  if (!path) return;
  const std::string csv = ExportChannelsCsv(ctx.image, ctx.texts);
  // The count in the message is ChannelCount of the current image, not a count of the lines
  // written.
  if (Save(frame, *path, csv.data(), csv.size()))
    frame.ShowStatusMessage(
        ToQString(FormatText(ctx.texts.Text(msg::kCsvExported), {std::to_string(ChannelCount(ctx.image)), *path})));
}

// The channel list of a CSV file replaces the data set's once the user accepted the rows
// that could not be taken; until then only a copy is changed.
void ImportChannelsFrom(CMainFrame& frame, const std::string& path, bool renumber) {
  AppContext& ctx = frame.Context();
  const LangText& t = ctx.texts;
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  // At most kMaxCsvSize bytes are read and the full size is returned in `size`. A path that is not
  // a regular file gets its own wording; any other failure shows the system's error text.
  if (const SysStatus read = ReadFileHead(path, kMaxCsvSize, bytes, &size); !read.Ok()) {
    const std::string why = read.status == SysResult::kNotRegular ? FormatText(t.Text(msg::kNotRegularOpen), {path})
                                                                  : SystemErrorText(read.error);
    frame.Ui().Show(ErrorBox(t, msg::kCsvCannotRead, FormatText(t.Text(msg::kCsvCannotRead), {path, why})));
    return;
  }
  // The import works on a copy (result.image); ctx.image is left as it was until the working part
  // is assigned at the end.
  const CsvImport result = ImportChannelsCsv(ctx.image, std::string(bytes.begin(), bytes.end()), t, renumber);
  // When the file's rows are numbered from zero, a hint is added to both the nothing-taken box and
  // the apply question.
  const std::string hint = result.zeroBased ? "\n\n" + t.Text(msg::kCsvStartsAtZero) : std::string();
  if (result.status == kFileOpenQuote) {
    frame.Ui().Show(ErrorBox(t, msg::kCsvOpenQuote,
                             FormatText(t.Text(msg::kCsvOpenQuote), {std::to_string(result.openQuoteLine), path})));
    return;
  }
  if (result.status != kFileOk || size > kMaxCsvSize) {
    frame.Ui().Show(ErrorBox(t, msg::kCsvNotChannelList, FormatText(t.Text(msg::kCsvNotChannelList), {path})));
    return;
  }
  if (result.channels == 0 && !result.refused.empty()) {
    // Taking none of the rows would empty the channel list: that is no import.
    std::string text = FormatText(t.Text(msg::kCsvNothingTaken), {path, std::to_string(result.refused.size())});
    for (const std::string& line : RefusalListing(result.refused, t)) text += "\n" + line;
    frame.Ui().Show(ErrorBox(t, msg::kCsvNothingTaken, text + hint));
    return;
  }
  if (!result.refused.empty()) {
    std::string text =
        FormatText(t.Text(msg::kCsvSummary), {std::to_string(result.channels), std::to_string(result.refused.size())});
    for (const std::string& line : RefusalListing(result.refused, t)) text += "\n" + line;
    text += hint + "\n\n" + t.Text(msg::kCsvApplyQuestion);
    // Any answer other than OK, including closing the box, leaves the data set as it was.
    if (frame.Ui().Show(WarningBox(t, msg::kCsvApplyQuestion, Buttons::kOkCancel, text)) != Answer::kOk) return;
  }
  // Only the working part of the image is replaced; the rest of ctx.image keeps its current
  // values.
  ctx.image.working = result.image.working;
  // Every open editor reloads from the new image before the frame is told the data changed.
  frame.RefreshAllEditors();
  frame.DataChanged();
  std::string done = FormatText(t.Text(msg::kCsvImported), {std::to_string(result.channels)});
  // Shown only when names were dropped, appended to the imported-count message.
  if (result.namesDropped > 0)
    done += " " + FormatText(t.Text(msg::kCsvNamesDropped), {std::to_string(result.namesDropped)});
  frame.ShowStatusMessage(ToQString(done));
}

void ImportChannels(CMainFrame& frame) {
  AppContext& ctx = frame.Context();
  const LangText& t = ctx.texts;
  bool renumber = false;
  // renumber starts false and is set by the extra option in the open dialog; a dropped file,
  // through ImportChannelsFile, always passes false.
  const auto path =
      frame.Ui().ChooseOpenPathWithOption(ctx.dataDir, t.Text(msg::kCsvFilter), t.Text(msg::kCsvRenumber), renumber);
  if (path) ImportChannelsFrom(frame, *path, renumber);
}

void ShowDifferences(CMainFrame& frame, const RadioImage& other, const QString& otherName) {
  AppContext& ctx = frame.Context();
  const std::vector<ItemDifference> differences = CompareItems(ctx.image, other, ctx.texts);
  if (differences.empty()) {
    frame.Ui().Show(InfoBox(ctx.texts, msg::kCompareEqual));
    return;
  }
  CompareDialog dialog(differences, ctx.texts, otherName, &frame);
  // The dialog's help opens the index topic at its compare section. The dialog is modal, so exec
  // returns before the dialog or this function's frame reference goes away.
  QObject::connect(&dialog, &CompareDialog::HelpRequested, &frame,
                   [&frame] { frame.ShowHelpSection(cmd::kHelpIndexTopic, QStringLiteral("compare")); });
  dialog.exec();
}

void CompareWithFile(CMainFrame& frame) {
  AppContext& ctx = frame.Context();
  const auto path = frame.Ui().ChooseOpenPath(ctx.dataDir, DataFileFilter(ctx.texts));
  if (!path) return;
  RadioImage other;
  // A fresh Document in the chosen file's folder, so opening the file for comparison leaves the
  // open document's own state unchanged.
  Document doc = NewDocument(FolderOf(*path));
  ScratchUi ui(frame.Ui());
  // Any result other than kFileOk ends the command here; the questions OpenDataFile asks go
  // through ScratchUi to the frame's interface.
  if (OpenDataFile(other, doc, *path, ctx.texts, ui) != kFileOk) return;
  ShowDifferences(frame, other, ToQString(FileNameOf(*path)));
}

// The radio is read by the read dialog, as Read Data from Radio reads it, into the
// transfer image only: the open data set stays as it is.
void CompareWithRadio(CMainFrame& frame) {
  AppContext& ctx = frame.Context();
  // False from the read dialog ends the command with no comparison.
  if (!RunCompareReadDialog(frame, &frame)) return;
  RadioImage radio = ctx.image;
  // FinishRead runs on a copy, so ctx.image stays as the read dialog left it.
  FinishRead(radio);
  ShowDifferences(frame, radio, ctx.Tr(msg::kCompareOther));
}

}  // namespace

void ImportChannelsFile(CMainFrame& frame, const std::string& path) { ImportChannelsFrom(frame, path, false); }

bool RunExchangeCommand(CMainFrame& frame, int command) {
  AppContext& ctx = frame.Context();
  // True means the command was handled here, even when the user cancelled one of its dialogs.
  switch (command) {
    case cmd::kPrint: {
      // What the status bar said before is not about this report.
      frame.ShowStatusMessage({});
      QString printer;
      // The print dialog is offered the PDF path beside the data file for printing to a file;
      // `printer` receives the name shown in the status message.
      if (PrintWithDialog(&frame, CurrentReport(ctx), ctx.texts, PlainMenuText(ctx.Tr(msg::kMenuPrint)), &printer,
                          ToQString(ReportPdfPath(ctx))))
        frame.ShowStatusMessage(ToQString(FormatText(ctx.texts.Text(msg::kReportPrinted), {printer.toStdString()})));
      break;
    }
    case cmd::kPrintPreview:
      PreviewReport(&frame, CurrentReport(ctx), ctx.texts, PlainMenuText(ctx.Tr(msg::kMenuPrintPreview)));
      break;
    case cmd::kExportPdf: ExportPdf(frame); break;
    case cmd::kExportChannels: ExportChannels(frame); break;
    case cmd::kImportChannels: ImportChannels(frame); break;
    case cmd::kCompareFile: CompareWithFile(frame); break;
    case cmd::kCompareRadio: CompareWithRadio(frame); break;
    default: return false;
  }
  return true;
}

}  // namespace qrt
