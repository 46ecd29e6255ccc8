#pragma once
// The serial-device scan behind ListPorts, with the sysfs and /dev folders as parameters so
// that a test can run it over a tree of its own.
#include <string>
#include <vector>

#include "comm/serial_port.h"

namespace qrt {

std::vector<PortInfo> ListPortsIn(const std::string& sysClassTty, const std::string& devDir);

}  // namespace qrt
