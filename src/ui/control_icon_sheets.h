#pragma once

#include <vector>

// The program's own two icon sheets as PNG bytes (32-bit RGBA, 16x16 cells, 12 across): sheet 0 the
// keyboard keys (192x112), any other sheet the controller buttons (192x96). Every key or button is a
// white cap with a black outline and black label on a transparent ground. Empty only if encoding
// fails.
std::vector<unsigned char> ControlIconSheetPng(int sheet);
