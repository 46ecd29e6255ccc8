#pragma once
// CChInfoView: the channel information editor. One grid row per channel (16), with the
// receive frequency, tone, busy channel lockout, scan add and VOX of each; every value is
// read and stored through the core's channel operations. The zone controls of the form
// are kept for the look of the family's editor and do nothing: the radio has one zone.
#include <QWidget>

#include "app/app_context.h"
#include "editors/channel_rows.h"
#include "editors/flex_grid.h"
#include "tools/ui_prompt.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace qrt {

inline constexpr int kChannelHelpTopic = 16000001;

class CChInfoView : public QWidget, public GridClient, public CommandTarget {
  Q_OBJECT
 public:
  CChInfoView(MainServices& services, QWidget* parent = nullptr);

  // Fills every row again from the radio image.
  void Refresh();
  // Commits an open in-cell edit; false when its value was refused (the edit stays open).
  bool CommitPendingEdit();

  CMSFlexGrid* Grid() const { return grid_; }

  // Row commands on the selected rows (the grid's context menu and the Edit menu).
  void Copy();
  void Paste();
  void Delete();
  void ToClip(bool withTitle);

  // CommandTarget
  bool CommandEnabled(int command) const override;
  void RunCommand(int command) override;
  bool CommitEdits() override { return CommitPendingEdit(); }

  // The row buffer of Copy and Paste, shared by every opening of the editor.
  static ChannelRowBuffer& RowBuffer();

  // GridClient
  CellEditorSetup EditorFor(int row, int column) override;
  bool CommitCell(int row, int column, const QString& text, int choice) override;

  QSize sizeHint() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FillRow(int row);
  void ApplyGridFont();
  void UpdateGridMinimum();
  void AfterRowsChanged(bool channelsChanged);
  QStringList Choices(int code) const;
  // The focus is on the grid or on its open cell editor.
  bool GridHasFocus() const;
  AppContext& Ctx() const { return services_.Context(); }

  MainServices& services_;
  ServicesPrompt prompt_;
  CMSFlexGrid* grid_ = nullptr;
  QSpinBox* zoneNumber_ = nullptr;
  QComboBox* zoneType_ = nullptr;
  QPushButton* zoneUp_ = nullptr;
  QPushButton* zoneDown_ = nullptr;
  QPushButton* channelEdit_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
  bool sized_ = false;
};

}  // namespace qrt
