// The port inventory on Linux: USB serial adapters from sysfs, device nodes, holders and
// ModemManager from /proc, udev's properties from its database.
#include "comm/port_inventory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/sys.h"
#include "util/text.h"

namespace qrt {
namespace fs = std::filesystem;
namespace {

// The makers of the chips in programming cables: FTDI, Prolific, WCH, Silicon Labs.
bool SerialChipMaker(const std::string& vendor) {
  // These are the same vendor ids that DriverOfMaker knows. An interface from these makers is kept
  // even without a tty, so that a driver problem can be reported.
  return vendor == "0403" || vendor == "067b" || vendor == "1a86" || vendor == "10c4";
}

// First line, trimmed; a missing or unreadable file gives an empty string.
std::string ReadLine(const fs::path& p) {
  std::ifstream f(p);
  std::string s;
  std::getline(f, s);
  return std::string(Trim(s));
}

// Only the last path part of the link target, e.g. ".../drivers/ftdi_sio" gives "ftdi_sio"; an
// error gives an empty string.
std::string LinkName(const fs::path& p) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(p, ec);
  return ec ? std::string() : target.filename().string();
}

// The tty an interface gave: "ttyUSB0" (usb-serial) or "tty/ttyACM0" (cdc-acm).
std::string TtyOf(const fs::path& iface) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(iface, ec)) {
    std::string n = e.path().filename().string();
    if (n.starts_with("ttyUSB") || n.starts_with("ttyACM")) return n;
  }
  // The tty subdirectory is checked second, and its first entry is taken.
  for (const auto& e : fs::directory_iterator(iface / "tty", ec)) return e.path().filename().string();
  return {};
}

struct GroupEntry {
  std::string name;
  unsigned gid = 0;
  std::vector<std::string> members;
};

// Lines are in the form name:password:gid:members. A line with fewer than three fields is skipped,
// a gid that does not parse becomes 0, and members are split on commas and trimmed.
std::vector<GroupEntry> ReadGroups(const std::string& file) {
  std::vector<GroupEntry> out;
  std::ifstream f(file);
  std::string line;
  while (std::getline(f, line)) {
    std::vector<std::string> parts;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, ':')) parts.push_back(part);
    if (parts.size() < 3) continue;
    GroupEntry g;
    g.name = parts[0];
    g.gid = static_cast<unsigned>(std::strtoul(parts[2].c_str(), nullptr, 10));
    if (parts.size() > 3) {
      std::stringstream ms(parts[3]);
      std::string m;
      while (std::getline(ms, m, ',')) g.members.emplace_back(Trim(m));
    }
    out.push_back(std::move(g));
  }
  return out;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field of /proc/PID/fdinfo/FD ("tty-index:"), its value trimmed; empty when absent.
std::string FdInfoField(const fs::path& file, const std::string& field) {
  std::ifstream f(file);
  std::string line;
  while (std::getline(f, line))
    if (line.starts_with(field)) return std::string(Trim(line.substr(field.size())));
  return {};
}

bool ModemManagerIgnores(const SystemRoots& roots, const std::string& tty) {
  // The sysfs "dev" file gives major:minor, and the udev database entry is "c" plus that, e.g.
  // c188:0. Without a dev number the answer is false.
  const std::string dev = ReadLine(fs::path(roots.sys) / "class" / "tty" / tty / "dev");
  if (dev.empty()) return false;
  std::ifstream f(fs::path(roots.run) / "udev" / "data" / ("c" + dev));
  std::string line;
  while (std::getline(f, line))
    if (Trim(line) == "E:ID_MM_DEVICE_IGNORE=1") return true;
  return false;
}

}  // namespace

UserView UserView::Current() {
  UserView u;
  u.uid = getuid();
  // getgroups(0) returns the count. If the list changes before the second call the counts differ,
  // and the supplementary groups are then left out. The primary gid is always appended, even if it
  // is already in the list.
  const int n = getgroups(0, nullptr);
  std::vector<gid_t> groups(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (n > 0 && getgroups(n, groups.data()) == n)
    for (gid_t g : groups) u.gids.push_back(g);
  u.gids.push_back(getgid());
  // The name the group file lists members by.
  std::ifstream f("/etc/passwd");
  std::string line;
  while (std::getline(f, line)) {
    const auto c1 = line.find(':');
    const auto c2 = c1 == std::string::npos ? c1 : line.find(':', c1 + 1);
    const auto c3 = c2 == std::string::npos ? c2 : line.find(':', c2 + 1);
    if (c3 == std::string::npos) continue;
    // The third passwd field, the uid, is compared as text with the process's uid.
    if (line.substr(c2 + 1, c3 - c2 - 1) == std::to_string(u.uid)) {
      u.name = line.substr(0, c1);
      break;
    }
  }
  return u;
}

PortAccess JudgeAccess(unsigned ownerUid, unsigned groupGid, unsigned mode, const UserView& user,
                       const std::vector<std::string>& groupMembers) {
  PortAccess a;
  const bool inGroup = std::find(user.gids.begin(), user.gids.end(), groupGid) != user.gids.end();
  // Root may always open. Otherwise the port needs read and write bits in the owner, group or
  // other class that applies.
  a.mayOpen = user.uid == 0 || (user.uid == ownerUid && (mode & 0600) == 0600) || (inGroup && (mode & 060) == 060) ||
              (mode & 06) == 06;
  // For example, with mode 0660 and a group whose members list names the user, the user may not
  // open the port while that gid is missing from the process's groups. This is a group added after
  // login.
  a.inGroupNotLoggedIn = !a.mayOpen && !inGroup && (mode & 060) == 060 && !user.name.empty() &&
                         std::find(groupMembers.begin(), groupMembers.end(), user.name) != groupMembers.end();
  return a;
}

CommResult PortNodeAccess(const SystemRoots& roots, const std::string& device, const UserView& user, std::string& group,
                          unsigned& mode, PortAccess& access) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return CommResult::kSystemError;
  // The mask drops the file-type bits, keeping the permissions with setuid, setgid and sticky.
  mode = st.st_mode & 07777;
  std::vector<std::string> members;
  group = std::to_string(st.st_gid);
  // The numeric gid stays when the group file has no such group; with duplicate gids the last
  // entry wins.
  for (const GroupEntry& g : ReadGroups(roots.groupFile))
    if (g.gid == st.st_gid) {
      group = g.name;
      members = g.members;
    }
  access = JudgeAccess(st.st_uid, st.st_gid, mode, user, members);
  // An access list (udev's uaccess) may let the logged-in user in beyond the mode bits.
  if (!access.mayOpen && user.uid == getuid() && ::access(device.c_str(), R_OK | W_OK) == 0) access.mayOpen = true;
  (void)roots;
  return CommResult::kOk;
}

std::vector<PortHolder> PortHolders(const SystemRoots& roots, const std::string& device, int selfPid) {
  // The given path, its canonical path and, for a fixture tree, its /dev equivalent are all
  // collected, because fd links in proc name the system's paths.
  std::vector<std::string> names{device};
  std::error_code ec;
  const fs::path canonical = fs::canonical(device, ec);
  if (!ec) names.push_back(canonical.string());
  // A fixture tree's node stands for the system's /dev.
  const std::string devPrefix = roots.dev + "/";
  if (roots.dev != "/dev" && device.starts_with(devPrefix)) names.push_back("/dev/" + device.substr(devPrefix.size()));

  // A pseudo-terminal's far end (a virtual radio, a terminal program) holds its master
  // and its slave alike; it is the other end of the wire, not a second program on this one.
  std::string ptyIndex;
  for (const std::string& n : names)
    if (n.starts_with("/dev/pts/")) ptyIndex = n.substr(9);

  std::vector<PortHolder> out;
  for (const auto& proc : fs::directory_iterator(roots.proc, ec)) {
    const std::string pid = proc.path().filename().string();
    // Non-numeric proc entries and the caller's own process are skipped.
    if (!AllDigits(pid) || std::stoi(pid) == selfPid) continue;
    bool holds = false, farEnd = false;
    std::error_code fdEc;
    for (const auto& fd : fs::directory_iterator(proc.path() / "fd", fdEc)) {
      std::error_code linkEc;
      const std::string target = fs::read_symlink(fd.path(), linkEc).string();
      if (linkEc) continue;
      if (std::find(names.begin(), names.end(), target) != names.end()) holds = true;
      // A process holding /dev/ptmx whose fdinfo tty-index matches this pty is the far end, and it
      // is excluded even if it also opens the slave.
      if (!ptyIndex.empty() && target == "/dev/ptmx" &&
          FdInfoField(proc.path() / "fdinfo" / fd.path().filename(), "tty-index:") == ptyIndex)
        farEnd = true;
    }
    if (holds && !farEnd) out.push_back({std::stoi(pid), ReadLine(proc.path() / "comm")});
  }
  // Sorting by pid gives a stable order for the text and JSON output.
  std::sort(out.begin(), out.end(), [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return out;
}

bool PortInventory::HasProblem() const {
  return std::any_of(adapters.begin(), adapters.end(), [this](const SerialAdapter& a) {
    // A port counts as a problem when it cannot be opened, is held by another process, or is
    // watched by a running ModemManager.
    return a.problem != AdapterProblem::kNone || (!a.tty.empty() && (!a.access.mayOpen || !a.holders.empty() ||
                                                                     (modemManagerRuns && !a.modemManagerIgnores)));
  });
}

PortInventory TakeInventory(const SystemRoots& roots, const UserView& user) {
  PortInventory inv;
  std::error_code ec;
  for (const auto& p : fs::directory_iterator(fs::path(roots.proc), ec)) {
    const std::string pid = p.path().filename().string();
    // ModemManager is detected by a process whose comm name is exactly "ModemManager".
    if (AllDigits(pid) && ReadLine(p.path() / "comm") == "ModemManager") inv.modemManagerRuns = true;
  }

  const fs::path devices = fs::path(roots.sys) / "bus" / "usb" / "devices";
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(devices, ec)) entries.push_back(e.path());
  // Sorting gives a stable adapter order, and the same sorted list is searched again for each
  // device's interfaces.
  std::sort(entries.begin(), entries.end());
  for (const fs::path& dev : entries) {
    const std::string name = dev.filename().string();
    // Names with a colon are interfaces, not devices; entries without an idVendor are skipped.
    if (name.find(':') != std::string::npos) continue;
    const std::string vendor = ReadLine(dev / "idVendor");
    if (vendor.empty()) continue;
    // Its interfaces: "1-2:1.0", ...
    for (const fs::path& iface : entries) {
      const std::string in = iface.filename().string();
      // The "name:" prefix keeps "1-2:1.0" for device 1-2 while excluding "1-2.3:1.0".
      if (!in.starts_with(name + ":")) continue;
      SerialAdapter a;
      a.vendorId = vendor;
      a.productId = ReadLine(dev / "idProduct");
      a.maker = ReadLine(dev / "manufacturer");
      a.product = ReadLine(dev / "product");
      a.serialNumber = ReadLine(dev / "serial");
      a.driver = LinkName(iface / "driver");
      a.tty = TtyOf(iface);
      // An interface without a tty is kept only from a known chip maker, and then only when usbfs
      // claims it or no driver has taken it.
      if (a.tty.empty() && !SerialChipMaker(vendor)) continue;
      if (a.tty.empty())
        a.problem = a.driver == "usbfs" ? AdapterProblem::kClaimedByUsbfs
                    : a.driver.empty()  ? AdapterProblem::kNoDriver
                                        : AdapterProblem::kNone;
      if (a.tty.empty() && a.problem == AdapterProblem::kNone) continue;  // another function of the device
      if (!a.tty.empty()) {
        const std::string node = roots.dev + "/" + a.tty;
        (void)PortNodeAccess(roots, node, user, a.group, a.mode, a.access);
        // Holders are looked for under the fixture node path, and PortHolders adds its /dev alias.
        a.holders = PortHolders(roots, node, sys::ProcessId());
        a.modemManagerIgnores = ModemManagerIgnores(roots, a.tty);
      }
      inv.adapters.push_back(std::move(a));
    }
  }
  return inv;
}

}  // namespace qrt
