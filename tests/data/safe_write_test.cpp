#include "data/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/text_file.h"

namespace fs = std::filesystem;

namespace {

fs::perms Mode(const fs::path& p) {
  return fs::status(p).permissions() & fs::perms::all;
}

class SafeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(std::getenv("HOME")) / "safe-write";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  // Every name in the folder, so a temporary file left behind shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(SafeWriteTest, ReplacesTheFileKeepingItsMode) {
  const fs::path file = dir_ / "scores";
  WriteText(file, "old content that is longer than the new\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const AtomicWriteResult r = WriteFileAtomically(file, "new\n");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.file, file);
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(ReadText(file), "new\n");
  EXPECT_EQ(Mode(file), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), std::vector<std::string>{"scores"});
}

TEST_F(SafeWriteTest, ANewFileHonoursTheUmask) {
  const mode_t old = umask(027);
  const AtomicWriteResult r = WriteFileAtomically(dir_ / "fresh", std::string("a\0b", 3));
  umask(old);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ReadText(dir_ / "fresh"), std::string("a\0b", 3));
  EXPECT_EQ(Mode(dir_ / "fresh"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SafeWriteTest, ALinkIsFollowedAndSurvives) {
  fs::create_directories(dir_ / "kept");
  const fs::path target = dir_ / "kept" / "save1";
  WriteText(target, "old\n");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = dir_ / "save1";
  fs::create_symlink(fs::path("kept") / "save1", link);
  const AtomicWriteResult r = WriteFileAtomically(link, "new\n");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.file, fs::canonical(target));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadText(target), "new\n");
  EXPECT_EQ(Mode(target), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept", "save1"}));

  // A link to a file not there yet makes the file where it points.
  fs::create_symlink(fs::path("kept") / "save2", dir_ / "save2");
  EXPECT_TRUE(WriteFileAtomically(dir_ / "save2", "two\n").ok);
  EXPECT_TRUE(fs::is_symlink(dir_ / "save2"));
  EXPECT_EQ(ReadText(dir_ / "kept" / "save2"), "two\n");
}

TEST_F(SafeWriteTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  // A folder cannot be replaced by a file: the rename fails after the data was written.
  fs::create_directories(dir_ / "folder" / "inside");
  AtomicWriteResult r = WriteFileAtomically(dir_ / "folder", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, std::strerror(EISDIR));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));
  EXPECT_EQ(Names(), std::vector<std::string>{"folder"});

  // A link that cannot be followed (a loop) names the link.
  fs::create_symlink("loop", dir_ / "loop");
  r = WriteFileAtomically(dir_ / "loop", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.file, dir_ / "loop");
  EXPECT_FALSE(r.error.empty());
  fs::remove(dir_ / "loop");
}

TEST_F(SafeWriteTest, WithoutPermissionTheOldFileStays) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads and writes every file";
  // No temporary file can be made in a folder without write permission.
  const fs::path hall = dir_ / "hall";
  WriteText(hall, "old\n");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  AtomicWriteResult r = WriteFileAtomically(hall, "new\n");
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, std::strerror(EACCES));
  EXPECT_EQ(ReadText(hall), "old\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"hall"});

  // A file that cannot be read is kept when the caller asks so.
  const fs::path file = dir_ / "config";
  WriteText(file, "private\n");
  fs::permissions(file, fs::perms::owner_write);
  r = WriteFileAtomically(file, "defaults\n", UnreadableFile::kRefuse);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "the existing file cannot be read");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadText(file), "private\n");

  fs::permissions(file, fs::perms::owner_write);
  r = WriteFileAtomically(file, "defaults\n");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Mode(file), fs::perms::owner_write);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadText(file), "defaults\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"config", "hall"}));
}

}  // namespace
