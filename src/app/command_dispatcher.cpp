// What the main window's commands do: file and radio operations through the core flows,
// the set-up dialogs, help and the view commands.
#include "app/command_dispatcher.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/about_dialog.h"
#include "app/dropped_file.h"
#include "app/editor_frames.h"
#include "app/exchange_commands.h"
#include "app/fonts.h"
#include "app/language_dialog.h"
#include "app/main_frame.h"
#include "app/model_dialog.h"
#include "app/qt_translations.h"
#include "app/recent_files.h"
#include "comm/operations.h"
#include "history/history_flows.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_app.h"
#include "lang/msg_common.h"
#include "lang/msg_desktop.h"
#include "lang/msg_history.h"
#include "lang/msg_menus.h"
#include "tools/history_dialog.h"
#include "tools/off_thread.h"
#include "tools/radio_dialogs.h"
#include "tools/radio_test_dialog.h"
#include "tools/srgurn_dialog.h"
#include "tools/station_window.h"
#include "ui/commands.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"

namespace qrt {

CCommandDispatcher::CCommandDispatcher(CMainFrame& frame, AppContext& ctx) : frame_(frame), ctx_(ctx) {}

// Every command passes through here. Commands that open an editor return early, and commands that
// ReadsData names stop if the pending edits cannot be committed. The rest go through the switch,
// and command states are refreshed once more at the end.
void CCommandDispatcher::Run(int command) {
  // A disabled action blocks the command only if a fresh state update still finds it disabled. A
  // command with no action skips this check.
  if (QAction* a = frame_.Action(command); a && !a->isEnabled()) {
    // A key or a posted command may arrive before the once-a-second update caught up.
    frame_.UpdateCommandStates();
    if (!a->isEnabled()) return;
  }
  if (cmd::IsEditorOpenCommand(command)) {
    frame_.OpenEditor(command);
    frame_.UpdateCommandStates();
    return;
  }
  // Values still being typed must be stored in the image before such a command reads it. If
  // committing fails, the command does not run at all.
  if (cmd::ReadsData(command) && !frame_.CommitEditors()) return;
  // A command that changes the data itself names the undo step it makes.
  const auto clearLabel = qScopeGuard([this] { commandLabel_.clear(); });
  // Only the channel import sets a label here. The guard above clears it on every way out of Run,
  // including early returns from the handlers.
  if (command == cmd::kImportChannels) commandLabel_ = PlainMenuText(frame_.Action(command)->text());
  switch (command) {
    case cmd::kNew: OnFileNew(); break;
    case cmd::kOpen: OnFileOpen(); break;
    case cmd::kSave: OnFileSave(); break;
    case cmd::kSaveAs: OnFileSaveAs(); break;
    case cmd::kExit: frame_.close(); break;
    case cmd::kModelInfo: OnModelInfo(); break;
    case cmd::kUndo:
    case cmd::kRedo: OnUndoRedo(command == cmd::kRedo); break;
    case cmd::kRead: OnReadRadio(); break;
    case cmd::kWrite: OnWriteRadio(); break;
    case cmd::kStation: RunStationWindow(frame_, &frame_); break;
    case cmd::kRadioHistory: OnRadioHistory(); break;
    case cmd::kRadioInfo: RunRadioInfoDialog(frame_, &frame_); break;
    case cmd::kTestMode:
      if (frame_.CommitEditors()) RunTestModeDialog(frame_, &frame_);
      break;
    case cmd::kSrgurn: RunSrgurnDialog(frame_, frame_.Ui(), &frame_); break;
    case cmd::kCommPort: OnCommPort(); break;
    case cmd::kLanguage: OnLanguageSetup(); break;
    case cmd::kTreeView:
    case cmd::kToolBar:
    case cmd::kStatusBar: ToggleView(command); break;
    case cmd::kCascade:
    case cmd::kTileHorz:
    case cmd::kTileVert:
    case cmd::kArrange: frame_.ArrangeWindows(command); break;
    case cmd::kCloseAll: frame_.CloseAllEditors(true); break;
    case cmd::kHelpTopics: frame_.ShowHelp(cmd::kHelpIndexTopic); break;
    case cmd::kAbout: ShowAboutBox(ctx_, &frame_); break;
    case cmd::kSupportReport: RunSaveSupportReport(frame_, &frame_); break;
    default:
      // Anything the switch does not name is offered first to the data exchange commands. If none
      // of them takes it, it goes to the active editor.
      if (!RunExchangeCommand(frame_, command)) OnEditorCommand(command);
      break;
  }
  frame_.UpdateCommandStates();
}

// ---- Document ---------------------------------------------------------------------

Document CCommandDispatcher::Doc() const {
  // A Document is rebuilt from the context on each call rather than kept. Its title is the file
  // name part of the current path, so a path ending in "/radio.dat" gives the title "radio.dat".
  Document d;
  d.path = ctx_.filePath;
  d.title = QFileInfo(QString::fromStdString(ctx_.filePath)).fileName().toStdString();
  d.dataDir = ctx_.dataDir;
  return d;
}

// Copies back what a file flow changed in the Document. The title is not stored, since Doc derives
// it again. The data folder keeps its trailing slash, so "/data" becomes "/data/", while an empty
// folder stays empty.
void CCommandDispatcher::StoreDoc(const Document& doc) {
  ctx_.filePath = doc.path;
  ctx_.dataDir = doc.dataDir;
  if (!ctx_.dataDir.empty() && ctx_.dataDir.back() != '/') ctx_.dataDir += '/';
}

void CCommandDispatcher::OnFileNew() {
  Document doc = Doc();
  const FileResult r = FileNew(ctx_.image, doc, ctx_.texts, frame_.Ui());
  // The document is stored and the title updated before the result is checked. Whatever the flow
  // changed in the document is kept, even when it failed or was cancelled.
  StoreDoc(doc);
  frame_.UpdateTitle();
  if (r != kFileOk) return;
  // A new data set starts a fresh undo history based on the new working image.
  ctx_.history.Reset(ctx_.image.working);
  frame_.RefreshAllEditors();
  frame_.RebuildTree();
  frame_.OpenEditor(cmd::kChannelInfo);
}

void CCommandDispatcher::OnFileOpen() {
  Document doc = Doc();
  const FileResult r = FileOpen(ctx_.image, doc, ctx_.texts, frame_.Ui());
  StoreDoc(doc);
  frame_.UpdateTitle();
  if (r != kFileOk) return;
  ctx_.history.Reset(ctx_.image.working);
  RememberFile(ctx_.filePath);
  frame_.AfterWholeImageChange(true);
}

void CCommandDispatcher::OnFileSave() {
  Document doc = Doc();
  const FileResult r = FileSave(ctx_.image, doc, ctx_.texts, frame_.Ui());
  StoreDoc(doc);
  frame_.UpdateTitle();
  if (r == kFileOk) ReportSaved();
}

void CCommandDispatcher::OnFileSaveAs() {
  Document doc = Doc();
  const FileResult r = FileSaveAs(ctx_.image, doc, ctx_.texts, frame_.Ui());
  StoreDoc(doc);
  frame_.UpdateTitle();
  if (r == kFileOk) ReportSaved();
}

void CCommandDispatcher::ReportSaved() {
  // Both save commands end here on success. The saved path joins the recent files, and their menu
  // is filled again.
  RememberFile(ctx_.filePath);
  // The title names the file only; where it went is worth saying once.
  frame_.statusBar()->showMessage(ToQString(FormatText(ctx_.texts.Text(msg::kSavedTo), {ctx_.filePath})));
}

// ---- Radio ------------------------------------------------------------------------

void CCommandDispatcher::OnReadRadio() {
  Document doc = Doc();
  // PromptSaveChanges returns true when the read must not go on. The document is stored before
  // that check so anything the prompt changed in it is kept.
  const bool stop = PromptSaveChanges(ctx_.image, doc, ctx_.texts, frame_.Ui());
  StoreDoc(doc);
  frame_.UpdateTitle();
  if (stop) return;
  // A read that did not complete returns here without closing editors, resetting the history or
  // renaming the document.
  if (!RunReadDialog(frame_, &frame_)) {
    frame_.FocusActiveEditor();
    return;
  }
  // Editors are closed before FinishRead works on the image. The history is then reset, and the
  // document gets a name of its own in the data folder through ResetDocumentName.
  frame_.CloseAllEditors();
  FinishRead(ctx_.image);
  ctx_.history.Reset(ctx_.image.working);
  doc = Doc();
  ResetDocumentName(doc);
  StoreDoc(doc);
  frame_.AfterWholeImageChange(false);
  frame_.FocusActiveEditor();
}

void CCommandDispatcher::OnWriteRadio() {
  // Nothing checks the dialog's outcome: the history rebase and the refreshes below follow every
  // write dialog, whether or not anything was written.
  RunWriteDialog(frame_, &frame_);
  // A write may change the data where the radio demands it; that is no step to undo.
  ctx_.history.Rebase(ctx_.image.working);
  frame_.RefreshAllEditors();
  frame_.UpdateTitle();
  frame_.RebuildMenus();
  frame_.FocusActiveEditor();
}

void CCommandDispatcher::OnRadioHistory() {
  HistoryCopy copy;
  std::string radio;
  // The dialog fills copy and radio and says what to do with the chosen copy: open it as the data
  // set, write it back, or nothing.
  switch (RunRadioHistoryDialog(frame_, &frame_, copy, radio)) {
    case CRadioHistoryDialog::Choice::kOpen: OpenHistoryCopy(copy.path); break;
    case CRadioHistoryDialog::Choice::kWriteBack: WriteHistoryCopy(copy.path, copy.name, radio); break;
    case CRadioHistoryDialog::Choice::kNone: break;
  }
  frame_.FocusActiveEditor();
}

void CCommandDispatcher::OpenHistoryCopy(const std::string& path) {
  Document doc = Doc();
  const bool stop = PromptSaveChanges(ctx_.image, doc, ctx_.texts, frame_.Ui());
  StoreDoc(doc);
  frame_.UpdateTitle();
  if (stop) return;
  // The open works on a copy of the document. The name then set from doc never takes the history
  // file's path, so a later save cannot overwrite the kept copy.
  Document opened = doc;
  if (OpenDataFile(ctx_.image, opened, path, ctx_.texts, frame_.Ui()) != kFileOk) return;
  // The copy stays as the history kept it: the data set is saved under a name of its own
  // in the data folder, as after a read.
  ResetDocumentName(doc);
  StoreDoc(doc);
  ctx_.history.Reset(ctx_.image.working);
  frame_.AfterWholeImageChange(true);
}

void CCommandDispatcher::WriteHistoryCopy(const std::string& path, const std::string& name, const std::string& radio) {
  HistoryCopy copy;
  copy.path = path;
  ImageBytes memory{};
  // A copy that cannot be loaded is reported with its name and the radio it belongs to. Nothing is
  // written in that case.
  if (LoadHistoryCopy(copy, memory) != HistoryResult::kOk) {
    frame_.Ui().Show(
        ErrorBox(ctx_.texts, msg::kCopyNotFound, FormatText(ctx_.texts.Text(msg::kCopyNotFound), {name, radio})));
    return;
  }
  // Written back as it was kept, without the fix-ups of an opened file; the open data set
  // stays as it is.
  RunWriteBackDialog(frame_, RestoreImage(memory), radio, name, &frame_);
}

void CCommandDispatcher::OnCommPort() {
  RunPortDialog(frame_, &frame_);
  frame_.UpdatePortPane();
}

void CCommandDispatcher::CheckCableWhenFree() {
  // The box that offered it belongs to an exchange that is still ending (its dialog, its
  // worker): the port dialog comes once the session is free again.
  QTimer::singleShot(50, this, [this] {
    // Checked every 50 ms: while an operation, an exchange, an open port or any modal window
    // remains, it schedules itself again. The timer has this object as context, so no check
    // arrives after it is destroyed.
    if (RadioOperationBusy() || WaitingForExchange() || ctx_.session.Port().IsOpen() ||
        QApplication::activeModalWidget()) {
      CheckCableWhenFree();
      return;
    }
    RunPortDialog(frame_, &frame_, true);
    frame_.UpdatePortPane();
  });
}

// ---- Set-up -----------------------------------------------------------------------

void CCommandDispatcher::OnModelInfo() {
  CModelInfoDlg dlg(ctx_, frame_.Ui(), &frame_);
  // Help from this dialog opens the index topic at its model section.
  connect(&dlg, &CModelInfoDlg::HelpRequested, this,
          [this] { frame_.ShowHelpSection(cmd::kHelpIndexTopic, QStringLiteral("model")); });
  if (dlg.exec() != QDialog::Accepted) return;
  // Only applied changes rename the document and refresh the editors. A history step, labelled
  // with the model info menu text, is recorded after every accepted dialog.
  if (dlg.AppliedFlags() != 0) {
    Document doc = Doc();
    ResetDocumentName(doc);
    StoreDoc(doc);
    frame_.RefreshAllEditors();
  }
  ctx_.history.Record(ctx_.image.working, PlainMenuText(ctx_.Tr(msg::kMenuModelInfo)).toStdString());
  frame_.UpdateTitle();
  frame_.RebuildTree();
}

void CCommandDispatcher::OnUndoRedo(bool redo) {
  // An edit still open in a cell or field is an edit too: it is stored, and undone first.
  if (!frame_.CommitEditors()) return;
  // The current image is recorded first under the frame's change label. That way a just-committed
  // edit is a step of its own, and it is what Undo reverses.
  ctx_.history.Record(ctx_.image.working, frame_.ChangeLabel().toStdString());
  // Undo and Redo work on a copy. The working image is replaced only when they report a step, so a
  // false result leaves everything as it was.
  ImageBytes image = ctx_.image.working;
  if (!(redo ? ctx_.history.Redo(image) : ctx_.history.Undo(image))) return;
  ctx_.image.working = image;
  frame_.RefreshAllEditors();
  frame_.UpdateTitle();
  frame_.RebuildTree();
}

void CCommandDispatcher::OnLanguageSetup() {
  CLanguageDlg dlg(ctx_, &frame_);
  connect(&dlg, &CLanguageDlg::HelpRequested, this, [this] { frame_.ShowHelp(cmd::kHelpIndexTopic); });
  // Nothing happens unless the dialog was accepted with a different selection.
  if (dlg.exec() != QDialog::Accepted || !dlg.SelectionChanged()) return;
  const LanguageEntry entry = dlg.Selected();

  // The new file is checked before anything is given up: a file that fails to load must
  // not leave the program without texts.
  LangText candidate;
  LangHeader header;  // the defaults of a fresh load
  // The candidate keeps the current search path and debug setting, so it finds files and shows
  // texts as the current table does.
  candidate.SetSearchPath(ctx_.texts.SearchPath());
  candidate.SetDebug(ctx_.texts.Debug());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool loaded = candidate.Load(entry.path, header) == LangResult::kOk;
  QApplication::restoreOverrideCursor();
  // A failed load is reported with the candidate's own error text. The current texts, header and
  // language file stay as they were.
  if (!loaded) {
    MessageBox box;
    box.text = LoadErrorText(candidate, entry.path);
    box.caption = kAppCaption;
    box.icon = Icon::kError;
    frame_.Ui().Show(box);
    return;
  }
  // Help windows and editors close before the texts are swapped. Then Qt's translations, fonts,
  // the port pane and every image view are rebuilt in the new language, all under the wait cursor.
  frame_.CloseHelpWindows();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  frame_.CloseAllEditors();
  ctx_.texts = std::move(candidate);
  ctx_.header = header;
  ctx_.languageFile = entry.path;
  UseQtTranslations(LanguageCode(ToQString(ctx_.header.helpFile), ToQString(ctx_.languageFile)));
  RecreateLanguageFonts(ctx_);
  frame_.ApplyFonts();
  frame_.UpdatePortPane();
  frame_.AfterWholeImageChange(false);
  QApplication::restoreOverrideCursor();
}

// ---- Editing commands and windows -------------------------------------------------

void CCommandDispatcher::OnEditorCommand(int command) {
  // Commands no other handler took reach the active editor only if its window is still open, it is
  // a CommandTarget and it enables the command. Otherwise they are dropped without a message.
  auto* frame = qobject_cast<CChildFrame*>(frame_.MdiArea()->activeSubWindow());
  if (!frame || frame->IsClosed()) return;
  if (auto* target = dynamic_cast<CommandTarget*>(frame->Editor()); target && target->CommandEnabled(command))
    target->RunCommand(command);
}

void CCommandDispatcher::ToggleView(int command) {
  // The tree and tool bar commands pick their bars, and any other command picks the status bar.
  // isVisibleTo the frame judges each bar against the frame, not against the screen.
  QWidget* bar = command == cmd::kTreeView  ? static_cast<QWidget*>(frame_.TreeBar())
                 : command == cmd::kToolBar ? static_cast<QWidget*>(frame_.MainToolBar())
                                            : static_cast<QWidget*>(frame_.statusBar());
  bar->setVisible(!bar->isVisibleTo(&frame_));
  // Showing the tree bar also moves the focus into the tree.
  if (command == cmd::kTreeView && bar->isVisibleTo(&frame_)) frame_.Tree()->setFocus();
}

// ---- Ways to a file besides File > Open ---------------------------------------------

void CCommandDispatcher::RememberFile(const std::string& path) {
  RememberRecentFile(path);
  frame_.FillRecentFiles();
}

void CCommandDispatcher::OpenRecentFile(const QString& file) {
  if (!QFileInfo::exists(file)) {
    // A file moved or deleted since: said once, and no longer offered.
    ForgetRecentFile(file);
    frame_.FillRecentFiles();
    const std::string path = file.toStdString();
    frame_.Ui().Show(
        ErrorBox(ctx_.texts, msg::kRecentFileMissing, FormatText(ctx_.texts.Text(msg::kRecentFileMissing), {path})));
    return;
  }
  OpenDataPath(file.toStdString());
}

void CCommandDispatcher::OpenDataPath(const std::string& path) {
  // Shared by recent files and dropped data files. Edits are committed, the save prompt may stop
  // the open, and on success the history is reset and the path remembered.
  if (!frame_.CommitEditors()) return;
  Document doc = Doc();
  if (PromptSaveChanges(ctx_.image, doc, ctx_.texts, frame_.Ui())) {
    StoreDoc(doc);
    frame_.UpdateTitle();
    return;
  }
  const FileResult r = OpenDataFile(ctx_.image, doc, path, ctx_.texts, frame_.Ui());
  StoreDoc(doc);
  frame_.UpdateTitle();
  if (r != kFileOk) return;
  ctx_.history.Reset(ctx_.image.working);
  RememberFile(path);
  frame_.AfterWholeImageChange(true);
  frame_.UpdateCommandStates();
}

void CCommandDispatcher::OpenDroppedFile(const QString& file) {
  const std::string path = file.toStdString();
  // A data file opens as the data set, and an srgurn file goes to its dialog with this path. A
  // channel list is imported as one undo step.
  switch (KindOf(file)) {
    case DroppedKind::kData: OpenDataPath(path); break;
    case DroppedKind::kSrgurn: RunSrgurnDialog(frame_, frame_.Ui(), &frame_, path); break;
    case DroppedKind::kChannels: {
      if (!frame_.CommitEditors()) return;
      // The label is set here because a drop does not pass through Run, whose guard would clear
      // it. It is cleared again right after the import.
      commandLabel_ = PlainMenuText(frame_.Action(cmd::kImportChannels)->text());
      ImportChannelsFile(frame_, path);
      commandLabel_.clear();
      break;
    }
    case DroppedKind::kNone: return;  // refused when it was dragged in
  }
  frame_.UpdateCommandStates();
}

// ---- The end ------------------------------------------------------------------------

bool CCommandDispatcher::ConfirmExit() {
  // Whatever the save question below offers to save includes a value still being typed.
  if (!frame_.CommitEditors()) return false;
  MessageBox ask;
  ask.number = msg::kAskExit;
  ask.text = ctx_.texts.Text(msg::kAskExit);
  ask.caption = ctx_.texts.Text(msg::kConfirmationCaption);
  ask.icon = Icon::kQuestion;
  ask.buttons = Buttons::kOkCancel;
  ask.defaultAnswer = Answer::kOk;
  // Exit needs confirming first: any answer but OK keeps the program running.
  if (frame_.Ui().Show(ask) != Answer::kOk) return false;
  Document doc = Doc();
  // The program may end only if the save prompt did not stop it. The document is stored either
  // way.
  const bool stop = PromptSaveChanges(ctx_.image, doc, ctx_.texts, frame_.Ui());
  StoreDoc(doc);
  return !stop;
}

}  // namespace qrt
