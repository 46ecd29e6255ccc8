#pragma once
// Several radios at once: one verb on every port given, each radio on a thread of its own
// with its own session, so that a box of radios takes the time of one. Every radio ends
// with one line on stdout naming its port, its result and its serial number; one radio's
// failure does not stop the others.
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_history.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "model/radio_image.h"

namespace qrt::cli {

// The read and the overwrite password given on the command line, if any.
struct GivenPasswords {
  std::optional<std::string> read, overwrite;
};
// Writes `image` to every port, each radio as `job` says (its read before, its copies, a
// dry run). 0 only when every radio took the data (and verified it), held it already, or
// was listed by a dry run.
int WriteToRadios(Context& c, const std::vector<std::string>& ports, const RadioImage& image, bool yes,
                  const GivenPasswords& passwords, const WriteJob& job);
// Reads every radio into a data file of its own in `folder`, named by RadioFileName, each
// by the rule of cli/output_target.h: a file there is replaced only with --yes, an input
// never. 0 only when every radio was read and saved.
int ReadFromRadios(Context& c, const std::vector<std::string>& ports, const std::string& folder,
                   const std::optional<std::string>& readPassword, const OutputRule& rule);

}  // namespace qrt::cli
