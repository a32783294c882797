/*
 * Decodes an intro library into colour-index pictures, shows a 320x200 screen of colour indices
 * through a streaming texture and a colour table, turns frame time into 20 ms animation ticks, and
 * sorts input events into main-loop keys and skip presses. The decoded pictures have the
 * IntroImage form that IntroPlayer's start calls take, and Present takes a 64000-index screen such
 * as IntroPlayer::GetScreen returns. TakeAnimationTicks keeps its leftover time in the caller's
 * counter, so that counter must persist between frames.
 */
#include "game/intro_screen.h"

#include <exception>

#include "data/formats/game_data_reader.h"
#include "gfx/sdl_globals.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// One tick of the original's 50 Hz display. The cap below stops a long stall from being replayed
// in a single frame: a 1 s stall would otherwise mean 50 ticks.
constexpr uint64_t kTickMs = 20;
constexpr int kMaxTicksPerFrame = 10;

}  // namespace

std::vector<IntroImage> DecodeIntroLibrary(const std::vector<uint8_t>& lib, size_t limit) {
  const GameDataReader reader;
  LibPDirectory dir;
  // A directory that cannot be read gives no pictures at all, not a list of empty ones.
  try {
    dir = reader.ReadLibP(lib);
  } catch (const std::exception& e) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Intro library unreadable (%zu bytes): %s", lib.size(),
                e.what());
    return {};
  }
  std::vector<IntroImage> images;
  for (size_t i = 0; i < dir.entries.size() && i < limit; ++i) {
    const BitmapEntry_t& entry = dir.entries[i];
    IntroImage image;
    try {
      // Any exception while decoding or converting a picture leaves its pixels empty. The
      // picture's number and the directory count are passed on with the entry.
      image.pixels =
          reader.PlanarToIndices(reader.DecodeLibPPicture(lib, static_cast<int>(i), dir.count, entry), entry);
    } catch (const std::exception& e) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Intro picture %zu not decoded: %s", i, e.what());
    }
    // The size is set only for a decoded picture, so a failed one stays 0x0 and counts as empty.
    if (!image.pixels.empty()) {
      image.width = entry.width;
      image.height = entry.height;
    }
    // Empty pictures are kept too, so that picture i of the result is always entry i of the
    // library.
    images.push_back(std::move(image));
  }
  return images;
}

bool IndexedScreen::Create() {
  // Without a renderer no texture is attempted, and Create reports failure.
  texture_.reset(gRenderer ? SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ABGR8888,
                                               SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                           : nullptr);
  if (!texture_)
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Indexed screen texture not made: %s", SDL_GetError());
  return texture_ != nullptr;
}

void IndexedScreen::Present(const std::vector<uint8_t>& screen, const std::vector<HmLibColor>& table) {
  if (!texture_ || table.empty() || screen.size() < static_cast<size_t>(kWidth) * kHeight) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kHeight; ++y) {
    // Each row starts at the locked pitch, which may be wider than 320 * 4 bytes.
    uint8_t* row = static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < kWidth; ++x) {
      // The modulo keeps any index inside the table: with 32 colours, index 37 shows colour 5.
      const HmLibColor& c = table[screen[static_cast<size_t>(y) * kWidth + x] % table.size()];
      // The bytes are written as R, G, B, A in memory, which is how SDL_PIXELFORMAT_ABGR8888 lays
      // out a pixel on little-endian machines.
      row[x * 4] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = 255;
    }
  }
  SDL_UnlockTexture(texture_.get());
  SDL_RenderCopy(gRenderer, texture_.get(), nullptr, nullptr);
}

int TakeAnimationTicks(uint64_t& pending, uint64_t dtMs) {
  pending += dtMs;
  int ticks = 0;
  // Example: with 5 ms pending and a 47 ms frame there are 52 ms in hand, giving two ticks with 12
  // ms left over.
  while (ticks < kMaxTicksPerFrame && pending >= kTickMs) {
    pending -= kTickMs;
    ++ticks;
  }
  // Example: with 0 ms pending and a 300 ms frame, ten ticks use 200 ms. The remaining 100 ms is
  // at least one tick, so it is dropped to 0. A remainder under 20 ms is kept.
  if (ticks == kMaxTicksPerFrame && pending >= kTickMs) pending = 0;
  return ticks;
}

bool IsMainLoopKey(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  // The range test depends on SDL's keycodes F1 to F12 being consecutive.
  return k == SDLK_ESCAPE || (k >= SDLK_F1 && k <= SDLK_F12);
}

bool IsSkipPress(const SDL_Event& e) {
  // Key releases and auto-repeats do not skip; mouse and controller releases do not either.
  return (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_CONTROLLERBUTTONDOWN;
}
