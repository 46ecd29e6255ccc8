#pragma once
// What the system shows of the serial adapters and the ports they give: every USB serial
// adapter (also one that got no port: claimed by usbfs, as brltty does, or bound to no
// driver), each port's group and mode, whether the user may open it, and which programs
// hold it. The system's folders are parameters, so tests read fixture trees.
#include <string>
#include <vector>

#include "comm/comm_result.h"

namespace qrt {

struct SystemRoots {
  std::string sys = "/sys";
  std::string proc = "/proc";
  std::string dev = "/dev";
  std::string run = "/run";  // udev's database: run/udev/data
  std::string groupFile = "/etc/group";
};

// The user as the system sees this process.
struct UserView {
  unsigned uid = 0;
  std::string name;
  std::vector<unsigned> gids;  // the process's groups (primary and supplementary)
  static UserView Current();
};

struct PortHolder {
  int pid = 0;
  std::string command;
};

// Whether the user may open a device node and, when not, whether a new login would let
// them (in the group's member list but not in the process's groups).
struct PortAccess {
  bool mayOpen = false;
  bool inGroupNotLoggedIn = false;
};
PortAccess JudgeAccess(unsigned ownerUid, unsigned groupGid, unsigned mode, const UserView& user,
                       const std::vector<std::string>& groupMembers);

enum class AdapterProblem {
  kNone,
  kClaimedByUsbfs,  // a program took the interface through usbfs (brltty does)
  kNoDriver,        // no driver knows its vendor and product
};

struct SerialAdapter {
  std::string vendorId, productId;  // "0403", "6001"
  std::string maker, product, serialNumber;
  std::string driver;  // of its interface: "ftdi_sio", "usbfs", "" (none)
  std::string tty;     // "ttyUSB0"; empty when it got none
  AdapterProblem problem = AdapterProblem::kNone;
  // The port's node, when there is one.
  std::string group;
  unsigned mode = 0;  // permission bits
  PortAccess access;
  std::vector<PortHolder> holders;
  bool modemManagerIgnores = false;  // udev gave it ID_MM_DEVICE_IGNORE
};

struct PortInventory {
  // False where the system gives none of this (Windows): the parts are skipped.
  bool supported = true;
  std::vector<SerialAdapter> adapters;
  bool modemManagerRuns = false;
  // True when an adapter has a problem, a port cannot be opened, another program holds
  // one, or ModemManager may take one.
  bool HasProblem() const;
};

PortInventory TakeInventory(const SystemRoots& roots, const UserView& user);
// The processes other than `selfPid` that hold `device` open (resolved through links).
std::vector<PortHolder> PortHolders(const SystemRoots& roots, const std::string& device, int selfPid);
// The port's node: its group and mode, and whether the user may open it. kOk, or
// kSystemError when the node cannot be looked at (missing) or the system has no such notion.
CommResult PortNodeAccess(const SystemRoots& roots, const std::string& device, const UserView& user, std::string& group,
                          unsigned& mode, PortAccess& access);

}  // namespace qrt
