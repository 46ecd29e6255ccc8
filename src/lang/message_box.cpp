#include "lang/message_box.h"

#include <utility>

#include "lang/lang_text.h"
#include "lang/messages.h"

namespace qrt {

MessageBox InfoBox(const LangText& t, int number, int captionNumber, std::string text) {
  MessageBox box;
  box.number = number;
  box.text = text.empty() ? t.Text(number) : std::move(text);
  box.caption = captionNumber == 0 ? std::string(kAppCaption) : t.Text(captionNumber);
  box.icon = Icon::Information;
  box.buttons = Buttons::Ok;
  box.defaultAnswer = Answer::Ok;
  return box;
}

MessageBox ErrorBox(const LangText& t, int number, std::string text) {
  MessageBox box;
  box.number = number;
  box.text = text.empty() ? t.Text(number) : std::move(text);
  box.caption = t.Text(msg::kErrorCaption);
  box.icon = Icon::Error;
  box.buttons = Buttons::Ok;
  box.defaultAnswer = Answer::Ok;
  return box;
}

MessageBox WarningBox(const LangText& t, int number, Buttons buttons, std::string text) {
  MessageBox box;
  box.number = number;
  box.text = text.empty() ? t.Text(number) : std::move(text);
  box.caption = t.Text(msg::kWarningCaption);
  box.icon = Icon::Warning;
  box.buttons = buttons;
  // A warning asks before something that cannot be undone: Enter must not confirm it, so
  // the second button is the default.
  switch (buttons) {
    case Buttons::Ok: box.defaultAnswer = Answer::Ok; break;
    case Buttons::OkCancel: box.defaultAnswer = Answer::Cancel; break;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: box.defaultAnswer = Answer::No; break;
    case Buttons::RetryCancel: box.defaultAnswer = Answer::Cancel; break;
  }
  return box;
}

MessageBox LoadErrorBox(const LangText& t, const std::string& fileName) {
  MessageBox box;
  box.number = t.ErrorMessage();
  box.text = LoadErrorText(t, fileName);
  box.caption = kAppCaption;
  box.icon = Icon::Error;
  box.buttons = Buttons::Ok;
  box.defaultAnswer = Answer::Ok;
  return box;
}

}  // namespace qrt
