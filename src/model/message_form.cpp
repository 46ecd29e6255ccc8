// The embedded message editor's rows: two lines of up to 32 characters that the radio
// shows when it asks for its read password.
#include <algorithm>

#include "lang/messages.h"
#include "lang/msg_forms.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/forms.h"
#include "model/text_bytes.h"

namespace qrt {
namespace {

constexpr std::size_t kLineSize = area::EmbeddedMessage.size / 2;
static_assert(kLineSize * 2 == area::EmbeddedMessage.size);

std::uint8_t* Line(RadioImage& image, int line) {
  return image.At(area::EmbeddedMessage.offset + kLineSize * static_cast<std::size_t>(line));
}
const std::uint8_t* Line(const RadioImage& image, int line) {
  return image.At(area::EmbeddedMessage.offset + kLineSize * static_cast<std::size_t>(line));
}

template <int N>
std::string LineText(const RadioImage& image) {
  return EmbeddedLineText(Line(image, N));
}
template <int N>
StoreResult SetLine(RadioImage& image, std::string_view text) {
  // The radio shows plain ASCII, one byte per character; anything else would be stored
  // as bytes the radio cannot show (or cut in the middle of a character).
  for (const char c : text)
    if (c < 0x20 || c > 0x7E) return Refused(msg::kItemBadValue);
  StoreEmbeddedLine(image, N, text);
  return Stored();
}

FormItem LineRow(const char* label, const char* key, int line, int labelMsg, std::string (*get)(const RadioImage&),
                 StoreResult (*set)(RadioImage&, std::string_view)) {
  FormItem i;
  i.label = label;
  i.key = key;
  i.labelMessage = labelMsg;
  i.helpMessage = msg::kHintMessage;
  i.kind = ItemKind::kText;
  // The line's bytes, for the raw form of a line the text does not store again (trailing
  // spaces, bytes the radio cannot show).
  i.store.area =
      Area{static_cast<std::uint16_t>(area::EmbeddedMessage.offset + kLineSize * static_cast<std::size_t>(line)),
           static_cast<std::uint16_t>(kLineSize)};
  i.maxLength = static_cast<int>(kLineSize);
  i.text = get;
  i.setText = set;
  return i;
}

const FormItem kItems[] = {
    LineRow("Line 1", "line1", 0, msg::kMessageLine1, LineText<0>, SetLine<0>),
    LineRow("Line 2", "line2", 1, msg::kMessageLine2, LineText<1>, SetLine<1>),
};

const FormPage kMessage{"message", msg::kPageMessage, kItems};

}  // namespace

const FormPage& MessagePage() { return kMessage; }

void StoreEmbeddedLine(RadioImage& image, int line, std::string_view text) {
  if (line < 0 || line > 1) return;
  text = text.substr(0, kLineSize);
  // Trailing spaces would only pad the line on the radio's display; a line of spaces is empty.
  const std::size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  std::uint8_t* bytes = Line(image, line);
  std::fill(bytes, bytes + kLineSize, 0);
  std::copy(text.begin(), text.end(), bytes);
}

}  // namespace qrt
