#pragma once
// Texts that reach a terminal from outside the program (language files, a radio's replies,
// data files, the system's device names) could carry control codes that move the cursor,
// retitle the window or change the terminal's state. They pass through here first.
#include <string>
#include <string_view>

namespace qrt::cmdline {

// `text` with every control character shown as "\xNN": C0 codes, DEL, and C1 codes both
// as single bytes and UTF-8 encoded (U+0080-U+009F). Valid UTF-8 text is kept as it is,
// and so are bytes 0xA0-0xFF outside UTF-8 (Latin-1 language files). With
// keepLayout, line feeds and tabs stay.
std::string TerminalText(std::string_view text, bool keepLayout = false);

// A message on one line, so that scripts can take the output apart: line breaks and tabs
// become single spaces, spaces at either end go, and control characters are shown as
// TerminalText shows them.
std::string OneLine(std::string_view text);

}  // namespace qrt::cmdline
