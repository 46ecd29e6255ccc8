/*
 * Finds the help folder and page for the chosen language and shows help pages in a separate
 * window. HelpFolder prefers the help entry as a folder under the resource directory, then a
 * folder picked by the language file's name suffix, then the English folder. HelpPage looks for a
 * topic's numbered page in that folder and in English, then falls back to an index page.
 * CHelpWindow is a text browser with back, forward and contents buttons; ShowPage loads a page,
 * optionally at an anchor, and brings the window to the front.
 */
#include "app/help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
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
// Suffixes are matched against the lowercased base name: "Lang_FR.ini" gives "lang_fr", which ends
// with "_fr" and so maps to folder "fr".
constexpr HelpLanguage kHelpLanguages[] = {{"_en", "en"}, {"_fr", "fr"}, {"_sp", "es"},
                                           {"_gr", "de"}, {"_it", "it"}, {"_du", "nl"}};

QString WithSlash(const QString& s) { return s.endsWith('/') ? s : s + '/'; }

}  // namespace

QString HelpFolder(const QString& resourceDir, const QString& helpEntry, const QString& languageFile) {
  const QString root = WithSlash(resourceDir);
  // The entry is used only as a relative path without "..", so it stays under the resource folder.
  // An entry that names no existing folder falls through to the suffix table.
  if (!helpEntry.isEmpty() && !QDir::isAbsolutePath(helpEntry) && !helpEntry.contains(QStringLiteral(".."))) {
    const QString named = QDir::cleanPath(root + helpEntry);
    if (QFileInfo(named).isDir()) return WithSlash(named);
  }
  const QString base = QFileInfo(languageFile).completeBaseName().toLower();
  for (const HelpLanguage& l : kHelpLanguages) {
    if (base.endsWith(QLatin1String(l.suffix))) {
      const QString dir = root + "help/" + l.folder;
      // When a matching suffix's folder is absent, the loop goes on to the later entries and then
      // to English.
      if (QFileInfo(dir).isDir()) return WithSlash(dir);
    }
  }
  // Returned even when this folder does not exist, in which case HelpPage's lookup in it finds
  // nothing.
  return root + "help/en/";
}

QString LanguageCode(const QString& helpEntry, const QString& languageFile) {
  static const QRegularExpression code(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
  // The last part of the cleaned entry: "help/pt_BR/" gives "pt_BR", which fits the code pattern
  // and is returned; "help/Portuguese" does not fit and falls through to the suffix table.
  QString folder = QFileInfo(QDir::cleanPath(helpEntry)).fileName();
  if (code.match(folder).hasMatch()) return folder;
  const QString base = QFileInfo(languageFile).completeBaseName().toLower();
  for (const HelpLanguage& l : kHelpLanguages)
    if (base.endsWith(QLatin1String(l.suffix))) return QString::fromLatin1(l.folder);
  return QStringLiteral("en");
}

QString HelpPage(const QString& resourceDir, const QString& folder, int topic) {
  // Search order is the language folder, then English: first for the topic's "N.html", then for
  // index.html. A topic of 0 or less goes straight to the index, and an empty result means no page
  // was found.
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
  auto* back = back_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this);
  auto* forward = forward_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QString(), this);
  auto* home = contents_ = new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), QString(), this);
  back->setObjectName(QStringLiteral("helpBack"));
  forward->setObjectName(QStringLiteral("helpForward"));
  home->setObjectName(QStringLiteral("helpContents"));
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // The contents of the help, whichever page the window was opened at.
  connect(home, &QPushButton::clicked, this, [this] {
    const QString page = CurrentPage();
    // Opens the index of the folder the current page is in, so a page shown from the English
    // fallback leads to the English contents; before any page is loaded the button does nothing.
    if (!page.isEmpty()) browser_->setSource(QUrl::fromLocalFile(QFileInfo(page).dir().filePath("index.html")));
  });
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    // Pages without a title show the fixed program title instead.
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

void CHelpWindow::ShowPage(const QString& path, const QString& section) {
  QUrl url = QUrl::fromLocalFile(path);
  // The section becomes the URL fragment, so the browser scrolls to that anchor.
  if (!section.isEmpty()) url.setFragment(section);
  browser_->setSource(url);
  show();
  raise();
  activateWindow();
}

void CHelpWindow::SetButtonTips(const QString& back, const QString& forward, const QString& contents) {
  back_->setToolTip(back);
  forward_->setToolTip(forward);
  contents_->setToolTip(contents);
  // Icon-only buttons: a screen reader speaks the same words.
  back_->setAccessibleName(back);
  forward_->setAccessibleName(forward);
  contents_->setAccessibleName(contents);
}

QString CHelpWindow::CurrentPage() const { return browser_->source().toLocalFile(); }

}  // namespace qrt
