#pragma once
// The tool's side of the system it runs on: standard streams, the terminal, interrupts and
// the wait of the station's loop. posix/console.cpp and win32/console.cpp implement it;
// InterruptGuard (cli_terminal.h) is theirs too.
#include <optional>
#include <string>

namespace qrt {
class PortWatcher;
class Station;
}  // namespace qrt

namespace qrt::cli {

// Before anything else: closed standard descriptors cannot be taken by files opened later,
// stdout keeps the reason of a failed write, a reader that leaves early is seen as a failed
// write rather than a signal; on Windows the console shows UTF-8 and the standard streams
// carry bytes unchanged.
void GuardStandardStreams();
// The errno value of the first failed write to stdout, 0 if none.
int StandardOutputError();
bool StdinIsTerminal();
bool StderrIsTerminal();
// One line typed on the terminal without echo. nullopt on end of input or an interrupt.
std::optional<std::string> ReadHiddenLine();
// The folder the running program was started from, empty when unknown.
std::string ProgramFolder();
// Opens a file to read a password from (a pipe or a terminal too); the descriptor or -1
// with errno set.
int OpenForReading(const std::string& path);
// Waits until a port may have come or gone, a radio of the station finished or an
// interrupt came; the caller then asks each.
void WaitForStationEvents(PortWatcher& watcher, const Station& station);

}  // namespace qrt::cli
