// What the main window's commands do: file and radio operations through the core flows,
// the set-up dialogs, help and the arrangement of the editor windows.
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
#include "app/editor_frames.h"
#include "app/fonts.h"
#include "app/help_window.h"
#include "app/language_dialog.h"
#include "app/main_frame.h"
#include "app/model_dialog.h"
#include "app/qt_translations.h"
#include "comm/operations.h"
#include "lang/format.h"
#include "lang/msg_menus.h"
#include "ui/commands.h"
#include "ui/qt_prompt.h"

#include "app/exchange_commands.h"
#include "history/history_flows.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "tools/history_dialog.h"
#include "tools/off_thread.h"
#include "tools/radio_dialogs.h"
#include "tools/radio_test_dialog.h"
#include "tools/srgurn_dialog.h"
#include "tools/station_window.h"
#include "ui/qt_text.h"

namespace qrt {
namespace {}  // namespace

void CMainFrame::RunCommand(int command) {
  if (QAction* a = Action(command); a && !a->isEnabled()) {
    // A key or a posted command may arrive before the once-a-second update caught up.
    UpdateCommandStates();
    if (!a->isEnabled()) return;
  }
  if (cmd::IsEditorOpenCommand(command)) {
    OpenEditor(command);
    UpdateCommandStates();
    return;
  }
  if (cmd::ReadsData(command) && !CommitEditors()) return;
  // A command that changes the data itself names the undo step it makes.
  const auto clearLabel = qScopeGuard([this] { commandLabel_.clear(); });
  if (command == cmd::kImportChannels) commandLabel_ = PlainMenuText(Action(command)->text());
  switch (command) {
    case cmd::kNew: OnFileNew(); break;
    case cmd::kOpen: OnFileOpen(); break;
    case cmd::kSave: OnFileSave(); break;
    case cmd::kSaveAs: OnFileSaveAs(); break;
    case cmd::kExit: close(); break;
    case cmd::kModelInfo: OnModelInfo(); break;
    case cmd::kUndo:
    case cmd::kRedo: OnUndoRedo(command == cmd::kRedo); break;
    case cmd::kRead: OnReadRadio(); break;
    case cmd::kWrite: OnWriteRadio(); break;
    case cmd::kStation: RunStationWindow(*this, this); break;
    case cmd::kRadioHistory: OnRadioHistory(); break;
    case cmd::kRadioInfo: OnRadioInfo(); break;
    case cmd::kTestMode:
      if (CommitEditors()) RunTestModeDialog(*this, this);
      break;
    case cmd::kSrgurn: RunSrgurnDialog(*this, Ui(), this); break;
    case cmd::kCommPort: OnCommPort(); break;
    case cmd::kLanguage: OnLanguageSetup(); break;
    case cmd::kTreeView:
      treeBar_->setVisible(!treeBar_->isVisibleTo(this));
      if (treeBar_->isVisibleTo(this)) tree_->setFocus();
      break;
    case cmd::kToolBar: toolBar_->setVisible(!toolBar_->isVisibleTo(this)); break;
    case cmd::kStatusBar: statusBar()->setVisible(!statusBar()->isVisibleTo(this)); break;
    case cmd::kCascade:
    case cmd::kTileHorz:
    case cmd::kTileVert:
    case cmd::kArrange: ArrangeWindows(command); break;
    case cmd::kCloseAll: CloseAllEditors(true); break;
    case cmd::kHelpTopics: ShowHelp(cmd::kHelpIndexTopic); break;
    case cmd::kAbout: OnAbout(); break;
    case cmd::kSupportReport: RunSaveSupportReport(*this, this); break;
    default:
      if (!RunExchangeCommand(*this, command)) OnEditorCommand(command);
      break;
  }
  UpdateCommandStates();
}

// ---- Document ---------------------------------------------------------------------

Document CMainFrame::Doc() const {
  Document d;
  d.path = ctx_.filePath;
  d.title = QFileInfo(QString::fromStdString(ctx_.filePath)).fileName().toStdString();
  d.dataDir = ctx_.dataDir;
  return d;
}

void CMainFrame::StoreDoc(const Document& doc) {
  ctx_.filePath = doc.path;
  ctx_.dataDir = doc.dataDir;
  if (!ctx_.dataDir.empty() && ctx_.dataDir.back() != '/') ctx_.dataDir += '/';
}

// The steps after the working image was replaced as a whole (open, read, language).
void CMainFrame::AfterWholeImageChange(bool closeEditors) {
  if (closeEditors) CloseAllEditors();
  // What the status bar said was about the data set that is gone.
  statusBar()->clearMessage();
  RebuildMenus();
  UpdateTitle();
  RebuildTree();
  OpenEditor(cmd::kChannelInfo);
}

void CMainFrame::OnFileNew() {
  Document doc = Doc();
  const FlowResult r = FileNew(ctx_.image, doc, ctx_.texts, Ui());
  StoreDoc(doc);
  UpdateTitle();
  if (r != FlowResult::kDone) return;
  ctx_.history.Reset(ctx_.image.working);
  RefreshAllEditors();
  RebuildTree();
  OpenEditor(cmd::kChannelInfo);
}

void CMainFrame::OnFileOpen() {
  Document doc = Doc();
  const FlowResult r = FileOpen(ctx_.image, doc, ctx_.texts, Ui());
  StoreDoc(doc);
  UpdateTitle();
  if (r != FlowResult::kDone) return;
  ctx_.history.Reset(ctx_.image.working);
  RememberRecentFile(ctx_.filePath);
  AfterWholeImageChange(true);
}

void CMainFrame::OnFileSave() {
  Document doc = Doc();
  const FlowResult r = FileSave(ctx_.image, doc, ctx_.texts, Ui());
  StoreDoc(doc);
  UpdateTitle();
  if (r == FlowResult::kDone) ReportSaved();
}

void CMainFrame::OnFileSaveAs() {
  Document doc = Doc();
  const FlowResult r = FileSaveAs(ctx_.image, doc, ctx_.texts, Ui());
  StoreDoc(doc);
  UpdateTitle();
  if (r == FlowResult::kDone) ReportSaved();
}

void CMainFrame::ReportSaved() {
  RememberRecentFile(ctx_.filePath);
  // The title names the file only; where it went is worth saying once.
  statusBar()->showMessage(ToQString(FormatText(ctx_.texts.Text(msg::kSavedTo), {ctx_.filePath})));
}

bool CMainFrame::CommitEditors() {
  for (CChildFrame* f : Editors()) {
    auto* target = dynamic_cast<CommandTarget*>(f->Editor());
    if (target == nullptr || target->CommitEdits()) continue;
    mdi_->setActiveSubWindow(f);  // the refused value is where the user looks next
    return false;
  }
  return true;
}

// ---- Radio ------------------------------------------------------------------------

void CMainFrame::OnReadRadio() {
  Document doc = Doc();
  const bool stop = PromptSaveChanges(ctx_.image, doc, ctx_.texts, Ui());
  StoreDoc(doc);
  UpdateTitle();
  if (stop) return;
  if (!RunReadDialog(*this, this)) {
    FocusActiveEditor();
    return;
  }
  CloseAllEditors();
  FinishRead(ctx_.image);
  ctx_.history.Reset(ctx_.image.working);
  doc = Doc();
  ResetDocumentName(doc);
  StoreDoc(doc);
  AfterWholeImageChange(false);
  FocusActiveEditor();
}

void CMainFrame::OnWriteRadio() {
  RunWriteDialog(*this, this);
  // A write may change the data where the radio demands it; that is no step to undo.
  ctx_.history.Rebase(ctx_.image.working);
  RefreshAllEditors();
  UpdateTitle();
  RebuildMenus();
  FocusActiveEditor();
}

void CMainFrame::OnRadioHistory() {
  HistoryCopy copy;
  std::string radio;
  switch (RunRadioHistoryDialog(*this, this, copy, radio)) {
    case CRadioHistoryDialog::Choice::kOpen: OpenHistoryCopy(copy.path); break;
    case CRadioHistoryDialog::Choice::kWriteBack: WriteHistoryCopy(copy.path, copy.name, radio); break;
    case CRadioHistoryDialog::Choice::kNone: break;
  }
  FocusActiveEditor();
}

void CMainFrame::OpenHistoryCopy(const std::string& path) {
  Document doc = Doc();
  const bool stop = PromptSaveChanges(ctx_.image, doc, ctx_.texts, Ui());
  StoreDoc(doc);
  UpdateTitle();
  if (stop) return;
  Document opened = doc;
  if (OpenDataFile(ctx_.image, opened, path, ctx_.texts, Ui()) != FlowResult::kDone) return;
  // The copy stays as the history kept it: the data set is saved under a name of its own
  // in the data folder, as after a read.
  ResetDocumentName(doc);
  StoreDoc(doc);
  ctx_.history.Reset(ctx_.image.working);
  AfterWholeImageChange(true);
}

void CMainFrame::WriteHistoryCopy(const std::string& path, const std::string& name, const std::string& radio) {
  HistoryCopy copy;
  copy.path = path;
  ImageBytes memory{};
  if (!LoadHistoryCopy(copy, memory)) {
    Ui().Show(ErrorBox(ctx_.texts, msg::kCopyNotFound, FormatText(ctx_.texts.Text(msg::kCopyNotFound), {name, radio})));
    return;
  }
  // Written back as it was kept, without the fix-ups of an opened file; the open data set
  // stays as it is.
  RunWriteBackDialog(*this, RestoreImage(memory), radio, name, this);
}

void CMainFrame::FocusActiveEditor() {
  activateWindow();
  if (QMdiSubWindow* frame = mdi_->activeSubWindow(); frame != nullptr && frame->widget() != nullptr)
    frame->widget()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::OnRadioInfo() { RunRadioInfoDialog(*this, this); }

void CMainFrame::OnCommPort() {
  RunPortDialog(*this, this);
  UpdatePortPane();
}

void CMainFrame::CheckCableWhenFree() {
  // The box that offered it belongs to an exchange that is still ending (its dialog, its
  // worker): the port dialog comes once the session is free again.
  QTimer::singleShot(50, this, [this] {
    if (RadioOperationBusy() || WaitingForExchange() || ctx_.session.IsOpen() || QApplication::activeModalWidget()) {
      CheckCableWhenFree();
      return;
    }
    RunPortDialog(*this, this, true);
    UpdatePortPane();
  });
}

// ---- Set-up -----------------------------------------------------------------------

void CMainFrame::OnModelInfo() {
  CModelInfoDlg dlg(ctx_, Ui(), this);
  connect(&dlg, &CModelInfoDlg::HelpRequested, this,
          [this] { ShowHelpSection(cmd::kHelpIndexTopic, QStringLiteral("model")); });
  if (dlg.exec() != QDialog::Accepted) return;
  if (dlg.AppliedFlags() != 0) {
    Document doc = Doc();
    ResetDocumentName(doc);
    StoreDoc(doc);
    RefreshAllEditors();
  }
  ctx_.history.Record(ctx_.image.working, PlainMenuText(ctx_.Tr(msg::kMenuModelInfo)).toStdString());
  UpdateTitle();
  RebuildTree();
}

void CMainFrame::OnUndoRedo(bool redo) {
  // An edit still open in a cell or field is an edit too: it is stored, and undone first.
  if (!CommitEditors()) return;
  ctx_.history.Record(ctx_.image.working, ChangeLabel().toStdString());
  ImageBytes image = ctx_.image.working;
  if (!(redo ? ctx_.history.Redo(image) : ctx_.history.Undo(image))) return;
  ctx_.image.working = image;
  RefreshAllEditors();
  UpdateTitle();
  RebuildTree();
}

void CMainFrame::OnLanguageSetup() {
  CLanguageDlg dlg(ctx_, this);
  connect(&dlg, &CLanguageDlg::HelpRequested, this, [this] { ShowHelp(cmd::kHelpIndexTopic); });
  if (dlg.exec() != QDialog::Accepted || !dlg.SelectionChanged()) return;
  const LanguageEntry entry = dlg.Selected();

  // The new file is checked before anything is given up: a file that fails to load must
  // not leave the program without texts.
  LangText candidate;
  LangHeader header;  // the defaults of a fresh load
  candidate.SetSearchPath(ctx_.texts.SearchPath());
  candidate.SetDebug(ctx_.texts.Debug());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool loaded = candidate.Load(entry.path, header);
  QApplication::restoreOverrideCursor();
  if (!loaded) {
    MessageBox box;
    box.text = LoadErrorText(candidate, entry.path);
    box.caption = kAppCaption;
    box.icon = Icon::Error;
    Ui().Show(box);
    return;
  }
  CloseHelpWindows();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CloseAllEditors();
  ctx_.texts = std::move(candidate);
  ctx_.header = header;
  ctx_.languageFile = entry.path;
  UseQtTranslations(LanguageCode(ToQString(ctx_.header.helpFile), ToQString(ctx_.languageFile)));
  RecreateLanguageFonts(ctx_);
  ApplyFonts();
  UpdatePortPane();
  AfterWholeImageChange(false);
  QApplication::restoreOverrideCursor();
}

void CMainFrame::OnAbout() { ShowAboutBox(ctx_, this); }

// ---- Editing commands and windows -------------------------------------------------

void CMainFrame::OnEditorCommand(int command) {
  auto* frame = qobject_cast<CChildFrame*>(mdi_->activeSubWindow());
  if (!frame || frame->IsClosed()) return;
  if (auto* target = dynamic_cast<CommandTarget*>(frame->Editor()); target && target->CommandEnabled(command))
    target->RunCommand(command);
}

void CMainFrame::ArrangeWindows(int command) {
  QList<QMdiSubWindow*> normal;
  QList<QMdiSubWindow*> minimized;
  for (QMdiSubWindow* w : mdi_->subWindowList()) (w->isMinimized() ? minimized : normal).append(w);
  const QRect area = mdi_->viewport()->rect();
  switch (command) {
    case cmd::kCascade: mdi_->cascadeSubWindows(); break;
    case cmd::kTileHorz:
    case cmd::kTileVert: {
      if (normal.isEmpty()) break;
      const int n = static_cast<int>(normal.size());
      for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = normal[i];
        if (w->isMaximized()) w->showNormal();
        if (command == cmd::kTileHorz) {
          const int h = area.height() / n;
          w->setGeometry(0, i * h, area.width(), h);
        } else {
          const int wd = area.width() / n;
          w->setGeometry(i * wd, 0, wd, area.height());
        }
      }
      break;
    }
    case cmd::kArrange: {
      int x = 0;
      for (QMdiSubWindow* w : minimized) {
        const QSize s = w->size();
        w->move(x, area.height() - s.height());
        x += s.width();
      }
      break;
    }
  }
}

}  // namespace qrt
