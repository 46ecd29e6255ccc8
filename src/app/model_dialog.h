#pragma once
// Model Information: choose the model name and frequency band of the data set. A change
// that re-initialises data is confirmed first; Cancel there keeps the dialog open.
#include <QDialog>

class QComboBox;

namespace qrt {

struct AppContext;
class Prompt;

class CModelInfoDlg : public QDialog {
  Q_OBJECT
 public:
  CModelInfoDlg(AppContext& ctx, Prompt& prompt, QWidget* parent = nullptr);
  // The change flags applied when the dialog closed with OK (0: the same model again).
  int AppliedFlags() const { return applied_; }
  QComboBox* ModelList() const { return model_; }
  QComboBox* FrequencyList() const { return frequency_; }

  void accept() override;

 signals:
  void HelpRequested();

 private:
  void FillFrequencies(int nameIndex);

  AppContext& ctx_;
  Prompt& prompt_;
  QComboBox* model_;
  QComboBox* frequency_;
  int applied_ = 0;
};

}  // namespace qrt
