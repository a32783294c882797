#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Single members of zip archives, read into memory. Each call opens the archive, works and closes
// it; nothing is unpacked to disk or cached. Member names are full paths as stored ("HM1/HM.EXE"),
// compared ignoring ASCII case.

// The member's uncompressed bytes; empty on any failure (missing archive or member, damaged data,
// a size that does not match the data, a member larger than kZipMemberSizeLimit), each reported by
// one warning in the library log.
std::vector<uint8_t> ZipExtractToMemory(const std::filesystem::path& zip, const std::string& member);
// The same without the warning, for a caller that tells the player itself: on failure the line
// ZipExtractToMemory would warn with goes to *failure (when not null) instead.
std::vector<uint8_t> ZipReadMember(const std::filesystem::path& zip, const std::string& member,
                                   std::string* failure);

// True when the archive opens and holds a member of that name; silent on failure.
bool ZipContainsFile(const std::filesystem::path& zip, const std::string& member);

// No game file comes near this; a larger declared size is damage and is not allocated.
constexpr uint64_t kZipMemberSizeLimit = uint64_t{64} << 20;
