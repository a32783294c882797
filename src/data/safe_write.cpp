#include "data/safe_write.h"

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
// else placed there), syncs and closes it, then renames it over file or, with exclusive, links it
// to file, which fails when file exists. The temporary file never stays.
AtomicWriteResult& WriteThroughTemp(const fs::path& file, const std::string& bytes, mode_t mode,
                                    bool exclusive, AtomicWriteResult& result) {
  std::string tmp = file.string() + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  bool ok = fd >= 0;
  int error = ok ? 0 : errno;
  if (ok) {
    ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!ok) error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && exclusive && link(tmp.c_str(), file.c_str()) != 0) ok = false, error = errno;
    if (ok && !exclusive && std::rename(tmp.c_str(), file.c_str()) != 0) ok = false, error = errno;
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

void SetAtomicWriteLimitForTest(std::optional<size_t> bytes) {
  WriteLimit() = bytes;
}
