// The COM ports of a Windows system: those the device manager knows (SetupAPI's serial
// port interface), with their friendly names and, for USB adapters, vendor and product;
// then any other COM name the system defines (QueryDosDeviceW), such as a port a driver
// made without a device entry. Nothing is opened: the list never toggles a modem line.
#include <windows.h>
// After windows.h, which they need.
#include <setupapi.h>

#include <algorithm>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "comm/port_list.h"
#include "comm/serial_port.h"
#include "util/win32/wide.h"

namespace qrt {
namespace {

// GUID_DEVINTERFACE_COMPORT, written out so that no DEFINE_GUID header is needed.
constexpr GUID kComPortInterface = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};

// The number of "COM12" (12), or 0 for a name that is no COM port.
int ComNumber(const std::wstring& name) {
  if (name.size() < 4 || std::towupper(name[0]) != L'C' || std::towupper(name[1]) != L'O' ||
      std::towupper(name[2]) != L'M')
    return 0;
  int n = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < L'0' || name[i] > L'9' || n > 1000) return 0;
    n = n * 10 + (name[i] - L'0');
  }
  return n;
}

std::wstring RegistryProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  DWORD type = 0, size = 0;
  SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<wchar_t> buf(size / sizeof(wchar_t) + 2, L'\0');
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(buf.data()),
                                         static_cast<DWORD>(buf.size() * sizeof(wchar_t)), nullptr))
    return {};
  return buf.data();  // the first string of a multi-string
}

std::wstring PortNameOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
  const HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[64] = {};
  DWORD size = sizeof name - sizeof(wchar_t), type = 0;
  const bool ok =
      RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS &&
      type == REG_SZ;
  RegCloseKey(key);
  return ok ? std::wstring(name) : std::wstring();
}

// "USB\VID_0403&PID_6001&REV_0600" -> "0403:6001" (lower case, as Linux shows it).
std::string UsbIds(const std::wstring& hardwareId) {
  std::wstring upper = hardwareId;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });
  const auto vid = upper.find(L"VID_"), pid = upper.find(L"PID_");
  if (vid == std::wstring::npos || pid == std::wstring::npos || vid + 8 > upper.size() || pid + 8 > upper.size())
    return {};
  std::string ids = win32::Narrow(upper.substr(vid + 4, 4)) + ":" + win32::Narrow(upper.substr(pid + 4, 4));
  std::transform(ids.begin(), ids.end(), ids.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  return ids;
}

struct Found {
  int number;
  PortInfo info;
};

void FromSetupApi(std::vector<Found>& out) {
  const HDEVINFO set =
      SetupDiGetClassDevsW(&kComPortInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
    const std::wstring port = PortNameOf(set, device);
    const int number = ComNumber(port);
    if (number == 0) continue;
    std::wstring name = RegistryProperty(set, device, SPDRP_FRIENDLYNAME);
    if (name.empty()) name = RegistryProperty(set, device, SPDRP_DEVICEDESC);
    const std::wstring hardware = RegistryProperty(set, device, SPDRP_HARDWAREID);
    const std::string ids = UsbIds(hardware);
    const bool usb = !ids.empty() || hardware.rfind(L"USB\\", 0) == 0 || hardware.rfind(L"FTDIBUS\\", 0) == 0;
    std::string text = win32::Narrow(name);
    const bool unnamed = text.empty() && !usb;
    if (text.empty()) text = usb ? "USB serial adapter" : "Serial port";
    if (!ids.empty()) text += " (" + ids + ")";
    PortInfo info{win32::Narrow(port), text, usb};
    if (unnamed) info.named = PortInfo::Named::kSerialPort;
    out.push_back({number, info});
  }
  SetupDiDestroyDeviceInfoList(set);
}

// Every COM name the system defines, whatever made it.
void FromDosDevices(std::vector<Found>& out) {
  std::vector<wchar_t> names(65536);
  DWORD n = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    n = QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
    if (n != 0 || GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    names.resize(names.size() * 4);
  }
  std::set<int> known;
  for (const Found& f : out) known.insert(f.number);
  for (const wchar_t* p = names.data(); p < names.data() + n && *p != L'\0'; p += wcslen(p) + 1) {
    const std::wstring name(p);
    const int number = ComNumber(name);
    if (number == 0 || !known.insert(number).second) continue;
    // A port without a device entry: an adapter whose driver made none, a port redirector,
    // or under Wine a mapped terminal. It may come and go as a USB adapter does, except
    // COM1-COM4, the names of on-board UARTs (Wine gives them to /dev/ttyS0-3).
    out.push_back(
        {number, {"COM" + std::to_string(number), "Serial port", number > 4, PortInfo::Named::kSerialPort, {}}});
  }
}

}  // namespace

std::vector<PortInfo> ListPortsIn(const std::string&, const std::string&) {
  std::vector<Found> found;
  FromSetupApi(found);
  FromDosDevices(found);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.info.usb != b.info.usb) return a.info.usb;
    return a.number < b.number;
  });
  std::vector<PortInfo> out;
  out.push_back({kVirtualPort, "Virtual radio", false, PortInfo::Named::kVirtualRadio, {}});
  for (auto& f : found) out.push_back(std::move(f.info));
  return out;
}

std::vector<PortInfo> ListPorts() { return ListPortsIn({}, {}); }

}  // namespace qrt
