#include "race/racing.h"

void Racing::DrawRaceView() {
  SDL_Surface* surface = viewSurface.get();
  if (!surface) {
    // SDL does not check the pointer it is asked to lock.
    if (!loggedNoSurface_)
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Racing: no view surface, frame not drawn");
    loggedNoSurface_ = true;
    return;
  }
  if (SDL_LockSurface(surface) != 0) return;
  InterpolateCarStates();
  framePaletteFetched_ = false;
  ClearView();
  viewFarRow = ProjectRoadRows();
  if (aqueductRace) {
    DrawAqueductView();
  } else {
    if (Art() == ART_DOS_FIRST) DrawBackdrop();
    DrawRoadSurface(viewFarRow, -1);
    if (!IsHm2RoadRace() && Art() != ART_DOS_FIRST) DrawSkyline(rows[viewFarRow].y);
    DrawTownBlocks(viewFarRow);
    DrawRoadsideObjects(viewFarRow);
  }
  if (race.GetRaceKind() != hmrace::RaceKind::Grudge) DrawOpponentCar(viewFarRow);
  DrawStartLight();
  SDL_UnlockSurface(surface);
}

void Racing::FreeViewSurface() {
  viewSurface.reset();
  canvas_ = hmrace::RaceCanvas();
}
