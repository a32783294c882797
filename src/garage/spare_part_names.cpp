/*
 * Builds the text of spare-part list rows. Each category's name function first asks the newspaper
 * lookup for an ad name, then falls back to a built-in table indexed by kind, and a kind outside
 * the table gets an "Unknown" name. SpareRowLabel prefers the part's own name, picks the
 * category's name function otherwise, and appends the wear label.
 */
#include "garage/spare_part_names.h"

#include <string>

namespace {

// An empty lookup gives an empty name, which sends every caller to its built-in table.
std::string AdName(const PartAdNameLookup& ads, int category, int make, int kind) {
  return ads ? ads(category, make, kind) : std::string();
}

// Kinds below 0 or past the table are both refused: with the 13 transmission names, kind 13 reads
// "Unknown transmission".
template <size_t N>
const char* ByKind(const char* const (&names)[N], int kind, const char* unknown) {
  return kind >= 0 && kind < static_cast<int>(N) ? names[kind] : unknown;
}

}  // namespace

const char* SpareTireName(int kind) {
  static const char* const kNames[] = {"Stock tires", "Brand name tires", "Racing tires"};
  return ByKind(kNames, kind, "Unknown tires");
}

std::string SpareTransmissionName(int kind, int vendor, const PartAdNameLookup& ads) {
  std::string ad = AdName(ads, PART_TRANSMISSION, vendor, kind);
  if (!ad.empty()) return ad;
  static const char* const kNames[] = {
      "Auto transmission (GM)", "Auto transmission (Ford)", "Auto transmission (Chrysler)",
      "3-speed (GM)",           "3-speed (Ford)",           "3-speed (Chrysler)",
      "4-speed (GM)",           "4-speed (Ford)",           "4-speed (Chrysler)",
      "Racing 4-speed (GM)",    "Racing 4-speed (Ford)",    "Racing 4-speed (Chrysler)",
      "4-speed (universal)",
  };
  return ByKind(kNames, kind, "Unknown transmission");
}

std::string SpareManifoldName(int kind, int vendor, const PartAdNameLookup& ads) {
  std::string ad = AdName(ads, PART_MANIFOLD, vendor, kind);
  if (!ad.empty()) return ad;
  static const char* const kNames[] = {
      "2-barrel manifold",        "4-barrel manifold", "Dual-quad manifold",
      "Triple 2-barrel manifold", "Racing manifold",   "Tunnel ram",
      "Dual tunnel ram",          "Fuel injection",    "Supercharger",
  };
  return ByKind(kNames, kind, "Unknown manifold");
}

std::string SpareCarburetorName(int kind, const PartAdNameLookup& ads) {
  // Carburettor ads are always looked up under MAKE_ANY, whatever the spare's vendor.
  std::string ad = AdName(ads, PART_CARBURETOR, MAKE_ANY, kind);
  if (!ad.empty()) return ad;
  static const char* const kNames[] = {"2-barrel carburetor", "4-barrel carburetor",
                                       "Racing 4-barrel carburetor"};
  return ByKind(kNames, kind, "Unknown carburetor");
}

std::string SpareEngineName(const EnginePart& engine, const PartAdNameLookup& ads) {
  // Engine ads are keyed by the engine's vendor and type; without an ad, the engine's display name
  // is used.
  std::string ad = AdName(ads, PART_ENGINE, engine.vendor, engine.type);
  return ad.empty() ? EngineDisplayName(engine) : ad;
}

std::string WearLabel(int wear) {
  const int p = WearPercent(wear);
  // A percentage of 0 or less reads "(new)"; 37 reads "(37% worn)".
  if (p <= 0) return "(new)";
  return "(" + std::to_string(p) + "% worn)";
}

std::string SpareRowLabel(int category, const Part& part, const PartAdNameLookup& ads) {
  std::string name = part.name;
  if (name.empty()) {
    switch (category) {
      case PART_TRANSMISSION:
        name = SpareTransmissionName(part.kind, part.vendor, ads);
        break;
      case PART_MANIFOLD:
        name = SpareManifoldName(part.kind, part.vendor, ads);
        break;
      case PART_CARBURETOR:
        name = SpareCarburetorName(part.kind, ads);
        break;
      case PART_TIRES:
        name = SpareTireName(part.kind);
        break;
      // Categories without a table of their own, such as the under-car parts, use PartDisplayName.
      default:
        name = PartDisplayName(category, part);
        break;
    }
  }
  // For example, racing tires 12 percent worn read "Racing tires (12% worn)".
  return name + " " + WearLabel(part.wear);
}

std::string SpareRowLabel(const EnginePart& engine, const PartAdNameLookup& ads) {
  return (engine.name.empty() ? SpareEngineName(engine, ads) : engine.name) + " " + WearLabel(engine.wear);
}
