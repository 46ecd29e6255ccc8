#pragma once
// What a step of a verb did, in the manner of libserialport's sp_return: kOk is the one
// success, and each failure says what the caller does. The process's exit status is no
// result of this kind: it stays the int of commands.h.

namespace qrt::cli {

enum class [[nodiscard]] CliResult{
    // Done: the output may be written, the file was read, the arguments fit, the step went.
    kOk,
    // The output is a file the verb reads (OutputJudgement::input names it as it was given).
    // Refuse it, whatever --yes says.
    kSameAsInput,
    // The output is a folder, or a link to one. Refuse it.
    kFolder,
    // The output is an existing file and --yes was not given. Refuse it; --yes replaces it.
    kExists,
    // A save to the output would fail; `error` beside holds what it would fail with
    // (kNotRegularFile or an errno value) for WriteFailureBox. Refuse it.
    kCannotSave,
    // A file (or standard input) could not be read; `error` beside holds the errno value
    // (EFBIG: a first line far longer than it may be). Report it.
    kCannotRead,
    // The arguments are wrong; the problem beside says how, as a usage message (never
    // holding a password). Print it with the verb's usage line and end with kExitUsage.
    kUsage,
    // Failed, and the failure was printed. End with the exit status that comes with it
    // (kExitFailure where none does).
    kFailed,
};

// A result with the system's errno value beside it: 0 with kOk.
struct [[nodiscard]] CliSysResult {
  CliResult status = CliResult::kOk;
  int error = 0;
  bool operator==(const CliSysResult&) const = default;
};

}  // namespace qrt::cli
