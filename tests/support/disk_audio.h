#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// SDL's audio on its disk driver for as long as this lives: unlike the dummy driver it opens more
// than one device at a time, as the sound facade does, and its output goes to `file`.
class DiskAudio {
 public:
  explicit DiskAudio(const std::string& file = "/dev/null") {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    oldDriver_ = old ? old : "";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  }
  ~DiskAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", oldDriver_.c_str(), 1);
  }
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;

 private:
  std::string oldDriver_;
};
