#pragma once
// Shared pieces of the end-to-end tests: a front end that records what an operation showed
// and answers from a script, an in-process virtual radio on a real pseudo-terminal, programs
// run to their end and qrt506m-radio processes, and memory comparisons by range.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comm/operations.h"
#include "comm/program_session.h"
#include "lang/lang_text.h"
#include "model/layout.h"
#include "model/radio_image.h"
#include "sim/virtual_radio.h"

extern char** environ;

namespace qrt::test {

// Records every box, progress step and password request; answers questions from `answers`
// (OK when not listed) and password requests from `passwords` (Cancel once they run out).
class ScriptedUi : public OperationUi {
 public:
  Answer Show(const MessageBox& box) override {
    shown.push_back(box.number);
    boxes.push_back(box);
    if (box.buttons == Buttons::kOk) return Answer::kOk;
    if (auto it = answers.find(box.number); it != answers.end()) return it->second;
    return box.buttons == Buttons::kOkCancel      ? Answer::kOk
           : box.buttons == Buttons::kRetryCancel ? Answer::kRetry
                                                  : Answer::kYes;
  }
  void Progress(int done, int total) override {
    progress.emplace_back(done, total);
    if (interruptAtProgress >= 0 && done >= interruptAtProgress) stop = true;
  }
  std::optional<std::string> AskPassword(int title, const std::string& line1, const std::string& line2) override {
    passwordTitles.push_back(title);
    passwordLines.push_back(line1 + "|" + line2);
    if (passwords.empty()) return std::nullopt;
    std::string p = passwords.front();
    passwords.pop_front();
    return p;
  }
  bool Interrupted() override { return stop; }

  std::vector<int> shown;
  std::vector<MessageBox> boxes;
  std::vector<std::pair<int, int>> progress;
  std::deque<std::string> passwords;
  std::vector<int> passwordTitles;
  std::vector<std::string> passwordLines;
  std::map<int, Answer> answers;
  int interruptAtProgress = -1;
  bool stop = false;
};

// A virtual radio serving on its pseudo-terminal for the life of the object.
class LiveRadio {
 public:
  explicit LiveRadio(VirtualRadioConfig config) : radio_(std::move(config)) {
    const SimResult rc = radio_.Start();
    EXPECT_EQ(rc, SimResult::kOk) << radio_.StartError();
  }
  VirtualRadio& operator*() { return radio_; }
  VirtualRadio* operator->() { return &radio_; }
  const std::string& Path() const { return radio_.SlavePath(); }
  // The radio has left programming and test mode (it answers the end command before it
  // switches, so give its thread a moment).
  bool BackToIdle() {
    for (int i = 0; i < 100; ++i) {
      if (radio_.CurrentMode() == VirtualRadio::Mode::kIdle) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  VirtualRadio radio_;
};

// Stops a qrt506m-radio process by closing its standard input (`input`), on which it saves
// its memory and ends, and returns what its memory file then holds. `pid` becomes -1; a
// process stopped before is not waited for again.
inline ImageBytes StopRadioProcess(pid_t& pid, int input, const std::filesystem::path& memory) {
  if (pid > 0) {
    close(input);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
  }
  ImageBytes m{};
  std::ifstream f(memory, std::ios::binary);
  f.read(reinterpret_cast<char*>(m.data()), m.size());
  return m;
}

// What a program run to its end left: its exit status (128 + the signal when a signal ended
// it) and both outputs.
struct Outcome {
  int exit = -1;
  std::string out, err;
};

// How a program is started beside its arguments: standard input from a file, and
// variables added to the environment ("NAME=value").
struct Start {
  std::string input = "/dev/null";
  std::vector<std::string> env;
  std::function<void(pid_t)> onStarted;  // runs while it is running (to send it a signal)
};

inline std::string SlurpFd(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

// Runs a program to its end with both outputs captured.
inline Outcome Spawn(const std::vector<std::string>& args, const Start& start = {}) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, start.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, err[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText = start.env;
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  close(err[1]);
  Outcome r;
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    ADD_FAILURE() << "cannot start " << args[0];
    return r;
  }
  if (start.onStarted) start.onStarted(pid);
  std::thread errReader([&] { r.err = SlurpFd(err[0]); });
  r.out = SlurpFd(out[0]);
  errReader.join();
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// qrt506m-radio running in the background; it stops and saves its memory when its
// standard input closes. Its log of served commands goes to `log` when one is named, and
// is not written otherwise.
class RadioProcess {
 public:
  explicit RadioProcess(const std::filesystem::path& memory, std::vector<std::string> options = {},
                        const std::filesystem::path& log = {})
      : memory_(memory) {
    int in[2], out[2];
    // Close-on-exec: a radio started later must not hold this one's standard input open,
    // or closing it would never stop this radio.
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    if (!log.empty()) posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<std::string> args{QRT_RADIO_PATH, "--memory", memory.string()};
    if (log.empty()) args.emplace_back("--quiet");
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    // The first line is the terminal to open.
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') path_ += c;
    close(out[0]);
    EXPECT_FALSE(path_.empty()) << "qrt506m-radio printed no terminal";
  }
  ~RadioProcess() { Stop(); }
  RadioProcess(const RadioProcess&) = delete;
  RadioProcess& operator=(const RadioProcess&) = delete;
  const std::string& Path() const { return path_; }
  // Stops the radio; its memory file then holds what it had.
  ImageBytes Stop() { return StopRadioProcess(pid_, stdin_, memory_); }

 private:
  std::filesystem::path memory_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string path_;
};

// The slot ranges of the whole-memory transfers and the ranges neither touches.
inline constexpr std::array<Area, 5> kNeverWritten{
    {{0x000, 0x010}, {0x180, 0x040}, {0x720, 0x030}, {0x760, 0x020}, {0x7C0, 0x040}}};

inline bool SameRange(const ImageBytes& a, const ImageBytes& b, Area r) {
  return std::equal(a.begin() + r.offset, a.begin() + r.end(), b.begin() + r.offset);
}

// First differing address inside `r`, or -1.
inline int FirstDifference(const ImageBytes& a, const ImageBytes& b, Area r) {
  for (std::size_t i = r.offset; i < r.end(); ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return -1;
}

// A data set that differs from the radio's memory in many written slots (channel data and
// the DTMF area), so that a partial write shows where it stopped.
inline ImageBytes DifferentData(const ImageBytes& memory) {
  ImageBytes d = memory;
  for (std::size_t a = 0x020; a < 0x120; ++a) d[a] = static_cast<std::uint8_t>(a * 7 + 3);
  for (std::size_t a = 0x270; a < 0x5D0; ++a) d[a] = static_cast<std::uint8_t>(a * 13 + 5);
  return d;
}

inline void LoadData(RadioImage& image, const ImageBytes& bytes) {
  image.working = bytes;
  image.SetModel(image.Model());  // band in force from the record
  image.MarkSaved();
}

inline ModelRecord AccessoryRecord() {
  ModelRecord r = ModelRecordForIndex(1);
  const char name[] = "QBZ-9021";
  std::copy(name, name + 8, r.begin());
  return r;
}

}  // namespace qrt::test
