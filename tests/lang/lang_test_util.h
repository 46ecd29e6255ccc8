#pragma once
// Helpers for the language-text tests: a scratch folder and language files built in place,
// so that each test shows the exact bytes it feeds the loader.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "lang/lang_text.h"

#include "portable.h"

namespace qrt::testing {

class ScratchDir {
 public:
  ScratchDir() { path_ = test::MakeTempDir("qrt_lang_"); }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string p = File(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::string path_;
};

// Runs a scope with another current folder (the dump file is written there).
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCwd() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The header lines of a valid file with the given column labels.
inline std::string Header(const std::string& labels = "test.lng") {
  return "*Language," + labels +
         "\r\n*Font,Arial\r\n*DispLanguage,Test\r\n*HelpFile,help/en\r\n"
         "*AdHelpFile,\r\n";
}

// One record per required number ("R<n>"), leaving out those in `skip`.
inline std::string RequiredRecords(const std::set<std::int32_t>& skip = {}) {
  std::string out;
  for (const std::int32_t n : RequiredNumbers()) {
    if (skip.count(n) == 0) out += "^#" + std::to_string(n) + ",R" + std::to_string(n) + "\r\n";
  }
  return out;
}

}  // namespace qrt::testing
