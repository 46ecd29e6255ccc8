#pragma once
// Message boxes by number and the file dialogs of the core's file flows, on Qt widgets.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "files/file_flows.h"
#include "lang/message_box.h"

namespace qrt {

class LangText;

// Shows a box built by the core (caption, icon, buttons, default button) and returns the
// answer; closing the box with Escape or its close button counts as Cancel, or No when
// there is no Cancel button.
Answer ShowMessageBox(QWidget* parent, const MessageBox& box);

// What the box of a failed exchange (an error with the line's verdict as its detail) offers
// beside its own buttons: a button that checks the cable. The box closes as by Escape and
// `run` is called. No label: no such button.
struct CableCheck {
  QString label;
  std::function<void()> run;
};
void SetCableCheck(CableCheck check);

// Builds a LangText-numbered box and shows it.
class QtPrompt : public Prompt {
 public:
  explicit QtPrompt(QWidget* parent) : parent_(parent) {}
  Answer Show(const MessageBox& box) override { return ShowMessageBox(parent_, box); }

 private:
  QPointer<QWidget> parent_;
};

// The Qt face of the core's file flows: QFileDialog for paths and message boxes by
// number; the two notifications are passed on to the main window.
class QtFileUi : public FileUi {
 public:
  QtFileUi(QWidget* parent, const LangText& texts) : parent_(parent), texts_(texts) {}
  Answer Show(const MessageBox& box) override { return ShowMessageBox(parent_, box); }
  std::optional<std::string> ChooseOpenPath(const std::string& dir, const std::string& filter) override;
  std::optional<std::string> ChooseOpenPathWithOption(const std::string& dir, const std::string& filter,
                                                      const std::string& option, bool& checked) override;
  std::optional<std::string> ChooseSavePath(const std::string& startPath, const std::string& filter,
                                            const std::string& defaultExt) override;
  void ImageReplaced() override {
    if (onImageReplaced) onImageReplaced();
  }
  void DocumentChanged() override {
    if (onDocumentChanged) onDocumentChanged();
  }

  std::function<void()> onImageReplaced;
  std::function<void()> onDocumentChanged;

 private:
  QPointer<QWidget> parent_;
  const LangText& texts_;
};

// A menu text without its "&" markers and trailing "..." or tab part, for dialog titles.
QString PlainMenuText(const QString& text);

}  // namespace qrt
