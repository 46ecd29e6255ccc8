#pragma once
// Windows only: the program's UTF-8 text as the UTF-16 of the Win32 calls and back, and
// Win32 error codes as the errno values the rest of the program reports.
#include <string>

namespace qrt::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
std::string Narrow(const wchar_t* utf16, std::size_t n);
// The errno value nearest to a Win32 error code (GetLastError): access denied and
// sharing violations are EACCES and EBUSY, a missing file or path ENOENT, and so on;
// EIO for what has no nearer one.
int ErrnoOf(unsigned long win32Error);

}  // namespace qrt::win32
