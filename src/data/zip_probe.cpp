/*
 * Opens the archive read-only, looks up one name without regard to case, and discards it
 * unchanged.
 */
#include "data/zip_probe.h"

#include <zip.h>

bool ZipHoldsMember(const std::filesystem::path& zip, const std::string& member) {
  int err = 0;
  zip_t* archive = zip_open(zip.c_str(), ZIP_RDONLY, &err);
  if (!archive) return false;
  const bool found = zip_name_locate(archive, member.c_str(), ZIP_FL_NOCASE) >= 0;
  zip_discard(archive);
  return found;
}
