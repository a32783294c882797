#pragma once

#include <cstddef>
#include <cstdint>

// Read-only access to Amiga floppy images (OFS or FFS, double or high density) held in memory.
// C-style: the records are allocated with malloc and released by their own free functions; every
// failure returns null and gives its reason as a warning in the library log. Nothing is cached
// between calls.

// The bytes of one extracted file; `data` is never null, even for a file of 0 bytes.
struct AdfFileData {
  uint8_t* data;
  size_t size;
};

// Names of root-directory files, each a malloc'ed copy of the name's bytes as stored on the disk.
struct AdfFileList {
  char** names;
  size_t count;
};

// The root directory's plain file `name` (case-insensitive as the disk's file system compares),
// exactly its byte size long; null when the image, the name or the file's block chain is bad.
AdfFileData* extract_adf_file_from_buffer(const void* image, size_t size, const char* name);

// The root directory's plain files (no directories, no links) whose names end in `suffix` (any
// case; null or empty matches all), in directory order: hash slot by hash slot, each chain in order.
AdfFileList* list_adf_files_from_buffer(const void* image, size_t size, const char* suffix);

// Free a record and everything it holds; null is ignored.
void free_adf_file(AdfFileData* file);
void free_adf_file_list(AdfFileList* list);

// True when the suffix is null or empty, or the name ends in it ignoring ASCII case.
bool has_suffix_nocase(const char* name, const char* suffix);

// The directory hash slot (0..71) of a name of `length` bytes; `international` upper-cases the
// Latin-1 letters too, as the international file-system variants do.
uint32_t adf_name_hash(const uint8_t* name, size_t length, bool international);
