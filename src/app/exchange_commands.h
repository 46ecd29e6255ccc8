#pragma once
// The main window's commands that carry the data set out and in: print, print preview,
// export as PDF, export and import of the channel list as CSV, and compare with a data
// file or with the radio.
#include <string>

namespace qrt {

class CMainFrame;
struct AppContext;

// Runs the command when it is one of these; false for any other command.
bool RunExchangeCommand(CMainFrame& frame, int command);

// Import of the channel list from `path`, as the command runs once its file is chosen (a
// file dropped on the window): the same questions, rows numbered as the file numbers them.
void ImportChannelsFile(CMainFrame& frame, const std::string& path);

// The file Export as PDF and a print to a file propose: the data file's name in its folder.
std::string ReportPdfPath(const AppContext& ctx);

}  // namespace qrt
