#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// What to do when the file to be replaced exists but cannot be read. A caller that read the old file
// first (to keep some of its content) refuses: it read an empty file and would write defaults over
// the user's data.
enum class UnreadableFile { kReplace, kRefuse };

// The outcome of WriteFileAtomically.
struct AtomicWriteResult {
  bool ok = false;
  // The file replaced or meant to be: a link's target, or the link itself when it cannot be followed.
  std::filesystem::path file;
  // Why the write failed (the system's error text, say); empty on success.
  std::string error;
  // The system's error number behind error, when there is one (EEXIST: the file was there).
  int errorCode = 0;
};

// Replaces the file at path with bytes so that it is never seen half-written: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed over the
// old one. A link is followed: its target is replaced and the link stays. The old file's permission
// bits are kept; a new file gets those the umask allows; on a file system without permission bits
// (FAT) the file has what that gives, which is no failure. On failure the old file is untouched and
// no temporary file is left.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                                      UnreadableFile unreadable = UnreadableFile::kReplace);

// Writes bytes as a new file at path the same way, but never replaces one: fails (error "File
// exists") when something is at path already, also when it appears while the bytes are written.
// Works on file systems without hard links too.
AtomicWriteResult CreateFileAtomically(const std::filesystem::path& path, const std::string& bytes);

// Test seam: the system calls that the writes go through, so that a test can make them fail as a
// file system without hard links or permission bits (FAT, exFAT) does. A null member is the real call.
struct SafeWriteSystemCalls {
  int (*fchmod)(int fd, mode_t mode) = nullptr;
  int (*link)(const char* from, const char* to) = nullptr;
  // A rename that fails with EEXIST instead of replacing what is at `to`.
  int (*renameNoReplace)(const char* from, const char* to) = nullptr;
  int (*rename)(const char* from, const char* to) = nullptr;
};
void SetSafeWriteSystemCallsForTest(const SafeWriteSystemCalls& calls);

// Test seam: with a count, every write stops with "No space left on device" after that many bytes
// of the temporary file, as on a full disk.
void SetAtomicWriteLimitForTest(std::optional<size_t> bytes);
