/*
 * Tests how DebugOverlay sizes and places its panel. It uses a block font whose '!' is 10 pixels
 * wide, so a line's width in pixels can be chosen exactly.
 */
#include "gfx/debug_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "support/gfx_render_fixture.h"

namespace {

class DebugOverlayTest : public gfxtest::RenderTest {
 protected:
  void SetUp() override {
    gfxtest::RenderTest::SetUp();
    // '!' is a block 10 pixels wide: a line of n of them is 10 n pixels.
    font_ = gfxtest::MakeBlockFont({10}, {10});
    ASSERT_EQ(SFont_TextWidth(font_, "!!!"), 30);
  }
  void TearDown() override {
    SFont_FreeFont(font_);
    gfxtest::RenderTest::TearDown();
  }
  // Turns a pixel width into that many tenths of '!': 300 gives 30 characters.
  static std::string Line(int pixels) { return std::string(static_cast<size_t>(pixels / 10), '!'); }
  SFont_Font* font_ = nullptr;
};

// With no lines Draw makes no surface and stays dirty.
TEST_F(DebugOverlayTest, NothingWithoutLines) {
  DebugOverlay overlay(nullptr, font_);
  overlay.Draw();
  EXPECT_TRUE(overlay.IsDirty());
  EXPECT_EQ(overlay.GetSurface(), nullptr);
}

TEST_F(DebugOverlayTest, ThePanelKeepsItsWidthUntilTheTextIsClearlyNarrower) {
  DebugOverlay overlay(nullptr, font_);
  struct Case {
    int widest;
    int panel;
  };
  // At least 200 wide; after 300 it stays 310 for 250 (not below 0.7 x 300) and shrinks for 150.
  for (const Case& c : {Case{100, 210}, Case{300, 310}, Case{250, 310}, Case{150, 210}}) {
    overlay.Clear();
    overlay.AddLine("!");
    overlay.AddLine(Line(c.widest));
    overlay.Draw();
    EXPECT_FALSE(overlay.IsDirty());
    EXPECT_EQ(overlay.GetRect().w, c.panel) << c.widest;
    EXPECT_EQ(overlay.GetRect().x, 320 - c.panel) << c.widest;
    EXPECT_EQ(overlay.GetRect().y, 5);
    EXPECT_EQ(overlay.GetRect().h, 2 * SFont_TextHeight(font_) + 10);
  }
}

}  // namespace
