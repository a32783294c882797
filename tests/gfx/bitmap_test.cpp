/*
 * Tests Bitmap and AnimatedBitmap against a real renderer. Pictures are filled on the surface,
 * drawn, and read back through the fixture's ClearTo and PixelAt. Cases cover source rects and
 * visibility, loading colour lists with black as colour key, masks, bumper overlays, deep copies
 * and vertical alignment. They also cover frame timing for plain frame lists, sprite records and
 * grids, and how wide the debug overlay's panel is kept.
 */
#include "gfx/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/formats/sprite_animation_info.h"
#include "gfx/animated_bitmap.h"
#include "gfx/debug_overlay.h"
#include "support/gfx_render_fixture.h"
#include "support/log_capture.h"

namespace {

using gfxtest::Rgb;

class BitmapTest : public gfxtest::RenderTest {};

// Fills the surface and then calls UpdateTexture, so that later draws show the new pixels.
void FillSurface(Bitmap& b, SDL_Rect r, SDL_Color c) {
  SDL_Surface* s = b.GetSurface();
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  b.UpdateTexture();
}

// A fresh bitmap draws nothing over the red background. Once filled and moved to (100,50), its
// 40x10 rect covers x 100..139 and y 50..59, so column 140 is still red.
TEST_F(BitmapTest, NewBitmapIsTransparentAndDrawsAtItsRect) {
  Bitmap b(40, 10, 32);
  EXPECT_EQ(b.GetRect().x, 0);
  EXPECT_EQ(b.GetRect().w, 40);
  ClearTo(200, 0, 0);
  b.Draw();
  EXPECT_EQ(PixelAt(5, 5), Rgb(200, 0, 0));
  FillSurface(b, {0, 0, 40, 10}, Rgb(0, 0, 255));
  b.SetPosition(100, 50);
  b.Draw();
  EXPECT_EQ(PixelAt(100, 50), Rgb(0, 0, 255));
  EXPECT_EQ(PixelAt(139, 59), Rgb(0, 0, 255));
  EXPECT_EQ(PixelAt(140, 59), Rgb(200, 0, 0));
  EXPECT_EQ(PixelAt(5, 5), Rgb(200, 0, 0));
}

TEST_F(BitmapTest, SourceRectAndVisibility) {
  Bitmap b(20, 10, 32);
  FillSurface(b, {0, 0, 10, 10}, Rgb(0, 255, 0));
  FillSurface(b, {10, 0, 10, 10}, Rgb(0, 0, 255));
  // Both checks below find the two halves in place, so a source rect with w 0 draws the whole
  // texture.
  b.SetSourceRect({10, 0, 0, 10});
  b.Draw();  // w = 0: the whole texture
  EXPECT_EQ(PixelAt(0, 0), Rgb(0, 255, 0));
  EXPECT_EQ(PixelAt(19, 0), Rgb(0, 0, 255));
  ClearTo(0, 0, 0);
  b.DrawRegion(b.GetSourceRect(), nullptr);  // no size: nothing
  EXPECT_EQ(PixelAt(0, 0), Rgb(0, 0, 0));
  b.SetVisible(false);
  b.Draw();
  EXPECT_EQ(PixelAt(0, 0), Rgb(0, 0, 0));
  SDL_Rect dst{50, 50, 10, 10};
  // DrawRegion with its own destination still draws while the bitmap is hidden, which Draw does
  // not.
  b.DrawRegion({10, 0, 10, 10}, &dst);
  EXPECT_EQ(PixelAt(50, 50), Rgb(0, 0, 255));
}

TEST_F(BitmapTest, ColoursWithBlackAsTheColourKey) {
  // The channels run r, g, b, a: black, red with alpha 0, black with alpha 255, and a dark colour
  // at alpha 128.
  std::vector<HmLibColor> colors = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 255}, {10, 20, 30, 128}};
  struct Case {
    bool opaque, blackOpaque, useAlpha;
    SDL_Color at[4];
  } cases[] = {
      // Black shows the background (blue); other colours are opaque.
      {false, false, false, {Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(10, 20, 30)}},
      {true, false, false, {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 0, 0), Rgb(10, 20, 30)}},
      {false, true, false, {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 0, 0), Rgb(10, 20, 30)}},
      // The colours' own alpha: 0 and 255 as they are, 128 half-blended over blue.
      {false, false, true, {Rgb(0, 0, 255), Rgb(0, 0, 255), Rgb(0, 0, 0), Rgb(5, 10, 142)}},
  };
  for (const Case& c : cases) {
    Bitmap b;
    b.LoadFromColors(colors, 2, 2, c.opaque, c.blackOpaque, c.useAlpha);
    b.SetPosition(0, 0);
    b.SetSize(2, 2);
    ClearTo(0, 0, 255);
    b.Draw();
    for (int i = 0; i < 4; ++i) {
      // Index i maps to column i % 2 and row i / 2 of the 2x2 picture.
      const SDL_Color got = PixelAt(i % 2, i / 2);
      // A tolerance of 1 covers rounding in the blend.
      EXPECT_NEAR(got.r, c.at[i].r, 1) << i;
      EXPECT_NEAR(got.g, c.at[i].g, 1) << i;
      EXPECT_NEAR(got.b, c.at[i].b, 1) << i;
    }
  }
  Bitmap wrong;
  // Four colours cannot fill 3x2 = 6 pixels, so no surface is made.
  wrong.LoadFromColors(colors, 3, 2, false, false, false);
  EXPECT_EQ(wrong.GetSurface(), nullptr);
  const unsigned char garbage[8] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
  // A truncated PNG signature, or no data at all, yields null.
  EXPECT_EQ(LoadImageFromMemory(garbage, sizeof garbage), nullptr);
  EXPECT_EQ(LoadImageFromMemory(nullptr, 0), nullptr);
}

TEST_F(BitmapTest, LoadersLogWhenNoTextureCanBeMade) {
  const std::vector<HmLibColor> colors(4, HmLibColor{255, 0, 0, 255});
  Bitmap source(2, 2, 32);
  // gRenderer is global. With it null, each of the two loaders logs once and UpdateTexture fails,
  // and the last line puts it back for later tests.
  for (SDL_Renderer* renderer : {renderer_, static_cast<SDL_Renderer*>(nullptr)}) {
    gRenderer = renderer;
    LogCapture log;
    Bitmap b;
    b.LoadFromColors(colors, 2, 2, true, false, false);
    b.LoadFromSurface(source.GetSurface());
    EXPECT_EQ(b.UpdateTexture(), renderer != nullptr);
    EXPECT_EQ(log.Count("Could not create SDL texture"), renderer ? 0 : 2);
  }
  gRenderer = renderer_;
}

// The 2x2 mask is laid over rect {1,1,2,2} of b. Where the mask is (128,16,0), b's pixel is copied
// into the target; elsewhere the target pixel becomes alpha 0. So target (0,0) gets b(1,1) and
// target (1,1) gets b(2,2).
TEST_F(BitmapTest, MaskKeepsOnlyMaskColouredPixels) {
  Bitmap b(4, 4, 32);
  FillSurface(b, {0, 0, 4, 4}, Rgb(50, 60, 70));
  FillSurface(b, {2, 2, 1, 1}, Rgb(1, 2, 3));
  Bitmap mask(2, 2, 32);
  FillSurface(mask, {0, 0, 2, 2}, Rgb(0, 0, 0));
  FillSurface(mask, {0, 0, 1, 1}, Rgb(128, 16, 0));
  FillSurface(mask, {1, 1, 1, 1}, Rgb(128, 16, 0));
  Bitmap target(2, 2, 32);
  FillSurface(target, {0, 0, 2, 2}, Rgb(9, 9, 9));
  b.CreateMask(mask.GetSurface(), target.GetSurface(), {1, 1, 2, 2});
  auto pixel = [&](int x, int y) {
    SDL_Surface* s = target.GetSurface();
    SDL_Color c;
    // pitch / 4 is the row length in 32-bit pixels.
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  };
  EXPECT_EQ(pixel(0, 0), Rgb(50, 60, 70));
  EXPECT_EQ(pixel(1, 1), Rgb(1, 2, 3));
  EXPECT_EQ(pixel(1, 0).a, 0);
  EXPECT_EQ(pixel(0, 1).a, 0);
  // Without a mask-coloured pixel everything turns transparent; a rectangle outside is refused.
  FillSurface(mask, {0, 0, 2, 2}, Rgb(0, 0, 0));
  b.CreateMask(mask.GetSurface(), target.GetSurface(), {1, 1, 2, 2});
  EXPECT_EQ(pixel(0, 0).a, 0);
  FillSurface(target, {0, 0, 2, 2}, Rgb(9, 9, 9));
  LogCapture log;
  // {3,3,2,2} reaches x and y 5 on a 4x4 bitmap, so the call is refused with one log line and the
  // target is left untouched.
  b.CreateMask(mask.GetSurface(), target.GetSurface(), {3, 3, 2, 2});
  EXPECT_EQ(pixel(0, 0), Rgb(9, 9, 9));
  EXPECT_EQ(log.Count("Rectangle exceeds the bounds of the surface!"), 1);
}

// Overlay pixels replace the target's rather than blending over it: a transparent overlay column
// makes the target pixel alpha 0.
TEST_F(BitmapTest, BumperOverlayReplacesPixelsAndIsCutAtTheEdges) {
  Bitmap b(6, 1, 32);
  FillSurface(b, {0, 0, 6, 1}, Rgb(10, 10, 10));
  Bitmap overlay(5, 1, 32);
  // Columns 0..4: red, green, blue, transparent, white.
  FillSurface(overlay, {0, 0, 1, 1}, Rgb(255, 0, 0));
  FillSurface(overlay, {1, 0, 1, 1}, Rgb(0, 255, 0));
  FillSurface(overlay, {2, 0, 1, 1}, Rgb(0, 0, 255));
  FillSurface(overlay, {4, 0, 1, 1}, Rgb(255, 255, 255));
  auto alphaAndRed = [&](int x) {
    SDL_Surface* s = b.GetSurface();
    SDL_Color c;
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[x], s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  };
  // At x = -3, overlay columns 3 and 4 land on columns 0 and 1, and column 2 keeps its grey.
  b.ApplyBumperOverlay(&overlay, -3, 0);  // the first three columns are skipped
  EXPECT_EQ(alphaAndRed(0).a, 0);
  EXPECT_EQ(alphaAndRed(1), Rgb(255, 255, 255));
  EXPECT_EQ(alphaAndRed(2), Rgb(10, 10, 10));
  // At x = 4, only overlay columns 0 and 1 fit, onto columns 4 and 5.
  b.ApplyBumperOverlay(&overlay, 4, 0);  // cut at the right edge
  EXPECT_EQ(alphaAndRed(4), Rgb(255, 0, 0));
  EXPECT_EQ(alphaAndRed(5), Rgb(0, 255, 0));
  b.ApplyBumperOverlay(nullptr, 0, 0);
}

// The copy gets its own surface and keeps the position. Self-assignment and SetSurface with its
// own surface both keep the surface, and a texture is still there. CopyFrom(nullptr) leaves the
// earlier copy in place.
TEST_F(BitmapTest, CopiesAreDeepAndSetSurfaceKeepsItsOwn) {
  Bitmap a(2, 2, 32);
  FillSurface(a, {0, 0, 2, 2}, Rgb(1, 2, 3));
  a.SetPosition(7, 8);
  Bitmap copy(a);
  ASSERT_NE(copy.GetSurface(), a.GetSurface());
  FillSurface(a, {0, 0, 2, 2}, Rgb(4, 5, 6));
  SDL_Color c;
  SDL_GetRGB(static_cast<Uint32*>(copy.GetSurface()->pixels)[0], copy.GetSurface()->format, &c.r, &c.g, &c.b);
  EXPECT_EQ(c.r, 1);
  EXPECT_EQ(copy.GetRect().x, 7);
  copy = copy;
  EXPECT_NE(copy.GetSurface(), nullptr);
  SDL_Surface* own = copy.GetSurface();
  copy.SetSurface(own);
  EXPECT_EQ(copy.GetSurface(), own);
  EXPECT_NE(copy.GetTexture(), nullptr);
  Bitmap empty;
  empty.CopyFrom(&a);
  EXPECT_NE(empty.GetSurface(), nullptr);
  empty.CopyFrom(nullptr);
  EXPECT_EQ(empty.GetSurfaceRect().w, 2);
}

// The bitmap is 30 high. With edge 1 the margin is the 10-pixel difference between y 10 and y 0.
// PlaceAbove puts it at 100 - 30 = 70, right over the other bitmap.
TEST_F(BitmapTest, AlignVertically) {
  Bitmap b(10, 30, 32);
  struct Case {
    int edge;
    bool margin;
    int y;
  } cases[] = {{1, true, 10}, {1, false, 0}, {2, true, 160}, {0, false, 170}};
  for (const Case& c : cases) {
    b.AlignVertically(c.edge, c.margin);
    EXPECT_EQ(b.GetRect().y, c.y) << c.edge << c.margin;
  }
  Bitmap other(10, 10, 32);
  other.SetPosition(0, 100);
  b.PlaceAbove(other);
  EXPECT_EQ(b.GetRect().y, 70);
}

// Each Update moves at most one frame, even though 0.25 s holds 2.5 frames of 0.1 s. Without
// looping the animation sticks on frame 3 and stops playing; with looping it wraps to 0.
TEST(AnimatedBitmap, StepsOneFramePerUpdateAndStopsOrLoops) {
  std::vector<SDL_Rect> frames = {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}};
  for (bool loop : {false, true}) {
    AnimatedBitmap a;
    a.SetFrames(frames);
    a.SetFrameTime(0.1f);
    a.SetLoop(loop);
    a.Play();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
      a.Update(0.25f);
      seen.push_back(a.GetCurrentFrame());
    }
    EXPECT_EQ(seen, loop ? (std::vector<int>{1, 2, 3, 0, 1}) : (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(a.IsPlaying(), loop);
  }
  AnimatedBitmap single;
  single.SetFrames({{0, 0, 1, 1}});
  single.Play();
  // A single frame stays at 0 however long the update.
  single.Update(10.0f);
  EXPECT_EQ(single.GetCurrentFrame(), 0);
  single.SetFrames(frames);
  // The out-of-range frame 5 leaves the frame at 0, while 3 is taken.
  single.SetFrame(5);
  EXPECT_EQ(single.GetCurrentFrame(), 0);
  single.SetFrame(3);
  EXPECT_EQ(single.GetCurrentFrame(), 3);
}

TEST(AnimatedBitmap, TakesFramesTimeAndLoopFromASpriteRecord) {
  SpriteAnimationInfo info;
  info.frameCount = 4;
  info.frameTimeMs = 100;
  info.loop = 0;
  for (uint16_t i = 0; i < 4; ++i) info.frames[i] = {static_cast<uint16_t>(8 * i), 3, 8, 6};
  info.frames[4] = {99, 99, 99, 99};  // past the count: must not become a frame

  AnimatedBitmap a;
  a.SetLoop(true);
  a.SetFrame(0);
  // A null record leaves the single default frame.
  a.SetAnimation(nullptr);  // ignored
  EXPECT_EQ(a.GetFrameCount(), 1);

  a.SetFrames({{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}});
  a.SetFrame(2);
  // The record replaces the three frames, resets to frame 0 and leaves playing off. Only
  // frameCount entries become frames, each with x = 8i, y 3, w 8, h 6.
  a.SetAnimation(&info);
  EXPECT_EQ(a.GetFrameCount(), 4);
  EXPECT_EQ(a.GetCurrentFrame(), 0);
  EXPECT_FALSE(a.IsPlaying());  // a new record does not start it
  const SDL_Rect first = a.GetSourceRect();
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 3);
  EXPECT_EQ(first.w, 8);
  EXPECT_EQ(first.h, 6);

  // 100 ms per frame: 0.09 s is not enough, another 0.02 s is; the loop flag 0 stops on the last.
  a.Play();
  // Time adds up across updates: 0.09 s stays on frame 0 and 0.09 + 0.02 = 0.11 s passes 0.1.
  a.Update(0.09f);
  EXPECT_EQ(a.GetCurrentFrame(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    a.Update(i == 0 ? 0.02f : 0.1f);
    seen.push_back(a.GetCurrentFrame());
    EXPECT_EQ(a.GetCurrentFrameRect().x, 8 * seen.back());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3}));
  EXPECT_FALSE(a.IsPlaying());

  // Any non-zero loop byte loops; playing is left as it was.
  info.loop = 2;
  a.Play();
  a.SetAnimation(&info);
  EXPECT_TRUE(a.IsPlaying());
  // SetAnimation reset the frame to 0, so four 0.1 s steps go 1, 2, 3 and wrap back to 0.
  for (int i = 0; i < 4; ++i) a.Update(0.1f);
  EXPECT_EQ(a.GetCurrentFrame(), 0);

  // A count of 0 leaves no frames and an empty frame rect.
  info.frameCount = 0;
  a.SetAnimation(&info);
  EXPECT_EQ(a.GetFrameCount(), 0);
  EXPECT_EQ(a.GetCurrentFrameRect().w, 0);
}

TEST_F(BitmapTest, AnimatedGridCellsWrapAround) {
  Bitmap sheet(30, 20, 32);
  FillSurface(sheet, {10, 10, 10, 10}, Rgb(0, 255, 0));
  AnimatedBitmap a(sheet, {50, 50, 30, 20});
  // Two rows of three cells on a 30x20 sheet make 10x10 cells. Index 4 is row 4 / 3 = 1 and column
  // 4 % 3 = 1, whose source is the green square at 10..19, so it draws green at (55,55).
  a.SetGrid(2, 3);
  a.SelectCellIndex(4);
  EXPECT_EQ(a.GetCellRow(), 1);
  EXPECT_EQ(a.GetCellColumn(), 1);
  EXPECT_EQ(a.GetRect().w, 10);
  a.Draw();
  EXPECT_EQ(PixelAt(55, 55), Rgb(0, 255, 0));
  a.SelectCell(1, 2);
  // NextCell from the last cell (1,2) wraps to (0,0), and PreviousCell wraps back.
  a.NextCell();
  EXPECT_EQ(a.GetCellRow(), 0);
  EXPECT_EQ(a.GetCellColumn(), 0);
  a.PreviousCell();
  EXPECT_EQ(a.GetCellRow(), 1);
  EXPECT_EQ(a.GetCellColumn(), 2);
  a.SetGrid(3, 3);
  // On a 3x3 grid, index 7 is row 2 and column 1.
  a.SelectCellIndex(7);
  EXPECT_EQ(a.GetCellRow(), 2);
  EXPECT_EQ(a.GetCellColumn(), 1);
  ClearTo(0, 0, 0);
  // With no frames nothing is drawn and the frame rect has width 0.
  a.SetFrames({});
  a.Draw();
  EXPECT_EQ(PixelAt(55, 55), Rgb(0, 0, 0));
  EXPECT_EQ(a.GetCurrentFrameRect().w, 0);
}

// The panel is at least 210 wide and hugs the right edge of 320. A 250-pixel line keeps the 310
// set by 300, while a 150-pixel line shrinks it back to 210. Drawing with no lines leaves it
// dirty.
TEST_F(BitmapTest, DebugOverlayKeepsItsWidthUntilTheTextIsClearlyNarrower) {
  SFont_Font* font = gfxtest::MakeBlockFont({1}, {1});  // '!' is one pixel wide
  DebugOverlay overlay(nullptr, font);
  overlay.Draw();
  EXPECT_TRUE(overlay.IsDirty());
  struct Step {
    int lineWidth;
    int panelWidth;
  } steps[] = {{50, 210}, {300, 310}, {250, 310}, {150, 210}};
  for (const Step& s : steps) {
    overlay.Clear();
    overlay.AddLine(std::string(static_cast<size_t>(s.lineWidth), '!'));
    overlay.Draw();
    EXPECT_EQ(overlay.GetRect().w, s.panelWidth) << s.lineWidth;
    EXPECT_EQ(overlay.GetRect().x, 320 - s.panelWidth);
  }
  SFont_FreeFont(font);
}

}  // namespace
