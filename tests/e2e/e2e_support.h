#pragma once
// Shared pieces of the end-to-end tests: a front end that records what an operation showed
// and answers from a script, an in-process virtual radio on a real pseudo-terminal, the
// end of a qrt506m-radio process, and memory comparisons by range.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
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

namespace qrt::test {

// Records every box, progress step and password request; answers questions from `answers`
// (OK when not listed) and password requests from `passwords` (Cancel once they run out).
class ScriptedUi : public OperationUi {
 public:
  Answer Show(const MessageBox& box) override {
    shown.push_back(box.number);
    boxes.push_back(box);
    if (box.buttons == Buttons::Ok) return Answer::Ok;
    if (auto it = answers.find(box.number); it != answers.end()) return it->second;
    return box.buttons == Buttons::OkCancel      ? Answer::Ok
           : box.buttons == Buttons::RetryCancel ? Answer::Retry
                                                 : Answer::Yes;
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
    const int rc = radio_.Start();
    EXPECT_EQ(rc, VirtualRadio::kStarted) << radio_.StartError();
  }
  VirtualRadio& operator*() { return radio_; }
  VirtualRadio* operator->() { return &radio_; }
  const std::string& Path() const { return radio_.SlavePath(); }
  // The radio has left programming and test mode (it answers the end command before it
  // switches, so give its thread a moment).
  bool BackToIdle() {
    for (int i = 0; i < 100; ++i) {
      if (radio_.CurrentMode() == VirtualRadio::Mode::Idle) return true;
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
