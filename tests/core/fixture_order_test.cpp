// The fixtures that make the program's renderer give it up only after a derived fixture's own members
// are gone: a member holding a picture of it (a scene, a dialog, a bubble) frees that texture in its
// destructor, and SDL frees a texture through its renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/core_test_env.h"
#include "gfx/sdl_globals.h"
#include "support/gfx_render_fixture.h"
#include "ui/screen_test_support.h"

namespace {

class HeldTexture {
 public:
  HeldTexture() = default;
  HeldTexture(const HeldTexture&) = delete;
  HeldTexture& operator=(const HeldTexture&) = delete;
  ~HeldTexture() {
    if (!texture_) return;
    // Once the renderer is gone, so is the texture: SDL destroyed it with the renderer.
    EXPECT_NE(gRenderer, nullptr) << "the fixture gave up the renderer before its members' pictures";
    if (!gRenderer) return;
    EXPECT_EQ(SDL_QueryTexture(texture_, nullptr, nullptr, nullptr, nullptr), 0) << SDL_GetError();
    SDL_DestroyTexture(texture_);
  }

  void Make() {
    texture_ = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_NE(texture_, nullptr) << SDL_GetError();
  }

 private:
  SDL_Texture* texture_ = nullptr;
};

template <typename Base>
class RendererOutlivesMembersTest : public Base {
 protected:
  HeldTexture held_;
};

using RendererFixtures = ::testing::Types<CoreTest, gfxtest::RenderTest, ScreenTest>;
TYPED_TEST_SUITE(RendererOutlivesMembersTest, RendererFixtures);

TYPED_TEST(RendererOutlivesMembersTest, AMembersPictureIsFreedWhileTheRendererLives) {
  this->held_.Make();
}

}  // namespace
