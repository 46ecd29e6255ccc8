/*
 * Builds the MessageBox values that a Prompt front end shows. Each function fills the number,
 * text, caption, icon, buttons and default answer, and leaves detail empty. Texts come from the
 * language table by message number unless the caller passes its own text.
 */
#include "lang/message_box.h"

#include <utility>

#include "lang/lang_text.h"
#include "lang/messages.h"

namespace qrt {

MessageBox InfoBox(const LangText& t, int number, int captionNumber, std::string text) {
  MessageBox box;
  box.number = number;
  // An empty text argument means the text of `number`; any other text is moved in as given.
  box.text = text.empty() ? t.Text(number) : std::move(text);
  // A caption number of 0 selects the fixed program caption instead of a lookup.
  box.caption = captionNumber == 0 ? std::string(kAppCaption) : t.Text(captionNumber);
  box.icon = Icon::kInformation;
  box.buttons = Buttons::kOk;
  box.defaultAnswer = Answer::kOk;
  return box;
}

MessageBox ErrorBox(const LangText& t, int number, std::string text) {
  MessageBox box;
  box.number = number;
  box.text = text.empty() ? t.Text(number) : std::move(text);
  // The caption is looked up in the language table rather than taken from the fixed program
  // caption.
  box.caption = t.Text(msg::kErrorCaption);
  box.icon = Icon::kError;
  box.buttons = Buttons::kOk;
  box.defaultAnswer = Answer::kOk;
  return box;
}

MessageBox WarningBox(const LangText& t, int number, Buttons buttons, std::string text) {
  MessageBox box;
  box.number = number;
  box.text = text.empty() ? t.Text(number) : std::move(text);
  box.caption = t.Text(msg::kWarningCaption);
  box.icon = Icon::kWarning;
  box.buttons = buttons;
  // A warning asks before something that cannot be undone: Enter must not confirm it, so
  // the second button is the default.
  switch (buttons) {
    case Buttons::kOk: box.defaultAnswer = Answer::kOk; break;
    case Buttons::kOkCancel: box.defaultAnswer = Answer::kCancel; break;
    case Buttons::kYesNo:
    case Buttons::kYesNoCancel: box.defaultAnswer = Answer::kNo; break;
    case Buttons::kRetryCancel: box.defaultAnswer = Answer::kCancel; break;
  }
  return box;
}

MessageBox LoadErrorBox(const LangText& t, const std::string& fileName) {
  MessageBox box;
  // The number is asked of `t` itself after its failed Load, and the caption stays the fixed
  // program caption.
  box.number = t.ErrorMessage();
  box.text = LoadErrorText(t, fileName);
  box.caption = kAppCaption;
  box.icon = Icon::kError;
  box.buttons = Buttons::kOk;
  box.defaultAnswer = Answer::kOk;
  return box;
}

}  // namespace qrt
