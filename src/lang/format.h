#pragma once
// Fills the "%s" / "%d" placeholders of a text from the language file. Language texts are
// outside input, so they never reach printf: placeholders are substituted in order and
// anything else (including stray "%n" or "%x") is copied as it stands.
#include <initializer_list>
#include <string>
#include <string_view>

namespace qrt {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

// The system's text for an errno value. Unlike strerror it may be called from any thread
// (the virtual radio reports from its own).
std::string SystemErrorText(int err);

}  // namespace qrt
