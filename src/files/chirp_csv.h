#pragma once
// The channel list as a CSV file in CHIRP's column layout, which CHIRP and other radio
// programmers read and write. Export writes what the channel editor shows; import goes
// through the channel editor's own parsers and the QT/DQT table, on a copy of the data set.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_result.h"
#include "model/radio_image.h"

namespace qrt {

class LangText;

// CHIRP's columns in its order (the newest layout, 21 columns).
std::span<const char* const> ChirpColumns();

// The existing channels, one row each, CRLF line ends as CHIRP writes them. Busy channel
// lockout and VOX, which CHIRP has no column for, go into the comment as
// "busy-channel-lockout=VALUE; vox=VALUE" in the value forms of get (value_form.h) and
// come back from there.
std::string ExportChannelsCsv(const RadioImage& image, const LangText& t);

struct CsvRefusal {
  int line = 0;        // in the file, 1 = the header
  std::string reason;  // why the row was not taken
};

struct CsvImport {
  // kFileOk; kFileNotChannelList when the file is no channel list; kFileOpenQuote when a
  // quote opened on `openQuoteLine` never closes (nothing of the file is taken then).
  FileResult status = kFileOk;
  int openQuoteLine = 0;
  RadioImage image;  // the data set with the taken rows as its channel list
  int channels = 0;  // rows taken
  std::vector<CsvRefusal> refused;
  bool zeroBased = false;  // a row has location 0: the file numbers its rows from 0
  int namesDropped = 0;    // rows taken whose channel name was left out (the radio keeps none)
};

// Reads a channel list. Columns are found by their header names (in any order; unknown
// ones are ignored), so files of every CHIRP layout are read. The taken rows become the
// channel list of a copy of `image`: a location without a taken row is empty afterwards.
// A tone missing from the QT/DQT table takes an entry that holds no tone or that no
// channel uses; `image` itself is never changed.
// With `renumber` the rows with a value are taken in file order as locations 1-16, whatever
// their Location column says.
CsvImport ImportChannelsCsv(const RadioImage& image, std::string_view text, const LangText& t, bool renumber = false);

// "Line 5: reason"
std::string RefusalText(const CsvRefusal& r, const LangText& t);
// The lines that report refused rows: the first kRefusalsListed, then one that counts the
// rest, so that a file of thousands of bad rows does not bury the summary.
inline constexpr std::size_t kRefusalsListed = 20;
std::vector<std::string> RefusalListing(std::span<const CsvRefusal> refused, const LangText& t);

}  // namespace qrt
