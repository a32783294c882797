#pragma once

#include <cstdint>
#include <string>
#include <vector>

// SHA-256 of the bytes as 64 lower-case hex digits, for comparing extracted files with the
// reference listings.
std::string Sha256Hex(const std::vector<uint8_t>& bytes);
