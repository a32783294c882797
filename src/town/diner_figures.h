#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <random>

#include "data/formats/art_source.h"
#include "gfx/animated_bitmap.h"

class AssetManager;
class Bitmap;

// The walking figure's x on its path at step (0.. last step): the first game's from x -40 out to 202
// and from 200 back to -38; the second game's (DOS pictures) from 320 to 101 and from 104 to 317.
int WalkerPathX(int direction, int step);
int DosWalkerPathX(int direction, int step);
// The first game's step on the way out whose x is nearest to x; the lower step on a tie.
int NearestWalkerStep(int x);
// 1-based sprite frame of the walking figure at step: the first game's (both directions), the second
// game's by direction. 0 outside the walk.
int WalkerFrame(int step);
int DosWalkerFrame(int direction, int step);

// The diner's two background figures: a walker who comes out along the front of the diner, stands
// and walks back, and (first game) a figure who now and then plays a short animation, both started
// by a roll once an idle second; and the foreground cut from the background that the walker passes
// behind. A figure whose pictures are missing is not built and the rest goes on without it.
class DinerFigures {
 public:
  static constexpr int kFirstGameSteps = 84;
  static constexpr int kSecondGameSteps = 77;
  static constexpr float kStepMs = 60.0f;
  static constexpr float kDosStepMs = 68.68131f;
  static constexpr int kAmigaStandSteps = 44;
  static constexpr int kDosStandSteps = 31;

  // The world the figures live in: pictures, which pictures, rolls, jail and the extra animations.
  struct Services {
    AssetManager* assets = nullptr;
    std::function<ArtSource()> art;
    std::mt19937* random = nullptr;
    std::function<bool()> jailed;
  };

  DinerFigures();
  ~DinerFigures();
  DinerFigures(const DinerFigures&) = delete;
  DinerFigures& operator=(const DinerFigures&) = delete;

  void SetServices(Services services) { services_ = std::move(services); }

  // First game: the standing figure (Amiga pictures, or the DOS one) and the walker; nothing when
  // the standing figure exists already.
  void BuildFigures();
  // Second game with DOS pictures: the walker of DOS pictures 113 and 114; nothing when it exists.
  void BuildDosWalker();
  // The foreground over the walker, cut from background: the first game's Amiga cut-out picture,
  // or the pixel test of a DOS picture's mask.
  void BuildAmigaMask(Bitmap* background, Bitmap* maskPicture);
  void BuildDosMask(Bitmap* background, int dosPicture);

  // Once a frame.
  void Update(double seconds);
  // Both figures home and idle.
  void Reset();
  void DrawWalker();
  void DrawMask();
  void DrawStanding();

  bool HasDosWalker() const;
  bool HasStandingFigure() const { return figures_[0] != nullptr; }
  bool HasWalker() const { return figures_[2] && figures_[3]; }
  bool HasMask() const { return maskTexture_ != nullptr; }
  const SDL_Rect& GetMaskRect() const { return maskRect_; }
  SDL_Surface* GetMaskSurface() const { return maskSurface_.get(); }
  int GetWalkFrame() const { return walkFrame_; }
  int GetWalkDirection() const { return walkDirection_; }
  bool IsWalkerOut() const { return walkerOut_; }
  bool IsPausing() const { return pauseMs_ >= 0; }
  int GetStandFrame() const { return standFrame_; }
  AnimatedBitmap* GetFigure(int slot) const { return figures_[slot].get(); }

  void StartWalk(int direction);
  void StartStanding();

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  ArtSource Art() const { return services_.art ? services_.art() : ART_AMIGA; }
  bool IsJailed() const { return services_.jailed && services_.jailed(); }
  int Roll();
  bool ExtraAnimations() const;
  void UpdateWalkerSprite();
  void UpdateStandingSprite();
  void UpdateDosWalker(double seconds);
  // The walker's idle-second roll (first game); the standing figure may start instead.
  void RollFirstGame();
  void FinishMask();

  Services services_;
  std::array<std::unique_ptr<AnimatedBitmap>, 4> figures_;
  int walkFrame_ = -1;
  int walkDirection_ = 0;
  bool walkerOut_ = false;
  bool quickReturn_ = false;
  int idleCount_ = 0;
  float walkMs_ = 0;
  float pauseMs_ = -1;
  bool pauseDone_ = true;
  int standFrame_ = -1;
  float standMs_ = 0;
  float idleSeconds_ = 0;
  SDL_Rect maskRect_{0, 0, 0, 0};
  std::unique_ptr<SDL_Surface, SurfaceDeleter> maskSurface_;
  std::unique_ptr<SDL_Texture, TextureDeleter> maskTexture_;
};
