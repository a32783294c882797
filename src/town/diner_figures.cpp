/*
 * Animates the diner's background figures from fixed tables. Each walker step maps through a
 * run-length path to an x, and through a frame table or formula to a sprite frame. The standing
 * figure steps through coded frames, each code with its own hold time. Update adds elapsed
 * milliseconds to these step counters once a frame. When neither figure is busy, it rolls once per
 * idle second to start a walk out, a walk back or the standing animation. The Build methods must
 * run first, since Update and Draw check the figures_ slots: 0 and 1 standing, 2 walking out, 3
 * walking back.
 */
#include "town/diner_figures.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/asset_manager.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"

namespace {

// A path: a start x and three runs of (steps, pixels a step).
struct WalkPath {
  int start;
  int runs[3][2];
};

// Out: 78 steps of 3 px, then 3 of 2 and 3 of 1, 84 steps in all like kFirstGameSteps. Back: from
// 200 by 4 of -1, 3 of -2 and 77 of -3, so step 83 reaches -38.
constexpr WalkPath kFirstGamePaths[2] = {
    {-40, {{78, 3}, {3, 2}, {3, 1}}},
    {200, {{4, -1}, {3, -2}, {77, -3}}},
};
// Both paths have 71 + 3 + 3 = 77 steps, matching kSecondGameSteps; the way out ends at 320 - 213
// - 6 = 101.
constexpr WalkPath kSecondGamePaths[2] = {
    {320, {{71, -3}, {3, -2}, {3, 0}}},
    {104, {{4, 0}, {3, 2}, {70, 3}}},
};

// Spends the step count on each run in turn. A negative step counts as 0, and a step past the end
// stays at the last x. Example: path out at step 80 gives 78 × 3 = 234 plus 2 × 2 = 4, so x = -40
// + 238 = 198.
int PathX(const WalkPath& path, int step) {
  int x = path.start;
  int left = std::max(step, 0);
  for (const auto& run : path.runs) {
    const int n = std::min(run[0], left);
    x += n * run[1];
    left -= n;
    if (left == 0) break;
  }
  return x;
}

// The first game's walk, both directions: slowing into the step cycle, two cycles, the last steps
// and frame 11 as the figure stops.
constexpr int kFirstGameFrames[DinerFigures::kFirstGameSteps] = {
    4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 9, 10, 10,                          //
    1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 7, 7,  8,  8, 9,  9, 9, 9, 10, 10,  //
    1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 7, 7,  8,  8, 9,  9, 9, 9, 10, 10,  //
    1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8,  9,  9, 11,                   //
};

// The first game's standing figure with the Amiga pictures: per step a code (sprite * 10 + frame),
// each code held for a number of 120 ms units.
constexpr int kStandCodes[DinerFigures::kAmigaStandSteps] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  6,  9,  10, 11, 12, 13, 14, 15, 16, 17, 16, 15, 14,
    13, 12, 10, 11, 12, 13, 14, 15, 18, 19, 18, 15, 14, 13, 12, 10, 11, 12, 13, 14, 15, 0,
};
// Indexed by the whole code, not by table step: code 15 holds 8 units, 960 ms; code 0 holds 2
// units, 240 ms.
constexpr int kStandDurations[20] = {2, 2, 2, 4, 2, 2, 2, 4, 2, 2, 6, 2, 2, 4, 2, 8, 2, 4, 2, 6};
constexpr float kStandUnitMs = 120.0f;

// The first game's standing figure with the DOS pictures: (0-based frame, 13.736263 ms units).
constexpr int kDosStand[DinerFigures::kDosStandSteps][2] = {
    {8, 15}, {9, 15}, {10, 22}, {11, 15}, {12, 37}, {11, 15}, {12, 45}, {11, 15}, {10, 15}, {9, 15},  {8, 15},
    {3, 90}, {2, 15}, {0, 15},  {1, 30},  {0, 15},  {2, 7},   {3, 75},  {5, 15},  {6, 30},  {13, 15}, {6, 15},
    {5, 15}, {3, 90}, {2, 15},  {0, 15},  {1, 30},  {0, 15},  {2, 7},   {4, 15},  {7, 15},
};
// Example: {3, 90} holds frame 3 for 90 × 13.736263 ≈ 1236 ms.
constexpr float kDosStandUnitMs = 13.736263f;
// Frame given to the DOS standing sprite while no animation runs; DrawStanding does not draw it
// then.
constexpr int kDosStandIdleFrame = 7;

constexpr int kWalkerY = 68;
constexpr int kDosWalkerY = 82;
// 1-based like the frame tables; held on the back-walking sheet for kPauseMs.
constexpr int kPauseFrame = 11;
constexpr float kPauseMs = 3000.0f;
// NearestWalkerStep turns this x into step 56 of the way out, where x is 128.
constexpr int kPauseAtX = 129;
// Frames of different height are placed so their bottom edge sits on this row.
constexpr int kStandLine = 125;

const Asset kStandAmiga[2] = {{2, 1, 315, 0}, {2, 1, 374, 0}};
const Asset kWalkOut{2, 1, 336, 0};
const Asset kWalkBack{2, 1, 335, 0};
constexpr int kDosStandPicture = 225;
constexpr int kDosWalkOut = 113;
constexpr int kDosWalkBack = 114;

// Built stopped, since UpdateWalkerSprite and UpdateStandingSprite pick each frame by hand with
// SetFrame.
std::unique_ptr<AnimatedBitmap> MakeFigure(const Bitmap& picture, const SDL_Rect& at,
                                           const std::vector<SDL_Rect>& frames) {
  auto figure = std::make_unique<AnimatedBitmap>(picture, at);
  figure->SetFrames(frames);
  figure->Stop();
  return figure;
}

// Frames of w x h, columns to a row, count in all.
std::vector<SDL_Rect> GridFrames(int w, int h, int columns, int count) {
  std::vector<SDL_Rect> frames;
  // Row-major: frame k sits at column k % columns, row k / columns; k 7 with 6 columns starts at
  // (w, h).
  for (int k = 0; k < count; ++k) frames.push_back({(k % columns) * w, (k / columns) * h, w, h});
  return frames;
}

}  // namespace

int WalkerPathX(int direction, int step) {
  // Any direction other than 0 takes the path back.
  return PathX(kFirstGamePaths[direction == 0 ? 0 : 1], step);
}

int DosWalkerPathX(int direction, int step) {
  return PathX(kSecondGamePaths[direction == 0 ? 0 : 1], step);
}

// Scans every step of the way out; the strict < keeps the lower step on a tie. For x 129, step 56
// gives 128 and step 57 gives 131, so the result is 56.
int NearestWalkerStep(int x) {
  int best = 0;
  for (int s = 1; s < DinerFigures::kFirstGameSteps; ++s) {
    if (std::abs(WalkerPathX(0, s) - x) < std::abs(WalkerPathX(0, best) - x)) best = s;
  }
  return best;
}

int WalkerFrame(int step) {
  return step >= 0 && step < DinerFigures::kFirstGameSteps ? kFirstGameFrames[step] : 0;
}

int DosWalkerFrame(int direction, int step) {
  if (step < 0 || step >= DinerFigures::kSecondGameSteps) return 0;
  // Out: frames 6 down to 1, repeating for steps 0..71, then 7 to 11 over the last five steps.
  if (direction == 0) return step < 72 ? 6 - step % 6 : 7 + (step - 72);
  // Back: frames 1..10 over the first ten steps, then a seven-frame cycle of 4..10, and 4..7 for
  // the last four steps.
  if (step < 10) return step + 1;
  if (step < 73) return 4 + (step - 10) % 7;
  return 4 + (step - 73);
}

DinerFigures::DinerFigures() = default;

DinerFigures::~DinerFigures() = default;

int DinerFigures::Roll() {
  // Without a random engine every roll is 99, above every threshold in this file, so no animation
  // starts on a roll.
  if (!services_.random) return 99;
  return std::uniform_int_distribution<int>(0, 99)(*services_.random);
}

bool DinerFigures::ExtraAnimations() const {
  return services_.assets && services_.assets->extra_animations;
}

bool DinerFigures::HasDosWalker() const {
  return Art() == ART_DOS_SECOND && HasWalker();
}

void DinerFigures::BuildFigures() {
  AssetManager* assets = services_.assets;
  // The standing sprite serves as the built flag: once it exists another call does nothing, while
  // a build that failed to make it tries again.
  if (figures_[0] || !assets) return;
  if (Art() == ART_DOS_FIRST) {
    if (Bitmap* p = assets->GetDosPaletteVariant(kDosStandPicture, {}, false)) {
      // 14 frames of 40x50, in rows of 7.
      figures_[0] = MakeFigure(*p, {184, 73, 40, 50}, GridFrames(40, 50, 7, 14));
    }
  } else {
    for (int i = 0; i < 2; ++i) {
      Bitmap* p = assets->GetBitmap(kStandAmiga[i]);
      if (!p || !p->GetSurface()) continue;
      const int pw = p->GetSurface()->w;
      const int ph = p->GetSurface()->h;
      std::vector<SDL_Rect> frames;
      // Two rows of five: the top row is 40x60 at y 0, the bottom row 40x64 at y 60.
      for (int k = 0; k < 10; ++k) {
        const int x = (k % 5) * 40;
        const int y = k < 5 ? 0 : 60;
        // A picture smaller than the sheet gives empty frames, never negative ones.
        const int h = k < 5 ? std::min(60, ph) : std::min(64, ph - 60);
        // Example: a 100x50 picture gives top frames 50 high and bottom frames 0 high; the frame
        // at x 80 is 20 wide and the one at x 120 is 0 wide.
        frames.push_back({x, y, std::max(0, std::min(40, pw - x)), std::max(0, h)});
      }
      figures_[i] = MakeFigure(*p, {187, 64, 40, 60}, frames);
    }
    // The two sprites take turns; without the first one there is nothing to idle in.
    if (!figures_[0]) figures_[1].reset();
  }
  Bitmap* out = assets->GetBitmap(kWalkOut);
  Bitmap* back = assets->GetBitmap(kWalkBack);
  if (out && back && out->GetSurface() && back->GetSurface()) {
    for (int i = 0; i < 2; ++i) {
      Bitmap* p = i == 0 ? out : back;
      // The walk sheets are 6 columns by 2 rows; 11 of the 12 cells are used.
      const int w = p->GetSurface()->w / 6;
      const int h = p->GetSurface()->h / 2;
      figures_[2 + i] = MakeFigure(*p, {WalkerPathX(0, 0), kWalkerY, w, h}, GridFrames(w, h, 6, 11));
      figures_[2 + i]->SetVisible(false);
    }
  }
  // Puts the standing sprite on its idle frame at once.
  UpdateStandingSprite();
}

void DinerFigures::BuildDosWalker() {
  AssetManager* assets = services_.assets;
  // Uses slots 2 and 3, like the first game's walker; the sheets differ in columns, 6 going out
  // and 10 coming back.
  if (figures_[2] || !assets) return;
  Bitmap* out = assets->GetDosPaletteVariant(kDosWalkOut, {}, false);
  Bitmap* back = assets->GetDosPaletteVariant(kDosWalkBack, {}, false);
  if (!out || !back) return;
  figures_[2] = MakeFigure(*out, {0, kDosWalkerY, 32, 52}, GridFrames(32, 52, 6, 11));
  figures_[3] = MakeFigure(*back, {0, kDosWalkerY, 32, 52}, GridFrames(32, 52, 10, 11));
  figures_[2]->SetVisible(false);
  figures_[3]->SetVisible(false);
}

void DinerFigures::FinishMask() {
  if (!maskSurface_ || !gRenderer) return;
  // Replaces any earlier texture; alpha blending lets only the mask's opaque pixels cover what is
  // drawn below.
  maskTexture_.reset(SDL_CreateTextureFromSurface(gRenderer, maskSurface_.get()));
  if (maskTexture_) SDL_SetTextureBlendMode(maskTexture_.get(), SDL_BLENDMODE_BLEND);
}

void DinerFigures::BuildAmigaMask(Bitmap* background, Bitmap* maskPicture) {
  if (!background || !maskPicture || !maskPicture->GetSurface()) return;
  maskRect_ = {0, 68, 256, 41};
  maskSurface_.reset(
      SDL_CreateRGBSurfaceWithFormat(0, maskRect_.w, maskRect_.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!maskSurface_) return;
  background->CreateMask(maskPicture->GetSurface(), maskSurface_.get(), maskRect_);
  FinishMask();
}

void DinerFigures::BuildDosMask(Bitmap* background, int dosPicture) {
  if (!background || !services_.assets) return;
  const std::vector<bool> mask = services_.assets->GetDosPictureMask(dosPicture);
  const bool second = Art() == ART_DOS_SECOND;
  maskRect_ = second ? SDL_Rect{0, 82, 320, 52} : SDL_Rect{0, 68, 256, 41};
  // Row width for the flat mask: pixel (x, y) is entry x + width × y.
  const int width = second ? 320 : 256;
  // A mask of the wrong size hides nothing.
  const bool usable = second ? mask.size() == 16640 : mask.size() > 10495;
  maskSurface_.reset(
      SDL_CreateRGBSurfaceWithFormat(0, maskRect_.w, maskRect_.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!maskSurface_) return;
  background->CreateMaskFromTest(
      [&](int x, int y) {
        const size_t i = static_cast<size_t>(x) + static_cast<size_t>(width) * static_cast<size_t>(y);
        // Expected sizes: 320 × 52 = 16640 for the second game; the first needs at least 256 × 41
        // = 10496 entries, and the bounds check guards a larger one.
        return usable && i < mask.size() && mask[i];
      },
      maskSurface_.get(), maskRect_);
  FinishMask();
}

void DinerFigures::StartWalk(int direction) {
  walkDirection_ = direction;
  walkFrame_ = 0;
  walkMs_ = 0;
  pauseMs_ = -1;
  // The pause near x 129 happens only on the way out and only with the extra animations on;
  // otherwise it counts as done from the start.
  pauseDone_ = direction != 0 || !ExtraAnimations();
  UpdateWalkerSprite();
}

void DinerFigures::StartStanding() {
  standFrame_ = 0;
  standMs_ = 0;
  UpdateStandingSprite();
}

void DinerFigures::UpdateWalkerSprite() {
  if (!HasWalker()) return;
  AnimatedBitmap* out = figures_[2].get();
  AnimatedBitmap* back = figures_[3].get();
  // -1 means no walk is running, so both walk sheets are hidden.
  if (walkFrame_ < 0) {
    out->SetVisible(false);
    back->SetVisible(false);
    return;
  }
  if (HasDosWalker()) {
    AnimatedBitmap* shown = walkDirection_ == 0 ? out : back;
    out->SetVisible(shown == out);
    back->SetVisible(shown == back);
    // The frame tables are 1-based; SetFrame takes the 0-based index.
    shown->SetFrame(DosWalkerFrame(walkDirection_, walkFrame_) - 1);
    shown->SetPosition(DosWalkerPathX(walkDirection_, walkFrame_), kDosWalkerY);
    shown->SetSize(32, 52);
    return;
  }
  const bool pausing = pauseMs_ >= 0;
  // During the pause the back-walking sheet is shown at the spot where the walk out stopped.
  AnimatedBitmap* shown = pausing || walkDirection_ != 0 ? back : out;
  out->SetVisible(shown == out);
  back->SetVisible(shown == back);
  shown->SetFrame((pausing ? kPauseFrame : WalkerFrame(walkFrame_)) - 1);
  shown->SetPosition(WalkerPathX(walkDirection_, walkFrame_), kWalkerY);
}

void DinerFigures::UpdateStandingSprite() {
  if (!figures_[0]) return;
  if (Art() == ART_DOS_FIRST) {
    // A negative standFrame_ means the figure is idle.
    figures_[0]->SetFrame(standFrame_ < 0 ? kDosStandIdleFrame : kDosStand[standFrame_][0]);
    figures_[0]->SetPosition(184, 73);
    figures_[0]->SetSize(40, 50);
    figures_[0]->SetVisible(true);
    return;
  }
  // Code 0 when idle, which is sprite 0, frame 0. Example: code 16 shows sprite 1, frame 6.
  const int code = standFrame_ < 0 ? 0 : kStandCodes[standFrame_];
  const int sprite = code / 10;
  for (int i = 0; i < 2; ++i) {
    if (figures_[i]) figures_[i]->SetVisible(i == sprite);
  }
  AnimatedBitmap* shown = figures_[sprite].get();
  if (!shown) return;
  shown->SetFrame(code % 10);
  const SDL_Rect f = shown->GetCurrentFrameRect();
  // Bottom-aligned on kStandLine: a 60-high frame goes to y 65.
  shown->SetPosition(187, kStandLine - f.h);
  shown->SetSize(f.w, f.h);
}

void DinerFigures::Update(double seconds) {
  // The second game's DOS walker replaces all of the first-game logic; that game has no standing
  // figure.
  if (HasDosWalker()) return UpdateDosWalker(seconds);
  if (!figures_[0]) return;
  const float ms = static_cast<float>(1000.0 * seconds);
  const bool dos = Art() == ART_DOS_FIRST;
  if (standFrame_ >= 0) {
    standMs_ += ms;
    const float stepMs = dos ? kDosStandUnitMs * static_cast<float>(kDosStand[standFrame_][1])
                             : kStandUnitMs * static_cast<float>(kStandDurations[kStandCodes[standFrame_]]);
    // At most one step a frame.
    if (standMs_ >= stepMs) {
      // The leftover carries into the next step, so a long frame delays the animation instead of
      // skipping steps.
      standMs_ -= stepMs;
      // Past the last step the animation ends and the figure counts as idle again.
      if (++standFrame_ >= (dos ? kDosStandSteps : kAmigaStandSteps)) standFrame_ = -1;
    }
    UpdateStandingSprite();
  }
  if (walkFrame_ >= 0 && HasWalker()) {
    // While pausing, the walk clock stands still and the idle roll is skipped.
    if (pauseMs_ >= 0) {
      pauseMs_ += ms;
      if (pauseMs_ >= kPauseMs) pauseMs_ = -1;
      UpdateWalkerSprite();
      return;
    }
    // On the way out this is reached at step 56; pauseDone_ limits it to once per walk.
    if (!pauseDone_ && walkFrame_ >= NearestWalkerStep(kPauseAtX)) {
      pauseDone_ = true;
      pauseMs_ = 0;
      UpdateWalkerSprite();
      return;
    }
    walkMs_ += ms;
    // Unlike the standing figure, a long frame can advance the walker by several 60 ms steps.
    while (walkMs_ >= kStepMs) {
      walkMs_ -= kStepMs;
      if (++walkFrame_ >= kFirstGameSteps) {
        walkFrame_ = -1;
        // A finished walk out leaves the walker out; a finished walk back brings him home.
        walkerOut_ = walkDirection_ == 0;
        // A quick return starts the walk back at once, with no idle roll.
        if (quickReturn_) {
          quickReturn_ = false;
          StartWalk(1);
        }
        break;
      }
    }
    UpdateWalkerSprite();
    // Out there the figure stays in its last pose until it walks back.
    if (walkFrame_ < 0 && walkerOut_) figures_[2]->SetVisible(true);
  }
  // Idle time counts only while neither figure is animating, with one roll per second of it.
  if (walkFrame_ >= 0 || standFrame_ >= 0) return;
  idleSeconds_ += static_cast<float>(seconds);
  if (idleSeconds_ < 1.0f) return;
  idleSeconds_ = 0;
  RollFirstGame();
}

void DinerFigures::RollFirstGame() {
  const int r = Roll();
  // While jailed the walker does not start; the standing figure has a 6 % chance, rolls 0..5.
  if (IsJailed()) {
    if (r <= 5) StartStanding();
    return;
  }
  if (!walkerOut_) {
    ++idleCount_;
    // 5 % in the third idle second, 10 more each second after, at most 85 %.
    const int threshold = std::min(85, (idleCount_ - 3) * 10 + 5);
    // Example: an idleCount_ of 5 gives a threshold of 25, so rolls 0..24 start the walk; from the
    // eleventh idle second on it stays at 85.
    if (idleCount_ > 2 && r < threshold && HasWalker()) {
      idleCount_ = 0;
      // 10 % of walks out turn straight back.
      quickReturn_ = Roll() <= 9;
      StartWalk(0);
      return;
    }
  } else if (r <= 19) {
    // With the walker out there is a 20 % chance each idle second that he comes back.
    walkerOut_ = false;
    StartWalk(1);
    return;
  }
  // Reached whenever no walk started: a fresh roll gives a 6 % chance of the standing animation.
  if (Roll() <= 5) StartStanding();
}

void DinerFigures::UpdateDosWalker(double seconds) {
  if (walkFrame_ >= 0) {
    walkMs_ += static_cast<float>(1000.0 * seconds);
    while (walkMs_ >= kDosStepMs) {
      walkMs_ -= kDosStepMs;
      if (++walkFrame_ >= kSecondGameSteps) {
        walkFrame_ = -1;
        walkerOut_ = walkDirection_ == 0;
        // UpdateWalkerSprite hides both sheets at -1; after a walk out the out sheet is shown
        // again in its last pose.
        UpdateWalkerSprite();
        if (walkerOut_) figures_[2]->SetVisible(true);
        if (quickReturn_) {
          quickReturn_ = false;
          StartWalk(1);
        }
        return;
      }
    }
    UpdateWalkerSprite();
    return;
  }
  idleSeconds_ += static_cast<float>(seconds);
  if (idleSeconds_ < 1.0f) return;
  idleSeconds_ = 0;
  // While jailed no roll is made, and idleCount_ does not grow.
  if (IsJailed()) return;
  const int r = Roll();
  if (!walkerOut_) {
    ++idleCount_;
    // From the third idle second there is a 13 % chance each second; 8 % of those walks turn
    // straight back.
    if (idleCount_ > 2 && r <= 12) {
      idleCount_ = 0;
      quickReturn_ = Roll() <= 7;
      StartWalk(0);
    }
  } else if (r <= 39) {
    // With the walker out there is a 40 % chance each idle second that he comes back.
    walkerOut_ = false;
    StartWalk(1);
  }
}

void DinerFigures::Reset() {
  // walkFrame_ is set to -1 first, so UpdateWalkerSprite hides both walk sheets.
  walkFrame_ = -1;
  walkerOut_ = false;
  quickReturn_ = false;
  idleCount_ = 0;
  standFrame_ = -1;
  idleSeconds_ = 0;
  pauseMs_ = -1;
  UpdateWalkerSprite();
  if (figures_[0]) UpdateStandingSprite();
}

void DinerFigures::DrawWalker() {
  if (figures_[3]) figures_[3]->Draw();
  if (figures_[2]) figures_[2]->Draw();
}

void DinerFigures::DrawMask() {
  if (maskTexture_ && gRenderer) SDL_RenderCopy(gRenderer, maskTexture_.get(), nullptr, &maskRect_);
}

void DinerFigures::DrawStanding() {
  // In DOS first-game art the standing figure is drawn only while its animation runs.
  if (Art() == ART_DOS_FIRST && standFrame_ < 0) return;
  for (int i = 0; i < 2; ++i) {
    if (figures_[i]) figures_[i]->Draw();
  }
}
