#pragma once
// A main window stand-in for the editor and dialog tests: the shared context with the
// English texts and a new data set, a prompt that answers message boxes as a user would
// and records them, counters of what the editors asked of the main window, and form rows
// found by their keys.
#include <QWidget>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <vector>

#include "model/form_item.h"
#include "model/forms.h"
#include "model/pages.h"
#include "model/report.h"
#include "ui/app_context.h"

namespace qrt::test {

class ScriptedPrompt : public Prompt {
 public:
  Answer Show(const MessageBox& box) override {
    boxes.push_back(box);
    if (onShow) onShow(box);
    if (!answers.empty()) {
      const Answer a = answers.front();
      answers.pop_front();
      return a;
    }
    switch (box.buttons) {
      case Buttons::kOk:
      case Buttons::kOkCancel: return Answer::kOk;
      case Buttons::kYesNo:
      case Buttons::kYesNoCancel: return Answer::kYes;
      case Buttons::kRetryCancel: return Answer::kCancel;
    }
    return Answer::kOk;
  }
  std::vector<int> Numbers() const {
    std::vector<int> n;
    for (const auto& b : boxes) n.push_back(b.number);
    return n;
  }
  bool Saw(int number) const {
    for (const auto& b : boxes)
      if (b.number == number) return true;
    return false;
  }

  std::vector<MessageBox> boxes;
  std::deque<Answer> answers;
  std::function<void(const MessageBox&)> onShow;
};

// A form row by its key ("features.vox-function"); a key that names none ends the test.
inline const FormItem& Item(const char* key) {
  const FormPage* page = nullptr;
  const FormItem* item = nullptr;
  if (!FindItem(key, page, item)) qFatal("no item %s", key);
  return *item;
}

// The row of `page` with the key.
inline std::size_t RowOf(const FormPage& page, const char* key) {
  for (std::size_t i = 0; i < page.items.size(); ++i)
    if (ItemKey(page, page.items[i]) == key) return i;
  qFatal("no row %s", key);
  return 0;
}

class TestServices : public MainServices {
 public:
  explicit TestServices(const char* languageFile = "qrt506M_en.lng") {
    ctx.texts.SetSearchPath({std::string(QRT_SOURCE_DATA_DIR) + "/lang"});
    loaded = ctx.texts.Load(languageFile, ctx.header) == LangResult::kOk;
    NewDataSet();
  }
  void NewDataSet() {
    ctx.image.ClearImage();
    ctx.image.InitDefaults(true);
    ctx.image.MarkSaved();
  }

  AppContext& Context() override { return ctx; }
  void RefreshAllEditors() override {
    ++refreshes;
    if (onRefresh) onRefresh();
  }
  void DataChanged() override { ++changes; }
  void ShowHelp(int topic) override { helpTopics.push_back(topic); }
  QWidget* Window() override { return nullptr; }
  // Keeps what would have gone to the printer.
  bool PrintDocument(QWidget*, const ReportDocument& doc, const QString&) override {
    printed.push_back(doc);
    return true;
  }
  // The scripted prompt, or the program's own Qt boxes when realBoxes is set.
  Prompt* MessagePrompt() override { return realBoxes ? nullptr : &prompt; }

  AppContext ctx;
  bool loaded = false;
  ScriptedPrompt prompt;
  bool realBoxes = false;
  int refreshes = 0;
  int changes = 0;
  std::vector<int> helpTopics;
  std::vector<ReportDocument> printed;
  std::function<void()> onRefresh;
};

}  // namespace qrt::test
