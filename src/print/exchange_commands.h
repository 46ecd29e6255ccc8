#pragma once
// The main window's commands that carry the data set out and in: print, print preview,
// export as PDF, export and import of the channel list as CSV, and compare with a data
// file or with the radio.
namespace qrt {

class CMainFrame;

// True for the commands RunExchangeCommand takes.
bool IsExchangeCommand(int command);
void RunExchangeCommand(CMainFrame& frame, int command);

}  // namespace qrt
