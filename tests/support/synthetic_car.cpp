#include "support/synthetic_car.h"

#include <cmath>

#include "data/asset_manager.h"
#include "data/formats/game_data_reader.h"
#include "support/pure/lib_p_builder.h"

namespace synthcar {

namespace {

constexpr int kDepth = 5;

// A picture of colour indices, all 0 (transparent) to begin with.
struct Canvas {
  int w;
  int h;
  std::vector<uint8_t> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
  void Fill(int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  LibPPicture Picture() const { return MakeIndexedPicture(px, w, h, kDepth); }
};

Canvas Body() {
  Canvas c(kBodyW, kBodyH);
  c.Fill(8, 20, 119, 37, 5);
  c.Fill(8, 38, 119, 39, 2);
  c.Fill(36, kRoofTop, 91, 7, 7);
  c.Fill(36, 8, 41, 19, 6);
  c.Fill(86, 8, 91, 19, 6);
  c.Fill(0, kBumperTop, 7, 35, kChrome);
  c.Fill(120, kBumperTop, 127, 35, kChrome);
  return c;
}

// Drawn at x 32: everything above its new roof is cleared, and the pillars come down to it.
Canvas Chopped() {
  Canvas c(64, 20);
  c.Fill(4, kChoppedRoofTop, 59, 11, 7);
  c.Fill(4, 12, 9, 19, 6);
  c.Fill(54, 12, 59, 19, 6);
  return c;
}

// The bumper's place cleared, and the body beside it repainted in a darker shade.
Canvas Bumper(bool front) {
  Canvas c(16, 6);
  if (front) {
    c.Fill(0, 0, 7, 5, 3);
  } else {
    c.Fill(8, 0, 15, 5, 3);
  }
  return c;
}

Canvas Disc(int w, int h, double inner, double outer, uint8_t color) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5);
      if (d >= inner && d <= outer) c.px[static_cast<size_t>(y) * w + x] = color;
    }
  return c;
}

// Four 32 x 32 frames of a tyre round a chrome rim, with a white mark a quarter turn further in each.
// Strips are drawn opaque: their corners show black, as the game's own do.
Canvas WheelStrip(uint8_t tire) {
  Canvas c(128, 32);
  const Canvas disc = Disc(32, 32, 5, 14.5, tire);
  const Canvas rim = Disc(32, 32, 0, 5, kChrome);
  for (int frame = 0; frame < 4; ++frame) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        c.px[static_cast<size_t>(y) * 128 + frame * 32 + x] = disc.px[y * 32 + x] | rim.px[y * 32 + x];
    const double angle = frame * 3.14159265358979 / 2;
    const int mx = frame * 32 + 15 + static_cast<int>(std::lround(11 * std::cos(angle)));
    const int my = 15 + static_cast<int>(std::lround(11 * std::sin(angle)));
    c.Fill(mx - 1, my - 1, mx + 1, my + 1, kMark);
  }
  return c;
}

Canvas Face() {
  Canvas c(kFaceW, kFaceH);
  c.Fill(3, 2, 12, 19, kSkin);
  c.Fill(2, 0, 13, 4, kHair);
  return c;
}

// The sheet is cropped to (4, 9, 222, 51) and cut into 2 x 4 cells of 55 x 25; it is drawn opaque, so
// each sticker fills its cell: its own colour with a white bar across.
Canvas DecalSheet() {
  Canvas c(232, 64);
  for (int cell = 0; cell < 8; ++cell) {
    const int x = 4 + 55 * (cell % 4);
    const int y = 9 + 25 * (cell / 4);
    c.Fill(x, y, x + 54, y + 24, kStickerColors[cell]);
    c.Fill(x + 4, y + 10, x + 50, y + 14, kMark);
  }
  return c;
}

}  // namespace

std::vector<uint8_t> BuildLibP() {
  std::vector<LibPPicture> pictures(kPictureCount, Canvas(8, 1).Picture());
  pictures[kBody] = Body().Picture();
  pictures[kChopped] = Chopped().Picture();
  pictures[kRearBumper] = Bumper(false).Picture();
  pictures[kFrontBumper] = Bumper(true).Picture();
  Canvas hood(16, 8);
  hood.Fill(0, 0, 15, 7, kHoodColor);
  pictures[kHood] = hood.Picture();
  pictures[kDecalSheet] = DecalSheet().Picture();
  pictures[kHub] = Disc(32, 32, 0, 5, kChrome).Picture();
  Canvas cap(8, 6);
  cap.Fill(0, 0, 7, 5, kCap);
  pictures[kGasCap] = cap.Picture();
  pictures[kWheelStrips[0]] = WheelStrip(kTire).Picture();
  pictures[kWheelStrips[1]] = WheelStrip(14).Picture();
  pictures[kWheelStrips[2]] = WheelStrip(21).Picture();
  pictures[kFace] = Face().Picture();
  return ::BuildLibP(pictures);
}

CarModel MakeModel() {
  CarModel m;
  m.name = "Synthetic coupe";
  m.modelId = kBody;
  m.carSet = 0;
  m.make = 0;
  m.bodySprite = kBody;
  m.choppedSprite = kChopped;
  m.rearBumperSprite = kRearBumper;
  m.frontBumperSprite = kFrontBumper;
  m.hoodSprite = kHood;
  m.bodyWidth = kBodyW;
  m.bodyHeight = kBodyH;
  m.layout = {14, 84, 50, 20, 32, 96, 14, 30, 112, 30, 40, 21, 26, 24, 24};
  return m;
}

void Install(AssetManager& assets) {
  AssetManager::GameFiles& files = assets.GetGameFiles(0);
  files.libP = BuildLibP();
  files.libTable = GameDataReader().ReadLibP(files.libP);
  assets.LoadCarDecals();
}

}  // namespace synthcar
