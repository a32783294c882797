#include "data/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<size_t>& WriteLimit() {
  static std::optional<size_t> limit;
  return limit;
}

SafeWriteSystemCalls& Calls() {
  static SafeWriteSystemCalls calls;
  return calls;
}

int ChangeMode(int fd, mode_t mode) {
  return Calls().fchmod ? Calls().fchmod(fd, mode) : fchmod(fd, mode);
}

int Link(const char* from, const char* to) {
  return Calls().link ? Calls().link(from, to) : link(from, to);
}

int RenameNoReplace(const char* from, const char* to) {
  if (Calls().renameNoReplace) return Calls().renameNoReplace(from, to);
#ifdef RENAME_NOREPLACE
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  errno = ENOSYS;
  return -1;
#endif
}

int Rename(const char* from, const char* to) {
  return Calls().rename ? Calls().rename(from, to) : std::rename(from, to);
}

// How a file system says that it has no such thing at all: FAT and exFAT refuse permission bits
// (unless mounted "quiet") and hard links with EPERM; others say ENOTSUP or ENOSYS.
bool NotSupported(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Renames the finished temporary file to file unless something is there: 0, or the error number
// (EEXIST when file was there). A hard link is the oldest way; without links (FAT), a rename that
// refuses to replace; where the kernel or the file system lacks that too, the name is first reserved
// by an exclusive create, and the temporary file then renamed over that empty file, which only this
// call made.
int MoveExclusively(const std::string& tmp, const fs::path& file) {
  if (Link(tmp.c_str(), file.c_str()) == 0) return 0;
  if (!NotSupported(errno)) return errno;
  if (RenameNoReplace(tmp.c_str(), file.c_str()) == 0) return 0;
  if (errno != EINVAL && !NotSupported(errno)) return errno;
  const int reserved = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (reserved < 0) return errno;
  close(reserved);
  if (Rename(tmp.c_str(), file.c_str()) == 0) return 0;
  const int error = errno;
  unlink(file.c_str());
  return error;
}

// Writes all of bytes to fd; false on any short or failed write.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t want = bytes.size() - done;
    if (WriteLimit()) {
      if (done >= *WriteLimit()) {
        errno = ENOSPC;
        return false;
      }
      want = std::min(want, *WriteLimit() - done);
    }
    const ssize_t n = write(fd, bytes.data() + done, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The permission bits a new file gets from open(): 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file that path names once every link on the way is followed, also when the last link points
// at a file not there yet (which is then made where the link points, so the link survives).
fs::path FollowLinks(const fs::path& path, std::error_code& ec) {
  constexpr int kMaxLinks = 40;  // what Linux allows before ELOOP
  fs::path p = path;
  for (int links = 0; fs::is_symlink(p, ec); ++links) {
    if (links == kMaxLinks) {
      ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      return path;
    }
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return path;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  ec.clear();  // a missing file is no error here
  if (p == path) return path;
  const fs::path resolved = fs::weakly_canonical(p, ec);
  return ec ? path : resolved;
}

// Writes bytes to a new temporary file beside file (made exclusively, so never one that someone
// else placed there), syncs and closes it, then renames it over file or, with exclusive, moves it
// to file only when nothing is there. The temporary file never stays.
AtomicWriteResult& WriteThroughTemp(const fs::path& file, const std::string& bytes, mode_t mode,
                                    bool exclusive, AtomicWriteResult& result) {
  std::string tmp = file.string() + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  bool ok = fd >= 0;
  int error = ok ? 0 : errno;
  if (ok) {
    ok = (ChangeMode(fd, mode) == 0 || NotSupported(errno)) && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!ok) error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && exclusive) error = MoveExclusively(tmp, file), ok = error == 0;
    if (ok && !exclusive && Rename(tmp.c_str(), file.c_str()) != 0) ok = false, error = errno;
    if (!ok || exclusive) std::remove(tmp.c_str());
  }
  if (!ok) {
    result.error = std::strerror(error);
    result.errorCode = error;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const fs::path& path, const std::string& bytes,
                                      UnreadableFile unreadable) {
  AtomicWriteResult result;
  result.file = path;
  std::error_code ec;
  const fs::path target = FollowLinks(path, ec);
  if (ec) {
    result.error = ec.message();
    return result;
  }
  result.file = target;
  const fs::path& file = result.file;

  struct stat old {};
  const bool exists = stat(file.c_str(), &old) == 0;
  if (exists && unreadable == UnreadableFile::kRefuse && !std::ifstream(file, std::ios::binary)) {
    result.error = "the existing file cannot be read";
    return result;
  }
  const mode_t mode = exists ? old.st_mode & 07777 : NewFileMode();

  return WriteThroughTemp(file, bytes, mode, false, result);
}

AtomicWriteResult CreateFileAtomically(const fs::path& path, const std::string& bytes) {
  AtomicWriteResult result;
  result.file = path;
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
    result.error = std::strerror(EEXIST);
    result.errorCode = EEXIST;
    return result;
  }
  return WriteThroughTemp(path, bytes, NewFileMode(), true, result);
}

void SetSafeWriteSystemCallsForTest(const SafeWriteSystemCalls& calls) {
  Calls() = calls;
}

void SetAtomicWriteLimitForTest(std::optional<size_t> bytes) {
  WriteLimit() = bytes;
}
