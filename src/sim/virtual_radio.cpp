// The virtual radio's set-up, memory file, pseudo-terminal and line I/O. The protocol it
// speaks is in radio_protocol.cpp.
#include "sim/virtual_radio.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/atomic_file.h"
#include "lang/format.h"
#include "model/data_password.h"
#include "model/model_info.h"
#include "sim/radio_wire.h"

namespace qrt {

using namespace sim_wire;

namespace {
// How long a start or a save waits for another process's use of the memory file.
constexpr std::chrono::milliseconds kMemoryWait{5000};
}  // namespace

// ---- Faults --------------------------------------------------------------------------

namespace {

struct KindName {
  FaultKind kind;
  const char* name;
};
constexpr KindName kKinds[] = {
    {FaultKind::Silence, "silence"},    {FaultKind::Nak, "nak"},
    {FaultKind::NoAnswer, "no-answer"}, {FaultKind::NoiseBeforeAck, "noise"},
    {FaultKind::BadSum, "bad-sum"},     {FaultKind::WrongChallengeReply, "wrong-challenge"},
};
struct StepName {
  FaultStep step;
  const char* name;
};
constexpr StepName kSteps[] = {
    {FaultStep::Entry, "entry"},
    {FaultStep::Identify, "identify"},
    {FaultStep::Product, "product"},
    {FaultStep::Serial, "serial"},
    {FaultStep::Password, "password"},
    {FaultStep::ReadBlock, "read-block"},
    {FaultStep::WriteBlock, "write-block"},
    {FaultStep::Checksum, "checksum"},
    {FaultStep::End, "end"},
    {FaultStep::Test, "test"},
};

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Which kinds mean something at which step.
bool KindFitsStep(FaultKind k, FaultStep s) {
  switch (k) {
    case FaultKind::BadSum: return s == FaultStep::Serial || s == FaultStep::Identify || s == FaultStep::Checksum;
    case FaultKind::WrongChallengeReply: return s == FaultStep::Identify;
    default: return true;
  }
}

}  // namespace

const char* FaultKindName(FaultKind k) {
  for (const auto& e : kKinds)
    if (e.kind == k) return e.name;
  return "?";
}

const char* FaultStepName(FaultStep s) {
  for (const auto& e : kSteps)
    if (e.step == s) return e.name;
  return "?";
}

bool ParseFault(const std::string& text, Fault& out) {
  const std::string t = Lower(text);
  const auto c1 = t.find(':');
  if (c1 == std::string::npos) return false;
  const auto c2 = t.find(':', c1 + 1);
  const std::string kind = t.substr(0, c1);
  const std::string step = t.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
  Fault f;
  bool kindOk = false, stepOk = false;
  for (const auto& e : kKinds)
    if (kind == e.name) f.kind = e.kind, kindOk = true;
  // Accept the enum spellings too ("NoiseBeforeAck", "WrongChallengeReply").
  if (!kindOk) {
    if (kind == "noisebeforeack")
      f.kind = FaultKind::NoiseBeforeAck, kindOk = true;
    else if (kind == "noanswer")
      f.kind = FaultKind::NoAnswer, kindOk = true;
    else if (kind == "badsum")
      f.kind = FaultKind::BadSum, kindOk = true;
    else if (kind == "wrongchallengereply")
      f.kind = FaultKind::WrongChallengeReply, kindOk = true;
  }
  for (const auto& e : kSteps)
    if (step == e.name) f.step = e.step, stepOk = true;
  if (!kindOk || !stepOk || !KindFitsStep(f.kind, f.step)) return false;
  if (c2 != std::string::npos) {
    if (f.step != FaultStep::ReadBlock && f.step != FaultStep::WriteBlock && f.step != FaultStep::Test) return false;
    const std::string a = t.substr(c2 + 1);
    if (a.empty() || a.size() > 8) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(a.c_str(), &end, 0);
    const unsigned long limit = f.step == FaultStep::Test ? 256 : kImageSize;
    if (errno != 0 || end == a.c_str() || *end != '\0' || v >= limit) return false;
    f.address = static_cast<std::uint16_t>(v);
  }
  out = f;
  return true;
}

std::string FaultText(const Fault& f) {
  std::string s = std::string(FaultKindName(f.kind)) + ":" + FaultStepName(f.step);
  if (f.address) {
    char buf[16];
    std::snprintf(buf, sizeof buf, ":0x%03X", static_cast<unsigned>(*f.address));
    s += buf;
  }
  return s;
}

const char* ViolationName(Violation v) {
  switch (v) {
    case Violation::WrongBaud: return "wrong-baud";
    case Violation::OneStopBit: return "one-stop-bit";
    case Violation::BadFraming: return "bad-framing";
    case Violation::NoLineSwitch: return "no-line-switch";
    case Violation::UnexpectedByte: return "unexpected-byte";
    case Violation::IncompleteCommand: return "incomplete-command";
    case Violation::MissingAck: return "missing-ack";
    case Violation::Refused: return "refused";
    case Violation::TooEarly: return "too-early";
  }
  return "?";
}

bool RadioLog::Has(Violation v) const {
  return std::any_of(violations.begin(), violations.end(), [v](const ViolationEntry& e) { return e.kind == v; });
}

// ---- Memory contents -----------------------------------------------------------------

ModelRecord ModelRecordForIndex(int nameIndex) {
  ModelRecord r = DefaultModelRecord();
  const char* name = ModelName(nameIndex == 0 ? 0 : 1);
  for (std::size_t i = 0; i < model::Name.size && name && name[i]; ++i) r[i] = static_cast<std::uint8_t>(name[i]);
  return r;
}

std::array<std::uint8_t, 32> MakeSerialBlock(const ModelRecord& model, const std::string& digits) {
  std::array<std::uint8_t, 32> s{};
  s.fill(0xFF);
  for (std::size_t i = 0; i < model::Name.size; ++i) s[i] = model[i];
  const char* variant = ModelNameIndex(model) == 0 ? "V1" : "V2";
  for (std::size_t i = 0; variant[i]; ++i) s[12 + i] = static_cast<std::uint8_t>(variant[i]);
  for (std::size_t i = 0; i < digits.size() && i < 12; ++i) s[16 + i] = static_cast<std::uint8_t>(digits[i]);
  return s;
}

namespace {

constexpr const char* kDefaultSerial = "2204060157";

bool ValidDigits(const std::string& s, std::size_t maxLen) {
  return s.size() <= maxLen && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ImageBytes MakeFactoryMemory(const ModelRecord& model, const std::string& serialDigits) {
  RadioImage image;
  image.ClearImage();
  image.SetModel(model);
  image.InitDefaults(false);
  ImageBytes m = image.working;

  static constexpr char kIdentity[] = "QRT-506M";
  std::copy(kIdentity, kIdentity + 8, m.begin() + area::Identity.offset);

  // Alignment values of a radio fresh from the factory: near mid-scale, each a little off.
  std::array<std::uint8_t, 64> srgurn{};
  for (std::size_t i = 0; i < srgurn.size(); ++i) srgurn[i] = static_cast<std::uint8_t>(0x68 + (i * 37) % 61);
  std::copy(srgurn.begin(), srgurn.end(), m.begin() + area::Srgurn.offset);
  std::copy(srgurn.begin(), srgurn.end(), m.begin() + kFactorySrgurnCopy.offset);

  const auto serial = MakeSerialBlock(model, serialDigits);
  std::copy(serial.begin(), serial.end(), m.begin() + kSerialBlock.offset);
  return m;
}

// ---- Life cycle ----------------------------------------------------------------------

VirtualRadio::VirtualRadio(VirtualRadioConfig config) : config_(std::move(config)) {
  pace_.store(config_.pace);
  SetFaults(config_.faults);
  // Challenge bytes differ between radios and runs.
  seed_ ^= static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
}

VirtualRadio::~VirtualRadio() { Stop(); }

int VirtualRadio::Start() {
  if (Running()) return kAlreadyRunning;
  startError_.clear();
  if (config_.entryBaud <= 0 || (config_.serialDigits && !ValidDigits(*config_.serialDigits, 12)) ||
      (config_.readPassword && !ValidDigits(*config_.readPassword, 6)) ||
      (config_.overwritePassword && !ValidDigits(*config_.overwritePassword, 6)) || config_.firmware.size() > 7 ||
      config_.entryAckDelayMs < 0 || config_.adapterLatencyMs < 0 || config_.adapterLatencyMs > 1000) {
    startError_ = "bad configuration";
    return kBadConfig;
  }
  std::unique_lock fileLock(fileMu_, std::defer_lock);
  if (!config_.memoryFile.empty()) {
    // Another process may be writing the memory this moment: wait for it as for a port.
    fileLock.lock();
    const int locked = LockMemoryFile(kMemoryWait, &startError_);
    if (locked != kStarted) return locked;
  }
  bool fromFile = false;
  if (!LoadOrCreateMemory(fromFile)) {
    UnlockMemoryFile();
    return kBadMemoryFile;
  }
  const ImageBytes loaded = Memory();
  ApplyConfigToMemory();
  if (!OpenPty()) {
    UnlockMemoryFile();
    return kNoPty;
  }
  stop_.store(false);
  dirty_.store(false);
  if (!config_.memoryFile.empty()) {
    // Only what this start changed is written: saving an unchanged copy could undo what
    // another process wrote since.
    if (!fromFile || Memory() != loaded) SaveLocked();
    if (!config_.claimWhileRunning) UnlockMemoryFile();
    fileLock.unlock();
  }
  thread_ = std::thread([this] {
    // Paced bytes leave at their wire times: the default 50 us timer slack would make every
    // paced reply late by that much (about 1 % of a read's 16-byte blocks at 19200 baud).
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    Serve();
  });
  return kStarted;
}

bool VirtualRadio::Stop() {
  if (!thread_.joinable()) return true;
  {
    std::lock_guard lk(stopMu_);
    stop_.store(true);
  }
  stopCv_.notify_all();
  const std::uint64_t one = 1;
  if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
  thread_.join();
  ClosePty();
  if (config_.memoryFile.empty()) return true;
  bool saved = true;
  if (dirty_.exchange(false)) saved = SaveMemory();
  std::lock_guard lk(fileMu_);
  UnlockMemoryFile();
  return saved;
}

int VirtualRadio::Claim(std::chrono::milliseconds wait) {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return kStarted;
  std::lock_guard lk(fileMu_);
  const int locked = LockMemoryFile(wait, &startError_);
  if (locked != kStarted) return locked;
  ImageBytes m{};
  bool exists = false;
  if (!ReadMemoryFile(m, exists, &startError_)) {
    UnlockMemoryFile();
    return kBadMemoryFile;
  }
  if (exists) {
    std::lock_guard mk(mu_);
    memory_ = m;
  }
  return kStarted;
}

void VirtualRadio::Release() {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return;
  std::lock_guard lk(fileMu_);
  if (dirty_.exchange(false) && !SaveLocked()) dirty_.store(true);
  UnlockMemoryFile();
}

int VirtualRadio::LockMemoryFile(std::chrono::milliseconds wait, std::string* why) {
  if (lockFd_ >= 0) return kStarted;
  namespace fs = std::filesystem;
  const fs::path target(config_.memoryFile);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // A file beside the memory carries the lock: the memory file itself is replaced by each
  // atomic save, and a lock on a replaced file would guard nothing.
  const std::string lockPath = config_.memoryFile + ".lock";
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) {
    if (why != nullptr) *why = lockPath + ": " + SystemErrorText(errno);
    return kBadMemoryFile;
  }
  const auto deadline = Clock::now() + wait;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || Clock::now() >= deadline) {
      close(fd);
      if (why != nullptr) *why = config_.memoryFile;
      return kMemoryInUse;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  lockFd_ = fd;
  return kStarted;
}

void VirtualRadio::UnlockMemoryFile() {
  if (lockFd_ < 0) return;
  close(lockFd_);  // releases the lock
  lockFd_ = -1;
}

namespace {

// A memory file of an older version kept the factory copy where writes reach it; the copy
// moves to its own place the first time such a file is read. (One that a write has wiped
// there stays lost, as the radio would have lost it.)
void MoveOldFactoryCopy(ImageBytes& m) {
  if (!AllFF(m.data() + kFactorySrgurnCopy.offset, kFactorySrgurnCopy.size) ||
      AllFF(m.data() + kOldFactorySrgurnCopy.offset, kOldFactorySrgurnCopy.size))
    return;
  std::copy_n(m.begin() + kOldFactorySrgurnCopy.offset, kFactorySrgurnCopy.size, m.begin() + kFactorySrgurnCopy.offset);
}

}  // namespace

bool VirtualRadio::ReadMemoryFile(ImageBytes& out, bool& exists, std::string* why) const {
  const std::string& path = config_.memoryFile;
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  const int err = ReadFileHead(path, out.size() + 1, bytes, &size);
  exists = err != ENOENT;
  if (!exists) return true;
  if (err != 0 || size != out.size()) {
    // A file of another size is not the radio's memory: leave it alone rather than replace it.
    if (why != nullptr)
      *why = path + ": " +
             (err == kNotRegularFile ? std::string("not a file")
              : err != 0             ? SystemErrorText(err)
                                     : "not a 2048-byte radio memory file");
    return false;
  }
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(out.size()), out.begin());
  MoveOldFactoryCopy(out);
  return true;
}

bool VirtualRadio::LoadOrCreateMemory(bool& fromFile) {
  const ModelRecord model = config_.model.value_or(DefaultModelRecord());
  const std::string serial = config_.serialDigits.value_or(kDefaultSerial);
  ImageBytes m{};
  fromFile = false;
  if (!config_.memoryFile.empty() && !ReadMemoryFile(m, fromFile, &startError_)) return false;
  std::lock_guard lk(mu_);
  memory_ = fromFile ? m : MakeFactoryMemory(model, serial);
  return true;
}

void VirtualRadio::ApplyConfigToMemory() {
  std::lock_guard lk(mu_);
  auto* m = memory_.data();
  if (config_.model) std::copy(config_.model->begin(), config_.model->end(), m + area::ModelRecord.offset);
  if (config_.serialDigits) {
    ModelRecord model;
    std::copy(m + area::ModelRecord.offset, m + area::ModelRecord.end(), model.begin());
    const auto s = MakeSerialBlock(model, *config_.serialDigits);
    std::copy(s.begin(), s.end(), m + kSerialBlock.offset);
  }
  if (config_.readPassword) {
    const auto p = PackPassword(*config_.readPassword);
    std::copy(p.begin(), p.end(), m + area::ReadPassword.offset);
  }
  if (config_.overwritePassword) {
    const auto p = PackPassword(*config_.overwritePassword);
    std::copy(p.begin(), p.end(), m + area::OverwritePassword.offset);
  }
  std::uint8_t* rec = m + area::ModelRecord.offset;
  SetBits(rec, model::NoReadPassword, AllFF(m + area::ReadPassword.offset, 3) ? 1 : 0);
  SetBits(rec, model::NoOverwritePassword, AllFF(m + area::OverwritePassword.offset, 3) ? 1 : 0);
}

bool VirtualRadio::OpenPty() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    startError_ = std::string("pseudo-terminal: ") + SystemErrorText(errno);
    ClosePty();
    return false;
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    startError_ = std::string("pseudo-terminal name: ") + SystemErrorText(errno);
    ClosePty();
    return false;
  }
  slavePath_ = name;
  // Holding the slave open keeps the master from seeing a hang-up each time the program
  // closes its port, and keeps the line settings between its connections.
  slaveKeep_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slaveKeep_ >= 0) {
    termios t{};
    if (tcgetattr(slaveKeep_, &t) == 0) {
      cfmakeraw(&t);
      t.c_cflag |= CLOCAL | CREAD;
      cfsetspeed(&t, B9600);
      tcsetattr(slaveKeep_, TCSANOW, &t);
    }
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_ < 0) {
    startError_ = std::string("eventfd: ") + SystemErrorText(errno);
    ClosePty();
    return false;
  }
  return true;
}

void VirtualRadio::ClosePty() {
  for (int* fd : {&master_, &slaveKeep_, &wake_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

// ---- Thread-safe views ---------------------------------------------------------------

ImageBytes VirtualRadio::Memory() const {
  std::lock_guard lk(mu_);
  return memory_;
}

void VirtualRadio::SetMemory(const ImageBytes& m) {
  {
    std::lock_guard lk(mu_);
    memory_ = m;
  }
  // The memory file is the radio's memory for every process: what is set here must be
  // there, or the next connection's claim would load the old contents again.
  if (!config_.memoryFile.empty()) SaveMemory();
}

RadioLog VirtualRadio::Log() const {
  std::lock_guard lk(mu_);
  return log_;
}

void VirtualRadio::ClearLog() {
  std::lock_guard lk(mu_);
  log_ = RadioLog{};
}

void VirtualRadio::SetFaults(const std::vector<Fault>& faults) {
  std::lock_guard lk(mu_);
  faults_.clear();
  for (const auto& f : faults) faults_.push_back({f, f.times > 0 ? f.times : -1});
}

bool VirtualRadio::SaveMemory() {
  if (config_.memoryFile.empty()) return false;
  std::lock_guard lk(fileMu_);
  const bool held = lockFd_ >= 0;
  if (!held && LockMemoryFile(kMemoryWait, nullptr) != kStarted) return false;
  const bool saved = SaveLocked();
  if (!held) UnlockMemoryFile();
  return saved;
}

bool VirtualRadio::SaveLocked() {
  const ImageBytes m = Memory();
  if (WriteFileAtomically(config_.memoryFile, m) != 0) return false;
  std::lock_guard lk(mu_);
  ++log_.saves;
  return true;
}

std::array<std::uint8_t, 14> VirtualRadio::ProductInfo() const {
  std::array<std::uint8_t, 14> p{};
  p.fill(0xFF);
  std::string fw = config_.firmware;
  if (fw.empty()) {
    ModelRecord model;
    {
      std::lock_guard lk(mu_);
      std::copy(memory_.begin() + area::ModelRecord.offset, memory_.begin() + area::ModelRecord.end(), model.begin());
    }
    fw = ModelNameIndex(model) == 0 ? "1.40" : "2.00";
  }
  for (std::size_t i = 0; i < 7; ++i) p[i] = i < fw.size() ? static_cast<std::uint8_t>(fw[i]) : 0x20;
  p[10] = config_.productFlags;
  return p;
}

// ---- Recording -----------------------------------------------------------------------

void VirtualRadio::Violate(Violation v, std::string detail) {
  if (config_.onEvent) config_.onEvent(std::string("violation ") + ViolationName(v) + ": " + detail);
  std::lock_guard lk(mu_);
  log_.violations.push_back({v, std::move(detail)});
}

void VirtualRadio::Served(std::string what) {
  if (config_.onEvent) config_.onEvent(what);
  std::lock_guard lk(mu_);
  log_.commands.push_back(std::move(what));
}

// ---- Line I/O ------------------------------------------------------------------------

namespace {

int BaudOf(speed_t s) {
  switch (s) {
    case B50: return 50;
    case B75: return 75;
    case B110: return 110;
    case B134: return 134;
    case B150: return 150;
    case B200: return 200;
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B1800: return 1800;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
  }
}

int PollMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(left.count() + 1, 60'000));
}

}  // namespace

bool VirtualRadio::LineNow(int& baud, bool& twoStop, bool& framingOk) const {
  termios t{};
  // On a pseudo-terminal the master reports the settings the program made on the slave.
  if (tcgetattr(master_, &t) != 0) return false;
  baud = BaudOf(cfgetospeed(&t));
  twoStop = (t.c_cflag & CSTOPB) != 0;
  framingOk = (t.c_cflag & CSIZE) == CS8 && (t.c_cflag & PARENB) == 0;
  return true;
}

void VirtualRadio::SleepUntil(Clock::time_point t) {
  std::unique_lock lk(stopMu_);
  stopCv_.wait_until(lk, t, [this] { return stop_.load(); });
}

void VirtualRadio::AccountIncoming(std::size_t n, int baud) {
  if (!pace_.load() || baud <= 0) return;
  const auto charTime = std::chrono::nanoseconds(11'000'000'000LL / baud);
  wireFree_ = std::max(wireFree_, Clock::now()) + charTime * static_cast<long>(n);
}

bool VirtualRadio::Fill(Clock::time_point deadline) {
  for (;;) {
    if (StopRequested()) return false;
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int timeout = PollMs(deadline);
    const int r = poll(fds, 2, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (StopRequested()) return false;
    if (r == 0) {
      if (Clock::now() >= deadline) return false;
      continue;
    }
    if (fds[0].revents & POLLIN) {
      int baud = 0;
      bool twoStop = false, framingOk = false;
      LineNow(baud, twoStop, framingOk);
      std::uint8_t buf[512];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) in_.push_back({buf[i], baud, twoStop, framingOk});
        AccountIncoming(static_cast<std::size_t>(n), baud);
        return true;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) return false;
    }
    if (fds[0].revents & (POLLHUP | POLLERR) || !(fds[0].revents & POLLIN)) {
      // Nobody holds the slave (or a passing error): nothing can arrive; wait a little
      // rather than spin on a level-triggered hang-up.
      SleepUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
      if (Clock::now() >= deadline) return false;
    }
  }
}

namespace {
constexpr char kProgramEntry[] = "PROGRAM";
constexpr char kTestEntry[] = "SRGURN ";
constexpr std::size_t kEntryLen = 7;
}  // namespace

int VirtualRadio::EntryMatch() {
  if (in_.size() < kEntryLen) return 0;
  for (int which = 1; which <= 2; ++which) {
    const char* s = which == 1 ? kProgramEntry : kTestEntry;
    bool match = true;
    for (std::size_t i = 0; i < kEntryLen && match; ++i)
      match = in_[i].raw == static_cast<std::uint8_t>(s[i]) && in_[i].baud == config_.entryBaud;
    if (match) return which;
  }
  return 0;
}

bool VirtualRadio::EntryPrefixPending() const {
  if (in_.empty() || in_.size() >= kEntryLen) return false;
  for (const char* s : {kProgramEntry, kTestEntry}) {
    bool match = true;
    for (std::size_t i = 0; i < in_.size() && match; ++i)
      match = in_[i].raw == static_cast<std::uint8_t>(s[i]) && in_[i].baud == config_.entryBaud;
    if (match) return true;
  }
  return false;
}

VirtualRadio::Got VirtualRadio::Next(std::uint8_t& b, Clock::time_point deadline) {
  bool garbageRun = false;
  for (;;) {
    if (in_.empty()) {
      if (!Fill(deadline)) return StopRequested() ? Got::Stop : Got::Timeout;
      continue;
    }
    if (EntryMatch() != 0) return Got::Reentry;
    if (EntryPrefixPending() && in_.front().baud != sessionBaud_) {
      // Perhaps the program starts over: give the rest of the entry string a moment.
      const std::size_t had = in_.size();
      Fill(std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
      if (StopRequested()) return Got::Stop;
      if (in_.size() != had) continue;
    }
    const InByte x = in_.front();
    in_.pop_front();
    if (x.baud != sessionBaud_) {
      if (!garbageRun) {
        Violate(Violation::WrongBaud, "bytes at " + std::to_string(x.baud) + " baud during a " +
                                          std::to_string(sessionBaud_) + " baud session");
      }
      garbageRun = true;
      continue;
    }
    if (!x.twoStop && !oneStopReported_) {
      oneStopReported_ = true;
      Violate(Violation::OneStopBit, "command bytes sent with 1 stop bit");
    }
    if (!x.framingOk && !framingReported_) {
      framingReported_ = true;
      Violate(Violation::BadFraming, "command bytes not sent as 8 data bits without parity");
    }
    b = static_cast<std::uint8_t>(x.raw ^ key_);
    return Got::Byte;
  }
}

void VirtualRadio::PushBack(std::uint8_t decoded) {
  in_.push_front({static_cast<std::uint8_t>(decoded ^ key_), sessionBaud_, true, true});
}

bool VirtualRadio::Send(std::initializer_list<std::uint8_t> bytes) { return Send(bytes.begin(), bytes.size()); }

bool VirtualRadio::Send(const std::uint8_t* data, std::size_t n) {
  std::vector<std::uint8_t> out(data, data + n);
  for (auto& b : out) b ^= key_;
  if (config_.adapterLatencyMs > 0) SleepUntil(Clock::now() + std::chrono::milliseconds(config_.adapterLatencyMs));
  const bool pace = pace_.load();
  int baud = 0;
  bool twoStop = false, framingOk = false;
  if (pace) LineNow(baud, twoStop, framingOk);
  const auto charTime = baud > 0 ? std::chrono::nanoseconds(11'000'000'000LL / baud) : std::chrono::nanoseconds(0);
  std::size_t done = 0;
  const auto giveUp = Clock::now() + std::chrono::seconds(2);
  while (done < out.size()) {
    std::size_t chunk = out.size() - done;
    if (pace && baud > 0) {
      // A byte is there once its last stop bit has left the radio. The bytes of one reply
      // follow each other back to back: their times count from the start of the reply, so
      // a late wake-up does not push every later byte back, and all bytes whose time has
      // come go out in one write.
      if (done == 0) wireFree_ = std::max(wireFree_, Clock::now());
      wireFree_ += charTime;
      SleepUntil(wireFree_);
      chunk = 1;
      const auto now = Clock::now();
      while (done + chunk < out.size() && wireFree_ + charTime <= now) {
        wireFree_ += charTime;
        ++chunk;
      }
    }
    if (StopRequested()) return false;
    const ssize_t w = write(master_, out.data() + done, chunk);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (Clock::now() >= giveUp) return false;
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 50);
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace qrt
