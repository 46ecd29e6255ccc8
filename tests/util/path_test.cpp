/*
 * Checks that FolderOf and FileNameOf split a path at its last slash, and that JoinPath puts a
 * folder and a name back together.
 */
#include "util/path.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

TEST(Path, FolderAndNameSplitAndJoinBackToThePath) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } kCases[] = {
      {"a/b/c.dat", "a/b", "c.dat"},
      {"c.dat", ".", "c.dat"},
      {"/c.dat", "/", "c.dat"},
      {"a/", "a", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
  EXPECT_EQ(JoinPath("a/b", "c.dat"), "a/b/c.dat");
  // The root joins without a doubled slash, and an empty folder gives the bare name.
  EXPECT_EQ(JoinPath("/", "c.dat"), "/c.dat");
  EXPECT_EQ(JoinPath("", "c.dat"), "c.dat");
}

}  // namespace
}  // namespace qrt
