#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One decoded picture of the intro library: one colour index per pixel, row by row. A picture whose
// pixels do not fill width x height counts as empty.
struct IntroImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// A sound cue handed back by a tick; the intro scene plays cues 0 to 8.
struct IntroSound {
  int cue = 0;
};

// 32 Amiga colours of 12 bits (0x0RGB).
using IntroPalette = std::array<uint16_t, 32>;

// The built-in palette n of the first game's intro; all black for every n other than 0, 4, 5 and 6.
IntroPalette GetIntroPalette(int n);

// The script machine of the Amiga title sequence. It composes two 320x200 screens of colour indices
// and a 32-colour palette, one tick (20 ms of the original's 50 Hz display) per Step, and hands sound
// cues back. It draws nothing on the real screen, plays nothing and keeps no time. The images it is
// started with belong to the caller and must outlive it; palettes are copied. Pure: no SDL.
class IntroPlayer {
 public:
  struct Op {
    int opcode = 0;
    int a = 0;
    int b = 0;
    int c = 0;
  };

  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr size_t kScreenSize = static_cast<size_t>(kWidth) * kHeight;

  IntroPlayer();

  // Reset, then the first game's script over pictures 1 to 5 of images.
  void StartFirstGame(const std::array<IntroImage, 6>& images);
  // Reset, then the second game's script over the library's pictures with the executable's palettes.
  void StartSecondGame(const std::vector<IntroImage>& images, const std::vector<IntroPalette>& palettes);
  // Both screens and the palette black, no script, nothing pending; the pictures stay.
  void Reset();

  // One tick; cues are appended. A finished player does nothing.
  void Step(std::vector<IntroSound>& cues);
  bool IsDone() const { return pc_ >= ops_.size(); }
  // The 64000 colour indices of the shown screen.
  const std::vector<uint8_t>& GetScreen() const { return screens_[current_]; }
  const IntroPalette& GetPalette() const { return palette_; }

  void AddOp(int opcode, int a = 0, int b = 0, int c = 0) { ops_.push_back(Op{opcode, a, b, c}); }
  void AddCue(int n) { AddOp(6, n); }

  // Picture n of the running game's library; a shared empty picture when the library lacks it.
  const IntroImage& GetPicture(int n) const;
  IntroPalette LookupPalette(int n) const;
  // The pictures the current script draws that the library does not hold, each once, rising; they
  // are drawn as nothing.
  std::vector<int> MissingPictures() const;

  // A cut-out of the picture onto the back screen, clipped to both; colour 0 is skipped unless opaque.
  void BlitSprite(const IntroImage& picture, int sourceX, int sourceY, int width, int height, int destX,
                  int destY, bool opaque);
  // The top-left width x height of the picture onto both screens at (x, y), clipped to both; colour 0
  // is written too, or everything combined by exclusive or.
  void DrawPicturePart(const IntroImage& picture, int width, int height, int x, int y, bool xorMode);
  const std::vector<uint8_t>& GetBackScreen() const { return screens_[1 - current_]; }

 private:
  // True when the op ends the tick.
  bool Execute(const Op& op, std::vector<IntroSound>& cues);
  bool Fade(const Op& op);
  bool FadeOut();
  void KeepFrame();
  void BuildCommonScript();
  std::vector<uint8_t>& BackScreen() { return screens_[1 - current_]; }

  const std::array<IntroImage, 6>* firstGameImages_ = nullptr;
  const std::vector<IntroImage>* secondGameImages_ = nullptr;
  std::vector<IntroPalette> palettes_;
  int basePicture_ = 1;
  std::vector<Op> ops_;
  size_t pc_ = 0;
  int wait_ = 0;
  int fadeStep_ = -1;
  IntroPalette fadeTarget_{};
  std::array<std::vector<uint8_t>, 2> screens_;
  int current_ = 0;
  IntroPalette palette_{};
};
