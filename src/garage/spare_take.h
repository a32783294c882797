#pragma once

#include <vector>

#include "career/part.h"

// A spare chosen from a list stays in the list while it is moved and screwed in; fitting it takes it
// out then. Rows shift meanwhile (another place fitted first, a spare sold), so the chosen spare is
// known by its copy, not by its row: these erase an entry equal to that copy wherever it now stands,
// and say false, changing nothing, when none is left. Equal spares are alike in every field, so which
// of them goes makes no difference.
bool SameSpare(const Part& a, const Part& b);
bool SameSpare(const EnginePart& a, const EnginePart& b);
bool TakeChosenSpare(std::vector<Part>& spares, const Part& chosen);
bool TakeChosenSpare(std::vector<EnginePart>& spares, const EnginePart& chosen);
