#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The checksum the game-data check uses on disk images: from h = 0, h = h * 33 + byte for every
// byte in order, in wrapping unsigned 32-bit arithmetic.
uint32_t HashBytes(const std::vector<uint8_t>& bytes);

// Overwrites the last kForgedBytes bytes so that HashBytes(bytes) == target afterwards; those bytes
// must be unused by the file's format (the writers of disk images keep their last block free).
// Throws std::invalid_argument when the vector is shorter than that.
constexpr size_t kForgedBytes = 7;
void ForgeHash(std::vector<uint8_t>& bytes, uint32_t target);
