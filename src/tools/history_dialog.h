#pragma once
// Program > Radio History: the radios with a history, the copies kept of the one chosen
// (time, kind, sum, values changed since the copy before, newest first), and the number of
// copies kept per radio. A copy is opened as a data set or written back to the radio on
// the port; the dialog closes with the choice and the main window carries it out.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qrt {

class CRadioHistoryDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Choice { kNone, kOpen, kWriteBack };
  // Lists the history under `root`.
  CRadioHistoryDialog(MainServices& services, std::string root, QWidget* parent);

  Choice Chosen() const { return chosen_; }
  // The copy chosen and the radio folder it belongs to; nullopt without a choice.
  std::optional<HistoryCopy> ChosenCopy() const { return chosenCopy_; }
  const std::string& ChosenRadio() const { return chosenRadio_; }

  QListWidget* RadioList() const { return radios_; }
  QTableWidget* CopyTable() const { return copies_; }
  QSpinBox* KeepField() const { return keep_; }
  QLabel* Note() const { return note_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* WriteButton() const { return write_; }

 signals:
  void HelpRequested();

 private:
  void ShowRadio(int row);
  void UpdateButtons();
  void UpdateNote();
  // The keep setting changed: 0 turns the history off after a question.
  void KeepChanged(int value);
  void Choose(Choice choice);
  const HistoryCopy* SelectedCopy() const;

  MainServices& services_;
  ServicesPrompt prompt_;
  HistoryStore store_;
  std::vector<std::string> radioNames_;
  std::vector<HistoryCopy> shown_;  // the copies of the radio chosen, newest first
  int keptValue_ = 0;               // the setting as saved
  Choice chosen_ = Choice::kNone;
  std::optional<HistoryCopy> chosenCopy_;
  std::string chosenRadio_;

  QLabel* note_ = nullptr;
  QListWidget* radios_ = nullptr;
  QTableWidget* copies_ = nullptr;
  QSpinBox* keep_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* write_ = nullptr;
};

// Runs the dialog over the user's history. The main window carries out the choice.
CRadioHistoryDialog::Choice RunRadioHistoryDialog(MainServices& services, QWidget* parent, HistoryCopy& copy,
                                                  std::string& radio);

}  // namespace qrt
