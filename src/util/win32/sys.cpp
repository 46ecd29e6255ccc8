#include "util/sys.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>
#include <timeapi.h>

#include <cerrno>
#include <cstring>

#include "util/file_read.h"
#include "util/path.h"
#include "util/win32/wide.h"

namespace qrt {

// Windows takes both; the program writes "/".
const char kPathSeparators[] = "/\\";

}  // namespace qrt

namespace qrt::sys {

std::string SystemDescription() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  const char* machine = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? "x86_64"
                        : info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ? "arm64"
                                                                                      : "x86";
  return std::string("Windows ") + machine;
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

SysResult LocalTime(std::time_t t, std::tm& out) {
  std::tm local{};
  if (localtime_s(&local, &t) != 0) return SysResult::kFailed;
  out = local;
  return SysResult::kOk;
}

long UtcOffsetMinutes(std::time_t t) {
  std::tm local{}, utc{};
  if (localtime_s(&local, &t) != 0 || gmtime_s(&utc, &t) != 0) return 0;
  // The difference of the two broken-down times, as a day wraps.
  long minutes = (local.tm_hour - utc.tm_hour) * 60L + (local.tm_min - utc.tm_min);
  const int dayStep = local.tm_yday - utc.tm_yday;
  if (dayStep == 1 || dayStep < -1) minutes += 24 * 60;
  if (dayStep == -1 || dayStep > 1) minutes -= 24 * 60;
  return minutes % (24 * 60);
}

std::string ErrnoText(int err) {
  char buf[256] = {};
  if (strerror_s(buf, sizeof buf, err) != 0) return {};
  return buf;
}

void UseFineTimers() {
  // Windows' timers tick every 15.6 ms unless a process asks for 1 ms: paced bytes at
  // 19200 baud are half a millisecond apart.
  timeBeginPeriod(1);
}

int OpenForAppend(const std::string& path, int* error) {
  const std::wstring wide = win32::Widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error = kNotRegularFile;
    return -1;
  }
  const int fd = _wopen(wide.c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    _close(fd);
    *error = kNotRegularFile;
    return -1;
  }
  *error = 0;
  return fd;
}

long long ReadAt(int fd, void* data, std::size_t n, std::uint64_t offset) {
  // An overlapped read at the offset leaves the descriptor's position alone, as pread does.
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(h, data, static_cast<DWORD>(n), &got, &at)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return got;
}

long long FileSize(int fd) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &size)) return -1;
  return size.QuadPart;
}

SysStatus Truncate(int fd, std::uint64_t size) { return StatusOfError(_chsize_s(fd, static_cast<long long>(size))); }

SysStatus SyncData(int fd) {
  return StatusOfError(FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) ? 0
                                                                                      : win32::ErrnoOf(GetLastError()));
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

SysStatus FolderWriteError(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return StatusOfError(win32::ErrnoOf(GetLastError()));
  // Rights on Windows are the folder's access list, which only an attempt answers: a save
  // that is refused reports it then.
  return StatusOfError((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR);
}

SysStatus CreateNewFile(const std::string& path, bool) {
  const HANDLE h =
      CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const int err = win32::ErrnoOf(GetLastError());
    return {err == EEXIST ? SysResult::kExists : SysResult::kFailed, err};
  }
  CloseHandle(h);
  return {};
}

bool PathExists(const std::string& path) {
  return GetFileAttributesW(win32::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

bool FileIdOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Opened for no access at all: only the file's identity is asked, and even a file
  // another program holds without sharing answers.
  const HANDLE h = CreateFileW(win32::Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  return ok;
}

FileIdentity IdentityOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
          info.nNumberOfLinks};
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity ia, ib;
  return IdentityOf(a, ia) == SysResult::kOk && IdentityOf(b, ib) == SysResult::kOk && ia.SameFileAs(ib);
}

SysResult IdentityOf(int fd, FileIdentity& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &info)) return SysResult::kFailed;
  out = IdentityOfInfo(info);
  return SysResult::kOk;
}

SysResult IdentityOf(const std::string& path, FileIdentity& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!FileIdOf(path, info)) return SysResult::kFailed;
  out = IdentityOfInfo(info);
  return SysResult::kOk;
}

namespace {

// 0, kNotRegularFile or the errno value.
int SaveTargetErrno(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return kNotRegularFile;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
  } else if (const DWORD err = GetLastError(); err != ERROR_FILE_NOT_FOUND) {
    return win32::ErrnoOf(err);
  }
  // The save writes a temporary file beside the target and moves it over.
  const auto slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const DWORD folderAttributes = GetFileAttributesW(win32::Widen(folder).c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES) return win32::ErrnoOf(GetLastError());
  if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  return 0;
}

}  // namespace

SysStatus SaveTargetError(const std::string& path) { return StatusOfError(SaveTargetErrno(path)); }

}  // namespace qrt::sys

namespace qrt {

int OpenRegularFile(const std::string& path, int* error) {
  const std::wstring wide = win32::Widen(path);
  // A folder cannot be opened as a file at all; a device or pipe opens, and its type then
  // refuses it before any read.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    if (error != nullptr) *error = kNotRegularFile;
    return -1;
  }
  const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    if (error != nullptr) *error = errno;
    return -1;
  }
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    if (error != nullptr) *error = kNotRegularFile;
    _close(fd);
    return -1;
  }
  if (error != nullptr) *error = 0;
  return fd;
}

}  // namespace qrt
