/*
 * Writes zip archives through libzip from caller-supplied entries, and creates one-byte files on
 * disk for tests. WriteZipOfNames wraps WriteZip. Any failed add or close discards the archive
 * before the exception is thrown.
 */
#include "support/pure/zip_writer.h"

#include <fstream>

#include <zip.h>

#include <stdexcept>

void WriteZip(const std::filesystem::path& path, const std::vector<ZipWriterEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path.string());
  for (const ZipWriterEntry& entry : entries) {
    zip_int64_t index = -1;
    // Only a non-empty name ending in '/' becomes a directory entry, and its bytes are ignored.
    if (!entry.name.empty() && entry.name.back() == '/') {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The bytes stay owned by the caller's entries, which outlive zip_close below.
      zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
      if (source != nullptr) index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) zip_source_free(source);
    }
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                              entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
      zip_discard(archive);
      throw std::runtime_error("cannot add " + entry.name + " to " + path.string());
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path.string());
  }
}

void WriteZipOfNames(const std::filesystem::path& path, const std::vector<std::string>& names) {
  std::vector<ZipWriterEntry> entries;
  // Each member holds the single byte 'x' with deflate left on; a name ending in '/' still becomes
  // a directory.
  for (const std::string& n : names) entries.push_back({n, {'x'}});
  WriteZip(path, entries);
}

void TouchFile(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  // Truncates any existing file to the single byte.
  std::ofstream(path) << "x";
}
