#pragma once
// CKeyView: the programmable key's two switches (Hold, S-Selector) above a grid of one row
// with the short-press function, the held-press function and the hold time. CKeyImageView
// is its companion window with a picture of the radio of the model in force.
#include <QWidget>

#include "editors/table_view.h"
#include "model/form_item.h"

class QCheckBox;
class QLabel;

namespace qrt {

class CFormView;

class CKeyView : public CTableView {
  Q_OBJECT
 public:
  CKeyView(MainServices& services, QWidget* parent = nullptr);

  void Refresh() override;
  QCheckBox* HoldBox() const { return hold_; }
  QCheckBox* ScanSelectorBox() const { return scanSelector_; }

 protected:
  void AdjustEditor(const TableColumn& column, CellEditorSetup& setup) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CFormView* switches_ = nullptr;  // the two switches, laid out as every form's rows
  QCheckBox* hold_ = nullptr;
  QCheckBox* scanSelector_ = nullptr;
};

// Which of the three radio pictures the model shows: 0 for a model the table does not
// know, 1 for a VHF model, 2 for a UHF one.
int KeyPictureFor(const RadioImage& image);

class CKeyImageView : public QWidget {
  Q_OBJECT
 public:
  CKeyImageView(MainServices& services, QWidget* parent = nullptr);
  // Shows the picture of the model now in force.
  void Refresh();
  int Picture() const { return picture_; }

 private:
  MainServices& services_;
  QLabel* label_ = nullptr;
  int picture_ = -1;
};

}  // namespace qrt
