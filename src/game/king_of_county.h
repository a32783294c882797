#pragma once

#include "core/scene.h"

// The hall of fame, made anew for every visit. Stand-in: a plain scene.
class KingOfCounty : public Scene {
 public:
  // enterScore: the player may enter a score.
  explicit KingOfCounty(bool enterScore) : enterScore_(enterScore) {}
  bool MayEnterScore() const { return enterScore_; }

 private:
  bool enterScore_;
};
