#pragma once
// Language File Setup: the language files in the language folder as the dialog opens.
#include <QDialog>
#include <vector>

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
  std::vector<LanguageEntry> languages_;
  QListWidget* list_;
  int preselected_ = -1;
};

}  // namespace qrt
