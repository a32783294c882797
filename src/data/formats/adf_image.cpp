#include "data/formats/adf_image.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/formats/adf_layout.h"
#include "data/formats/library_log.h"

namespace {

struct Volume {
  const uint8_t* image = nullptr;
  uint32_t blocks = 0;
  uint32_t root = 0;
  bool ffs = false;
  bool international = false;
};

uint32_t Long(const Volume& v, uint32_t block, size_t offset) {
  const uint8_t* p = v.image + size_t{block} * adf::kBlockSize + offset;
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Blocks 0 and 1 hold the boot block, so no file-system structure may point there.
bool ValidBlock(const Volume& v, uint32_t block) {
  return block >= 2 && block < v.blocks;
}

bool IsHeader(const Volume& v, uint32_t block) {
  return ValidBlock(v, block) && Long(v, block, adf::kOffType) == adf::kTypeHeader;
}

uint8_t UpperCase(uint8_t c, bool international) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  // Latin-1 lower-case letters; 0xF7 is the division sign.
  if (international && c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 32);
  return c;
}

// The name bytes of an entry header block (at most 30, however long the stored length says).
std::string EntryName(const Volume& v, uint32_t block) {
  const uint8_t* p = v.image + size_t{block} * adf::kBlockSize + adf::kOffNameLength;
  const size_t length = p[0] < adf::kMaxNameLength ? p[0] : adf::kMaxNameLength;
  return std::string(reinterpret_cast<const char*>(p + 1), length);
}

bool SameName(const std::string& a, const char* b, bool international) {
  const size_t length = strlen(b);
  if (a.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (UpperCase(static_cast<uint8_t>(a[i]), international) !=
        UpperCase(static_cast<uint8_t>(b[i]), international)) {
      return false;
    }
  }
  return true;
}

// Only the two floppy sizes are accepted; the block count follows from the size.
bool MountDevice(const void* image, size_t size, Volume* v) {
  if (image == nullptr || (size != adf::kDoubleDensityBlocks * adf::kBlockSize &&
                           size != adf::kHighDensityBlocks * adf::kBlockSize)) {
    const std::string reason =
        image == nullptr ? "no image" : "image of " + std::to_string(size) + " bytes is no floppy disk";
    LibraryLogWarning("Cannot mount ADF device: " + reason);
    return false;
  }
  v->image = static_cast<const uint8_t*>(image);
  v->blocks = static_cast<uint32_t>(size / adf::kBlockSize);
  v->root = v->blocks / 2;
  return true;
}

// The boot block's flags: bit 0 fast file system, bit 1 international, bit 2 directory cache
// (which implies international). Higher values are the long-name variants, not supported.
bool MountVolume(Volume* v) {
  const char* reason = nullptr;
  const uint8_t flags = v->image[3];
  if (memcmp(v->image, "DOS", 3) != 0) {
    reason = "no DOS boot block";
  } else if (flags > 5) {
    reason = "unsupported file system variant";
  } else if (Long(*v, v->root, adf::kOffType) != adf::kTypeHeader ||
             Long(*v, v->root, adf::kOffSecType) != adf::kSecRoot) {
    reason = "no root block";
  }
  if (reason != nullptr) {
    LibraryLogWarning(std::string("Cannot mount volume from ADF: ") + reason);
    return false;
  }
  v->ffs = (flags & 1) != 0;
  v->international = (flags & 6) != 0;
  return true;
}

// Walks the name's hash chain of the root directory; a bad block or a chain longer than the disk
// ends the walk without a match.
bool FindRootEntry(const Volume& v, const char* name, uint32_t* found) {
  const uint32_t slot = adf_name_hash(reinterpret_cast<const uint8_t*>(name), strlen(name), v.international);
  uint32_t block = Long(v, v.root, adf::kOffTable + slot * 4);
  for (uint32_t steps = 0; block != 0 && steps < v.blocks; ++steps) {
    if (!IsHeader(v, block)) return false;
    if (SameName(EntryName(v, block), name, v.international)) {
      *found = block;
      return true;
    }
    block = Long(v, block, adf::kOffHashChain);
  }
  return false;
}

// Copies the file's bytes through its block tables (the header's, then each extension block's);
// returns how many bytes were read, less than `size` when a block or chain is bad.
size_t ReadFileData(const Volume& v, uint32_t header, uint8_t* out, size_t size) {
  size_t pos = 0;
  uint32_t table = header;
  for (uint32_t steps = 0; pos < size; ++steps) {
    const uint32_t count = Long(v, table, adf::kOffHighSeq);
    if (count > adf::kHashTableSize) return pos;
    // The table runs backwards: its last entry holds the first data block.
    for (uint32_t i = 0; i < count && pos < size; ++i) {
      const uint32_t block = Long(v, table, adf::kOffTable + (adf::kHashTableSize - 1 - i) * 4);
      if (!ValidBlock(v, block)) return pos;
      const uint8_t* data = v.image + size_t{block} * adf::kBlockSize;
      size_t n = adf::kBlockSize;
      if (!v.ffs) {
        n = Long(v, block, adf::kOffDataSize);
        if (Long(v, block, adf::kOffType) != adf::kTypeData || n == 0 || n > adf::kOfsDataSize) return pos;
        data += adf::kOffData;
      }
      if (n > size - pos) n = size - pos;
      memcpy(out + pos, data, n);
      pos += n;
    }
    if (pos >= size) break;
    const uint32_t next = Long(v, table, adf::kOffExtension);
    if (steps >= v.blocks || !ValidBlock(v, next) || Long(v, next, adf::kOffType) != adf::kTypeList)
      return pos;
    table = next;
  }
  return pos;
}

}  // namespace

uint32_t adf_name_hash(const uint8_t* name, size_t length, bool international) {
  uint32_t hash = static_cast<uint32_t>(length);
  for (size_t i = 0; i < length; ++i) hash = (hash * 13 + UpperCase(name[i], international)) & 0x7FF;
  return hash % adf::kHashTableSize;
}

bool has_suffix_nocase(const char* name, const char* suffix) {
  if (suffix == nullptr || suffix[0] == '\0') return true;
  const size_t name_length = strlen(name);
  const size_t suffix_length = strlen(suffix);
  return name_length >= suffix_length && strcasecmp(name + name_length - suffix_length, suffix) == 0;
}

AdfFileData* extract_adf_file_from_buffer(const void* image, size_t size, const char* name) {
  Volume v;
  if (name == nullptr || !MountDevice(image, size, &v) || !MountVolume(&v)) return nullptr;
  uint32_t header = 0;
  if (!FindRootEntry(v, name, &header) || Long(v, header, adf::kOffSecType) != adf::kSecFile) {
    LibraryLogWarning(std::string("Cannot find file '") + name + "' in ADF");
    return nullptr;
  }
  // A file cannot hold more bytes than the disk, so a larger size is damage, not an allocation.
  const size_t file_size = Long(v, header, adf::kOffByteSize);
  if (file_size > size) return nullptr;
  uint8_t* buffer = static_cast<uint8_t*>(malloc(file_size > 0 ? file_size : 1));
  if (buffer == nullptr) {
    LibraryLogWarning("Memory allocation failed");
    return nullptr;
  }
  AdfFileData* file = nullptr;
  if (ReadFileData(v, header, buffer, file_size) == file_size) {
    file = static_cast<AdfFileData*>(malloc(sizeof(AdfFileData)));
  }
  if (file == nullptr) {
    free(buffer);
    return nullptr;
  }
  file->data = buffer;
  file->size = file_size;
  return file;
}

AdfFileList* list_adf_files_from_buffer(const void* image, size_t size, const char* suffix) {
  Volume v;
  if (!MountDevice(image, size, &v) || !MountVolume(&v)) return nullptr;
  std::vector<std::string> names;
  std::vector<bool> seen(v.blocks, false);
  const char* damage = nullptr;
  for (uint32_t slot = 0; slot < adf::kHashTableSize && damage == nullptr; ++slot) {
    for (uint32_t block = Long(v, v.root, adf::kOffTable + slot * 4); block != 0;
         block = Long(v, block, adf::kOffHashChain)) {
      if (!IsHeader(v, block)) {
        damage = "bad block in hash chain";
        break;
      }
      if (seen[block]) {
        damage = "hash chain loops";
        break;
      }
      seen[block] = true;
      if (Long(v, block, adf::kOffSecType) != adf::kSecFile) continue;
      std::string entry = EntryName(v, block);
      if (has_suffix_nocase(entry.c_str(), suffix)) names.push_back(std::move(entry));
    }
  }
  if (damage != nullptr) {
    LibraryLogWarning(std::string("Cannot read root directory of ADF: ") + damage);
    return nullptr;
  }
  AdfFileList* list = static_cast<AdfFileList*>(malloc(sizeof(AdfFileList)));
  if (list == nullptr) return nullptr;
  list->count = 0;
  list->names = static_cast<char**>(malloc((names.empty() ? 1 : names.size()) * sizeof(char*)));
  if (list->names == nullptr) {
    free(list);
    return nullptr;
  }
  for (const std::string& entry : names) {
    char* copy = strdup(entry.c_str());
    if (copy == nullptr) {
      free_adf_file_list(list);
      return nullptr;
    }
    list->names[list->count++] = copy;
  }
  return list;
}

void free_adf_file(AdfFileData* file) {
  if (file == nullptr) return;
  free(file->data);
  free(file);
}

void free_adf_file_list(AdfFileList* list) {
  if (list == nullptr) return;
  for (size_t i = 0; i < list->count; ++i) free(list->names[i]);
  free(list->names);
  free(list);
}
