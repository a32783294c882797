/*
 * Builds and tears down the race object and loads the game data it draws with. The constructor
 * makes the 320x120 view surface, points canvas_ at its pixels, creates the HUD, reads tables and
 * pictures through LoadTables, and optionally sets up a race. LoadTables branches on the game (0
 * or 1) and on the art source, reading gauge, roadside, hazard and DOS tables from the executables
 * and copying scene pictures. The small accessors forward colours and plane values to hmrace
 * helpers together with the DOS-art flag.
 */
#include "race/racing.h"

#include <string>

#include "audio/sound_service.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "race/sim/road_colors.h"
#include "race/sim/road_geometry.h"
#include "race/sim/road_segments.h"
#include "race/sim/sprite_animation_table.h"

namespace {

constexpr int kViewWidth = 320;
constexpr int kViewHeight = 120;

// Where the DOS executables keep the gauge tables and the second game's sine table.
constexpr int kHm1DosGaugeSegment = 11847;
constexpr size_t kHm1DosGaugeLength = 524;
constexpr int kHm2DosSegment = 15880;
constexpr int kHm2DosGaugeOffset = 7178;
constexpr size_t kHm2DosGaugeLength = 48;
constexpr int kHm2DosSineOffset = 5380;
constexpr size_t kHm2DosSineLength = 91;

void LogTableError(const std::string& error) {
  if (!error.empty()) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", error.c_str());
}

}  // namespace

Racing::Racing(const SceneContext& context, SoundService* audioManager, bool setUpNow) : context_(context) {
  // The masks put red in the low byte and alpha in the high byte, matching the view's colour
  // words.
  viewSurface.reset(SDL_CreateRGBSurface(0, kViewWidth, kViewHeight, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000));
  if (viewSurface) {
    canvas_.pixels = static_cast<uint32_t*>(viewSurface->pixels);
    canvas_.width = viewSurface->w;
    canvas_.height = viewSurface->h;
    // pitch is in bytes; the canvas steps in 32-bit words.
    canvas_.stride = viewSurface->pitch / 4;
  } else {
    // canvas_ keeps its defaults, so drawing later finds no surface.
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Racing: could not create the view surface: %s",
                 SDL_GetError());
  }
  hud = std::make_unique<HUD>(4, 4, 24);
  hud->SetVisible(true);
  LoadTables();
  if (setUpNow) Restart();
  // audio is assigned only after Restart, so a set-up made here runs with audio still null.
  audio = audioManager;
}

Racing::~Racing() {
  // Loop 0 is stopped only when a sound service was given.
  if (audio) audio->StopLoop(0);
}

int Racing::Game() const {
  // Without assets the first game is assumed.
  return context_.assets ? context_.assets->GetGame() : 0;
}

ArtSource Racing::Art() const {
  return context_.Art();
}

Bitmap* Racing::ScenePicture(int firstGameId, int secondGameId) {
  AssetManager* assets = context_.assets;
  const int game = Game();
  if (!assets || !assets->IsGameLoaded(game)) return nullptr;
  // Returns null when there are no assets or the running game is not loaded.
  return assets->GetBitmap(Asset{0, 1, game == 1 ? secondGameId : firstGameId, game});
}

// Always the second game's library, whichever game runs.
Bitmap* Racing::GetHm2LibPicture(int id) {
  AssetManager* assets = context_.assets;
  if (!assets || !assets->IsGameLoaded(1)) return nullptr;
  return assets->GetBitmap(Asset{0, 1, id, 1});
}

void Racing::LoadTables() {
  AssetManager* assets = context_.assets;
  if (!assets) return;
  const int game = Game();
  const ArtSource art = Art();
  std::vector<uint8_t>& exe = assets->GetCurrentExeData();
  if (game == 1) {
    // hm2DialSet is refreshed from the current car before the gauges load; without a car it keeps
    // its value.
    RefreshDialSet();
    if (!hm2Gauges.Load(exe)) {
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                   "Racing: HM2 gauge tables not found in the executable - gauges disabled");
    }
  } else {
    std::string error;
    // Any read error is logged; an empty error string logs nothing.
    needleLines = LoadNeedleTable(exe, &error);
    LogTableError(error);
  }
  // Returns at once with DOS art.
  LoadRoadsideSprites(game);

  if (art == ART_AMIGA && assets->IsGameLoaded(1)) {
    // The hazards are the second game's pictures, so their table is in its executable also while
    // the first game runs.
    if (!hmrace::LoadHazardShapeTable(assets->GetExeData(1))) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "Hazard shape table not found in the executable, using built-in copy");
    }
    // Each of the hazard pictures is copied from the second game's library.
    for (int i = 0; i < hmrace::kHazardCount; ++i)
      hazardPictures[i].CopyFrom(assets->GetBitmap(Asset{0, 1, hmrace::HazardShapeSpriteId(i), 1}));
  }

  // Each DOS gauge table is read only for its own art source; the others stay empty.
  if (art == ART_DOS_FIRST) {
    dosGaugeTable = assets->ReadDosExeBlock(kHm1DosGaugeSegment, 0, kHm1DosGaugeLength);
  } else if (art == ART_DOS_SECOND) {
    dosGaugeTable2 = assets->ReadDosExeBlock(kHm2DosSegment, kHm2DosGaugeOffset, kHm2DosGaugeLength);
    dosSineTable = assets->ReadDosExeBlock(kHm2DosSegment, kHm2DosSineOffset, kHm2DosSineLength);
  }

  skylinePicture.CopyFrom(ScenePicture(13, 40));
  horizonPicture.CopyFrom(ScenePicture(12, 39));
  mirrorPicture.CopyFrom(ScenePicture(82, 99));
  if (art == ART_AMIGA) {
    startFinishBanner.CopyFrom(ScenePicture(14, 41));
    arch8000Banner.CopyFrom(ScenePicture(33, 58));
    arch4000Banner.CopyFrom(ScenePicture(35, 60));
  }
  // The start light picture is loaded for the first game only.
  if (game == 0) startLightPicture.CopyFrom(ScenePicture(97, 97));
  // The DOS roadside shapes are needed only when DOS pictures are shown.
  if (art != ART_AMIGA) LoadDosShapes();
}

void Racing::RefreshDialSet() {
  const Car* car = context_.career ? context_.career->GetCurrentCar() : nullptr;
  // Clamps the dashboard to dial sets 0..2; without a current car the previous value stays.
  if (car) hm2DialSet = hmrace::Clamp(car->GetModelRef().dashboard, 0, 2);
}

void Racing::LoadRoadsideSprites(int game) {
  AssetManager* assets = context_.assets;
  if (!assets || DosArt()) return;
  // Already cached: the same game with a non-empty table is not read again.
  if (roadsideGame == game && roadsideCount > 0) return;
  std::string error;
  const RoadsideTable table =
      game == 1 ? LoadRoadsideTable(assets->GetExeData(1), kHm2RoadsideOffset, kHm2RoadsideRecords, &error)
                : LoadRoadsideTable(assets->GetExeData(0), kHm1RoadsideOffset, kHm1RoadsideRecords, &error);
  LogTableError(error);
  // On failure the previous table and pictures remain.
  if (table.count == 0) return;
  std::copy(std::begin(table.ids), std::end(table.ids), roadsideIds);
  std::copy(&table.rects[0][0], &table.rects[0][0] + kRoadsideKinds * kRoadsideDistances,
            &roadsideRects[0][0]);
  roadsideCount = table.count;
  // Every kind is cleared, so kinds beyond the new count keep no old picture.
  for (int i = 0; i < kRoadsideKinds; ++i) {
    roadsidePictures[i] = Bitmap();
    roadsideAnims[i] = nullptr;
  }
  const bool loaded = assets->IsGameLoaded(game);
  for (int i = 0; i < roadsideCount; ++i) {
    // A negative id marks an unused kind, left empty.
    if (roadsideIds[i] < 0) continue;
    if (loaded) roadsidePictures[i].CopyFrom(assets->GetBitmap(Asset{0, 1, roadsideIds[i], game}));
    // Animation info is looked up only for the first game.
    roadsideAnims[i] = game == 1 ? nullptr : FindSpriteAnimationInfo(static_cast<int16_t>(roadsideIds[i]));
  }
  // The game is recorded only after a successful load, so a failed load is retried on the next
  // call.
  roadsideGame = game;
}

void Racing::SetRoadsidePicture(int kind, const Bitmap& picture,
                                const SpriteRect (&rects)[kRoadsideDistances], int count) {
  // A kind out of range is ignored.
  if (kind < 0 || kind >= kRoadsideKinds) return;
  roadsidePictures[kind] = picture;
  roadsideAnims[kind] = nullptr;
  std::copy(std::begin(rects), std::end(rects), roadsideRects[kind]);
  // The count is clamped to 0..kRoadsideKinds; GetRoadsideId answers only below it.
  roadsideCount = hmrace::Clamp(count, 0, kRoadsideKinds);
}

int Racing::GetRoadsideId(int kind) const {
  // -1 for kinds beyond the loaded count.
  return kind >= 0 && kind < roadsideCount ? roadsideIds[kind] : -1;
}

bool Racing::HasCrashedAtSpeed() const {
  // All three must hold: the crashed flag, a crash bit in the end flags, and a speed of at least
  // 60.
  return crashed && (race.PlayerCar().endFlags & hmrace::kCrashMask) != 0 && race.PlayerCar().speed >= 60;
}

uint32_t Racing::DosRoadColor(uint32_t defaultColour, int paletteIndex) const {
  return hmrace::DosRoadColor(defaultColour, paletteIndex, DosArt());
}
uint32_t Racing::GrassColor() const {
  return hmrace::GrassColor(DosArt());
}
uint32_t Racing::RoadColor() const {
  return hmrace::RoadColor(DosArt());
}
uint32_t Racing::PavementColor() const {
  return hmrace::PavementColor(DosArt());
}
uint32_t Racing::TownBlockColor() const {
  return hmrace::TownBlockColor(DosArt());
}
uint32_t Racing::TownBlockDarkColor() const {
  return hmrace::TownBlockDarkColor(DosArt());
}
uint32_t Racing::TownBlockLightColor() const {
  return hmrace::TownBlockLightColor(DosArt());
}
int Racing::CrashDrop() const {
  return hmrace::CrashDrop(crashSlideTicks);
}

uint16_t Racing::Plane(hmrace::TrackPlane plane, int segment) const {
  // The segment is clamped before the lookup.
  return hmrace::PlaneAt(trackPlanes, plane, hmrace::ClampSegment(segment));
}
