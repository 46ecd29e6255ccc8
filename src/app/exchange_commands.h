#pragma once
// The main window's commands that carry the data set out and in: print, print preview,
// export as PDF, export and import of the channel list as CSV, and compare with a data
// file or with the radio.
namespace qrt {

class CMainFrame;

// Runs the command when it is one of these; false for any other command.
bool RunExchangeCommand(CMainFrame& frame, int command);

}  // namespace qrt
