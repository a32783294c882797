/*
 * Checks the car sprite lookups and the car placement on screen. The lookups cover bumper and
 * chopped-roof sprites for a body sprite and the make for a body. Placement is checked for every
 * art source, scene and game. The art source is global state that SetArtSource changes, so the
 * placement test runs in a fixture.
 */
#include "data/formats/car_sprites.h"

#include <gtest/gtest.h>

#include "data/formats/art_source.h"

namespace {

class CarPlacement : public testing::Test {
 protected:
  // Each placement case switches the art source, so TearDown puts it back to Amiga art for the
  // tests that follow.
  void TearDown() override { SetArtSource(ART_AMIGA); }
};

TEST(CarSprites, BodyPicturesAndMakers) {
  // The offsets from body to bumper differ between bodies (179 gives 181 and 182, 191 gives 192
  // and 193), so each pair is checked on its own.
  EXPECT_EQ(GetRearBumperSprite(179), 181);
  EXPECT_EQ(GetFrontBumperSprite(179), 182);
  EXPECT_EQ(GetRearBumperSprite(191), 192);
  EXPECT_EQ(GetFrontBumperSprite(191), 193);
  for (int body : {191, 194, 197, 272}) EXPECT_FALSE(HasChoppedRoofSprite(body)) << body;
  EXPECT_TRUE(HasChoppedRoofSprite(195));
  for (int body : {204, 214, 272}) EXPECT_FALSE(HasBumperSprites(body)) << body;
  EXPECT_TRUE(HasBumperSprites(206));
  // Bodies outside the table, such as 180 and 0, give make 4.
  const struct {
    int body, make;
  } makes[] = {{179, 2}, {200, 0}, {204, 1}, {206, 0}, {236, 2},
               {256, 1}, {264, 0}, {272, 2}, {180, 4}, {0, 4}};
  for (const auto& m : makes) EXPECT_EQ(GetMakeForBodySprite(m.body), m.make) << m.body;
}

// The same height of 40 gives different y values depending on the art source, the scene and the
// game. Amiga scene 1, for example, gives 122 in game 0 and 132 in game 1.
TEST_F(CarPlacement, PositionsByArtSourceSceneAndGame) {
  const struct {
    ArtSource art;
    int scene, height, game, y;
  } ys[] = {
      {ART_AMIGA, 1, 40, 0, 122},      {ART_DOS_FIRST, 1, 40, 0, 124},  {ART_AMIGA, 0, 40, 0, 111},
      {ART_AMIGA, 2, 40, 0, 141},      {ART_AMIGA, 7, 40, 1, 111},      {ART_AMIGA, 1, 40, 1, 132},
      {ART_AMIGA, 2, 40, 1, 144},      {ART_DOS_FIRST, 2, 40, 0, 130},  {ART_DOS_FIRST, 0, 40, 1, 111},
      {ART_DOS_SECOND, 0, 40, 1, 119}, {ART_DOS_SECOND, 1, 40, 1, 129}, {ART_DOS_SECOND, 2, 40, 1, 146},
      {ART_DOS_SECOND, 1, 40, 0, 122},
  };
  for (const auto& c : ys) {
    SetArtSource(c.art);
    EXPECT_EQ(GetCarPositionY(c.scene, c.height, c.game), c.y) << c.art << " " << c.scene << " " << c.game;
  }
  const struct {
    ArtSource art;
    int scene, width, x;
  } xs[] = {{ART_DOS_FIRST, 0, 100, 112}, {ART_DOS_SECOND, 3, 100, 112}, {ART_DOS_FIRST, 1, 161, 80},
            {ART_AMIGA, 0, 100, 35},      {ART_AMIGA, 1, 100, 82},       {ART_AMIGA, 2, 100, 40},
            {ART_AMIGA, 3, 100, 0},       {ART_AMIGA, 4, 100, 0},        {ART_AMIGA, 7, 100, 35}};
  for (const auto& c : xs) {
    SetArtSource(c.art);
    EXPECT_EQ(GetCarPositionX(c.scene, c.width), c.x) << c.art << " " << c.scene;
  }
  // The DOS-art predicates follow the last art source set.
  SetArtSource(ART_DOS_SECOND);
  EXPECT_TRUE(IsDosArt());
  EXPECT_TRUE(IsSecondGameDosArt());
  EXPECT_FALSE(IsFirstGameDosArt());
}

}  // namespace
