/*
 * Turns a zone layout text into Zone values. TomlTextProblem screens the text, the TOML library
 * parses it, and each zones entry becomes an enabled zone from its id, text and rect. An exception
 * at any step is caught and logged as a warning, and the zones built so far are returned.
 */
#include "core/scene_layout.h"

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <toml.hpp>

#include "data/formats/toml_text.h"

namespace {

// Throws rather than truncates; a rect value such as 3000000000 is out of range.
int ToInt(int64_t v) {
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    throw std::out_of_range("rect value " + std::to_string(v) + " does not fit in 32 bits");
  }
  return static_cast<int>(v);
}

}  // namespace

std::vector<Zone> SceneLayout::Load(const char* text) {
  std::vector<Zone> zones;
  try {
    // A null text is read as empty.
    const std::string source = text ? text : "";
    if (const std::string problem = TomlTextProblem(source); !problem.empty())
      throw std::invalid_argument(problem);
    std::istringstream stream(source);
    const toml::value doc = toml::parse(stream, "unknown file");
    // A document without a zones key gives no zones and no warning.
    if (!doc.is_table() || doc.as_table().count("zones") == 0) return zones;
    for (const toml::value& entry : toml::find<toml::array>(doc, "zones")) {
      const std::string id = toml::find<std::string>(entry, "id");
      const std::string hover = toml::find<std::string>(entry, "text");
      const auto rect = toml::find<std::vector<int64_t>>(entry, "rect");
      // Fewer than four numbers is an error rather than a half-read rectangle; extra ones are ignored.
      if (rect.size() < 4) throw std::out_of_range("zone \"" + id + "\": rect needs four integers");
      zones.emplace_back(id, hover, SDL_Rect{ToInt(rect[0]), ToInt(rect[1]), ToInt(rect[2]), ToInt(rect[3])},
                         true);
    }
  } catch (const std::exception& e) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "SceneLayout::Load failed: %s", e.what());
  }
  return zones;
}
