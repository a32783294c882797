#pragma once

#include <cstdint>
#include <vector>

#include "data/formats/lib_p.h"

// Byte writers of the lib.p format and two debug dumps to standard output.

// Appends the value's low 16 (32) bits, most significant byte first.
void AppendU16BE(std::vector<uint8_t>& out, uint32_t value);
void AppendU32BE(std::vector<uint8_t>& out, uint32_t value);

// Appends the 28-byte file form of a directory entry.
void AppendBitmapEntry(std::vector<uint8_t>& out, const BitmapEntry_t& entry);

void PrintBitmapEntry(int index, const BitmapEntry_t& entry);

// Prints the first a * b * c bytes (at most all of them) as hex, 4 to a group, 32 to a line.
void HexDump(const std::vector<uint8_t>& bytes, int a, int b, int c);
