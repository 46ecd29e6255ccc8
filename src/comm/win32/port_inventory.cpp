// Windows has no sysfs, device-node modes or /proc: the inventory says that it was
// skipped, and the probe and the loopback test (which use the port alone) still run.
#include "comm/port_inventory.h"

namespace qrt {

UserView UserView::Current() { return {}; }

PortAccess JudgeAccess(unsigned, unsigned, unsigned, const UserView&, const std::vector<std::string>&) {
  return {true, false};
}

CommResult PortNodeAccess(const SystemRoots&, const std::string&, const UserView&, std::string&, unsigned&,
                          PortAccess&) {
  return CommResult::kSystemError;
}

std::vector<PortHolder> PortHolders(const SystemRoots&, const std::string&, int) { return {}; }

bool PortInventory::HasProblem() const { return false; }

PortInventory TakeInventory(const SystemRoots&, const UserView&) {
  PortInventory inv;
  inv.supported = false;
  return inv;
}

}  // namespace qrt
