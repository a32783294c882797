/*
 * Creates a zip archive with libzip in which each member holds its own name as content. On any
 * failure it discards the half-built archive and then throws.
 */
#include "support/pure/test_zip.h"

#include <zip.h>

#include <stdexcept>

void MakeTestZip(const std::filesystem::path& path, const std::vector<std::string>& members) {
  int err = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!archive) throw std::runtime_error("cannot create " + path.string());
  for (const std::string& name : members) {
    // libzip copies the data at close, so the source keeps a pointer into members.
    zip_source_t* src = zip_source_buffer(archive, name.data(), name.size(), 0);
    if (!src || zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      // A source that zip_file_add refused still belongs to the caller, so it is freed here before
      // the archive is dropped.
      if (src) zip_source_free(src);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name + " to " + path.string());
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path.string());
  }
}
