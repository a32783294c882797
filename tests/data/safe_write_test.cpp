#include "data/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Stand-ins for system calls that a file system refuses with error E.
template <int E>
int RefuseMode(int, mode_t) {
  errno = E;
  return -1;
}
template <int E>
int RefusePaths(const char*, const char*) {
  errno = E;
  return -1;
}
// Another program makes the file at `to` just before it is claimed, on a file system without links.
int SomeoneElseWritesThere(const char*, const char* to) {
  WriteText(to, "theirs\n");
  errno = EPERM;
  return -1;
}

class SafeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(std::getenv("HOME")) / "safe-write";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SetSafeWriteSystemCallsForTest({});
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

TEST_F(SafeWriteTest, WithoutPermissionBitsTheFileIsStillWritten) {
  // FAT refuses permission bits with EPERM; a real failure to set them still stops the write.
  const struct {
    int (*fchmod)(int, mode_t);
    bool ok;
  } cases[] = {{RefuseMode<EPERM>, true}, {RefuseMode<EOPNOTSUPP>, true}, {RefuseMode<EIO>, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ok);
    WriteText(dir_ / "config", "old\n");
    SetSafeWriteSystemCallsForTest({c.fchmod, nullptr, nullptr, nullptr});
    EXPECT_EQ(WriteFileAtomically(dir_ / "config", "new\n").ok, c.ok);
    EXPECT_EQ(ReadText(dir_ / "config"), c.ok ? "new\n" : "old\n");
    EXPECT_EQ(CreateFileAtomically(dir_ / "save1", "game\n").ok, c.ok);
    EXPECT_EQ(Names(),
              c.ok ? (std::vector<std::string>{"config", "save1"}) : std::vector<std::string>{"config"});
    fs::remove(dir_ / "save1");
  }
}

TEST_F(SafeWriteTest, ANewFileIsMadeWithoutHardLinksAndNeverReplacesOne) {
  // FAT and exFAT refuse hard links; some kernels or file systems also lack a rename that refuses to
  // replace, and the last way reserves the name first.
  const struct {
    const char* name;
    int (*link)(const char*, const char*);
    int (*renameNoReplace)(const char*, const char*);
  } cases[] = {
      {"no links", RefusePaths<EPERM>, nullptr},
      {"no links, no rename flags", RefusePaths<ENOSYS>, RefusePaths<EINVAL>},
      {"links unsupported, no renameat2", RefusePaths<EOPNOTSUPP>, RefusePaths<ENOSYS>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSafeWriteSystemCallsForTest({nullptr, c.link, c.renameNoReplace, nullptr});
    AtomicWriteResult r = CreateFileAtomically(dir_ / "save1", "game\n");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(ReadText(dir_ / "save1"), "game\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"save1"});

    // A file that appears while the bytes are written stays as it is.
    SetSafeWriteSystemCallsForTest({nullptr, SomeoneElseWritesThere, c.renameNoReplace, nullptr});
    r = CreateFileAtomically(dir_ / "save2", "game\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorCode, EEXIST);
    EXPECT_EQ(ReadText(dir_ / "save2"), "theirs\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save1", "save2"}));
    fs::remove(dir_ / "save1");
    fs::remove(dir_ / "save2");
  }

  // When the last move fails, neither the reserved name nor the temporary file stays.
  SetSafeWriteSystemCallsForTest({nullptr, RefusePaths<EPERM>, RefusePaths<EINVAL>, RefusePaths<EIO>});
  const AtomicWriteResult r = CreateFileAtomically(dir_ / "save1", "game\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorCode, EIO);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
