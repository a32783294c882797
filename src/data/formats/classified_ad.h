#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/formats/car_data_records.h"

// The classified ads of the newspaper as the data files store them: runs of NUL-terminated lines.
// A header line (its first four characters are the ad's code), then body lines until an empty line,
// a line with '$' (the price follows it; the line is part of the text) or, with a line limit above
// 0, that many body lines without '$'. A body line beginning with '+' is indented.

// Reads the ad at *cursor. On success fills *ad (the price only when a line carries one) and leaves
// *cursor after the last line read. False when the data ends inside the ad; *ad then has no texts
// and *cursor is unchanged. Lines that would take the text past 2047 bytes are left out.
bool ReadClassifiedAd(const std::vector<uint8_t>& bytes, size_t* cursor, PartMetadata_t* ad, int lineLimit);

// Each pair of backquotes becomes one space (a single one stays), then a leading '+' goes.
void CleanAdText(std::string& text);

// The bytes before the first NUL within the maximum; the maximum when there is none.
size_t BoundedStrLen(const uint8_t* bytes, size_t maximum);

// True when 0 <= value <= 255. Otherwise false, and *error (when not null) becomes field + " for car "
// + carIndex + " must be between 0 and 255.".
bool CheckByteRange(int value, const std::string& field, int carIndex, std::string* error);

// Every NUL-terminated string from start up to end (clamped to the data), in order; the last one
// also ends at end.
std::vector<std::string> SplitNulStrings(const std::vector<uint8_t>& bytes, size_t start, size_t end);
