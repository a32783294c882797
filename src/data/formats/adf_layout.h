#pragma once

#include <cstddef>
#include <cstdint>

// The Amiga floppy file system's block layout, shared by the disk-image reader and writer.
namespace adf {

constexpr size_t kBlockSize = 512;
constexpr uint32_t kDoubleDensityBlocks = 1760;
constexpr uint32_t kHighDensityBlocks = 3520;
constexpr uint32_t kHashTableSize = 72;
constexpr size_t kMaxNameLength = 30;
constexpr size_t kOfsDataSize = 488;  // an OFS data block's 512 bytes less its 24-byte header

// Block types (long word 0) and secondary types (the block's last long word).
constexpr uint32_t kTypeHeader = 2;
constexpr uint32_t kTypeData = 8;
constexpr uint32_t kTypeList = 16;
constexpr uint32_t kSecRoot = 1;
constexpr uint32_t kSecDir = 2;
constexpr uint32_t kSecSoftLink = 3;
constexpr uint32_t kSecLinkDir = 4;
constexpr uint32_t kSecFile = static_cast<uint32_t>(-3);
constexpr uint32_t kSecLinkFile = static_cast<uint32_t>(-4);

// Byte offsets inside a header, root, directory or extension block.
constexpr size_t kOffType = 0;
constexpr size_t kOffOwnKey = 4;
constexpr size_t kOffHighSeq = 8;  // entries used in the block table
constexpr size_t kOffFirstData = 16;
constexpr size_t kOffChecksum = 20;
constexpr size_t kOffTable = 24;  // hash table, or data block table filled from its end
constexpr size_t kOffByteSize = 324;
constexpr size_t kOffNameLength = 432;  // followed by the name's bytes
constexpr size_t kOffRealEntry = 468;   // a hard link's target
constexpr size_t kOffNextLink = 472;    // the chain of hard links to an entry
constexpr size_t kOffHashChain = 496;
constexpr size_t kOffParent = 500;
constexpr size_t kOffExtension = 504;
constexpr size_t kOffSecType = 508;
// Inside an OFS data block.
constexpr size_t kOffSeqNum = 8;
constexpr size_t kOffDataSize = 12;
constexpr size_t kOffNextData = 16;
constexpr size_t kOffData = 24;

}  // namespace adf
