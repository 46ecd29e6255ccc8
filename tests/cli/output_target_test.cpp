// The check of a radio verb's output file before the radio is reached.
#include "cli/output_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "files/atomic_file.h"

namespace qrt::cli {
namespace {

namespace fs = std::filesystem;

TEST(OutputTarget, RefusesWhatTheSaveWouldRefuse) {
  const fs::path dir = fs::temp_directory_path() / ("qrt_out_" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "old.dat") << "x";
  std::ofstream(dir / "locked.dat") << "x";
  ::chmod((dir / "locked.dat").c_str(), 0444);
  fs::create_symlink(dir / "folder", dir / "to-folder");
  fs::create_symlink(dir / "gone.dat", dir / "dangling");
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"-", 0},
      {(dir / "new.dat").string(), 0},
      {(dir / "old.dat").string(), 0},
      {(dir / "dangling").string(), 0},
      {(dir / "no" / "such" / "a.dat").string(), ENOENT},
      {(dir / "old.dat" / "a.dat").string(), ENOTDIR},
      {(dir / "folder").string(), kNotRegularFile},
      {(dir / "to-folder").string(), kNotRegularFile},
      {"/dev/null", kNotRegularFile},
      {(dir / "locked.dat").string(), EACCES},
      {"", ENOENT},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputTargetError(c.path), c.error) << c.path;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qrt::cli
