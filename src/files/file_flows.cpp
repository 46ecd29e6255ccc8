/*
 * Drives the file operations the user starts for data files and srgurn files. New and open first
 * let the save-changes prompt save unsaved work, and the open and save flows ask FileUi for a
 * path. The file is then read or written, and only after success does the flow mark the data saved
 * and move the document to the new path. A failure shows a box from ReadFailureBox or
 * WriteFailureBox and returns kFileFailed, and a cancel returns kFileCancelled. Save As and the
 * save-changes prompt share ChooseSaveTarget, which adds the extension and asks again when that
 * name already exists.
 */
#include "files/file_flows.h"

#include <algorithm>
#include <cstring>

#include "files/atomic_file.h"
#include "files/file_layout.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "model/layout.h"
#include "model/model_info.h"
#include "model/text_bytes.h"
#include "util/text.h"

namespace qrt {
namespace {

// Yes is the default answer; the question names the file the changes would be saved to.
MessageBox SaveChangesBox(const LangText& t, const std::string& path) {
  MessageBox box;
  box.number = msg::kSaveChanges;
  box.text = FormatText("%s \"%s\"?", {t.Text(msg::kSaveChanges), path});
  box.caption = kAppCaption;
  box.icon = Icon::kQuestion;
  box.buttons = Buttons::kYesNoCancel;
  box.defaultAnswer = Answer::kYes;
  return box;
}

// Asks before a file is replaced; true when the user agreed (or nothing is there).
bool MayReplace(const std::string& path, const LangText& t, Prompt& ui) {
  if (!PathExists(path)) return true;
  const std::string text = FormatText("%s\n\n%s : %s", {t.Text(msg::kFileExists), t.Text(msg::kReplaceQuestion), path});
  // Only OK counts as agreement; any other answer refuses the replacement.
  return ui.Show(WarningBox(t, msg::kFileExists, Buttons::kOkCancel, text)) == Answer::kOk;
}

// Only the file name is searched, so a dot in a folder name, as in "my.dir/file", does not count.
bool HasDot(const std::string& path) { return FileNameOf(path).find('.') != std::string::npos; }

bool HasExtension(const std::string& path, std::string_view ext) {
  const std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  // The extension is what follows the last dot and must match `ext` in length and, ignoring case,
  // letter by letter: "SET.DAT" matches "dat", but "x.data" (4 letters) and "x.da" do not.
  if (dot == std::string::npos || name.size() - dot - 1 != ext.size()) return false;
  return std::equal(ext.begin(), ext.end(), name.begin() + static_cast<std::ptrdiff_t>(dot) + 1,
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

// A save dialog asked before replacing the name it returned; when the program then adds
// an extension, the final name may be another existing file, which is asked about here.
std::optional<std::string> ChooseSaveTarget(const std::string& startPath, const std::string& filter, const char* ext,
                                            bool appendWhenNoDot, const LangText& t, FileUi& ui) {
  auto chosen = ui.ChooseSavePath(startPath, filter, ext);
  // An empty path is treated as a cancel.
  if (!chosen || chosen->empty()) return std::nullopt;
  std::string path = *chosen;
  // Data files (appendWhenNoDot true) get ".dat" only when the name has no dot, so "a.b" stays
  // "a.b". Srgurn files get ".tun" unless the name already ends in it, so "a.b" becomes "a.b.tun".
  const bool append = appendWhenNoDot ? !HasDot(path) : !HasExtension(path, ext);
  if (append) {
    path += ".";
    path += ext;
    if (!MayReplace(path, t, ui)) return std::nullopt;
  }
  return path;
}

}  // namespace

Document NewDocument(const std::string& dataDir) {
  Document doc;
  doc.dataDir = dataDir;
  // dataDir is set first because ResetDocumentName builds the path from it.
  ResetDocumentName(doc);
  return doc;
}

void ResetDocumentName(Document& doc) {
  doc.path = JoinPath(doc.dataDir, kDefaultDataFileName);
  doc.title = kDefaultDataFileName;
}

std::string DataFileFilter(const LangText& t) { return FormatText("%s (*.dat)", {t.Text(msg::kDataFileType)}); }
std::string TuningFileFilter(const LangText& t) { return FormatText("%s (*.tun)", {t.Text(msg::kTuningFileType)}); }

void NewDataSet(RadioImage& image, const ModelRecord& model) {
  ModelRecord record = model;
  image.ClearImage();
  // The password bits are set on a copy, so the caller's record is left as it was.
  SetBits(record.data(), model::NoReadPassword, 1);
  SetBits(record.data(), model::NoOverwritePassword, 1);
  image.SetModel(record);
  image.InitDefaults(false);
  // MarkSaved comes last, so the fresh defaults count as unchanged and raise no save prompt.
  image.MarkSaved();
}

std::string SignatureText(const FileSignature& signature) {
  return PrintableText(signature.data(), signature.size(), FfByte::kEnds);
}

MessageBox ReadFailureBox(FileResult result, const FileSignature& signature, const std::string& path,
                          const LangText& t) {
  switch (result) {
    case kFileCannotOpen: return ErrorBox(t, msg::kCannotOpenFile);
    case kFileForeign: {
      const std::string sig = SignatureText(signature);
      // A foreign signature containing kFamilyPrefix is reported as another product, any other as
      // not this program's file; either message shows the signature text.
      const int number = sig.find(filehdr::kFamilyPrefix) != std::string::npos ? msg::kOtherProduct : msg::kNotOurFile;
      return ErrorBox(t, number, FormatText(t.Text(number), {sig}));
    }
    case kFileTruncated: return ErrorBox(t, msg::kFileTruncated, FormatText(t.Text(msg::kFileTruncated), {path}));
    case kFileNotRegular: return ErrorBox(t, msg::kNotRegularOpen, FormatText(t.Text(msg::kNotRegularOpen), {path}));
    // Model and marker failures, and any result not listed, share the plain not-valid message.
    case kFileModelInvalid:
    case kFileMarkerMissing:
    default: return ErrorBox(t, msg::kNotValid);
  }
}

MessageBox WriteFailureBox(int sysError, const std::string& path, const LangText& t) {
  // kNotRegularFile gets its own message without a system error text; every other value is shown
  // through SystemErrorText.
  if (sysError == kNotRegularFile)
    return ErrorBox(t, msg::kNotRegularSave, FormatText(t.Text(msg::kNotRegularSave), {path}));
  return ErrorBox(t, msg::kCannotSave, FormatText(t.Text(msg::kCannotSave), {path, SystemErrorText(sysError)}));
}

bool PromptSaveChanges(RadioImage& image, Document& doc, const LangText& t, FileUi& ui) {
  // An unmodified image needs no question, and the caller goes on.
  if (!image.IsModified()) return false;
  switch (ui.Show(SaveChangesBox(t, doc.path))) {
    case Answer::kNo: return false;
    // Yes runs Save As, so the user chooses the target even when the document already has a path.
    case Answer::kYes:
      // Going on after a save that did not happen would lose the changes the user just
      // asked to keep.
      return FileSaveAs(image, doc, t, ui) != kFileOk;
    // Cancel, or any answer other than Yes or No, stops the caller.
    default: return true;
  }
}

FileResult FileNew(RadioImage& image, Document& doc, const LangText& t, FileUi& ui) {
  MessageBox ask = WarningBox(t, msg::kNewDataSet, Buttons::kOkCancel);
  ask.caption = kAppCaption;  // the file prompts carry the program's name
  // The warning comes before the save prompt, so cancelling it asks nothing about saving and
  // leaves the image as it was.
  if (ui.Show(ask) != Answer::kOk) return kFileCancelled;
  if (PromptSaveChanges(image, doc, t, ui)) return kFileCancelled;
  // The new data set is of the model now loaded.
  NewDataSet(image, image.Model());
  ResetDocumentName(doc);
  ui.ImageReplaced();
  ui.DocumentChanged();
  return kFileOk;
}

FileResult FileOpen(RadioImage& image, Document& doc, const LangText& t, FileUi& ui) {
  if (PromptSaveChanges(image, doc, t, ui)) return kFileCancelled;
  const auto path = ui.ChooseOpenPath(doc.dataDir, DataFileFilter(t));
  if (!path || path->empty()) return kFileCancelled;
  return OpenDataFile(image, doc, *path, t, ui);
}

FileResult OpenDataFile(RadioImage& image, Document& doc, const std::string& path, const LangText& t, FileUi& ui) {
  FileSignature signature{};
  // ReadDataFile fills only image.transfer, so on failure the working image and the document stay
  // as they were.
  const FileResult result = ReadDataFile(image, path, &signature);
  if (result != kFileOk) {
    ui.Show(ReadFailureBox(result, signature, path, t));
    return kFileFailed;
  }
  image.CommitTransfer();
  PostLoadFixup(image);
  // MarkSaved follows PostLoadFixup, so whatever the fixup changes counts as the loaded state and
  // raises no save prompt.
  image.MarkSaved();
  doc.path = path;
  doc.title = FileNameOf(path);
  // dataDir follows the file so that the next dialog starts beside it.
  doc.dataDir = FolderOf(path);
  ui.ImageReplaced();
  ui.DocumentChanged();
  return kFileOk;
}

FileResult FileSave(RadioImage& image, Document& doc, const LangText& t, FileUi& ui) {
  // Save asks whenever its path exists, even when that file is the one last saved.
  if (!MayReplace(doc.path, t, ui)) return kFileCancelled;
  if (const FileWriteResult written = WriteDataFile(image, doc.path); written != kFileOk) {
    ui.Show(WriteFailureBox(written.sysError, doc.path, t));
    return kFileFailed;
  }
  // The image is marked saved only after a successful write; the document's path is unchanged.
  image.MarkSaved();
  return kFileOk;
}

FileResult FileSaveAs(RadioImage& image, Document& doc, const LangText& t, FileUi& ui) {
  const auto path = ChooseSaveTarget(doc.path, DataFileFilter(t), kDataFileExt, true, t, ui);
  if (!path) return kFileCancelled;
  if (const FileWriteResult written = WriteDataFile(image, *path); written != kFileOk) {
    ui.Show(WriteFailureBox(written.sysError, *path, t));
    return kFileFailed;
  }
  image.MarkSaved();
  // The document moves to the new path only after the write succeeded, so a failed Save As keeps
  // the old name.
  doc.path = *path;
  doc.title = FileNameOf(*path);
  doc.dataDir = FolderOf(*path);
  // ImageReplaced is not signalled because the image itself did not change.
  ui.DocumentChanged();
  return kFileOk;
}

TuningDocument NewTuningDocument(const std::string& dataDir) {
  TuningDocument doc;
  // Unlike Document, no title or folder is kept; the open dialog starts in the folder of path.
  doc.path = JoinPath(dataDir, kDefaultTuningFileName);
  return doc;
}

bool PromptSaveTuningChanges(TuningDocument& doc, const LangText& t, FileUi& ui) {
  if (!doc.Modified()) return false;
  switch (ui.Show(SaveChangesBox(t, doc.path))) {
    case Answer::kNo: return false;
    // As in PromptSaveChanges, Yes goes through Save As, and a cancelled or failed save stops the
    // caller.
    case Answer::kYes: return SaveTuningFileAs(doc, t, ui) != kFileOk;
    default: return true;
  }
}

FileResult OpenTuningFile(TuningDocument& doc, const LangText& t, FileUi& ui) {
  if (PromptSaveTuningChanges(doc, t, ui)) return kFileCancelled;
  // The dialog starts in the folder of the current srgurn file.
  const auto path = ui.ChooseOpenPath(FolderOf(doc.path), TuningFileFilter(t));
  if (!path || path->empty()) return kFileCancelled;
  return OpenTuningFilePath(doc, *path, t, ui);
}

FileResult OpenTuningFilePath(TuningDocument& doc, const std::string& path, const LangText& t, FileUi& ui) {
  FileSignature signature{};
  const FileResult result = ReadTuningFile(doc.data, path, &signature);
  if (result != kFileOk) {
    ui.Show(ReadFailureBox(result, signature, path, t));
    return kFileFailed;
  }
  // The values just read become the saved state, so Modified() stays false until they are edited.
  doc.MarkSaved();
  doc.path = path;
  return kFileOk;
}

FileResult SaveTuningFile(TuningDocument& doc, const LangText& t, FileUi& ui) {
  if (!MayReplace(doc.path, t, ui)) return kFileCancelled;
  if (const FileWriteResult written = WriteTuningFile(doc.data, doc.path); written != kFileOk) {
    ui.Show(WriteFailureBox(written.sysError, doc.path, t));
    return kFileFailed;
  }
  doc.MarkSaved();
  return kFileOk;
}

FileResult SaveTuningFileAs(TuningDocument& doc, const LangText& t, FileUi& ui) {
  // With false, ".tun" is added unless the name already ends in it, whatever dots the name has.
  const auto path = ChooseSaveTarget(doc.path, TuningFileFilter(t), kTuningFileExt, false, t, ui);
  if (!path) return kFileCancelled;
  if (const FileWriteResult written = WriteTuningFile(doc.data, *path); written != kFileOk) {
    ui.Show(WriteFailureBox(written.sysError, *path, t));
    return kFileFailed;
  }
  doc.MarkSaved();
  // The path changes only after a successful write.
  doc.path = *path;
  return kFileOk;
}

}  // namespace qrt
