#pragma once
// Help by topic number: the program's own help pages, help/<language>/<topic>.html, shown
// in one help window of the program.
#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace qrt {

// The folder of help pages for a language: the help entry of the language file when it
// names a folder below the resource folder ("help/de"), else help/<code> from the
// language file's name ("qrt506M_gr.lng" -> de), else help/en. Ends with "/".
QString HelpFolder(const QString& resourceDir, const QString& helpEntry, const QString& languageFile);
// The page of a topic: <folder><topic>.html, or the folder's index.html when the topic
// has no page of its own, or the English one when the language has none. Empty when there
// is no help at all.
QString HelpPage(const QString& resourceDir, const QString& folder, int topic);

class CHelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CHelpWindow(QWidget* parent = nullptr);
  void ShowPage(const QString& path);
  QString CurrentPage() const;

 private:
  QTextBrowser* browser_;
};

}  // namespace qrt
