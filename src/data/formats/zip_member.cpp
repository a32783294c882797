/*
 * Reads one member of a zip archive into memory through libzip, opening and discarding the archive
 * on every call. ZipReadMember does the work and hands back a failure line, ZipExtractToMemory
 * logs that line as a warning, and ZipContainsFile only looks the name up; all three locate
 * members without regard to case.
 */
#include "data/formats/zip_member.h"

#include <zip.h>

#include <memory>

#include "data/formats/library_log.h"

namespace {

struct ArchiveCloser {
  // zip_discard closes the archive without writing anything back, which suits an archive opened
  // read-only.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive Open(const std::filesystem::path& zip) {
  int error = 0;
  // libzip's error code is dropped; a failed open yields a null Archive, which every caller tests.
  return Archive(zip_open(zip.c_str(), ZIP_RDONLY, &error));
}

// Reads exactly `out.size()` bytes and then the end of the member, which makes libzip check the
// CRC; false when the data is shorter or longer than that or fails the check.
bool ReadAll(zip_t* archive, zip_int64_t index, std::vector<uint8_t>& out) {
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) return false;
  size_t total = 0;
  while (total < out.size()) {
    const zip_int64_t n = zip_fread(file, out.data() + total, out.size() - total);
    // Zero or a negative count means an early end or an error; total then stays short and the test
    // below fails.
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  uint8_t extra = 0;
  const bool at_end = total == out.size() && zip_fread(file, &extra, 1) == 0;
  // zip_fclose runs even when at_end is false, so the member handle is released on every path.
  return zip_fclose(file) == 0 && at_end;
}

}  // namespace

std::vector<uint8_t> ZipReadMember(const std::filesystem::path& zip, const std::string& member,
                                   std::string* failure) {
  auto fail = [&](const std::string& line) {
    if (failure) *failure = line;
    return std::vector<uint8_t>{};
  };
  Archive archive = Open(zip);
  if (!archive) return fail("ZipExtractToMemory: cannot open zip: " + zip.string());
  const zip_int64_t index = zip_name_locate(archive.get(), member.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return fail("ZipExtractToMemory: '" + member + "' not found in " + zip.string());
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    return fail("ZipExtractToMemory: stat failed for '" + member + "'");
  }
  std::vector<uint8_t> bytes;
  // A declared size over the limit skips reading and falls through to the extraction-failure line.
  if (stat.size <= kZipMemberSizeLimit) {
    bytes.resize(static_cast<size_t>(stat.size));
    if (ReadAll(archive.get(), index, bytes)) return bytes;
  }
  return fail("ZipExtractToMemory: extraction failed for '" + member + "'");
}

std::vector<uint8_t> ZipExtractToMemory(const std::filesystem::path& zip, const std::string& member) {
  std::string failure;
  std::vector<uint8_t> bytes = ZipReadMember(zip, member, &failure);
  // Every failure line built above is nonempty, so an empty string here means the read succeeded.
  if (!failure.empty()) LibraryLogWarning(failure);
  return bytes;
}

bool ZipContainsFile(const std::filesystem::path& zip, const std::string& member) {
  Archive archive = Open(zip);
  return archive && zip_name_locate(archive.get(), member.c_str(), ZIP_FL_NOCASE) >= 0;
}
