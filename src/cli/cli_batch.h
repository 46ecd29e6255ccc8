#pragma once
// Several radios at once: one verb on every port given, each radio on a thread of its own
// with its own session, so that a box of radios takes the time of one. Every radio ends
// with one line on stdout naming its port, its result and its serial number; one radio's
// failure does not stop the others.
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output_target.h"
#include "model/radio_image.h"

namespace qrt::cli {

// Writes `image` to every port. 0 only when every radio took the data (and verified it).
int WriteToRadios(Context& c, const std::vector<std::string>& ports, const RadioImage& image, bool yes,
                  const std::optional<std::string>& overwritePassword, bool verify);
// Reads every radio into a data file of its own in `folder`, named by RadioFileName, each
// by the rule of cli/output_target.h: a file there is replaced only with --yes, an input
// never. 0 only when every radio was read and saved.
int ReadFromRadios(Context& c, const std::vector<std::string>& ports, const std::string& folder,
                   const std::optional<std::string>& readPassword, const OutputRule& rule);

}  // namespace qrt::cli
