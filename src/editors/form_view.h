#pragma once
// CFormView: an editor laid out from a form page's description. Every row's value is read,
// typed, stepped, chosen and enabled through the core's item operations; the widgets only
// show what the core formats and pass on what the user did. Parts that are not rows of the
// description (a play button, a dialog behind a button) plug in as widgets and handlers of
// the editor that builds on this one.
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "model/form_item.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace qrt {

// A numeric field with a spin button whose stepping and typing are the row's own.
class FormSpinBox : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit FormSpinBox(QWidget* parent = nullptr);
  std::function<void(int direction)> onStep;
  void stepBy(int steps) override;
  void SetText(const QString& text);
  void SelectAll();

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
};

// A selection row's field: the chosen option as read-only text, over which the row's list
// opens when the field takes the focus.
class SelectionField : public QLineEdit {
  Q_OBJECT
 public:
  explicit SelectionField(QWidget* parent = nullptr) : QLineEdit(parent) { setReadOnly(true); }

 protected:
  // Drawn as the drop-down list that opens over it, arrow included, so that the row shows
  // it is a list before it has the focus.
  void paintEvent(QPaintEvent* event) override;
};

struct FormViewSetup {
  const char* objectName = "formView";
  int helpTopic = 0;         // the Help button's topic
  int otherHelpMessage = 0;  // status-bar help of controls outside the rows
  bool passCtrlTab = false;  // Ctrl+Tab goes on to the main window (no pages of its own)
  int firstColumnRows = 0;   // rows in the first column; 0 = one column
  QFont valueFont;           // the text fields' font (an unset font: the default)
  bool hasValueFont = false;
  bool buttons = true;  // Close and Help below the rows (false: part of an editor that has them)
};

class CFormView : public QWidget, public CommandTarget {
  Q_OBJECT
 public:
  CFormView(MainServices& services, const FormPage& page, const FormViewSetup& setup, QWidget* parent = nullptr);

  // Every row from the radio image again, and every enable rule.
  void Refresh();

  const FormPage& Page() const { return page_; }
  // The control that shows row `row`'s value (the button of a button row, the label of a
  // heading); nullptr for rows without one.
  QWidget* ValueWidget(std::size_t row) const;
  QWidget* LabelWidget(std::size_t row) const;
  // The one drop-down list that opens over a selection row while it has the focus.
  QComboBox* SharedList() const { return sharedList_; }
  // The row the shared list lies over (-1: hidden).
  int SharedListRow() const { return sharedRow_; }

  // A widget of the editor's own beside the row's value (the play button); its help is the row's.
  void AddRowWidget(std::size_t row, QWidget* widget);
  // What a button row does.
  void SetButtonHandler(std::size_t row, std::function<void()> handler);
  // Stores an open edit (the focused field's typing).
  bool CommitEdits() override;

 signals:
  // Row `row`'s value was stored (after the data-changed notice).
  void Stored(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
  MainServices& Services() { return services_; }
  AppContext& Ctx() const { return services_.Context(); }
  Prompt& Prompter() { return prompt_; }

 private:
  struct Row {
    QLabel* label = nullptr;
    QWidget* value = nullptr;
    std::vector<QWidget*> extras;
    int line = 0, column = 0;
  };
  QString OptionText(const ItemOption& option) const;
  void BuildRow(std::size_t index, QGridLayout* grid, int line, int column);
  void RefreshRow(std::size_t index);
  void ApplyEnableRules();
  // After the core answered an edit of row `index`.
  void AfterEdit(std::size_t index, StoreResult result);
  void ShowHelpOf(QObject* widget);
  int RowOf(QObject* widget) const;
  void OpenSharedList(std::size_t index);
  void CloseSharedList();
  void FillList(QComboBox* box, std::size_t index);
  void CommitRow(std::size_t index);
  // Gives `field` the focus with its text selected, when it can take it.
  void FocusField(QWidget* field);

  MainServices& services_;
  ServicesPrompt prompt_;
  const FormPage& page_;
  FormViewSetup setup_;
  std::vector<Row> rows_;
  std::vector<std::function<void()>> buttonHandlers_;
  QComboBox* sharedList_ = nullptr;
  int sharedRow_ = -1;
  QPointer<QWidget> lastField_;        // the field that had the focus last
  QObject* awayWithWindow_ = nullptr;  // the field whose window gave the focus away (compared only)
  bool sized_ = false;
  bool hopping_ = false;  // the focus passes through a selection row without opening its list
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
  QGridLayout* grid_ = nullptr;
};

}  // namespace qrt
