// Draws one car of the synthetic car pictures into a PNG, as the town scenes draw it:
//   car-view OUT.png [--paint 0..13] [--roof stock|chopped] [--bumpers stock|stripped|front|rear]
//            [--sticker N] [--tires 0|1|2] [--driver] [--wheel-frame N] [--scale 1..8]
// The roof and the bumpers are changed the way the garage changes them, after the car is drawn.
// The picture is 160 x 72 on a grey ground (times the scale), the body's corner at (16, 8).
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/driver_profile.h"
#include "core/scene_context.h"
#include "data/asset_manager.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "support/pure/tool_args.h"
#include "support/synthetic_car.h"

namespace {

// The surface is drawn at this size; --scale only enlarges it afterwards by repeating pixels, so
// the car is always drawn at its native size.
constexpr int kWidth = 160;
constexpr int kHeight = 72;

int Usage() {
  std::fprintf(stderr,
               "usage: car-view OUT.png [--paint 0..13] [--roof stock|chopped] "
               "[--bumpers stock|stripped|front|rear] [--sticker N] [--tires 0|1|2] [--driver] "
               "[--wheel-frame N] [--scale 1..8]\n");
  // Exit code 2 means a bad command line; main returns 1 when the renderer cannot be made or the
  // PNG cannot be written.
  return 2;
}

// The defaults are paint 0, sticker 17, tires left as the model has them, no driver, wheel frame 0
// and scale 1.
struct Options {
  std::string out;
  long long paint = 0;
  bool chopped = false;
  std::string bumpers = "stock";
  long long sticker = 17;
  long long tires = 0;
  bool driver = false;
  long long wheelFrame = 0;
  long long scale = 1;
};

// A valued option takes the next argument only when one exists. Otherwise it reaches the
// positional branch and fails there, because it starts with "--". The first non-option argument
// becomes the output path, and a second one fails. Without an output path the parse fails.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--paint" && hasValue) {
      if (!ParseIntArg(argv[++i], 0, 13, o.paint)) return false;
    } else if (a == "--roof" && hasValue) {
      const std::string v = argv[++i];
      if (v != "stock" && v != "chopped") return false;
      o.chopped = v == "chopped";
    } else if (a == "--bumpers" && hasValue) {
      o.bumpers = argv[++i];
      if (o.bumpers != "stock" && o.bumpers != "stripped" && o.bumpers != "front" && o.bumpers != "rear")
        return false;
    } else if (a == "--sticker" && hasValue) {
      if (!ParseIntArg(argv[++i], 0, 18, o.sticker)) return false;
    } else if (a == "--tires" && hasValue) {
      if (!ParseIntArg(argv[++i], 0, 2, o.tires)) return false;
    } else if (a == "--wheel-frame" && hasValue) {
      if (!ParseIntArg(argv[++i], -1000, 1000, o.wheelFrame)) return false;
    } else if (a == "--scale" && hasValue) {
      if (!ParseIntArg(argv[++i], 1, 8, o.scale)) return false;
    } else if (a == "--driver") {
      o.driver = true;
    } else if (o.out.empty() && a.rfind("--", 0) != 0) {
      o.out = a;
    } else {
      return false;
    }
  }
  return !o.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return Usage();
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN);

  // On a little-endian machine ABGR8888 is the same layout as SDL_PIXELFORMAT_RGBA32, so each
  // pixel's four bytes can later be copied into the rgba buffer unchanged.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
  // The software renderer draws straight into target, which is read back below; gRenderer is the
  // global that the drawing code draws with.
  gRenderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!gRenderer) {
    std::fprintf(stderr, "car-view: no renderer: %s\n", SDL_GetError());
    return 1;
  }
  int rc = 0;
  {
    AssetManager assets;
    synthcar::Install(assets);
    SceneContext context;
    context.assets = &assets;

    auto car = std::make_shared<Car>(synthcar::MakeModel());
    car->SetDecal(static_cast<int>(o.sticker));
    // Index 0 keeps the model's own tires, so only --tires 1 or 2 installs a part, with code 321
    // or 322.
    const int tireCodes[3] = {0, 321, 322};
    if (o.tires > 0) car->SetTires(Part(0, 0, MAKE_ANY, tireCodes[o.tires], 0));
    DriverProfile driver;
    driver.faceSprite = synthcar::kFace;
    // driver is declared before view, so the pointer stays valid for the view's whole life;
    // without --driver null is passed instead.
    CarBitmap view(context, car, o.driver ? &driver : nullptr, static_cast<int>(o.paint));
    // These changes are applied to the already built view. "stripped" takes both branches below,
    // removing the front and rear bumpers.
    if (o.chopped) view.ChopRoof();
    if (o.bumpers == "stripped" || o.bumpers == "front") view.StripFrontBumper();
    if (o.bumpers == "stripped" || o.bumpers == "rear") view.StripRearBumper();
    view.SetPosition(16, 8);
    // The option's value is doubled, so --wheel-frame 3 sets frame 6.
    view.SetWheelFrame(static_cast<int>(o.wheelFrame) * 2);

    SDL_SetRenderDrawColor(gRenderer, 96, 104, 112, 255);
    SDL_RenderClear(gRenderer);
    view.Draw();
    // The flush makes the queued drawing reach the surface before its pixels are read.
    SDL_RenderFlush(gRenderer);

    const unsigned w = static_cast<unsigned>(kWidth * o.scale);
    const unsigned h = static_cast<unsigned>(kHeight * o.scale);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(target);
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = 0; x < w; ++x) {
        // Nearest-neighbour scaling: output pixel (x, y) reads source (x / scale, y / scale), so
        // at scale 3 pixel (7, 5) comes from (2, 1). Rows step by pitch, which may be wider than
        // width times 4.
        const auto* p = static_cast<const unsigned char*>(target->pixels) + (y / o.scale) * target->pitch +
                        (x / o.scale) * 4;
        std::memcpy(&rgba[(static_cast<size_t>(y) * w + x) * 4], p, 4);
      }
    SDL_UnlockSurface(target);
    const std::vector<unsigned char> png = EncodeRgbaPng(rgba, w, h);
    std::ofstream out(o.out, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // An empty encoding also counts as a failed write; rc is set rather than returned, so the
    // cleanup below still runs.
    if (png.empty() || !out) {
      std::fprintf(stderr, "car-view: cannot write %s\n", o.out.c_str());
      rc = 1;
    }
  }
  SDL_DestroyRenderer(gRenderer);
  gRenderer = nullptr;
  SDL_FreeSurface(target);
  return rc;
}
