#pragma once
// The prompt through which editors and dialogs ask: the main window's replacement when it
// has one (tests), the standard Qt message box otherwise.
#include "ui/app_context.h"
#include "ui/qt_prompt.h"

namespace qrt {

class ServicesPrompt : public Prompt {
 public:
  ServicesPrompt(MainServices& services, QWidget* parent) : services_(services), qt_(parent) {}
  Answer Show(const MessageBox& box) override {
    if (Prompt* p = services_.MessagePrompt()) return p->Show(box);
    return qt_.Show(box);
  }

 private:
  MainServices& services_;
  QtPrompt qt_;
};

}  // namespace qrt
