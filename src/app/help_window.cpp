#include "app/help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qrt {
namespace {

// Language file suffixes of the built-in language table and the help folder of each.
struct HelpLanguage {
  const char* suffix;
  const char* folder;
};
constexpr HelpLanguage kHelpLanguages[] = {{"_en", "en"}, {"_fr", "fr"}, {"_sp", "es"},
                                           {"_gr", "de"}, {"_it", "it"}, {"_du", "nl"}};

QString WithSlash(const QString& s) { return s.endsWith('/') ? s : s + '/'; }

}  // namespace

QString HelpFolder(const QString& resourceDir, const QString& helpEntry, const QString& languageFile) {
  const QString root = WithSlash(resourceDir);
  if (!helpEntry.isEmpty() && !QDir::isAbsolutePath(helpEntry) && !helpEntry.contains(QStringLiteral(".."))) {
    const QString named = QDir::cleanPath(root + helpEntry);
    if (QFileInfo(named).isDir()) return WithSlash(named);
  }
  const QString base = QFileInfo(languageFile).completeBaseName().toLower();
  for (const HelpLanguage& l : kHelpLanguages) {
    if (base.endsWith(QLatin1String(l.suffix))) {
      const QString dir = root + "help/" + l.folder;
      if (QFileInfo(dir).isDir()) return WithSlash(dir);
    }
  }
  return root + "help/en/";
}

QString HelpPage(const QString& resourceDir, const QString& folder, int topic) {
  const QStringList folders{WithSlash(folder), WithSlash(resourceDir) + "help/en/"};
  if (topic > 0) {
    for (const QString& f : folders) {
      QString page = f + QString::number(topic) + ".html";
      if (QFileInfo::exists(page)) return page;
    }
  }
  for (const QString& f : folders) {
    QString index = f + "index.html";
    if (QFileInfo::exists(index)) return index;
  }
  return {};
}

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("helpWindow"));
  resize(720, 560);
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  auto* back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this);
  auto* forward = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QString(), this);
  auto* home = new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), QString(), this);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QPushButton::clicked, browser_, &QTextBrowser::home);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("QRT-506M") : browser_->documentTitle());
  });
  back->setEnabled(false);
  forward->setEnabled(false);
  auto* bar = new QHBoxLayout;
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addWidget(home);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(browser_);
  // Closed from the keyboard as a document window is. Ctrl+W here is not the main
  // window's Write: that key belongs to the main window only while it is active.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

void CHelpWindow::ShowPage(const QString& path) {
  browser_->setSource(QUrl::fromLocalFile(path));
  show();
  raise();
  activateWindow();
}

QString CHelpWindow::CurrentPage() const { return browser_->source().toLocalFile(); }

}  // namespace qrt
