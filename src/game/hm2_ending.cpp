/*
 * Plays the second game's ending as a scene. Init loads the ending data, palette 8 and four
 * pictures, from the DOS pictures or the intro library, and sets ready only when every check
 * passes. OnSceneEnter resets the phase and workScreen, a copy of the background that also keeps
 * the permanent patch. Update runs Tick once per animation tick, and Compose builds each shown
 * picture from workScreen plus the current frame's sprites. Leaving goes through a fade, after
 * which OnFadeDone switches to SCENE_KING_OF_COUNTY.
 */
#include "game/hm2_ending.h"

#include <algorithm>

#include "audio/sound_service.h"
#include "core/scene_ids.h"
#include "data/formats/game_data_reader.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// At 20 ms a tick, the title stays 750 ticks (15 s), each animation frame 10 ticks (200 ms) and
// the last frame 80 ticks (1.6 s).
constexpr int kTitleTicks = 750;
constexpr int kFrameTicks = 10;
constexpr int kHoldTicks = 80;
constexpr int kAltSheetMark = 255;
constexpr int kEndingPalette = 8;
// The half-bright form of colour 12.
constexpr uint8_t kAmigaTitleFill = 44;

// DOS picture ids of the background, title, sheet and alternative sheet.
constexpr int kDosBackground = 1211;
constexpr int kDosTitle = 1083;
constexpr int kDosSheet = 1181;
constexpr int kDosAltSheet = 1195;
// Intro library pictures of the same four.
constexpr int kLibBackground = 33;
constexpr int kLibTitle = 32;
constexpr int kLibSheet = 34;
constexpr int kLibAltSheet = 35;

// After the frame marked 255 a block of the alternative sheet is laid into the background for good.
struct Patch {
  int sourceX, sourceY, width, height, destX, destY;
};
constexpr Patch kPatch{96, 104, 136, 46, 136, 146};

// Copies the w x h block at (sx, sy) of the picture to (dx, dy) of the screen, clipped to both;
// colour 0 is skipped when transparent.
void DrawBlock(std::vector<uint8_t>& screen, const IntroImage& from, int sx, int sy, int w, int h, int dx,
               int dy, bool transparent) {
  for (int i = 0; i < h; ++i) {
    const int y = dy + i;
    const int fy = sy + i;
    // Rows and pixels outside either the screen or the picture are skipped one by one, so a block
    // that sticks out on any side is drawn in part rather than refused.
    if (y < 0 || y >= kHeight || fy < 0 || fy >= from.height) continue;
    for (int j = 0; j < w; ++j) {
      const int x = dx + j;
      const int fx = sx + j;
      if (x < 0 || x >= kWidth || fx < 0 || fx >= from.width) continue;
      const uint8_t v = from.pixels[static_cast<size_t>(fy) * from.width + fx];
      if (!transparent || v != 0) screen[static_cast<size_t>(y) * kWidth + x] = v;
    }
  }
}

IntroImage DosPicture(AssetManager& assets, int id) {
  IntroImage p;
  p.pixels = assets.GetDosPictureIndices(id, &p.width, &p.height);
  // A pixel count that does not match width times height (negative sizes count as 0) turns the
  // picture into the empty one, which IsEmpty and the size checks in Init then reject.
  if (p.pixels.size() !=
      static_cast<size_t>(std::max(p.width, 0)) * static_cast<size_t>(std::max(p.height, 0))) {
    p = IntroImage{};
  }
  return p;
}

bool IsEmpty(const IntroImage& p) {
  return p.width <= 0 || p.height <= 0 || p.pixels.empty();
}

}  // namespace

Hm2Ending::Hm2Ending() = default;
Hm2Ending::~Hm2Ending() = default;

void Hm2Ending::Init(bool debug) {
  Scene::Init(debug);
  ready = false;
  screen.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  AssetManager* assets = GetContext().assets;
  // Only game 1 has this ending. For any other game, or with no assets, ready stays false, so
  // Update and Render do nothing.
  if (!assets || assets->GetGame() != 1) return;
  const std::vector<std::vector<uint16_t>>& palettes = assets->GetCurrentExePalettes();
  if (palettes.size() <= static_cast<size_t>(kEndingPalette)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Ending: %zu executable palettes, no ending", palettes.size());
    return;
  }
  if (!ParseHm2End(assets->GetCurrentEndingData(), ending)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Ending: the ending data is damaged, no ending");
    return;
  }
  amigaPalette = palettes[kEndingPalette];
  // ART_DOS_SECOND takes the DOS pictures; any other art source takes the intro library's.
  if (!(GetContext().Art() == ART_DOS_SECOND ? LoadDosPictures() : LoadAmigaPictures())) return;
  // The screen copy takes the background whole, and the patch reads its block of the alternative
  // sheet: pictures of other sizes would be read outside.
  if (background.width != kWidth || background.height != kHeight ||
      altSheet.width < kPatch.sourceX + kPatch.width || altSheet.height < kPatch.sourceY + kPatch.height) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Ending: background %dx%d or alternative sheet %dx%d too small, no ending", background.width,
                background.height, altSheet.width, altSheet.height);
    return;
  }
  screenTexture.Create();
  ready = true;
}

bool Hm2Ending::LoadDosPictures() {
  AssetManager& assets = *GetContext().assets;
  background = DosPicture(assets, kDosBackground);
  titlePicture = DosPicture(assets, kDosTitle);
  sheet = DosPicture(assets, kDosSheet);
  altSheet = DosPicture(assets, kDosAltSheet);
  // Register 10 shows colour 0: the DOS ending draws that index black.
  dosPalette = MakeEgaPalette({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 11, 12, 13, 14, 15});
  // The background is not checked here; the size check in Init requires it to be exactly 320x200.
  return !IsEmpty(titlePicture) && !IsEmpty(sheet) && !IsEmpty(altSheet);
}

bool Hm2Ending::LoadAmigaPictures() {
  // Only the first 36 pictures are decoded, up to and including the alternative sheet at index 35.
  std::vector<IntroImage> images =
      DecodeIntroLibrary(GetContext().assets->GetCurrentLibStart(), kLibAltSheet + 1);
  if (images.size() <= static_cast<size_t>(kLibAltSheet)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Ending: %zu pictures in the intro library, no ending",
                images.size());
    return false;
  }
  background = std::move(images[kLibBackground]);
  titlePicture = std::move(images[kLibTitle]);
  sheet = std::move(images[kLibSheet]);
  altSheet = std::move(images[kLibAltSheet]);
  return true;
}

void Hm2Ending::OnSceneEnter() {
  phase = PHASE_TITLE;
  frameIndex = 0;
  delay = kTitleTicks;
  useAltSheet = false;
  // workScreen restarts from the clean background on every entry, so a patch laid in during an
  // earlier visit does not remain.
  workScreen = background.pixels;
  tickTime = 0;
  if (SoundService* sound = GetContext().sound) sound->PlayWinPiece();
}

void Hm2Ending::Update(uint64_t dtMs) {
  Scene::Update(dtMs);
  if (!ready || phase == PHASE_LEAVING) return;
  // Ticks are run one by one. The loop stops as soon as a tick starts leaving, so nothing advances
  // past PHASE_LEAVING.
  for (int ticks = TakeAnimationTicks(tickTime, dtMs); ticks > 0 && phase != PHASE_LEAVING; --ticks) Tick();
}

void Hm2Ending::Tick() {
  // delay counts down each tick, and the phase acts only when it reaches 0. Each branch then sets
  // the next delay.
  if (--delay > 0) return;
  switch (phase) {
    case PHASE_TITLE:
      StartAnimation();
      break;
    case PHASE_ANIMATION:
      // The mark belongs to the frame being left. The patch goes into workScreen after that frame
      // has been shown for its 10 ticks, and every later frame takes its sprites from the
      // alternative sheet.
      if (ending.frames[frameIndex].mark == kAltSheetMark) {
        DrawBlock(workScreen, altSheet, kPatch.sourceX, kPatch.sourceY, kPatch.width, kPatch.height,
                  kPatch.destX, kPatch.destY, false);
        useAltSheet = true;
      }
      // After the last frame, frameIndex stays where it is, so that frame keeps being composed
      // during the hold.
      if (frameIndex + 1 < ending.frames.size()) {
        ++frameIndex;
        delay = kFrameTicks;
      } else {
        phase = PHASE_HOLD;
        delay = kHoldTicks;
      }
      break;
    case PHASE_HOLD:
      StartLeaving();
      break;
    default:
      break;
  }
}

void Hm2Ending::StartAnimation() {
  phase = PHASE_ANIMATION;
  frameIndex = 0;
  delay = kFrameTicks;
}

void Hm2Ending::StartLeaving() {
  phase = PHASE_LEAVING;
  StartFadeOut();
}

void Hm2Ending::OnFadeDone() {
  Scene::OnFadeDone();
  if (phase == PHASE_LEAVING && GetContext().setScene) GetContext().setScene(SCENE_KING_OF_COUNTY);
}

void Hm2Ending::Compose() {
  if (!ready) return;
  // Only LoadDosPictures fills dosPalette, so an empty one means Amiga pictures.
  const bool dos = !dosPalette.empty();
  if (phase == PHASE_TITLE) {
    std::fill(screen.begin(), screen.end(), dos ? 0 : kAmigaTitleFill);
    // The title is drawn at (8, 20) over a plain fill.
    DrawBlock(screen, titlePicture, 0, 0, titlePicture.width, titlePicture.height, 8, 20, false);
    return;
  }
  // Each frame starts again from workScreen, so the previous frame's sprites vanish while the
  // patch stays. Sprites treat colour 0 as transparent.
  screen = workScreen;
  const IntroImage& from = useAltSheet ? altSheet : sheet;
  for (const Hm2EndSprite& s : ending.frames[frameIndex].sprites) {
    const Hm2EndRect& r = ending.rects[s.rect];
    DrawBlock(screen, from, r.sourceX, r.sourceY, r.width, r.height, s.x, s.y, true);
  }
}

void Hm2Ending::Render() {
  if (!ready) return;
  Compose();
  screenTexture.Present(
      screen, dosPalette.empty() ? GameDataReader().MakeAmigaPalette(amigaPalette, true) : dosPalette);
}

int Hm2Ending::HandleEvent(SDL_Event& e) {
  // Escape and the function keys go to the main loop (0). A skip during the title, when ready,
  // jumps to the animation. Any other skip starts the fade out, including one in the title when
  // not ready. Every other key is swallowed (1), and all other events are passed on.
  if (IsMainLoopKey(e)) return 0;
  if (IsSkipPress(e)) {
    if (phase == PHASE_TITLE && ready) {
      StartAnimation();
    } else if (phase != PHASE_LEAVING) {
      StartLeaving();
    }
    return 1;
  }
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ? 1 : 0;
}
