// The port list reads only sysfs: opening a device to probe it would toggle its modem
// lines and may block on drivers that connect on open, and the list must never hang.
#include "comm/port_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace qrt {
namespace fs = std::filesystem;
namespace {

// The kinds of device, in the order the list shows them.
enum class Category { kUsb, kAcm, kOther };

std::string ReadLine(const fs::path& p) {
  std::ifstream in(p);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The USB device (the folder with idVendor) above an interface or usb-serial port.
fs::path UsbDeviceOf(fs::path dir) {
  std::error_code ec;
  for (int depth = 0; depth < 8 && !dir.empty() && dir != dir.root_path(); ++depth) {
    if (fs::exists(dir / "idVendor", ec)) return dir;
    dir = dir.parent_path();
  }
  return {};
}

std::string UsbDescription(const fs::path& device, Category cat) {
  const fs::path usb = UsbDeviceOf(device);
  std::string text;
  if (!usb.empty()) {
    const std::string maker = ReadLine(usb / "manufacturer");
    const std::string product = ReadLine(usb / "product");
    text = maker;
    if (!product.empty()) text += (text.empty() ? "" : " ") + product;
    const std::string vid = ReadLine(usb / "idVendor"), pid = ReadLine(usb / "idProduct");
    if (!vid.empty() && !pid.empty()) {
      if (text.empty()) text = cat == Category::kAcm ? "USB ACM device" : "USB serial adapter";
      text += " (" + vid + ":" + pid + ")";
    }
  }
  if (text.empty()) text = cat == Category::kAcm ? "USB ACM device" : "USB serial adapter";
  return text;
}

const char* UartName(int type) {
  switch (type) {
    case 1: return "8250";
    case 2: return "16450";
    case 3: return "16550";
    case 4: return "16550A";
    case 5: return "Cirrus";
    case 6: return "16650";
    case 7: return "16650V2";
    case 8: return "16750";
    default: return nullptr;
  }
}

// On-board and other ports are listed only when they stand for real hardware: the serial
// core reports the UART type in sysfs, 0 being a placeholder port of the 8250 driver
// (ttyS1-ttyS31 on most PCs).
bool RealUart(const fs::path& ttyDir, const fs::path& device, PortInfo& info) {
  std::string& description = info.description;
  info.named = PortInfo::Named::kSerialPort;
  const std::string typeText = ReadLine(ttyDir / "type");
  std::error_code ec;
  const std::string driver = fs::read_symlink(device / "driver", ec).filename().string();
  if (!typeText.empty()) {
    int type = 0;
    try {
      type = std::stoi(typeText);
    } catch (...) {
      return false;
    }
    if (type == 0) return false;
    const char* name = UartName(type);
    info.detail = name ? name : "";
    description = name ? std::string("Serial port (") + name + ")" : "Serial port";
    return true;
  }
  if (driver == "serial8250") return false;
  info.detail = driver;
  description = driver.empty() ? "Serial port" : "Serial port (" + driver + ")";
  return true;
}

// "ttyUSB10" sorts after "ttyUSB9".
std::tuple<std::string, long> NaturalKey(const std::string& name) {
  std::size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  long n = -1;
  if (i < name.size() && name.size() - i < 9) n = std::stol(name.substr(i));
  return {name.substr(0, i), n};
}

}  // namespace

std::vector<PortInfo> ListPortsIn(const std::string& sysClassTty, const std::string& devDir) {
  struct Found {
    Category cat;
    std::string name;
    PortInfo info;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const fs::path ttyDir = it->path();
    std::error_code e2;
    // Consoles, virtual terminals and pseudo-terminals have no device behind them.
    if (!fs::exists(ttyDir / "device", e2)) continue;
    const fs::path device = fs::canonical(ttyDir / "device", e2);
    if (e2) continue;
    const fs::path node = fs::path(devDir) / name;
    if (!fs::exists(node, e2)) continue;
    Found f{Category::kOther, name, {node.string(), {}, false}};
    if (StartsWith(name, "ttyUSB")) {
      f.cat = Category::kUsb;
    } else if (StartsWith(name, "ttyACM")) {
      f.cat = Category::kAcm;
    }
    if (f.cat != Category::kOther) {
      f.info.usb = true;
      f.info.description = UsbDescription(device, f.cat);
    } else if (!RealUart(ttyDir, device, f.info)) {
      continue;
    }
    found.push_back(std::move(f));
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.cat != b.cat) return a.cat < b.cat;
    return NaturalKey(a.name) < NaturalKey(b.name);
  });
  std::vector<PortInfo> out;
  out.push_back({kVirtualPort, "Virtual radio", false, PortInfo::Named::kVirtualRadio, {}});
  for (auto& f : found) out.push_back(std::move(f.info));
  return out;
}

std::vector<PortInfo> ListPorts() { return ListPortsIn("/sys/class/tty", "/dev"); }

}  // namespace qrt
