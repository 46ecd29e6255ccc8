#pragma once
// What the parse of a command line found, in the manner of libserialport's sp_return: kOk
// is the one success, and each failure says what the caller does.

namespace qrt::cmdline {

// Every failure comes with ParsedArgs::problem, a text that names the option but never its
// value; the program prints it as a usage error (with its usage line) and ends.
enum class [[nodiscard]] CmdlineResult{
    // The arguments fit the options.
    kOk,
    // An option that none of the options names.
    kUnknownOption,
    // A flag given a value ("--yes=1").
    kTakesNoValue,
    // An option that takes one value given twice.
    kGivenTwice,
    // An option that takes a value came last, without it.
    kNeedsValue,
};

}  // namespace qrt::cmdline
