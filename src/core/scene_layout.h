#pragma once

#include <vector>

#include "ui/zone.h"

// Reader of the built-in zone layouts: a TOML text with one array of tables `zones`, each with `id`,
// `text` and `rect` = [x, y, w, h].
class SceneLayout {
 public:
  // The zones in document order, enabled, without actions. On any error it logs
  // "SceneLayout::Load failed: %s" and returns the zones read before the faulty one; never throws.
  static std::vector<Zone> Load(const char* text);
};
