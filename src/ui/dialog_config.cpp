/*
 * Cuts a placement rectangle to a clip rectangle and records which part of the source remains.
 */
#include "ui/dialog_config.h"

void DialogDrawable::PlaceClipped(const SDL_Rect& clip, SDL_Rect r) {
  SDL_Rect cut;
  if (!SDL_IntersectRect(&clip, &r, &cut)) {
    rect = {0, 0, 0, 0};
    srcRect = {0, 0, 0, 0};
    return;
  }
  rect = cut;
  srcRect = {cut.x - r.x, cut.y - r.y, cut.w, cut.h};
}
