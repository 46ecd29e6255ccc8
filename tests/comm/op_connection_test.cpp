// What the user is told about a port that would not open: the one cause the system gave,
// with what to do about it, and the full list of likely causes only when it gave none.
#include "comm/op_connection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "comm/serial_port.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"

namespace qrt {
namespace {

// A device that never opens, for the reason it was given.
class RefusingDevice : public SerialDevice {
 public:
  explicit RefusingDevice(int error) : error_(error) {}
  CommResult Open(const std::string&, OpenFailure& why) override {
    why.error = error_;
    return CommResult::kOpenFailed;
  }
  void Close() override {}
  CommResult SetLine(int, char, int, int) override { return CommResult::kModeRefused; }
  CommResult Write(const std::uint8_t*, std::size_t) override { return CommResult::kWriteFailed; }
  std::size_t ReadUntil(std::uint8_t*, std::size_t, std::chrono::steady_clock::time_point) override { return 0; }
  std::vector<std::uint8_t> PurgeInput() override { return {}; }
  bool LineIsClean() override { return true; }

 private:
  int error_;
};

LangText English() {
  LangText t;
  t.SetSearchPath({std::string(QRT_SOURCE_DATA_DIR) + "/lang"});
  LangHeader h;
  EXPECT_EQ(t.Load(kEnglishFile, h), LangResult::kOk);
  return t;
}

struct CauseRow {
  int error;
  std::optional<int> cause;  // none: unknown
};

TEST(CannotOpenPortBox, NamesTheCauseFoundAndNoOther) {
  const LangText t = English();
  const int causes[] = {msg::kPortNoPermission, msg::kPortInUse, msg::kPortMissing, msg::kPortNotSerial};
  const CauseRow rows[] = {{EACCES, msg::kPortNoPermission},
                           {EPERM, msg::kPortNoPermission},
                           {EBUSY, msg::kPortInUse},
                           {ENOENT, msg::kPortMissing},
                           {ENODEV, msg::kPortMissing},
                           {ENOTTY, msg::kPortNotSerial},
                           {EIO, std::nullopt}};
  for (const CauseRow& row : rows) {
    SCOPED_TRACE(row.error);
    SerialPort port;
    port.SetDeviceFactory([&row](const std::string&) { return std::make_unique<RefusingDevice>(row.error); });
    port.SetPort("/dev/ttyUSB3");
    ASSERT_EQ(CommResult::kOpenFailed, port.Open());
    EXPECT_EQ(row.cause, detail::PortOpenCause(port.OpenError()));
    const MessageBox box = detail::CannotOpenPortBox(t, port);
    EXPECT_EQ(msg::kCannotOpenPort, box.number) << "scripts and tests know the failure by its number";
    EXPECT_EQ(Icon::kError, box.icon);
    if (!row.cause) {
      EXPECT_EQ(t.Text(msg::kCannotOpenPort), box.text) << "no cause known: the likely ones are listed";
      continue;
    }
    EXPECT_NE(box.text.find("/dev/ttyUSB3"), std::string::npos) << box.text;
    for (int other : causes)
      EXPECT_EQ(other == *row.cause, box.text.find(t.Text(other)) != std::string::npos) << other << ": " << box.text;
    EXPECT_EQ(box.text.find(t.Text(msg::kCannotOpenPort)), std::string::npos) << "not all causes at once";
  }
  // The permission advice names the group a Debian user joins.
  SerialPort port;
  port.SetDeviceFactory([](const std::string&) { return std::make_unique<RefusingDevice>(EACCES); });
  port.SetPort("/dev/ttyUSB3");
  ASSERT_EQ(CommResult::kOpenFailed, port.Open());
  EXPECT_NE(detail::CannotOpenPortBox(t, port).text.find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace qrt
