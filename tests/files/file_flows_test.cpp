/*
 * Runs the user-level file operations (new, open, save, save as and their tuning-file
 * counterparts) against a scripted FakeUi and checks what each one shows, writes and changes. The
 * Flows fixture holds a data set with one unsaved edit and snapshots it with its document.
 * ExpectUntouched uses that snapshot to show that a cancelled or failed operation left the image,
 * its saved and transfer copies, and the document's path, title and folder as they were. An
 * operation that replaces the data set first goes through the save-changes prompt, and a Yes goes
 * on only if that save succeeds. TuningFlows checks the same prompt, open and save rules for
 * tuning documents.
 */
#include "files/file_flows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "files/file_layout.h"
#include "files_test_util.h"
#include "lang/messages.h"
#include "model/channels.h"

namespace qrt {
namespace {

using testing::En;
using testing::FakeUi;
using testing::FreshImage;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::Texts;
using testing::WriteBytes;

// A data set with an unsaved change, its document, and a scripted user.
class Flows : public ::testing::Test {
 protected:
  void SetUp() override {
    image = FreshImage();
    doc = NewDocument(dir.str());
    // The edit comes after NewDocument, so IsModified is true and the prompt has something to ask.
    image.working[area::EmbeddedMessage.offset] = 'X';  // an unsaved edit
    // The snapshots are taken after the edit, so ExpectUntouched compares against the edited,
    // unsaved state.
    before = image;
    docBefore = doc;
  }
  void ExpectUntouched() {
    EXPECT_EQ(image.working, before.working);
    EXPECT_EQ(image.saved, before.saved);
    EXPECT_EQ(image.transfer, before.transfer);
    EXPECT_EQ(doc.path, docBefore.path);
    EXPECT_EQ(doc.title, docBefore.title);
    EXPECT_EQ(doc.dataDir, docBefore.dataDir);
  }
  // A valid data file whose image differs from the one in memory.
  std::string OtherFile(const std::string& name) {
    // Name index 0 differs from the fixture's index 1, so a loaded file can be told by its model
    // as well as by its message byte.
    RadioImage other = FreshImage(0);
    other.working[area::EmbeddedMessage.offset] = 'O';
    other.working[area::Features.offset + feature::kTimeOutTimer] = 13;  // corrected on load
    const std::string path = dir / name;
    // The stored 13 reads back as 12 after the load's fix-up.
    EXPECT_EQ(WriteDataFile(other, path), kFileOk);
    return path;
  }

  ScratchDir dir;
  RadioImage image, before;
  Document doc, docBefore;
  FakeUi ui;
};

TEST_F(Flows, NewDocumentStartsWithTheDefaultNameInTheDataFolder) {
  // A new document's path is the data folder plus the default name; its title is the name alone.
  EXPECT_EQ(doc.path, dir / "qrt506M.dat");
  EXPECT_EQ(doc.title, "qrt506M.dat");
  // Each filter is the language text for the file type followed by its pattern.
  EXPECT_EQ(DataFileFilter(Texts()), En(msg::kDataFileType) + " (*.dat)");
  EXPECT_EQ(TuningFileFilter(Texts()), En(msg::kTuningFileType) + " (*.tun)");
}

TEST_F(Flows, SaveChangesPromptIsNotShownWhenNothingChanged) {
  image.MarkSaved();
  // false lets the caller go on; with nothing modified, no box is shown.
  EXPECT_FALSE(PromptSaveChanges(image, doc, Texts(), ui));
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Flows, SaveChangesPromptAsksWithThePath) {
  ui.answers = {Answer::kNo};
  // No lets the operation go on (false) without saving, and the edit stays in memory.
  EXPECT_FALSE(PromptSaveChanges(image, doc, Texts(), ui));
  ASSERT_EQ(ui.shown.size(), 1u);
  const MessageBox& box = ui.shown[0];
  EXPECT_EQ(box.number, msg::kSaveChanges);
  // The text is the language text, a space and the quoted document path, then "?".
  EXPECT_EQ(box.text, En(msg::kSaveChanges) + " \"" + doc.path + "\"?");
  EXPECT_EQ(box.caption, "QRT-506M");
  EXPECT_EQ(box.buttons, Buttons::kYesNoCancel);
  EXPECT_EQ(box.icon, Icon::kQuestion);
  ExpectUntouched();
}

TEST_F(Flows, CancelInTheSaveChangesPromptLeavesEverything) {
  ui.answers = {Answer::kCancel};
  ui.openPath = OtherFile("other.dat");
  // Cancel stops before the open dialog, so the other file is never read.
  EXPECT_EQ(FileOpen(image, doc, Texts(), ui), kFileCancelled);
  EXPECT_EQ(ui.openDialogs, 0);
  ExpectUntouched();
  EXPECT_TRUE(image.IsModified());
}

// Yes means "keep my changes": when that save does not happen, the operation that asked
// must not go on and replace the data set.
TEST_F(Flows, YesWithCancelledSaveStopsTheOperation) {
  ui.answers = {Answer::kYes};
  ui.savePath = std::nullopt;  // the save dialog is cancelled
  ui.openPath = OtherFile("other.dat");
  EXPECT_EQ(FileOpen(image, doc, Texts(), ui), kFileCancelled);
  // Yes led to one save dialog; it returned no path, so the open dialog is never reached.
  EXPECT_EQ(ui.saveDialogs, 1);
  EXPECT_EQ(ui.openDialogs, 0);
  ExpectUntouched();
  EXPECT_TRUE(image.IsModified());
}

TEST_F(Flows, YesWithFailedSaveStopsTheOperation) {
  // FileNew's question has Ok and Cancel buttons, so it takes the first scripted answer.
  ui.answers = {Answer::kOk, Answer::kYes};  // FileNew's question, then the prompt
  ui.savePath = dir / "no/such/folder/x.dat";
  EXPECT_EQ(FileNew(image, doc, Texts(), ui), kFileCancelled);
  // The failed save shows kCannotSave and FileNew stops there.
  EXPECT_EQ(ui.Numbers(), (std::vector<int>{msg::kNewDataSet, msg::kSaveChanges, msg::kCannotSave}));
  ExpectUntouched();
}

TEST_F(Flows, YesWithSuccessfulSaveGoesOn) {
  ui.answers = {Answer::kYes};
  ui.savePath = dir / "mine";  // no extension: ".dat" is added
  ui.openPath = OtherFile("other.dat");
  ASSERT_EQ(FileOpen(image, doc, Texts(), ui), kFileOk);
  // The save made before the open holds the edited image, not the file opened afterwards.
  const auto saved = ReadBytes(dir / "mine.dat");
  const auto expected = BuildDataFile(before);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), expected.begin(), expected.end()));
  // The document now names the opened file, not the one just saved.
  EXPECT_EQ(doc.path, dir / "other.dat");
}

TEST_F(Flows, OpenReplacesTheDataSetAndMarksItSaved) {
  image.MarkSaved();
  ui.openPath = OtherFile("other.dat");
  ASSERT_EQ(FileOpen(image, doc, Texts(), ui), kFileOk);
  // The open dialog starts in the document's data folder and filters by the data-file type.
  EXPECT_EQ(ui.lastOpenDir, dir.str());
  EXPECT_EQ(ui.lastFilter, En(msg::kDataFileType) + " (*.dat)");
  EXPECT_EQ(image.working[area::EmbeddedMessage.offset], 'O');
  // Index 0 shows that the model came from the file, since the fixture's image uses index 1.
  EXPECT_EQ(ModelNameIndex(image.Model()), 0);
  EXPECT_EQ(image.working[area::Features.offset + feature::kTimeOutTimer], 12) << "post-load fix-up";
  EXPECT_FALSE(image.IsModified());
  EXPECT_EQ(doc.path, dir / "other.dat");
  EXPECT_EQ(doc.title, "other.dat");
  EXPECT_EQ(ui.imageReplaced, 1);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Flows, FailedOpenChangesNothing) {
  const std::string good = OtherFile("good.dat");
  auto bytes = ReadBytes(good);
  auto foreign = bytes;
  std::memcpy(foreign.data(), "QRT999X", 7);
  WriteBytes(dir / "foreign.dat", foreign);
  auto invalid = bytes;
  // A zero at byte 32 removes the marker, which the open reports with kNotValid.
  invalid[32] = 0;
  WriteBytes(dir / "invalid.dat", invalid);
  // 2000 bytes is short of the 2113 a data file needs.
  WriteBytes(dir / "short.dat", {bytes.begin(), bytes.begin() + 2000});

  const std::pair<std::string, int> cases[] = {{dir / "foreign.dat", msg::kOtherProduct},
                                               {dir / "invalid.dat", msg::kNotValid},
                                               {dir / "short.dat", msg::kFileTruncated},
                                               {dir / "none.dat", msg::kCannotOpenFile}};
  for (const auto& [path, message] : cases) {
    // A fresh FakeUi per case keeps each case's shown messages apart.
    FakeUi fresh;
    fresh.answers = {Answer::kNo};  // discard the unsaved edit
    fresh.openPath = path;
    EXPECT_EQ(FileOpen(image, doc, Texts(), fresh), kFileFailed) << path;
    EXPECT_EQ(fresh.Numbers(), (std::vector<int>{msg::kSaveChanges, message})) << path;
    EXPECT_EQ(fresh.imageReplaced, 0);
    // Even after No, a failed open keeps the edited image and the document.
    ExpectUntouched();
  }
}

TEST_F(Flows, ForeignFileMessageCarriesItsSignature) {
  auto bytes = ReadBytes(OtherFile("good.dat"));
  std::memcpy(bytes.data(), "QRT710\xFF", 7);
  WriteBytes(dir / "q.dat", bytes);
  // OpenDataFile takes a given path, so no prompt and no dialog come first.
  EXPECT_EQ(OpenDataFile(image, doc, dir / "q.dat", Texts(), ui), kFileFailed);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, En(msg::kOtherProduct));  // the test text has no "%s"
  // The text ends at the first 0xFF, so the bytes after it never show.
  EXPECT_EQ(SignatureText(FileSignature{'Q', 'R', 'T', '7', '1', '0', 0xFF, 'x', 'x', 'x'}), "QRT710");
}

TEST_F(Flows, NewAsksFirstAndKeepsTheModel) {
  image = FreshImage(0);
  image.working[area::EmbeddedMessage.offset] = 'X';
  // A read password is set and NoReadPassword cleared, so the reset shows in both.
  image.working[area::ReadPassword.offset] = 0x12;
  SetBits(image.working.data() + area::ModelRecord.offset, model::NoReadPassword, 0);
  doc.path = dir / "old.dat";
  doc.title = "old.dat";
  before = image;

  ui.answers = {Answer::kCancel};
  // Cancel on FileNew's question changes nothing and asks nothing more.
  EXPECT_EQ(FileNew(image, doc, Texts(), ui), kFileCancelled);
  EXPECT_EQ(image.working, before.working);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{msg::kNewDataSet});
  EXPECT_EQ(ui.shown[0].caption, "QRT-506M");
  EXPECT_EQ(ui.shown[0].buttons, Buttons::kOkCancel);
  EXPECT_EQ(ui.shown[0].defaultAnswer, Answer::kCancel);

  FakeUi yes;
  // Ok to start anew, then No to the save-changes prompt, so the edit is dropped unsaved.
  yes.answers = {Answer::kOk, Answer::kNo};
  ASSERT_EQ(FileNew(image, doc, Texts(), yes), kFileOk);
  // The result equals a fresh image of model index 0: the model is kept while the message,
  // password and NoReadPassword bit return to their defaults.
  EXPECT_EQ(image.working, FreshImage(0).working);
  EXPECT_EQ(ModelNameIndex(image.Model()), 0);
  EXPECT_EQ(GetBits(image.working.data() + area::ModelRecord.offset, model::NoReadPassword), 1);
  EXPECT_FALSE(image.IsModified());
  // The document returns to the default name in the data folder, dropping old.dat.
  EXPECT_EQ(doc.path, dir / "qrt506M.dat");
  EXPECT_EQ(doc.title, "qrt506M.dat");
  EXPECT_EQ(yes.imageReplaced, 1);
}

TEST_F(Flows, SaveAsksBeforeReplacingAnExistingFile) {
  // Three bytes at the document's path make the save meet an existing file.
  WriteBytes(doc.path, {1, 2, 3});
  ui.answers = {Answer::kCancel};
  EXPECT_EQ(FileSave(image, doc, Texts(), ui), kFileCancelled);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].number, msg::kFileExists);
  // The warning joins the two language texts with a blank line and ends with " : " and the path.
  EXPECT_EQ(ui.shown[0].text, En(msg::kFileExists) + "\n\n" + En(msg::kReplaceQuestion) + " : " + doc.path);
  EXPECT_EQ(ui.shown[0].caption, En(msg::kWarningCaption));
  EXPECT_EQ(ui.shown[0].buttons, Buttons::kOkCancel);
  EXPECT_EQ(ui.shown[0].defaultAnswer, Answer::kCancel);
  // After Cancel, the existing file keeps its three bytes and the image stays modified.
  EXPECT_EQ(ReadBytes(doc.path), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(image.IsModified());

  FakeUi ok;
  ok.answers = {Answer::kOk};
  // With Ok, the 2113-byte data file replaces it and the image counts as saved.
  ASSERT_EQ(FileSave(image, doc, Texts(), ok), kFileOk);
  EXPECT_EQ(ReadBytes(doc.path).size(), 2113u);
  EXPECT_FALSE(image.IsModified());
}

TEST_F(Flows, SaveAsAddsTheExtensionOnlyWhenTheNameHasNone) {
  // A folder with a dot in its name, to show that only the chosen file name counts.
  std::filesystem::create_directory(dir / "v1.5");
  const std::pair<std::string, std::string> cases[] = {
      {dir / "plain", dir / "plain.dat"},
      {dir / "v1.5/plain", dir / "v1.5/plain.dat"},  // the dot of a folder does not count
      {dir / "name.bak", dir / "name.bak"},
  };
  for (const auto& [chosen, written] : cases) {
    FakeUi fresh;
    fresh.savePath = chosen;
    // No answers are scripted; none of these paths exists yet, so no replace question is asked.
    ASSERT_EQ(FileSaveAs(image, doc, Texts(), fresh), kFileOk) << chosen;
    EXPECT_EQ(ReadBytes(written).size(), 2113u) << written;
    EXPECT_EQ(doc.path, written);
    // Title and data folder follow the path actually written, extension included.
    EXPECT_EQ(doc.title, std::filesystem::path(written).filename().string());
    EXPECT_EQ(doc.dataDir, std::filesystem::path(written).parent_path().string());
    EXPECT_EQ(fresh.documentChanged, 1);
  }
}

TEST_F(Flows, SaveAsAsksWhenTheAddedExtensionHitsAnExistingFile) {
  WriteBytes(dir / "taken.dat", {9});
  // The chosen name has no extension; the replace question is for taken.dat, the name after ".dat"
  // is added.
  ui.savePath = dir / "taken";
  ui.answers = {Answer::kCancel};
  EXPECT_EQ(FileSaveAs(image, doc, Texts(), ui), kFileCancelled);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{msg::kFileExists});
  EXPECT_EQ(ReadBytes(dir / "taken.dat"), std::vector<std::uint8_t>{9});
  ExpectUntouched();
}

class TuningFlows : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = NewTuningDocument(dir.str());
    // Filling the values makes the new tuning document modified.
    doc.data.values.fill(0x33);
  }
  ScratchDir dir;
  TuningDocument doc;
  FakeUi ui;
};

TEST_F(TuningFlows, SaveAsAppendsTunUnlessThatIsTheExtension) {
  EXPECT_EQ(doc.path, dir / "qrt506M.tun");
  // ".tun" is matched without regard to case, so "c.TUN" is kept; any other extension, even
  // ".dat", gets ".tun" appended.
  const std::pair<std::string, std::string> cases[] = {
      {dir / "a", dir / "a.tun"},
      {dir / "b.dat", dir / "b.dat.tun"},
      {dir / "c.TUN", dir / "c.TUN"},
      {dir / "d.tun", dir / "d.tun"},
  };
  for (const auto& [chosen, written] : cases) {
    FakeUi fresh;
    fresh.savePath = chosen;
    ASSERT_EQ(SaveTuningFileAs(doc, Texts(), fresh), kFileOk) << chosen;
    EXPECT_EQ(fresh.lastFilter, En(msg::kTuningFileType) + " (*.tun)");
    // A tuning file is 160 bytes.
    EXPECT_EQ(ReadBytes(written).size(), 160u) << written;
    EXPECT_EQ(doc.path, written);
    EXPECT_FALSE(doc.Modified());
  }
}

TEST_F(TuningFlows, DataFileChosenAsSrgurnFileIsRefused) {
  const std::string dat = dir / "data.dat";
  ASSERT_EQ(WriteDataFile(FreshImage(), dat), kFileOk);
  // Marked saved so no save-changes prompt comes before the open.
  doc.MarkSaved();
  const TuningDocument before = doc;
  ui.openPath = dat;
  EXPECT_EQ(OpenTuningFile(doc, Texts(), ui), kFileFailed);
  // The tuning reader rejects the data file as not valid, and the document keeps its values,
  // identity and path.
  EXPECT_EQ(ui.Numbers(), std::vector<int>{msg::kNotValid});
  EXPECT_EQ(doc.data.values, before.data.values);
  EXPECT_EQ(doc.data.identity, before.data.identity);
  EXPECT_EQ(doc.path, before.path);
}

TEST_F(TuningFlows, OpenLoadsValuesIdentityAndName) {
  TuningData other;
  other.values.fill(0x77);
  other.identity.fill('S');
  ASSERT_EQ(WriteTuningFile(other, dir / "radio.tun"), kFileOk);
  // Marked saved so the open goes straight to the dialog.
  doc.MarkSaved();
  ui.openPath = dir / "radio.tun";
  ASSERT_EQ(OpenTuningFile(doc, Texts(), ui), kFileOk);
  EXPECT_EQ(doc.data.values, other.values);
  EXPECT_EQ(doc.data.identity, other.identity);
  EXPECT_EQ(doc.path, dir / "radio.tun");
  EXPECT_FALSE(doc.Modified());
}

TEST_F(TuningFlows, UnsavedValuesPromptFollowsTheDataFileRules) {
  ASSERT_TRUE(doc.Modified());
  ui.answers = {Answer::kYes};  // save first, then the save dialog is cancelled
  ui.openPath = dir / "whatever.tun";
  EXPECT_EQ(OpenTuningFile(doc, Texts(), ui), kFileCancelled);
  // As with data files, a Yes whose save is cancelled stops before the open dialog.
  EXPECT_EQ(ui.openDialogs, 0);
  EXPECT_EQ(ui.shown.at(0).text, En(msg::kSaveChanges) + " \"" + dir / "qrt506M.tun" + "\"?");
  EXPECT_TRUE(doc.Modified());

  FakeUi cancel;
  cancel.answers = {Answer::kCancel};
  // The prompt itself returns true for Cancel, meaning stop, and false for No.
  EXPECT_TRUE(PromptSaveTuningChanges(doc, Texts(), cancel));
  FakeUi no;
  no.answers = {Answer::kNo};
  EXPECT_FALSE(PromptSaveTuningChanges(doc, Texts(), no));
}

TEST_F(TuningFlows, SaveAsksBeforeReplacingAndReportsWriteFailures) {
  // One byte at the document's path makes the save ask before replacing; Cancel keeps that byte.
  WriteBytes(doc.path, {7});
  ui.answers = {Answer::kCancel};
  EXPECT_EQ(SaveTuningFile(doc, Texts(), ui), kFileCancelled);
  EXPECT_EQ(ReadBytes(doc.path), std::vector<std::uint8_t>{7});

  // A path inside a folder that does not exist makes the write fail.
  doc.path = dir / "gone/x.tun";
  FakeUi fail;
  // No file exists there, so no replace question comes first; the only box is kCannotSave and the
  // document stays modified.
  EXPECT_EQ(SaveTuningFile(doc, Texts(), fail), kFileFailed);
  EXPECT_EQ(fail.Numbers(), std::vector<int>{msg::kCannotSave});
  EXPECT_TRUE(doc.Modified());
}

}  // namespace
}  // namespace qrt
