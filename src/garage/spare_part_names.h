#pragma once

#include <functional>
#include <string>

#include "career/part.h"

// The names of spare parts in the garage's lists. A row reads: the part's own name when it has one,
// else its category's name below, then a blank and its wear label.

// The newspaper's AUTO PARTS ad name of a part of the category (0 engine, 1 transmission,
// 2 carburettor, 3 manifold), make and kind (an engine's type); empty when no ad names it. An empty
// function stands for no newspaper.
using PartAdNameLookup = std::function<std::string(int category, int make, int kind)>;

// Tires are never named from the newspaper.
const char* SpareTireName(int kind);
// The built-in names follow the kind alone: a GM transmission of kind 7 is "4-speed (Ford)".
std::string SpareTransmissionName(int kind, int vendor, const PartAdNameLookup& ads = {});
std::string SpareManifoldName(int kind, int vendor, const PartAdNameLookup& ads = {});
// Only ads of carburettors that fit every make (vendor 4) name one.
std::string SpareCarburetorName(int kind, const PartAdNameLookup& ads = {});
std::string SpareEngineName(const EnginePart& engine, const PartAdNameLookup& ads = {});
// "(new)" below one percent, else "(37% worn)" and the like.
std::string WearLabel(int wear);

// The whole row text of a spare of a category (0..7).
std::string SpareRowLabel(int category, const Part& part, const PartAdNameLookup& ads = {});
std::string SpareRowLabel(const EnginePart& engine, const PartAdNameLookup& ads = {});
