#pragma once
// Fills the "%s" / "%d" placeholders of a text from the language file. Language texts are
// outside input, so they never reach printf: placeholders are substituted in order and
// anything else (including stray "%n" or "%x") is copied as it stands.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qrt {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

// The system's text for an errno value. Unlike strerror it may be called from any thread
// (the virtual radio reports from its own).
std::string SystemErrorText(int err);

// Longest piece of outside input a message repeats (a value typed, a CSV field, a file's
// signature), in bytes.
inline constexpr std::size_t kEchoLimit = 60;

// `text` as a message quotes it: at most `limit` bytes, and when it was longer, cut at a
// character boundary of UTF-8 text and ended with "…", so that a field of a megabyte
// does not fill the screen and its cut still reads as one.
std::string EchoedInput(std::string_view text, std::size_t limit = kEchoLimit);

// A dialog label as text runs on: its mnemonic markers gone ("&&" stays one "&") and a
// closing colon dropped ("&Model Type:" reads "Model Type").
std::string PlainLabel(std::string_view label);

}  // namespace qrt
