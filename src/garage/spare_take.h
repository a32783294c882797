#pragma once

#include <vector>

#include "career/part.h"

// A spare chosen from a list stays in the list while it is moved and screwed in; fitting it takes that
// very entry out. These erase entry `index` only when it still equals the copy taken when it was
// chosen (it may have been sold or the list changed meanwhile) and say whether they did.
bool SameSpare(const Part& a, const Part& b);
bool SameSpare(const EnginePart& a, const EnginePart& b);
bool TakeChosenSpare(std::vector<Part>& spares, int index, const Part& chosen);
bool TakeChosenSpare(std::vector<EnginePart>& spares, int index, const EnginePart& chosen);
