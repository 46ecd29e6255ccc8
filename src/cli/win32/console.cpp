// The tool on Windows: the console shows UTF-8, Ctrl+C, Ctrl+Break and closing the console
// window come through SetConsoleCtrlHandler (the clean-up is the same as for SIGINT on
// Linux: a keyed transmitter is dropped and "E" sent before the process may end), the
// password is read from the console without echo, and the station's loop waits on events.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "cli/cli_terminal.h"
#include "cli/console.h"
#include "comm/port_watcher.h"
#include "station/station.h"
#include "util/win32/wide.h"

namespace qrt::cli {
namespace {

std::atomic<int> g_interrupted{0};
HANDLE g_wake = nullptr;  // set at each interrupt, for the station's wait
HANDLE g_done = nullptr;  // set once the guard is gone: the clean-up is over

// How long a console being closed waits for the clean-up: Windows ends the process about
// five seconds after the close whatever the handler does.
constexpr DWORD kCloseWaitMs = 4500;

BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      ++g_interrupted;
      if (g_wake != nullptr) SetEvent(g_wake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The process ends when this returns: hold it until the operation has ended its
      // connection.
      ++g_interrupted;
      if (g_wake != nullptr) SetEvent(g_wake);
      if (g_done != nullptr) WaitForSingleObject(g_done, kCloseWaitMs);
      return TRUE;
    default: return FALSE;
  }
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Reads one line of bytes from a standard input that is no console (a pipe, a file).
std::optional<std::string> ReadPipedLine() {
  std::string text;
  for (;;) {
    char c = 0;
    const int n = _read(_fileno(stdin), &c, 1);
    if (n != 1) {
      std::fill(text.begin(), text.end(), '\0');
      return std::nullopt;
    }
    if (c == '\n' || c == '\r') return text;
    if (text.size() < 64) text += c;
  }
}

}  // namespace

InterruptGuard::InterruptGuard() {
  g_interrupted = 0;
  if (g_wake == nullptr) g_wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_done == nullptr) g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_done != nullptr) ResetEvent(g_done);
  SetConsoleCtrlHandler(OnControl, TRUE);
}

InterruptGuard::~InterruptGuard() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (g_done != nullptr) SetEvent(g_done);
  SetConsoleCtrlHandler(OnControl, FALSE);
}

bool InterruptGuard::Raised() { return g_interrupted.load() != 0; }

int InterruptGuard::Count() { return g_interrupted.load(); }

void GuardStandardStreams() {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  // Data files and reports go to stdout byte for byte: no CR put before each LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// The C library keeps only that a write failed, not why. A pipe whose reader left (a pipe
// into head) still says so when asked again; other failures keep the caller's errno.
int StandardOutputError() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (GetFileType(out) != FILE_TYPE_PIPE) return 0;
  DWORD wrote = 0;
  if (WriteFile(out, "", 0, &wrote, nullptr)) return 0;
  return win32::ErrnoOf(GetLastError());
}

bool StdinIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

std::optional<std::string> ReadHiddenLine() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD old = 0;
  if (!GetConsoleMode(in, &old)) return ReadPipedLine();
  SetConsoleMode(in, (old | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  wchar_t buf[80] = {};
  DWORD got = 0;
  const bool ok = ReadConsoleW(in, buf, 79, &got, nullptr) != 0 && g_interrupted.load() == 0;
  SetConsoleMode(in, old);
  std::fputc('\n', stderr);
  std::wstring line(buf, got);
  SecureZeroMemory(buf, sizeof buf);
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  // Nothing typed before the end of input (Ctrl+Z) or an interrupt.
  if (!ok || got == 0) return std::nullopt;
  std::string text = win32::Narrow(line);
  std::fill(line.begin(), line.end(), L'\0');
  return text;
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string utf8 = win32::Narrow(path);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  const auto slash = utf8.rfind('/');
  return slash == std::string::npos ? std::string() : utf8.substr(0, slash);
}

int OpenForReading(const std::string& path) {
  return _wopen(win32::Widen(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void WaitForStationEvents(PortWatcher&, const Station& station) {
  // The port list is looked at again at least twice a second: Windows tells a console
  // program of no port coming or going.
  HANDLE events[2];
  DWORD n = 0;
  if (const auto radio = station.FinishedSignal().Handle(); radio != 0) events[n++] = reinterpret_cast<HANDLE>(radio);
  if (g_wake != nullptr) events[n++] = g_wake;
  if (n == 0) {
    Sleep(500);
    return;
  }
  WaitForMultipleObjects(n, events, FALSE, 500);
  if (g_wake != nullptr) ResetEvent(g_wake);
}

}  // namespace qrt::cli
