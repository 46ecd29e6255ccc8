// The port doctor: the inventory read from a fixture system, the access rules of a port's
// node, the holders of a real pseudo-terminal, and the loopback count against the virtual
// radio's bridged plug with each fault.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "comm/port_doctor.h"
#include "lang/lang_text.h"
#include "pty_peer.h"
#include "sim/virtual_radio.h"

namespace qrt::test {
namespace {
namespace fs = std::filesystem;

// The fixture system copied where the test may set the node's mode, with a group file
// that names the node's real group "dialout" and lists `member` in it.
struct FixtureSystem {
  explicit FixtureSystem(const std::string& member, unsigned nodeMode) {
    root = fs::temp_directory_path() / ("qrt-doctor-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::copy(fs::path(QRT_TEST_DATA_DIR) / "doctor", root,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path node = root / "dev" / "ttyUSB0";
    chmod(node.c_str(), nodeMode);
    struct stat st {};
    stat(node.c_str(), &st);
    gid = st.st_gid;
    std::ofstream(root / "group") << "root:x:0:\ndialout:x:" << gid << ":" << member << "\n";
    roots.sys = (root / "sys").string();
    roots.proc = (root / "proc").string();
    roots.dev = (root / "dev").string();
    roots.run = (root / "run").string();
    roots.groupFile = (root / "group").string();
  }
  ~FixtureSystem() { fs::remove_all(root); }
  fs::path root;
  unsigned gid = 0;
  SystemRoots roots;
};

// A user who owns nothing there and is not in the node's group in this login.
UserView Stranger(const std::string& name) {
  UserView u;
  u.uid = 4321;
  u.name = name;
  u.gids = {4321};
  return u;
}

TEST(PortInventory, ListsAdaptersWithAndWithoutAPortAndWhatToDo) {
  FixtureSystem sys("alice", 0660);
  const PortInventory inv = TakeInventory(sys.roots, Stranger("alice"));
  ASSERT_TRUE(inv.supported);
  EXPECT_TRUE(inv.modemManagerRuns);
  ASSERT_EQ(inv.adapters.size(), 3U);  // the receiver is no serial adapter

  const SerialAdapter& ftdi = inv.adapters[0];
  EXPECT_EQ(ftdi.vendorId + ":" + ftdi.productId, "0403:6001");
  EXPECT_EQ(ftdi.product, "FT232R USB UART");
  EXPECT_EQ(ftdi.serialNumber, "A10K1XYZ");
  EXPECT_EQ(ftdi.tty, "ttyUSB0");
  EXPECT_EQ(ftdi.driver, "ftdi_sio");
  EXPECT_EQ(ftdi.problem, AdapterProblem::kNone);
  EXPECT_EQ(ftdi.group, "dialout");
  EXPECT_EQ(ftdi.mode, 0660U);
  // In the group's list, but this login does not have the group yet.
  EXPECT_FALSE(ftdi.access.mayOpen);
  EXPECT_TRUE(ftdi.access.inGroupNotLoggedIn);
  ASSERT_EQ(ftdi.holders.size(), 1U);
  EXPECT_EQ(ftdi.holders[0].pid, 4242);
  EXPECT_EQ(ftdi.holders[0].command, "cat");
  EXPECT_FALSE(ftdi.modemManagerIgnores);

  EXPECT_EQ(inv.adapters[1].vendorId, "1a86");
  EXPECT_EQ(inv.adapters[1].problem, AdapterProblem::kClaimedByUsbfs);
  EXPECT_TRUE(inv.adapters[1].tty.empty());
  EXPECT_EQ(inv.adapters[2].vendorId, "067b");
  EXPECT_EQ(inv.adapters[2].problem, AdapterProblem::kNoDriver);
  EXPECT_TRUE(inv.HasProblem());

  // The report names each adapter without a port with its remedy, in both forms.
  LangText texts;
  const DoctorReport r = InventoryReport(texts, sys.roots, Stranger("alice"));
  EXPECT_FALSE(r.ok);
  const std::string text = DoctorText(r, texts);
  EXPECT_NE(text.find("brltty"), std::string::npos) << text;
  EXPECT_NE(text.find("echo 067b 23a3 | sudo tee /sys/bus/usb-serial/drivers/pl2303/new_id"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Log out and in again"), std::string::npos) << text;
  EXPECT_NE(text.find("PID 4242 (cat)"), std::string::npos) << text;
  EXPECT_NE(text.find("ModemManager"), std::string::npos) << text;
  const std::string json = DoctorJson(r);
  EXPECT_NE(json.find("\"problem\": \"claimed-by-usbfs\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"problem\": \"no-driver\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"holders\": [{\"pid\": 4242, \"command\": \"cat\"}]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"log_in_again\": true"), std::string::npos) << json;
}

TEST(PortInventory, AUdevIgnoreRuleSilencesTheModemManagerWarning) {
  FixtureSystem sys("", 0666);
  fs::create_directories(sys.root / "run" / "udev" / "data");
  std::ofstream(sys.root / "run" / "udev" / "data" / "c188:0") << "E:ID_VENDOR_ID=0403\nE:ID_MM_DEVICE_IGNORE=1\n";
  const PortInventory inv = TakeInventory(sys.roots, Stranger("bob"));
  ASSERT_FALSE(inv.adapters.empty());
  EXPECT_TRUE(inv.adapters[0].modemManagerIgnores);
  EXPECT_TRUE(inv.adapters[0].access.mayOpen);  // everyone may, by its mode
}

TEST(PortInventory, AnEmptySystemHasNoAdapterAndSaysSo) {
  SystemRoots roots;
  roots.sys = roots.proc = roots.dev = "/nonexistent/qrt";
  LangText texts;
  const DoctorReport r = InventoryReport(texts, roots, Stranger("carol"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.verdict, "inventory-ok");
  EXPECT_FALSE(r.advice.empty());
}

TEST(PortAccessRules, WhoMayOpenANode) {
  struct Case {
    unsigned owner, group, mode;
    std::vector<unsigned> gids;
    std::vector<std::string> members;
    bool mayOpen, logInAgain;
  } cases[] = {
      {0, 20, 0660, {20}, {}, true, false},            // in the group now
      {0, 20, 0660, {1000}, {"user"}, false, true},    // added to the group, not logged in since
      {0, 20, 0660, {1000}, {"other"}, false, false},  // a node of another group
      {0, 20, 0666, {1000}, {}, true, false},          // open to all
      {1000, 20, 0600, {1000}, {}, true, false},       // the user's own node
      {0, 20, 0640, {20}, {}, false, false},           // the group may only read
  };
  for (const Case& c : cases) {
    UserView u;
    u.uid = 1000;
    u.name = "user";
    u.gids = c.gids;
    const PortAccess a = JudgeAccess(c.owner, c.group, c.mode, u, c.members);
    EXPECT_EQ(a.mayOpen, c.mayOpen) << std::oct << c.mode;
    EXPECT_EQ(a.inGroupNotLoggedIn, c.logInAgain) << std::oct << c.mode;
  }
}

TEST(PortHolders, AnotherProcessHoldingARealPseudoTerminalIsNamed) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(pty.path().c_str(), O_RDWR | O_NOCTTY);
    // Only the terminal stays open: the master this process inherited would make it the
    // far end of the line.
    for (int other = 3; other < 1024; ++other)
      if (other != fd && other != ready[1]) close(other);
    const char c = fd >= 0 ? '1' : '0';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, '1');
  const std::vector<PortHolder> holders = PortHolders(SystemRoots{}, pty.path(), getpid());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(holders.size(), 1U);
  EXPECT_EQ(holders[0].pid, child);
  EXPECT_FALSE(holders[0].command.empty());
}

TEST(LoopbackCount, LostDuplicatedAndChangedBytes) {
  const std::vector<std::uint8_t> sent{1, 2, 3, 4, 5, 6};
  struct Case {
    std::vector<std::uint8_t> back;
    int lost, duplicated, changed;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6}, 0, 0, 0},
      {{1, 3, 4, 5, 6}, 1, 0, 0},
      {{1, 2, 3, 4, 5}, 1, 0, 0},
      {{1, 2, 2, 3, 4, 5, 6}, 0, 1, 0},
      {{1, 2, 3, 4, 5, 6, 6}, 0, 1, 0},
      {{1, 2, 9, 4, 5, 6}, 0, 0, 1},
      {{}, 6, 0, 0},
  };
  for (const Case& c : cases) {
    LoopbackCounts n;
    CountLoopback(sent, c.back, n);
    EXPECT_EQ(n.lost, c.lost);
    EXPECT_EQ(n.duplicated, c.duplicated);
    EXPECT_EQ(n.changed, c.changed);
  }
}

TEST(Loopback, CountsEachFaultOfTheVirtualPlug) {
  struct Case {
    LoopFault fault;
    const char* verdict;
    int lost, duplicated, changed;
  } cases[] = {
      {{}, "loopback-ok", 0, 0, 0},
      {{LoopFault::Kind::kDrop, 10}, "loopback-failed", 22, 0, 0},
      {{LoopFault::Kind::kDuplicate, 10}, "loopback-failed", 0, 22, 0},
      {{LoopFault::Kind::kChange, 10}, "loopback-failed", 0, 0, 22},
  };
  LangText texts;
  for (const Case& c : cases) {
    VirtualRadioConfig config;
    config.loop = true;
    config.loopFault = c.fault;
    VirtualRadio plug(config);
    ASSERT_EQ(plug.Start(), SimResult::kOk);
    ProgramSession s;
    const DoctorReport r = LoopbackTest(s, plug.SlavePath(), texts);
    (void)plug.Stop();
    ASSERT_TRUE(r.loopback.has_value());
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_EQ(r.ok, c.lost + c.duplicated + c.changed == 0);
    EXPECT_EQ(r.loopback->sent, 7 * 32);
    EXPECT_EQ(r.loopback->lost, c.lost);
    EXPECT_EQ(r.loopback->duplicated, c.duplicated);
    EXPECT_EQ(r.loopback->changed, c.changed);
    EXPECT_NE(DoctorJson(r).find("\"lost\": " + std::to_string(c.lost)), std::string::npos);
  }
}

}  // namespace
}  // namespace qrt::test

namespace qrt::test {
namespace {

// A plug's modem lines as wired: which output each input shows (or none).
struct WiredPlug {
  enum Source { kNone, kDtr, kRts };
  Source dsr = kNone, cts = kNone;
  bool dtr = false, rts = false;
  ModemLineAccess Access() {
    ModemLineAccess a;
    a.set = [this](bool d, bool r) {
      dtr = d;
      rts = r;
      return CommResult::kOk;
    };
    a.get = [this](bool& outDsr, bool& outCts) {
      auto level = [this](Source s) { return s == kDtr ? dtr : s == kRts ? rts : false; };
      outDsr = level(dsr);
      outCts = level(cts);
      return CommResult::kOk;
    };
    return a;
  }
};

TEST(ModemLineLoop, BridgedOnlyWhenEachInputFollowsItsOwnOutput) {
  struct Case {
    WiredPlug::Source dsr, cts;
    ModemLoop loop;
  } cases[] = {
      {WiredPlug::kDtr, WiredPlug::kRts, ModemLoop::kBridged},
      {WiredPlug::kNone, WiredPlug::kNone, ModemLoop::kNotBridged},  // a paper clip on TX and RX only
      {WiredPlug::kDtr, WiredPlug::kDtr, ModemLoop::kNotBridged},    // both inputs on one output
      {WiredPlug::kRts, WiredPlug::kDtr, ModemLoop::kNotBridged},    // crossed
  };
  for (const Case& c : cases) {
    WiredPlug plug;
    plug.dsr = c.dsr;
    plug.cts = c.cts;
    EXPECT_EQ(JudgeModemLoop(plug.Access()).loop, c.loop);
    // The cable is left powered and the radio unkeyed.
    EXPECT_TRUE(plug.dtr);
    EXPECT_FALSE(plug.rts);
  }
  EXPECT_EQ(JudgeModemLoop(ModemLineAccess{}).loop, ModemLoop::kUnsupported);
}

}  // namespace
}  // namespace qrt::test
