#pragma once

#include <cstdint>
#include <vector>

// The window icon: a 512x512 8-bit RGB PNG drawn by the program itself (a stylised wheel).
std::vector<uint8_t> MakeAppIconPng();
