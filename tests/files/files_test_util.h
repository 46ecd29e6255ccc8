#pragma once
// Shared pieces of the file tests: the test language table, a scratch folder, raw file
// access and a scripted stand-in for the file dialogs and message boxes.
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "files/file_flows.h"
#include "lang/lang_text.h"
#include "model/model_info.h"
#include "model/radio_image.h"

namespace qrt::testing {

// The shipped English texts: the choices and messages as users see them.
inline const LangText& ShippedEnglish() {
  static const LangText table = [] {
    LangText t;
    LangHeader header;
    (void)t.Load(QRT_SOURCE_DATA_DIR "/lang/qrt506M_en.lng", header);
    return t;
  }();
  return table;
}

// Every text of the mini language file reads "EN <number>".
inline const LangText& Texts() {
  static const LangText table = [] {
    LangText t;
    LangHeader header;
    (void)t.Load(std::string(QRT_TEST_DATA_DIR) + "/lang/mini.lng", header);
    return t;
  }();
  return table;
}
inline std::string En(int number) { return "EN " + std::to_string(number); }

class ScratchDir {
 public:
  ScratchDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("qrt_files_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  // In the program's own spelling ("/" between names on every system).
  std::string operator/(const std::string& name) const { return (path_ / name).generic_string(); }
  std::string str() const { return path_.generic_string(); }
  // Names of every entry in the folder (to see that no temporary file was left behind).
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A new data set of model name index `nameIndex` (1 = 16 fixed frequencies).
inline RadioImage FreshImage(int nameIndex = 1) {
  ModelRecord model = DefaultModelRecord();
  for (int i = 0; i < 8; ++i) model[i] = static_cast<std::uint8_t>(ModelName(nameIndex)[i]);
  RadioImage image;
  NewDataSet(image, model);
  return image;
}

// Answers message boxes from a script (Cancel when the script runs out) and the file
// dialogs from the paths given; records what was shown.
class FakeUi : public FileUi {
 public:
  std::deque<Answer> answers;
  std::vector<MessageBox> shown;
  std::optional<std::string> openPath;
  std::optional<std::string> savePath;
  int openDialogs = 0, saveDialogs = 0, imageReplaced = 0, documentChanged = 0;
  std::string lastOpenDir, lastSaveStart, lastFilter;

  Answer Show(const MessageBox& box) override {
    shown.push_back(box);
    if (box.buttons == Buttons::kOk) return Answer::kOk;
    if (answers.empty()) return Answer::kCancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> ChooseOpenPath(const std::string& dir, const std::string& filter) override {
    ++openDialogs;
    lastOpenDir = dir;
    lastFilter = filter;
    return openPath;
  }
  std::optional<std::string> ChooseSavePath(const std::string& start, const std::string& filter,
                                            const std::string&) override {
    ++saveDialogs;
    lastSaveStart = start;
    lastFilter = filter;
    return savePath;
  }
  void ImageReplaced() override { ++imageReplaced; }
  void DocumentChanged() override { ++documentChanged; }

  std::vector<int> Numbers() const {
    std::vector<int> n;
    for (const auto& b : shown) n.push_back(b.number);
    return n;
  }
};

}  // namespace qrt::testing
