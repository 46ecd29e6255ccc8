#pragma once
// The frames of the editor windows and the table of editors the main window can open.
#include <QMdiSubWindow>
#include <functional>
#include <vector>

namespace qrt {

class MainServices;

// How a frame is sized: the system default, or to the editor's own size.
enum class FrameKind { kChild, kSpecial, kZoneInfo };

// One editor window. Its caption follows the editor's window title; its title bar's tooltip
// is the frame's tooltip (the main window puts the data file's path there). While the main
// window closes all editors the frame closes at once without asking its editor.
class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  CChildFrame(int command, QWidget* editor, FrameKind kind, const bool* closingAll);
  int Command() const { return command_; }
  QWidget* Editor() const { return editor_; }
  // True once the frame accepted a close (it is deleted when control returns to the loop).
  bool IsClosed() const { return closed_; }

 signals:
  void FirstShown(int command);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int command_;
  QWidget* editor_;
  const bool* closingAll_;
  bool shown_ = false;
  bool closed_ = false;
};

struct EditorKind {
  int command;
  FrameKind frame;
  std::function<QWidget*(MainServices&, QWidget* parent)> create;
  std::function<void(QWidget*)> refresh;  // reload the editor from the radio image
};

// The editors this build has, in the order of the editor document types.
const std::vector<EditorKind>& EditorKinds();
const EditorKind* FindEditorKind(int command);

}  // namespace qrt
