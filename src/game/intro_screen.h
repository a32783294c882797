#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/formats/amiga_palette.h"
#include "game/intro_player.h"

// The first `limit` pictures of an intro library (the lib.p form) as colour indices; a picture that
// cannot be decoded is empty. A library whose directory does not fit its bytes gives no pictures.
// Each failure is logged once.
std::vector<IntroImage> DecodeIntroLibrary(const std::vector<uint8_t>& lib, size_t limit);

// A 320x200 screen of colour indices shown through a streaming texture (ABGR8888) and a colour table,
// as the full-screen animations of the Amiga games compose their pictures.
class IndexedScreen {
 public:
  // Makes the texture on the program's renderer; false (and nothing drawn later) when it cannot.
  bool Create();
  bool IsCreated() const { return texture_ != nullptr; }
  // Writes the 64000 indices through the table (index modulo the table's size) and copies the
  // texture over the whole render target. Nothing is drawn with an empty table, a short screen or a
  // texture that cannot be locked.
  void Present(const std::vector<uint8_t>& screen, const std::vector<HmLibColor>& table);

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
};

// Runs ticks of 20 ms from the frame time: at most 10 a frame; when the tenth has run and 20 ms or
// more are still pending, the backlog is dropped. Returns the number of ticks to run; `pending`
// keeps the rest.
int TakeAnimationTicks(uint64_t& pending, uint64_t dtMs);

// A key press or release of Escape or F1 to F12: the main loop's keys, never taken by a full-screen
// animation.
bool IsMainLoopKey(const SDL_Event& e);
// A key press that is not a repeat, a mouse button press or a controller button press.
bool IsSkipPress(const SDL_Event& e);
