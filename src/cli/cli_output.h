#pragma once
// The files and the standard output the verbs write. Every verb that writes a file checks
// its output here first (the rule of cli/output_target.h) and saves through here, so that
// "-o -", --yes and the refusals mean the same for every one of them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cli/commands.h"
#include "cli/output_target.h"
#include "files/atomic_file.h"
#include "lang/message_box.h"

namespace qrt::cli {

// nullopt when the verb may write `path`; otherwise the message that says why not. The
// language file in use counts as an input too, and --yes given before the verb counts as
// given to it.
std::optional<MessageBox> OutputRefusal(const Context& c, const std::string& path, OutputRule rule);
// The same for a verb of one output: nullopt, or the exit status with the reason on stderr.
std::optional<int> RefuseOutput(const Context& c, const std::string& path, OutputRule rule);

// Writes `bytes` to `path`, a file replaced atomically (a new one created with `access`), or
// to standard output for "-". kExitOk, or kExitFailure with the message of the failed save
// on stderr.
int SaveOutput(const Context& c, const std::string& path, std::span<const std::uint8_t> bytes,
               NewFileAccess access = NewFileAccess::kUmask);

inline bool IsStandardOutput(const std::string& path) { return path == kStandardOutput; }

// The status a command ends with once its standard output has been flushed: a failure
// when anything it printed was lost. A full disk or a closed descriptor is reported; a
// reader that went away (a pipe into head) ends the command quietly.
int FinishStandardOutput(const Context& c, int status);

}  // namespace qrt::cli
