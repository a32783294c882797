#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ZipWriterEntry {
  std::string name;  // full path inside the archive; a name ending in '/' is a directory
  std::vector<uint8_t> bytes;
  bool deflate = true;  // false stores the bytes as they are
};

// Writes a zip archive of the entries in their order, replacing any file at `path`. Throws
// std::runtime_error when the archive cannot be written.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipWriterEntry>& entries);

// A zip holding one one-byte member per name: enough for tests that only look names up.
void WriteZipOfNames(const std::filesystem::path& path, const std::vector<std::string>& names);

// Creates path (and its folders) holding one byte.
void TouchFile(const std::filesystem::path& path);
