/*
 * Plays the animated title as a small script. StartFirstGame or StartSecondGame records where the
 * pictures come from, resets the state and fills ops_ through BuildCommonScript, AddOp and AddCue.
 * Step is then called once per tick and executes ops until one of them ends the tick. Sprites are
 * drawn into the back screen, while pictures and overlays go into both screens, and OP_FLIP swaps
 * which screen is current. Fades and OP_SET_PALETTE change palette_, and cues are handed back to
 * the caller as IntroSound values.
 */
#include "game/intro_player.h"

#include <algorithm>
#include <set>

#include "game/intro_tables.h"

namespace {

enum Opcode {
  OP_CLEAR = 0,
  OP_PICTURE = 1,
  OP_FADE = 2,
  OP_FADE_OUT = 3,
  OP_SET_PALETTE = 4,
  OP_WAIT = 5,
  OP_CUE = 6,
  OP_SPRITES = 7,
  OP_KEEP_FRAME = 8,
  OP_FIRST_GAME_SPRITES = 9,
  OP_OVERLAYS = 10,
  OP_FLIP = 11,
};

// Sixteen steps of at most one unit per component always reach the target, because a component
// spans 0 to 15.
constexpr int kFadeSteps = 16;

constexpr IntroPalette kBuiltInPalettes[] = {
    {0x000, 0x810, 0x911, 0xB21, 0xD22, 0xF32, 0xF44, 0xF65, 0xF87, 0xF98, 0xFFF,
     0xEEE, 0xCCC, 0xBBB, 0xAAA, 0x999, 0x888, 0x950, 0xC71, 0xF96, 0x333, 0x222,
     0x05B, 0x07F, 0x0F0, 0x0D0, 0xFE9, 0xFD2, 0xB21, 0xF32, 0x09F, 0x0BF},
    {0x431, 0xFFD, 0x974, 0x864, 0x853, 0x532, 0xEDA, 0xCCA, 0xEDA, 0xDB9, 0x754,
     0x543, 0x432, 0xCB8, 0xBA7, 0xB97, 0x532, 0x532, 0xEEB, 0xCB8, 0xEEB, 0xA85,
     0x521, 0x000, 0x333, 0x555, 0x864, 0x876, 0xEDA, 0xEDA, 0xEEB, 0xEEC},
    {0x000, 0xFFF, 0xEBE, 0xF8A, 0xD59, 0xB07, 0xEA8, 0xF97, 0xFC5, 0xFA5, 0xD00,
     0xB02, 0xA03, 0xF74, 0xF63, 0xF51, 0x099, 0x147, 0x09F, 0x5D2, 0x5FF, 0xB50,
     0x821, 0x000, 0x333, 0x555, 0x668, 0x876, 0xBBB, 0xCCC, 0xCEE, 0xDFF},
    {0x000, 0xBBB, 0xFE3, 0xFD2, 0xFB2, 0xE80, 0x6FF, 0x0D0, 0x080, 0x050, 0xF00,
     0xD00, 0xB00, 0x900, 0x555, 0xEEE, 0x800, 0x600, 0x400, 0x000, 0x666, 0x663,
     0x266, 0x602, 0xD70, 0xC60, 0xB50, 0xA40, 0x710, 0xEF1, 0x030, 0x020},
};

bool HasPixels(const IntroImage& p) {
  return p.width > 0 && p.height > 0 &&
         p.pixels.size() >= static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
}

// There is one shared instance, so callers can recognise a missing picture by its address, as
// MissingPictures does.
const IntroImage& EmptyImage() {
  static const IntroImage kEmpty;
  return kEmpty;
}

// Takes the four bits at the given shift; the fades use shifts 8, 4 and 0.
int Component(uint16_t colour, int shift) {
  return colour >> shift & 15;
}

}  // namespace

// Only numbers 0, 4, 5 and 6 have built-in palettes. Any other number gives all black, which is
// how a fade start of -1 means black.
IntroPalette GetIntroPalette(int n) {
  switch (n) {
    case 0:
      return kBuiltInPalettes[0];
    case 4:
      return kBuiltInPalettes[1];
    case 5:
      return kBuiltInPalettes[2];
    case 6:
      return kBuiltInPalettes[3];
    default:
      return IntroPalette{};
  }
}

IntroPlayer::IntroPlayer() {
  Reset();
}

// Leaves the picture sources and palettes_ alone; the Start methods set those around this call.
void IntroPlayer::Reset() {
  for (std::vector<uint8_t>& screen : screens_) screen.assign(kScreenSize, 0);
  current_ = 0;
  palette_.fill(0);
  pc_ = 0;
  wait_ = 0;
  fadeStep_ = -1;
  ops_.clear();
}

// The opening shared by both games, drawn from basePicture_. It has 28 sprite frames: a fade from
// black to palette 6 comes before the first, a 150-tick pause before the second, and cues 0, 1 and
// 2 before frames 4, 9 and 15. A fade to black ends it.
void IntroPlayer::BuildCommonScript() {
  AddOp(OP_CLEAR);
  for (int i = 0; i < 28; ++i) {
    if (i == 0) AddOp(OP_FADE, -1, 6, 5);
    if (i == 1) AddOp(OP_WAIT, 150);
    if (i == 4) AddCue(0);
    if (i == 9) AddCue(1);
    if (i == 15) AddCue(2);
    AddOp(OP_SPRITES, i);
    AddOp(OP_FLIP);
    // The sprites and OP_FLIP run in one tick and end it, and OP_WAIT 2 takes two more, so each
    // frame lasts 3 ticks.
    AddOp(OP_WAIT, 2);
  }
  AddOp(OP_FADE_OUT);
}

void IntroPlayer::StartFirstGame(const std::array<IntroImage, 6>& images) {
  firstGameImages_ = &images;
  secondGameImages_ = nullptr;
  basePicture_ = 1;
  Reset();
  BuildCommonScript();
  // Picture 5 fades in from black to palette 4 and then on to palette 5. KeepFrame then keeps only
  // two areas of it under the sprite frames.
  AddOp(OP_PICTURE, 5);
  AddOp(OP_FADE, -1, 4, 5);
  AddOp(OP_FADE, 4, 5, 5);
  AddOp(OP_KEEP_FRAME);
  for (int i = 0; i < 169; ++i) {
    switch (i) {
      case 4:
        AddCue(1);
        break;
      case 12:
        AddCue(2);
        break;
      case 19:
        AddCue(0);
        break;
      case 31:
      case 38:
        AddCue(3);
        break;
      case 43:
        AddCue(4);
        break;
      case 44:
        AddCue(5);
        break;
      case 45:
        AddCue(6);
        break;
      case 48:
        AddCue(7);
        break;
      case 50:
        // Cue 8 starts the music at frame 50.
        AddCue(8);
        break;
      default:
        break;
    }
    AddOp(OP_FIRST_GAME_SPRITES, i);
    AddOp(OP_FLIP);
    AddOp(OP_WAIT, 2);
  }
  AddOp(OP_FADE_OUT);
  AddOp(OP_CLEAR);
  AddOp(OP_PICTURE, 2);
  // The closing picture fades from black to palette 0 with no extra wait, so each step takes one
  // tick.
  AddOp(OP_FADE, -1, 0, 0);
}

void IntroPlayer::StartSecondGame(const std::vector<IntroImage>& images,
                                  const std::vector<IntroPalette>& palettes) {
  firstGameImages_ = nullptr;
  secondGameImages_ = &images;
  palettes_ = palettes;
  basePicture_ = 30;
  Reset();
  BuildCommonScript();
  AddOp(OP_PICTURE, 29);
  // Palette 5 is set at once rather than faded in, and cue 8 starts the music immediately.
  AddOp(OP_SET_PALETTE, 5);
  AddCue(8);
  int group = 0;
  // 52 overlay groups run in order: 22 with a 4-tick wait, then 4 with a 10-tick wait and a fade
  // from palette 5 to palette 4 after the last of them, then 26 more with a 10-tick wait.
  for (int i = 0; i < 22; ++i) {
    AddOp(OP_OVERLAYS, group++);
    AddOp(OP_FLIP);
    AddOp(OP_WAIT, 4);
  }
  for (int i = 0; i < 4; ++i) {
    AddOp(OP_OVERLAYS, group++);
    AddOp(OP_FLIP);
    if (i == 3) AddOp(OP_FADE, 5, 4, 0);
    AddOp(OP_WAIT, 10);
  }
  for (int i = 0; i < 26; ++i) {
    AddOp(OP_OVERLAYS, group++);
    AddOp(OP_FLIP);
    AddOp(OP_WAIT, 10);
  }
  AddOp(OP_FADE_OUT);
  AddOp(OP_CLEAR);
  AddOp(OP_PICTURE, 31);
  AddOp(OP_FADE, -1, 2, 0);
}

const IntroImage& IntroPlayer::GetPicture(int n) const {
  const IntroImage* picture = nullptr;
  // When a second-game vector is set, only it is used. An out-of-range number, or a picture with
  // too few pixels, gives the empty picture.
  if (secondGameImages_) {
    if (n >= 0 && static_cast<size_t>(n) < secondGameImages_->size()) picture = &(*secondGameImages_)[n];
  } else if (firstGameImages_ && n >= 0 && static_cast<size_t>(n) < firstGameImages_->size()) {
    picture = &(*firstGameImages_)[n];
  }
  return picture && HasPixels(*picture) ? *picture : EmptyImage();
}

IntroPalette IntroPlayer::LookupPalette(int n) const {
  // The first game uses the built-in palettes. The second game's come from the executable, and an
  // out-of-range number gives black.
  if (!secondGameImages_) return GetIntroPalette(n);
  if (n < 0 || static_cast<size_t>(n) >= palettes_.size()) return IntroPalette{};
  return palettes_[n];
}

// Gathers every picture number the built script reads, by the same rules Execute uses. It then
// reports, in ascending order, those that GetPicture would replace with the empty picture.
std::vector<int> IntroPlayer::MissingPictures() const {
  std::set<int> named;
  for (const Op& op : ops_) {
    if (op.opcode == OP_PICTURE) named.insert(op.a);
    if (op.opcode == OP_SPRITES) {
      const IntroGroup g = GetIntroGroup(INTRO_FIRST_SPRITES, op.a);
      // A sprite group reads basePicture_ only when the group is not empty.
      if (g.begin != g.end) named.insert(basePicture_);
    }
    if (op.opcode == OP_FIRST_GAME_SPRITES) {
      const IntroGroup g = GetIntroGroup(INTRO_SECOND_SPRITES, op.a);
      for (const int16_t* r = g.begin; r != g.end; ++r) {
        if (const IntroSprite* s = GetIntroSprite(INTRO_SECOND_SPRITES, *r))
          named.insert(s->flags & 1 ? 4 : 3);
      }
    }
    if (op.opcode == OP_OVERLAYS) {
      const IntroGroup g = GetIntroGroup(INTRO_OVERLAYS, op.a);
      for (const int16_t* r = g.begin; r != g.end; ++r) {
        if (const IntroOverlay* o = GetIntroOverlay(*r)) named.insert(o->picture);
      }
    }
  }
  std::vector<int> missing;
  for (int n : named) {
    if (&GetPicture(n) == &EmptyImage()) missing.push_back(n);
  }
  return missing;
}

void IntroPlayer::Step(std::vector<IntroSound>& cues) {
  // A pending wait uses up the whole tick.
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // Every op either advances pc_ or returns true, so the loop ends. Past the end of the script,
  // Step does nothing.
  while (pc_ < ops_.size()) {
    if (Execute(ops_[pc_], cues)) return;
  }
}

bool IntroPlayer::Execute(const Op& op, std::vector<IntroSound>& cues) {
  switch (op.opcode) {
    case OP_CLEAR:
      for (std::vector<uint8_t>& screen : screens_) std::fill(screen.begin(), screen.end(), 0);
      break;
    case OP_PICTURE: {
      const IntroImage& p = GetPicture(op.a);
      // The picture is copied at the top left of both screens, clipped to kWidth by kHeight.
      const int w = std::min(p.width, kWidth);
      const int h = std::min(p.height, kHeight);
      for (std::vector<uint8_t>& screen : screens_) {
        for (int y = 0; y < h; ++y) {
          const auto row = p.pixels.begin() + static_cast<ptrdiff_t>(y) * p.width;
          std::copy(row, row + w, screen.begin() + static_cast<ptrdiff_t>(y) * kWidth);
        }
      }
      break;
    }
    case OP_FADE:
      return Fade(op);
    case OP_FADE_OUT:
      // FadeOut stays on this op, one step per tick, until the palette is black.
      if (FadeOut()) return true;
      break;
    case OP_SET_PALETTE:
      palette_ = LookupPalette(op.a);
      break;
    case OP_WAIT:
      // OP_WAIT n ends this tick and sets n - 1 further ticks, so it lasts n ticks in all. Below 1
      // it does not wait, and execution continues in the same tick.
      ++pc_;
      if (op.a < 1) return false;
      wait_ = op.a - 1;
      return true;
    case OP_CUE:
      cues.push_back(IntroSound{op.a});
      break;
    case OP_SPRITES: {
      const IntroImage& p = GetPicture(basePicture_);
      const IntroGroup g = GetIntroGroup(INTRO_FIRST_SPRITES, op.a);
      for (const int16_t* r = g.begin; r != g.end; ++r) {
        const IntroSprite* s = GetIntroSprite(INTRO_FIRST_SPRITES, *r);
        if (s) BlitSprite(p, s->sourceX, s->sourceY, s->width, s->height, s->destX, s->destY, s->flags & 2);
      }
      break;
    }
    case OP_KEEP_FRAME:
      KeepFrame();
      break;
    case OP_FIRST_GAME_SPRITES: {
      const IntroGroup g = GetIntroGroup(INTRO_SECOND_SPRITES, op.a);
      for (const int16_t* r = g.begin; r != g.end; ++r) {
        const IntroSprite* s = GetIntroSprite(INTRO_SECOND_SPRITES, *r);
        if (!s) continue;
        // Flag bit 1 picks picture 4 over picture 3, and bit 2 makes colour 0 opaque.
        BlitSprite(GetPicture(s->flags & 1 ? 4 : 3), s->sourceX, s->sourceY, s->width, s->height, s->destX,
                   s->destY, s->flags & 2);
      }
      break;
    }
    case OP_OVERLAYS: {
      const IntroGroup g = GetIntroGroup(INTRO_OVERLAYS, op.a);
      for (const int16_t* r = g.begin; r != g.end; ++r) {
        const IntroOverlay* o = GetIntroOverlay(*r);
        // A nonzero xorByte XORs the picture into the screens instead of copying it.
        if (o) DrawPicturePart(GetPicture(o->picture), o->width, o->height, o->x, o->y, o->xorByte != 0);
      }
      break;
    }
    case OP_FLIP:
      // Ending the tick here shows each drawn frame for at least one tick.
      current_ = 1 - current_;
      ++pc_;
      return true;
    default:
      break;
  }
  ++pc_;
  return false;
}

bool IntroPlayer::Fade(const Op& op) {
  // The start and target palettes are loaded only on the first step; a fadeStep_ of -1 means no
  // fade is in progress.
  if (fadeStep_ < 0) {
    palette_ = LookupPalette(op.a);
    fadeTarget_ = LookupPalette(op.b);
    fadeStep_ = 0;
  }
  for (size_t i = 0; i < palette_.size(); ++i) {
    uint16_t colour = 0;
    for (int shift : {8, 4, 0}) {
      int v = Component(palette_[i], shift);
      const int target = Component(fadeTarget_[i], shift);
      // Each component moves one unit toward its target per step. With start 0x000 and target
      // 0x5A0, the part at shift 8 reaches 5 after 5 steps and stops, while the part at shift 4
      // reaches A after 10.
      v += v < target ? 1 : v > target ? -1 : 0;
      colour = static_cast<uint16_t>(colour | v << shift);
    }
    palette_[i] = colour;
  }
  // op.c extra ticks follow each step, so a fade lasts 16 × (c + 1) ticks: 96 for c = 5 and 16 for
  // c = 0.
  wait_ = op.c;
  if (++fadeStep_ >= kFadeSteps) {
    fadeStep_ = -1;
    ++pc_;
  }
  return true;
}

bool IntroPlayer::FadeOut() {
  int m = 0;
  for (uint16_t colour : palette_) {
    // The highest component anywhere in the palette.
    for (int shift : {8, 4, 0}) m = std::max(m, Component(colour, shift));
  }
  if (m == 0) return false;
  for (uint16_t& colour : palette_) {
    for (int shift : {8, 4, 0}) {
      // Only components at that maximum drop by one, so bright colours darken first and every
      // colour reaches 0 together. A palette whose highest component is 15 takes 15 calls, and the
      // next call returns false.
      if (Component(colour, shift) == m) colour = static_cast<uint16_t>(colour - (1 << shift));
    }
  }
  return true;
}

void IntroPlayer::KeepFrame() {
  // Clears the back screen and copies into it two areas of the shown screen: x 59 to 300, y 2 to
  // 196, and x 18 to 58, y 45 to 196. It then copies the result over the shown screen, so both
  // screens hold only those areas.
  std::vector<uint8_t>& shown = screens_[current_];
  std::vector<uint8_t>& back = BackScreen();
  std::fill(back.begin(), back.end(), 0);
  struct Area {
    int x, y, w, h;
  };
  for (const Area& a : {Area{59, 2, 242, 195}, Area{18, 45, 41, 152}}) {
    for (int y = a.y; y < a.y + a.h; ++y) {
      const ptrdiff_t at = static_cast<ptrdiff_t>(y) * kWidth + a.x;
      std::copy(shown.begin() + at, shown.begin() + at + a.w, back.begin() + at);
    }
  }
  shown = back;
}

void IntroPlayer::BlitSprite(const IntroImage& picture, int sourceX, int sourceY, int width, int height,
                             int destX, int destY, bool opaque) {
  if (!HasPixels(picture)) return;
  std::vector<uint8_t>& back = BackScreen();
  for (int i = 0; i < height; ++i) {
    const int dy = destY + i;
    const int sy = sourceY + i;
    // Each row and pixel is clipped against both the screen and the source picture.
    if (dy < 0 || dy >= kHeight || sy < 0 || sy >= picture.height) continue;
    for (int j = 0; j < width; ++j) {
      const int dx = destX + j;
      const int sx = sourceX + j;
      if (dx < 0 || dx >= kWidth || sx < 0 || sx >= picture.width) continue;
      const uint8_t v = picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
      // Colour 0 is transparent unless opaque is set.
      if (opaque || v != 0) back[static_cast<size_t>(dy) * kWidth + dx] = v;
    }
  }
}

void IntroPlayer::DrawPicturePart(const IntroImage& picture, int width, int height, int x, int y,
                                  bool xorMode) {
  if (!HasPixels(picture)) return;
  // Always reads from the picture's top left. Width and height are cut to the picture's size, and
  // screen positions outside the screen are skipped.
  width = std::min(width, picture.width);
  height = std::min(height, picture.height);
  for (std::vector<uint8_t>& screen : screens_) {
    for (int i = 0; i < height; ++i) {
      if (y + i < 0 || y + i >= kHeight) continue;
      for (int j = 0; j < width; ++j) {
        if (x + j < 0 || x + j >= kWidth) continue;
        const uint8_t v = picture.pixels[static_cast<size_t>(i) * picture.width + j];
        uint8_t& out = screen[static_cast<size_t>(y + i) * kWidth + x + j];
        // Drawn into both screens so the overlay survives flips; in XOR mode each screen is XORed
        // with the picture once.
        out = xorMode ? static_cast<uint8_t>(out ^ v) : v;
      }
    }
  }
}
