#pragma once
// The user-level file operations: new, open, save, save as and the save-changes prompt for
// data files, and open/save for srgurn data files. They ask the user through FileUi and
// report failures as message boxes; whatever fails or is cancelled leaves the data set in
// memory (and the file on disk) as it was.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "files/data_file.h"
#include "files/tuning_file.h"
#include "lang/message_box.h"
#include "lang/messages.h"
#include "model/radio_image.h"

namespace qrt {

class LangText;

inline constexpr const char* kDefaultDataFileName = "qrt506M.dat";
inline constexpr const char* kDefaultTuningFileName = "qrt506M.tun";
inline constexpr const char* kDataFileExt = "dat";
inline constexpr const char* kTuningFileExt = "tun";

// The document: which file the data set belongs to. It is modified exactly when the
// image is (RadioImage::IsModified).
struct Document {
  std::string path;     // current data file (initially qrt506M.dat in the data folder)
  std::string title;    // its file name
  std::string dataDir;  // folder the file dialogs start in; follows the last file opened or saved
};
Document NewDocument(const std::string& dataDir);
void ResetDocumentName(Document& doc);  // back to qrt506M.dat in the data folder

class FileUi : public Prompt {
 public:
  // An existing file to open, starting in `dir`; `filter` is a name filter such as
  // "Data file (*.dat)". nullopt when the user cancels.
  virtual std::optional<std::string> ChooseOpenPath(const std::string& dir, const std::string& filter) = 0;
  // The same with a check box labelled `option` beside the file list; `checked` gives its
  // state when the dialog opens and takes it when it closes. Without a place for it the
  // box stays as it was.
  virtual std::optional<std::string> ChooseOpenPathWithOption(const std::string& dir, const std::string& filter,
                                                              const std::string& option, bool& checked) {
    (void)option;
    (void)checked;
    return ChooseOpenPath(dir, filter);
  }
  // A file to save to, starting at `startPath`; the dialog itself asks before replacing a
  // file it shows. nullopt when the user cancels.
  virtual std::optional<std::string> ChooseSavePath(const std::string& startPath, const std::string& filter,
                                                    const std::string& defaultExt) = 0;
  // The working image was replaced as a whole (new, open): editors reload.
  virtual void ImageReplaced() {}
  // The document's path or title changed: the caption follows.
  virtual void DocumentChanged() {}
};

// "Data file (*.dat)" and "Srgurn data file (*.tun)" with the language's file-type names.
std::string DataFileFilter(const LangText& t);
std::string TuningFileFilter(const LangText& t);

// A fresh data set of `model`: cleared image, the model record without passwords, the
// defaults of a new data set, recorded as saved.
void NewDataSet(RadioImage& image, const ModelRecord& model);

// The file's first ten bytes as text: each 0xFF (or 0) ends it, other unprintable bytes
// show as "?".
std::string SignatureText(const FileSignature& signature);
// The box for a failed ReadDataFile / ReadTuningFile result.
MessageBox ReadFailureBox(FileResult result, const FileSignature& signature, const std::string& path,
                          const LangText& t);
// The box for a failed write: the path and the system's text for `sysError`.
MessageBox WriteFailureBox(int sysError, const std::string& path, const LangText& t);

// Asks to save unsaved changes. Returns true when the operation that asked must stop: the
// user chose Cancel, or chose Yes and the save was cancelled or failed.
bool PromptSaveChanges(RadioImage& image, Document& doc, const LangText& t, FileUi& ui);

// The flows return kFileOk when the operation went through, kFileCancelled when the user
// cancelled it (no message shown), or kFileFailed after showing why it failed; on either
// of the last two the data set in memory and the file on disk are as they were.
FileResult FileNew(RadioImage& image, Document& doc, const LangText& t, FileUi& ui);
FileResult FileOpen(RadioImage& image, Document& doc, const LangText& t, FileUi& ui);
// The part of FileOpen after the file was chosen.
FileResult OpenDataFile(RadioImage& image, Document& doc, const std::string& path, const LangText& t, FileUi& ui);
FileResult FileSave(RadioImage& image, Document& doc, const LangText& t, FileUi& ui);
FileResult FileSaveAs(RadioImage& image, Document& doc, const LangText& t, FileUi& ui);

// Srgurn data as the Srgurn Data dialog holds it.
struct TuningDocument {
  TuningData data;
  std::array<std::uint8_t, 64> savedValues{};  // the values at the last read, open or save
  std::string path;                            // initially qrt506M.tun in the data folder
  bool Modified() const { return data.values != savedValues; }
  void MarkSaved() { savedValues = data.values; }
};
TuningDocument NewTuningDocument(const std::string& dataDir);

// As PromptSaveChanges, for the srgurn values; the prompt names the srgurn file.
bool PromptSaveTuningChanges(TuningDocument& doc, const LangText& t, FileUi& ui);
// Asks to save unsaved values, then lets the user choose a file and loads it. The srgurn
// flows return kFileOk, kFileCancelled or kFileFailed, as the data file's do.
FileResult OpenTuningFile(TuningDocument& doc, const LangText& t, FileUi& ui);
FileResult OpenTuningFilePath(TuningDocument& doc, const std::string& path, const LangText& t, FileUi& ui);
FileResult SaveTuningFile(TuningDocument& doc, const LangText& t, FileUi& ui);
FileResult SaveTuningFileAs(TuningDocument& doc, const LangText& t, FileUi& ui);

}  // namespace qrt
