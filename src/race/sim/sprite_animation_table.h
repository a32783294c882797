#pragma once

#include <cstdint>

#include "data/formats/sprite_animation_info.h"

// The game's animation records of the roadside, destination and scene pictures, by lib.p picture
// id. Null for every picture that has none.
const SpriteAnimationInfo* FindSpriteAnimationInfo(int16_t pictureId);

// The frame of a roadside animation for a distance row (clamped to the frames): the largest
// picture for the nearest row, whichever way the record lists its frames. 0 for a record without
// frames.
int FrameForDistance(const SpriteAnimationInfo& info, int distance);
