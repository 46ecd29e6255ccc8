/*
 * Checks the serial port list that ListPortsIn builds from a tty class folder and a device folder.
 * The fixture fakes both trees under a temporary root: device folders with USB id files, tty
 * entries whose "device" link points into them, and empty files standing in for nodes. The
 * expected list puts the virtual radio first, then USB ports in number order, ACM ports, and the
 * UARTs that look real. It leaves out the console, placeholder UARTs and ports without a node.
 */
#include "comm/port_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qrt {
namespace {
namespace fs = std::filesystem;

// A small sysfs and /dev of our own: USB adapters, an ACM device, a real and a placeholder
// 8250 port, a platform UART without a type file, a console, and a port without a node.
class FakeSysfs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the root's name keeps test runs running in parallel apart; any leftovers
    // from an earlier run are removed first.
    root_ = fs::temp_directory_path() / ("qrt_ports_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(Tty());
    fs::create_directories(Dev());
    UsbDevice("usb1/1-1", "0403", "6001", "FTDI", "FT232R USB UART");
    UsbPort("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0");
    UsbDevice("usb1/1-3", "067b", "2303", "", "");
    UsbPort("ttyUSB10", "usb1/1-3/1-3:1.0/ttyUSB10");
    // A second interface of device 1-1, so it must share that adapter's maker, product and ids.
    UsbPort("ttyUSB2", "usb1/1-1/1-1:1.1/ttyUSB2");
    UsbDevice("usb1/1-2", "2341", "0043", "", "Uno");
    // The ACM link points at the interface folder itself, not at a tty folder under it as the
    // ttyUSB links do.
    UsbPort("ttyACM0", "usb1/1-2/1-2:1.0");
    Uart("ttyS0", "pnp0/00:01", "4", "");
    // Type "0", set beside ttyS0's "4": the listing drops ttyS1 and keeps ttyS0, shown as 16550A.
    Uart("ttyS1", "platform/serial8250", "0", "");
    Uart("ttyAMA0", "platform/fe201000.serial", "", "uart-pl011");
    Uart("ttyS5", "pnp0/00:05", "4", "");
    // Leaves ttyS5 as a port whose node is missing, so it must not be listed.
    fs::remove(Dev() / "ttyS5");
    // A console entry with a node but no device link, which must not be listed.
    fs::create_directories(Tty() / "tty0");
    Touch(Dev() / "tty0");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Tty() const { return root_ / "sys/class/tty"; }
  fs::path Dev() const { return root_ / "dev"; }
  fs::path Devices() const { return root_ / "sys/devices"; }

  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text << "\n"; }
  static void Touch(const fs::path& p) { std::ofstream{p}; }

  void UsbDevice(const std::string& rel, const std::string& vid, const std::string& pid, const std::string& maker,
                 const std::string& product) {
    const fs::path d = Devices() / rel;
    fs::create_directories(d);
    Write(d / "idVendor", vid);
    Write(d / "idProduct", pid);
    // Maker and product files are written only when given, so an adapter like 1-3 has neither and
    // falls back to a generic description.
    if (!maker.empty()) Write(d / "manufacturer", maker);
    if (!product.empty()) Write(d / "product", product);
  }
  void UsbPort(const std::string& name, const std::string& rel) {
    fs::create_directories(Devices() / rel);
    fs::create_directories(Tty() / name);
    fs::create_directory_symlink(Devices() / rel, Tty() / name / "device");
    Touch(Dev() / name);
  }
  void Uart(const std::string& name, const std::string& rel, const std::string& type, const std::string& driver) {
    fs::create_directories(Devices() / rel);
    fs::create_directories(Tty() / name);
    fs::create_directory_symlink(Devices() / rel, Tty() / name / "device");
    if (!type.empty()) Write(Tty() / name / "type", type);
    if (!driver.empty()) {
      fs::create_directories(root_ / "sys/bus/platform/drivers" / driver);
      // The driver link is the only hint for a UART without a type file, and its name shows in the
      // description.
      fs::create_directory_symlink(root_ / "sys/bus/platform/drivers" / driver, Devices() / rel / "driver");
    }
    Touch(Dev() / name);
  }

  fs::path root_;
};

TEST_F(FakeSysfs, VirtualFirstThenUsbAcmAndRealUarts) {
  const auto ports = ListPortsIn(Tty().string(), Dev().string());
  std::vector<std::string> paths;
  for (const auto& p : ports) paths.push_back(p.path);
  const std::string d = Dev().string() + "/";
  // ttyUSB10 after ttyUSB2 shows the names are sorted by number, not as text.
  const std::vector<std::string> want{"virtual",     d + "ttyUSB0", d + "ttyUSB2", d + "ttyUSB10",
                                      d + "ttyACM0", d + "ttyAMA0", d + "ttyS0"};
  EXPECT_EQ(want, paths);
  ASSERT_EQ(want.size(), ports.size());
  EXPECT_EQ("Virtual radio", ports[0].description);
  EXPECT_EQ("FTDI FT232R USB UART (0403:6001)", ports[1].description);
  EXPECT_TRUE(ports[1].usb);
  EXPECT_EQ("FTDI FT232R USB UART (0403:6001)", ports[2].description) << "second interface of the same adapter";
  EXPECT_EQ("USB serial adapter (067b:2303)", ports[3].description) << "no maker strings";
  EXPECT_EQ("Uno (2341:0043)", ports[4].description);
  EXPECT_EQ("Serial port (uart-pl011)", ports[5].description);
  EXPECT_FALSE(ports[5].usb);
  EXPECT_EQ("Serial port (16550A)", ports[6].description);
}

TEST(PortList, MissingSysfsStillListsTheVirtualRadio) {
  const auto ports = ListPortsIn("/nonexistent/sys/class/tty", "/nonexistent/dev");
  ASSERT_EQ(1u, ports.size());
  EXPECT_EQ(kVirtualPort, ports[0].path);
  // ListPorts on the real machine also always starts with the virtual radio.
  EXPECT_EQ(kVirtualPort, ListPorts().at(0).path);
}

}  // namespace
}  // namespace qrt
