#pragma once
// Language File Setup: the list of language files found at start-up.
#include <QDialog>

#include "lang/lang_text.h"

class QListWidget;

namespace qrt {

struct AppContext;

class CLanguageDlg : public QDialog {
  Q_OBJECT
 public:
  CLanguageDlg(const AppContext& ctx, QWidget* parent = nullptr);
  bool SelectionChanged() const;
  LanguageEntry Selected() const;
  QListWidget* List() const { return list_; }
  int Preselected() const { return preselected_; }

 signals:
  void HelpRequested();

 private:
  const AppContext& ctx_;
  QListWidget* list_;
  int preselected_ = -1;
};

}  // namespace qrt
