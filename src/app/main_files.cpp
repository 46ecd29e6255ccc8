// The main window's ways to a file besides File > Open: the list of recent files in the File
// menu, and files dropped on the window. Each runs the flow its command runs once the file
// is chosen, with the same questions.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <utility>

#include "app/exchange_commands.h"
#include "app/main_frame.h"
#include "lang/format.h"
#include "lang/msg_desktop.h"
#include "tools/srgurn_dialog.h"
#include "ui/commands.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"
#include "ui/settings_store.h"

namespace qrt {
namespace {

constexpr int kRecentFiles = 4;

QStringList StoredRecentFiles() {
  SettingsStore settings;
  QStringList files = settings.Raw().value(QLatin1String(kKeyRecentFiles)).toStringList();
  files.removeAll(QString());
  while (files.size() > kRecentFiles) files.removeLast();
  return files;
}

void StoreRecentFiles(const QStringList& files) {
  SettingsStore settings;
  settings.Raw().setValue(QLatin1String(kKeyRecentFiles), files);
}

enum class DroppedKind { kNone, kData, kSrgurn, kChannels };

DroppedKind KindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("dat")) return DroppedKind::kData;
  if (suffix == QLatin1String("tun")) return DroppedKind::kSrgurn;
  if (suffix == QLatin1String("csv")) return DroppedKind::kChannels;
  return DroppedKind::kNone;
}

// The one local file a drop carries, or empty: a drop of several files is no command.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

}  // namespace

QStringList CMainFrame::RecentFiles() const { return StoredRecentFiles(); }

void CMainFrame::RememberRecentFile(const std::string& path) {
  const QString file = QFileInfo(ToQString(path)).absoluteFilePath();
  QStringList files = StoredRecentFiles();
  files.removeAll(file);
  files.prepend(file);
  while (files.size() > kRecentFiles) files.removeLast();
  StoreRecentFiles(files);
  FillRecentFiles();
}

void CMainFrame::FillRecentFiles() {
  QMenu* menu = MenuHolding(cmd::kExit);
  for (QAction* a : std::as_const(recentActions_)) {
    if (menu != nullptr) menu->removeAction(a);
    delete a;
  }
  recentActions_.clear();
  const QStringList files = StoredRecentFiles();
  if (menu == nullptr || files.isEmpty()) return;
  QAction* exit = actions_.value(cmd::kExit);
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    // Numbered 1-4 as desktop programs number them, so that a digit chooses one.
    auto* a =
        new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString(file).replace('&', QLatin1String("&&"))), this);
    a->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
    a->setStatusTip(file);
    connect(a, &QAction::triggered, this, [this, file] {
      if (!gate_ || gate_()) OpenRecentFile(file);
    });
    menu->insertAction(exit, a);
    recentActions_.append(a);
  }
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  menu->insertAction(exit, separator);
  recentActions_.append(separator);
}

QMenu* CMainFrame::MenuHolding(int command) const {
  QAction* item = actions_.value(command);
  for (QMenu* m : menus_)
    if (m->actions().contains(item)) return m;
  return nullptr;
}

void CMainFrame::OpenRecentFile(const QString& file) {
  if (!QFileInfo::exists(file)) {
    // A file moved or deleted since: said once, and no longer offered.
    QStringList files = StoredRecentFiles();
    files.removeAll(file);
    StoreRecentFiles(files);
    FillRecentFiles();
    const std::string path = file.toStdString();
    Ui().Show(
        ErrorBox(ctx_.texts, msg::kRecentFileMissing, FormatText(ctx_.texts.Text(msg::kRecentFileMissing), {path})));
    return;
  }
  OpenDataPath(file.toStdString());
}

void CMainFrame::OpenDataPath(const std::string& path) {
  if (!CommitEditors()) return;
  Document doc = Doc();
  if (PromptSaveChanges(ctx_.image, doc, ctx_.texts, Ui())) {
    StoreDoc(doc);
    UpdateTitle();
    return;
  }
  const FlowResult r = OpenDataFile(ctx_.image, doc, path, ctx_.texts, Ui());
  StoreDoc(doc);
  UpdateTitle();
  if (r != FlowResult::kDone) return;
  ctx_.history.Reset(ctx_.image.working);
  RememberRecentFile(path);
  AfterWholeImageChange(true);
  UpdateCommandStates();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (KindOf(DroppedFile(event->mimeData())) != DroppedKind::kNone)
    event->acceptProposedAction();
  else
    event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (KindOf(file) == DroppedKind::kNone) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The flows ask questions in dialogs of their own: they run once the drop has ended, not
  // inside the window system's drag.
  QMetaObject::invokeMethod(
      this, [this, file] { OpenDroppedFile(file); }, Qt::QueuedConnection);
}

void CMainFrame::OpenDroppedFile(const QString& file) {
  const std::string path = file.toStdString();
  switch (KindOf(file)) {
    case DroppedKind::kData: OpenDataPath(path); break;
    case DroppedKind::kSrgurn: RunSrgurnDialog(*this, Ui(), this, path); break;
    case DroppedKind::kChannels: {
      if (!CommitEditors()) return;
      commandLabel_ = PlainMenuText(actions_.value(cmd::kImportChannels)->text());
      ImportChannelsFile(*this, path);
      commandLabel_.clear();
      break;
    }
    case DroppedKind::kNone: return;  // refused when it was dragged in
  }
  UpdateCommandStates();
}

}  // namespace qrt
