#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/drawable.h"
#include "gfx/lib_color.h"

// A picture: its pixels (a surface kept in memory so they can be changed) and the texture made from
// them, with where it goes on the 320x200 picture. Every change of the surface remakes the texture;
// a caller that draws into GetSurface() itself calls UpdateTexture afterwards. Operations never
// throw: a failure is logged and leaves a bitmap that draws nothing.
class Bitmap : public IDrawable {
 public:
  Bitmap();
  // Transparent w x h ARGB surface at depth 32 with its texture; rect and source rect {0, 0, w, h}.
  Bitmap(int w, int h, int depth);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  ~Bitmap() override;

  // Copies the texture's source rectangle (the whole texture when it has no size) to rect.
  void Draw() override;
  void SetVisible(bool visible) override { visible_ = visible; }
  virtual void SetSize(int w, int h);
  virtual void SetPosition(int x, int y);
  virtual bool IsVisible() const { return visible_; }

  // NULL does nothing; otherwise as assignment.
  void CopyFrom(const Bitmap* other);

  // The owned surface (may be NULL).
  SDL_Surface* GetSurface() const { return surface_; }
  SDL_Texture* GetTexture() const { return texture_; }
  SDL_Rect GetRect() const { return rect_; }
  // {0, 0, surface w, surface h}; all zero without a surface.
  SDL_Rect GetSurfaceRect() const;
  SDL_Rect GetSourceRect() const { return srcRect_; }
  void SetSourceRect(const SDL_Rect& r) { srcRect_ = r; }

  // Edge 1: y = margin (top); any other edge: y = 200 - height - margin. margin is 10 or 0.
  void AlignVertically(int edge, bool margin);
  // y = other's y minus the own height.
  void PlaceAbove(const Bitmap& other);

  // Loads a picture file; on failure the bitmap keeps no surface.
  void LoadBitmap(const std::string& path);
  // Copies src (which stays the caller's) at its size, depth and format.
  void LoadFromSurface(SDL_Surface* src);
  // One colour per pixel in row order; black is transparent unless one of the flags says otherwise
  // (opaque: every pixel; useAlpha: the colours' own alpha; blackOpaque: black too).
  void LoadFromColors(const std::vector<HmLibColor>& colors, int w, int h, bool opaque, bool blackOpaque,
                      bool useAlpha);
  // Takes ownership of s (the old surface is freed unless it is s), then remakes the texture.
  void SetSurface(SDL_Surface* s);
  // Remakes the texture from the surface, alpha-blended; false when none could be made (no surface,
  // no renderer, or SDL refused).
  bool UpdateTexture();

  // Copies src of the texture to dst (NULL = whole target) whether visible or not.
  void DrawRegion(const SDL_Rect& src, const SDL_Rect* dst);

  // Keeps only the part r of the surface; rect and source rect unchanged.
  void Crop(SDL_Rect r);
  // Writes into target (at its corner) part r of the own surface, kept only where the mask shows the
  // colour (128, 16, 0); elsewhere transparent. All three surfaces must be 32-bit.
  void CreateMask(SDL_Surface* mask, SDL_Surface* target, SDL_Rect r);
  // As CreateMask, with alpha 255 where inside(x, y) (relative to r's corner) holds, else 0.
  void CreateMaskFromTest(const std::function<bool(int, int)>& inside, SDL_Surface* target, SDL_Rect r);
  // Replaces the own pixels under the overlay (at dx, dy) by the overlay's, transparent ones included.
  void ApplyBumperOverlay(const Bitmap* overlay, int dx, int dy);
  // Debug aid: writes the surface as "sprite_<n>.png" in the working directory.
  void SaveDebugPng(int n);

 protected:
  SDL_Rect rect_{0, 0, 0, 0};
  bool visible_ = true;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Rect srcRect_{0, 0, 0, 0};

 private:
  void Release();
  void CopyPictureOf(const Bitmap& other);
};

// Copies part of src (NULL = all of it) to dst's top-left corner, replacing dst's pixels, alpha
// included, instead of blending; src's blend mode is kept. 0 on success, as SDL_BlitSurface.
int CopySurfacePixels(SDL_Surface* src, const SDL_Rect* part, SDL_Surface* dst);

// Decodes a picture built into the program; the surface belongs to the caller; NULL on failure.
SDL_Surface* LoadImageFromMemory(const unsigned char* data, size_t size);
// PNG bytes of width x height RGBA pixels, always written as true RGBA so that transparency lives in
// the alpha channel alone (no palette with a transparent index); empty when encoding fails.
std::vector<unsigned char> EncodeRgbaPng(const std::vector<unsigned char>& rgba, unsigned width,
                                         unsigned height);
