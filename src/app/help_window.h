#pragma once
// Help by topic number: the program's own help pages, help/<language>/<topic>.html, shown
// in one help window of the program.
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace qrt {

// The folder of help pages for a language: the help entry of the language file when it
// names a folder below the resource folder ("help/de"), else help/<code> from the
// language file's name ("qrt506M_gr.lng" -> de), else help/en. Ends with "/".
QString HelpFolder(const QString& resourceDir, const QString& helpEntry, const QString& languageFile);
// The language of a language file as a code ("de"): the folder its help entry names
// ("help/de"), else the suffix of its name in the built-in language table
// ("qrt506M_gr.lng" -> de), else "en".
QString LanguageCode(const QString& helpEntry, const QString& languageFile);
// The page of a topic: <folder><topic>.html, or the folder's index.html when the topic
// has no page of its own, or the English one when the language has none. Empty when there
// is no help at all.
QString HelpPage(const QString& resourceDir, const QString& folder, int topic);

class CHelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CHelpWindow(QWidget* parent = nullptr);
  // Shows a page, at the section named by its anchor when one is given.
  void ShowPage(const QString& path, const QString& section = {});
  QString CurrentPage() const;
  // The tooltips of the Back, Forward and Contents buttons, in the language in force.
  void SetButtonTips(const QString& back, const QString& forward, const QString& contents);

 private:
  QTextBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* contents_;
};

}  // namespace qrt
