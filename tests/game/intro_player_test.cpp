#include "game/intro_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/intro_tables.h"
#include "support/pure/intro_data_writer.h"

namespace {

IntroImage Picture(int width, int height, const std::vector<uint8_t>& pixels) {
  return IntroImage{width, height, pixels};
}

// The synthetic library's pictures, decoded as the intro has them.
std::vector<IntroImage> SyntheticImages(int game, int count) {
  std::vector<IntroImage> images;
  for (int n = 0; n < count; ++n) {
    const auto [w, h] = SyntheticIntroPictureSize(game, n);
    images.push_back(Picture(w, h, SyntheticIntroIndices(n, w, h)));
  }
  return images;
}

// Nine palettes made up for the second game's script, as the intro scene's tests have them.
std::vector<IntroPalette> MadeUpPalettes() {
  std::vector<IntroPalette> palettes(9);
  for (size_t t = 0; t < palettes.size(); ++t)
    for (size_t i = 0; i < 32; ++i) palettes[t][i] = static_cast<uint16_t>((i * 0x111 + t * 0x123) & 0xFFF);
  return palettes;
}

uint64_t Hash(const IntroPlayer& p) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (uint8_t v : p.GetScreen()) mix(v);
  for (uint16_t c : p.GetPalette()) mix(c);
  return h;
}

// A player running a script of its own over second-game pictures and palettes.
class ScriptTest : public ::testing::Test {
 protected:
  void Start(std::vector<IntroPalette> palettes = {}) {
    player.StartSecondGame(images, palettes);
    player.Reset();
  }
  int Ticks(int n) {
    for (int i = 0; i < n; ++i) player.Step(cues);
    return static_cast<int>(cues.size());
  }

  std::vector<IntroImage> images;
  IntroPlayer player;
  std::vector<IntroSound> cues;
};

TEST_F(ScriptTest, WaitOfOneEndsTheTickAndWaitOfZeroDoesNot) {
  Start();
  player.AddOp(5, 0);
  player.AddCue(1);
  player.AddOp(5, 1);
  player.AddCue(2);
  player.AddOp(5, 3);
  player.AddCue(3);
  EXPECT_EQ(Ticks(1), 1);  // wait 0 ran on into cue 1, wait 1 ended the tick
  EXPECT_EQ(Ticks(1), 2);  // cue 2 on the next tick
  EXPECT_EQ(Ticks(2), 2);  // wait 3: cue 3 three ticks after the wait
  EXPECT_EQ(Ticks(1), 3);
  EXPECT_TRUE(player.IsDone());
  Ticks(5);
  EXPECT_EQ(cues.size(), 3u);
}

TEST_F(ScriptTest, FadeFromBlackTakesSixteenStepsOneEveryDelayPlusOneTicks) {
  IntroPalette target{};
  target[1] = 0x0F80;
  target[2] = 0x0123;
  Start({target});
  player.AddOp(2, -1, 0, 2);
  player.AddCue(7);
  Ticks(1);
  // The first step already shows one unit.
  EXPECT_EQ(player.GetPalette()[1], 0x0110);
  EXPECT_EQ(player.GetPalette()[2], 0x0111);
  Ticks(2);
  EXPECT_EQ(player.GetPalette()[1], 0x0110);
  Ticks(1);
  EXPECT_EQ(player.GetPalette()[1], 0x0220);
  // 16 steps, 3 ticks apart: the last in tick 46, then its own delay before the next op.
  Ticks(42);
  EXPECT_EQ(player.GetPalette(), target);
  EXPECT_TRUE(cues.empty());
  EXPECT_EQ(Ticks(2), 0);
  EXPECT_EQ(Ticks(1), 1);
}

TEST_F(ScriptTest, FadeOutDimsTheBrightestComponentsFirstThenRunsOn) {
  IntroPalette start{};
  start[5] = 0x0F80;
  Start({start});
  player.AddOp(4, 0);
  player.AddOp(3);
  player.AddCue(1);
  const std::vector<uint16_t> expected = {0x0E80, 0x0D80, 0x0C80, 0x0B80, 0x0A80, 0x0980, 0x0880, 0x0770,
                                          0x0660, 0x0550, 0x0440, 0x0330, 0x0220, 0x0110, 0x0000};
  for (uint16_t colour : expected) {
    Ticks(1);
    EXPECT_EQ(player.GetPalette()[5], colour);
  }
  EXPECT_TRUE(cues.empty());
  EXPECT_EQ(Ticks(1), 1);
}

TEST_F(ScriptTest, PaletteNumbersOutsideTheTablesAreBlack) {
  IntroPalette one{};
  one.fill(0x0ABC);
  Start({one});
  EXPECT_EQ(player.LookupPalette(0), one);
  for (int n : {-1, 1, 9}) EXPECT_EQ(player.LookupPalette(n), IntroPalette{}) << n;
  IntroPlayer first;
  std::array<IntroImage, 6> none;
  first.StartFirstGame(none);
  EXPECT_EQ(first.LookupPalette(0)[1], 0x0810);
  EXPECT_EQ(first.LookupPalette(6)[31], 0x0020);
  for (int n : {-1, 1, 2, 3, 7}) EXPECT_EQ(first.LookupPalette(n), IntroPalette{}) << n;
}

TEST_F(ScriptTest, SpritesAreClippedAndColourZeroIsSkippedUnlessOpaque) {
  Start();
  // 4x2: row 0 = 1 0 2 3, row 1 = 4 5 0 6.
  const IntroImage p = Picture(4, 2, {1, 0, 2, 3, 4, 5, 0, 6});
  const std::vector<uint8_t> before = player.GetScreen();
  // Fill the back screen with 9 where the sprites go, through an opaque cut of a 9 picture.
  const IntroImage nines = Picture(8, 8, std::vector<uint8_t>(64, 9));
  player.BlitSprite(nines, 0, 0, 8, 8, 316, 196, true);
  player.BlitSprite(p, 0, 0, 4, 2, 318, 199, false);
  const std::vector<uint8_t>& back = player.GetBackScreen();
  const auto at = [&back](int x, int y) { return back[static_cast<size_t>(y) * 320 + x]; };
  EXPECT_EQ(at(318, 199), 1);
  EXPECT_EQ(at(319, 199), 9);  // colour 0 left the 9
  EXPECT_EQ(at(0, 0), 0);      // nothing wrapped to the next row or the top
  // Past the picture's edge nothing is read: a cut wider than the picture draws its width only.
  player.BlitSprite(p, 2, 1, 10, 10, 10, 10, true);
  EXPECT_EQ(at(10, 10), 0);
  EXPECT_EQ(at(11, 10), 6);
  EXPECT_EQ(at(12, 10), 0);
  EXPECT_EQ(at(10, 11), 0);
  // Negative places are clipped as well.
  player.BlitSprite(p, -1, -1, 3, 3, -1, 50, true);
  EXPECT_EQ(at(0, 50), 0);
  EXPECT_EQ(at(0, 51), 1);
  EXPECT_EQ(at(1, 51), 0);
  // The shown screen is never drawn on.
  EXPECT_EQ(player.GetScreen(), before);
}

TEST_F(ScriptTest, OverlaysWriteBothScreensAndXorLeavesColourZeroAlone) {
  Start();
  const IntroImage p = Picture(2, 2, {0, 3, 5, 0});
  player.DrawPicturePart(p, 2, 2, 318, 0, false);
  player.DrawPicturePart(Picture(2, 1, {6, 6}), 2, 1, 318, 0, true);
  for (const std::vector<uint8_t>* screen : {&player.GetScreen(), &player.GetBackScreen()}) {
    EXPECT_EQ((*screen)[318], 6);      // 0 xor 6
    EXPECT_EQ((*screen)[319], 3 ^ 6);  // 3 xor 6
    EXPECT_EQ((*screen)[320 + 318], 5);
    EXPECT_EQ((*screen)[320 + 319], 0);
  }
  // A part wider than the picture, partly below the screen: clipped, nothing wraps.
  player.DrawPicturePart(p, 40, 40, 0, 199, false);
  EXPECT_EQ(player.GetScreen()[199 * 320 + 1], 3);
  EXPECT_EQ(player.GetScreen()[199 * 320 + 2], 0);
  EXPECT_EQ(player.GetScreen()[0], 0);
}

TEST_F(ScriptTest, KeepFrameLeavesBothScreensEqualWithTheTwoAreasOnly) {
  images = SyntheticImages(1, 66);
  Start();
  player.AddOp(1, 30);
  player.AddOp(8);
  Ticks(1);
  EXPECT_EQ(player.GetScreen(), player.GetBackScreen());
  const std::vector<uint8_t>& s = player.GetScreen();
  const IntroImage& p = images[30];
  const auto picture = [&p](int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x]; };
  for (auto [x, y] : {std::pair{59, 2}, {300, 196}, {18, 45}, {58, 196}, {100, 100}})
    EXPECT_EQ(s[static_cast<size_t>(y) * 320 + x], picture(x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{58, 2}, {301, 2}, {59, 1}, {59, 197}, {17, 45}, {18, 44}, {0, 199}})
    EXPECT_EQ(s[static_cast<size_t>(y) * 320 + x], 0) << x << "," << y;
}

TEST(IntroTablesTest, GroupsEndAtTheirClosersAndPastTheLastTheyAreEmpty) {
  const auto records = [](IntroTable t, int k) {
    const IntroGroup g = GetIntroGroup(t, k);
    return std::vector<int>(g.begin, g.end);
  };
  EXPECT_EQ(records(INTRO_FIRST_SPRITES, 0), std::vector<int>{0});
  EXPECT_EQ(records(INTRO_FIRST_SPRITES, 12), (std::vector<int>{0, 1, 10, 14, 15}));
  EXPECT_EQ(records(INTRO_FIRST_SPRITES, 27), (std::vector<int>{0, 1}));
  EXPECT_TRUE(records(INTRO_FIRST_SPRITES, 28).empty());
  EXPECT_EQ(records(INTRO_OVERLAYS, 13), (std::vector<int>{4, 15, 16}));
  EXPECT_EQ(records(INTRO_OVERLAYS, 19), std::vector<int>{29});
  EXPECT_EQ(records(INTRO_OVERLAYS, 51), std::vector<int>{61});
  EXPECT_TRUE(records(INTRO_OVERLAYS, 52).empty());
  EXPECT_TRUE(records(INTRO_OVERLAYS, -1).empty());
  EXPECT_TRUE(records(INTRO_SECOND_SPRITES, 0).empty());
  EXPECT_EQ(GetIntroOverlay(61)->picture, 65);
  EXPECT_EQ(GetIntroOverlay(62), nullptr);
  EXPECT_EQ(GetIntroSprite(INTRO_FIRST_SPRITES, 25)->destX, 260);
  EXPECT_EQ(GetIntroSprite(INTRO_FIRST_SPRITES, 26), nullptr);
}

// The whole scripts on the synthetic pictures, with the second game's palettes made up. The
// lengths follow from the scripts: the common part ends its fade-out at tick 345 (a 96-tick fade, a
// 150-tick wait, 28 frames and 15 fade-out steps); the first game then fades twice (192 ticks), shows
// 169 frames of 3 ticks, fades out and fades in its last picture (16 ticks); the second game shows 22
// frames of 5 ticks and 30 of 11 with a 16-tick fade among them, fades out and fades in.
struct ScriptCase {
  int game;
  int doneAt;
  std::vector<std::pair<int, uint64_t>> hashes;  // tick, hash of the shown screen and the palette
  std::vector<int> cues;
};

TEST(IntroScriptTest, WholeScriptsGiveTheSameScreensAtTheSameTicks) {
  const std::vector<ScriptCase> cases = {
      {0,
       1075,
       {{97, 0}, {500, 0x505d96dab69396f1ull}, {1000, 0xfb1faced162e284full}, {1075, 0xf607f9e42b9afccaull}},
       {0, 1, 2, 1, 2, 0, 3, 3, 4, 5, 6, 7, 8}},
      {1, 832, {{97, 0}, {500, 0xc1a1921ca9f72c8bull}, {832, 0x7fc45c919fc64023ull}}, {0, 1, 2, 8}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.game);
    const std::vector<IntroImage> images = SyntheticImages(c.game, c.game == 0 ? 6 : 66);
    std::array<IntroImage, 6> first;
    const std::vector<IntroPalette> palettes = MadeUpPalettes();
    if (c.game == 0) std::copy(images.begin(), images.end(), first.begin());
    IntroPlayer player;
    if (c.game == 0) {
      player.StartFirstGame(first);
    } else {
      player.StartSecondGame(images, palettes);
    }
    EXPECT_TRUE(player.MissingPictures().empty());
    std::vector<IntroSound> cues;
    int tick = 0;
    uint64_t firstFrame = 0;
    std::vector<std::pair<int, uint64_t>> hashes;
    while (!player.IsDone() && tick < 10000) {
      player.Step(cues);
      ++tick;
      // Tick 97 flips to the first frame of the race, the same in both games.
      if (tick == 97) firstFrame = Hash(player);
      if (tick == 97 || tick == 500 || tick == 1000 || player.IsDone())
        hashes.emplace_back(tick, tick == 97 ? 0 : Hash(player));
    }
    EXPECT_EQ(tick, c.doneAt);
    EXPECT_EQ(hashes, c.hashes);
    std::vector<int> cueNumbers;
    for (const IntroSound& s : cues) cueNumbers.push_back(s.cue);
    EXPECT_EQ(cueNumbers, c.cues);
    // The race's first frame is the base picture's cut at (1, 1), fully faded in.
    const IntroImage& base = images[c.game == 0 ? 1 : 30];
    IntroPlayer reference;
    std::vector<IntroImage> one = {base};
    reference.StartSecondGame(one, {c.game == 0 ? GetIntroPalette(6) : palettes[6]});
    reference.Reset();
    reference.AddOp(4, 0);
    reference.BlitSprite(base, 1, 1, 318, 131, 1, 1, true);
    reference.AddOp(11);
    reference.Step(cues);
    EXPECT_EQ(Hash(reference), firstFrame);
  }
}

// The race of the title, common to both games: each of the three cars runs through its eight frames
// and back, frame by frame. The base picture holds each car's frames in a row of its own, every frame
// in a colour of its own and outlined; the screen shows which frame stands where the car is drawn.
// From the race's third frame (group 2, shown at tick 253) the 79x21 part of record 1 stands below the
// scene to the last frame's end (tick 330) and on through the fade-out: 15 ticks of the first game's
// palette 6, none of the second game's, which has no palettes here.
TEST(IntroScriptTest, TheRacingCarsStepThroughTheirFramesInOrder) {
  struct Place {
    int x, y;
  };
  constexpr Place kCars[3] = {{50, 43}, {159, 57}, {260, 44}};
  const std::vector<int> sweep = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0};
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    const std::vector<IntroImage> images = SyntheticImages(game, game == 0 ? 6 : 66);
    const IntroImage& base = images[game == 0 ? 1 : 30];
    std::array<IntroImage, 6> first;
    IntroPlayer player;
    if (game == 0) {
      std::copy(images.begin(), images.end(), first.begin());
      player.StartFirstGame(first);
    } else {
      player.StartSecondGame(images, {});
    }
    // The frame of its row whose 15x20 pixels the screen shows at the car's place, -1 for none.
    const auto shownFrame = [&](int car) {
      for (int frame = 0; frame < 8; ++frame) {
        bool same = true;
        for (int y = 0; y < 20 && same; ++y)
          for (int x = 0; x < 15 && same; ++x)
            same = player.GetScreen()[static_cast<size_t>(kCars[car].y + y) * IntroPlayer::kWidth +
                                      kCars[car].x + x] ==
                   base.pixels[static_cast<size_t>(135 + 22 * car + y) * base.width + 2 + 24 * frame + x];
        if (same) return frame;
      }
      return -1;
    };
    // Whether the screen shows the base picture's cut of record 1, (205, 144) 79x21, at (137, 111).
    const auto showsPart = [&] {
      for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 79; ++x)
          if (player.GetScreen()[static_cast<size_t>(111 + y) * IntroPlayer::kWidth + 137 + x] !=
              base.pixels[static_cast<size_t>(144 + y) * base.width + 205 + x])
            return false;
      return true;
    };
    std::vector<int> shown[3];
    std::vector<int> partShown;
    std::vector<IntroSound> cues;
    for (int tick = 1; tick <= 400 && !player.IsDone(); ++tick) {
      player.Step(cues);
      for (int car = 0; car < 3; ++car) {
        const int frame = shownFrame(car);
        if (frame >= 0 && (shown[car].empty() || shown[car].back() != frame)) shown[car].push_back(frame);
      }
      if (showsPart()) partShown.push_back(tick);
    }
    for (int car = 0; car < 3; ++car) EXPECT_EQ(shown[car], sweep) << "car " << car;
    ASSERT_FALSE(partShown.empty());
    EXPECT_EQ(partShown.front(), 253);
    EXPECT_EQ(partShown.back(), game == 0 ? 345 : 330);
    EXPECT_EQ(partShown.size(), partShown.back() - partShown.front() + 1u);
  }
}

// The second game's overlays over picture 29, group by group: each frame is the one before with its
// group's records drawn in, on the tick the script's waits give it: groups 0 to 21 five ticks apart
// from tick 346, when the common part's fade-out has ended; 22 to 25 eleven apart; then, after the
// 16-tick fade, 26 to 51 eleven apart from tick 516. Record 35 covers the whole screen in group 25,
// and the records after it are combined with it by exclusive or. The last frame stands 11 ticks.
TEST(IntroScriptTest, TheSecondGamesOverlaysDrawTheirGroupsRecordByRecord) {
  struct Record {
    int w, h, x, y, picture, exclusive;
  };
  constexpr Record kRecords[62] = {
      {157, 12, 48, 0, 0, 0},     {171, 41, 40, 0, 1, 0},    {182, 102, 32, 0, 2, 0},
      {182, 102, 32, 0, 3, 0},    {182, 101, 32, 0, 4, 0},   {32, 33, 288, 59, 8, 1},
      {72, 109, 248, 59, 9, 1},   {72, 114, 224, 86, 10, 1}, {48, 63, 208, 137, 11, 1},
      {24, 31, 208, 169, 12, 1},  {16, 8, 208, 192, 13, 1},  {16, 136, 304, 56, 14, 0},
      {33, 143, 288, 49, 15, 0},  {33, 143, 272, 49, 15, 0}, {16, 143, 304, 49, 16, 0},
      {33, 143, 256, 49, 15, 0},  {25, 143, 288, 49, 17, 0}, {184, 101, 32, 0, 5, 0},
      {33, 143, 241, 49, 15, 0},  {25, 143, 272, 49, 18, 0}, {184, 101, 32, 0, 6, 0},
      {57, 143, 224, 49, 19, 0},  {184, 102, 32, 0, 7, 0},   {41, 143, 216, 49, 20, 0},
      {161, 98, 0, 102, 23, 1},   {28, 143, 208, 49, 21, 0}, {152, 98, 0, 102, 24, 1},
      {18, 143, 207, 49, 22, 0},  {144, 98, 0, 102, 25, 1},  {120, 98, 0, 102, 26, 1},
      {40, 67, 0, 133, 27, 1},    {32, 38, 0, 162, 28, 1},   {136, 87, 16, 113, 36, 0},
      {168, 106, 16, 94, 37, 0},  {232, 137, 0, 63, 38, 0},  {320, 200, 0, 0, 39, 0},
      {80, 79, 168, 69, 40, 1},   {64, 78, 184, 69, 41, 1},  {80, 79, 168, 69, 42, 1},
      {80, 70, 168, 69, 43, 1},   {80, 70, 160, 68, 44, 1},  {64, 56, 160, 68, 45, 1},
      {56, 63, 160, 70, 46, 1},   {64, 53, 136, 70, 47, 1},  {80, 47, 120, 70, 48, 1},
      {64, 51, 112, 70, 49, 1},   {72, 52, 96, 69, 50, 1},   {72, 52, 88, 69, 51, 1},
      {64, 51, 88, 70, 52, 1},    {56, 50, 96, 71, 53, 1},   {56, 44, 104, 78, 54, 1},
      {56, 41, 104, 81, 55, 1},   {48, 29, 112, 92, 56, 1},  {40, 9, 120, 112, 57, 1},
      {312, 87, 0, 98, 58, 1},    {320, 102, 0, 98, 59, 1},  {320, 102, 0, 98, 60, 1},
      {312, 102, 8, 98, 61, 1},   {288, 102, 32, 98, 62, 1}, {248, 102, 72, 98, 63, 1},
      {176, 102, 144, 98, 64, 1}, {56, 84, 264, 116, 65, 1},
  };
  const std::vector<std::vector<int>> kFirstGroups = {
      {0},          {1},      {2},          {3},      {4, 5},   {2, 6},      {3, 7},
      {4, 8},       {2, 9},   {3, 10, 11},  {4, 12},  {2, 12},  {3, 13, 14}, {4, 15, 16},
      {17, 18, 19}, {20, 21}, {22, 23, 24}, {25, 26}, {27, 28},
  };
  const auto shownAt = [](int g) {
    return g < 22 ? 346 + 5 * g : g < 26 ? 456 + 11 * (g - 22) : 516 + 11 * (g - 26);
  };

  const std::vector<IntroImage> images = SyntheticImages(1, 66);
  const std::vector<IntroPalette> palettes = MadeUpPalettes();
  IntroPlayer player;
  player.StartSecondGame(images, palettes);
  std::vector<uint8_t> expected = images[29].pixels;
  const auto draw = [&](const Record& r) {
    const IntroImage& p = images[static_cast<size_t>(r.picture)];
    for (int i = 0; i < std::min(r.h, p.height) && r.y + i < IntroPlayer::kHeight; ++i)
      for (int j = 0; j < std::min(r.w, p.width) && r.x + j < IntroPlayer::kWidth; ++j) {
        uint8_t& s = expected[static_cast<size_t>(r.y + i) * IntroPlayer::kWidth + r.x + j];
        const uint8_t v = p.pixels[static_cast<size_t>(i) * p.width + j];
        s = r.exclusive ? static_cast<uint8_t>(s ^ v) : v;
      }
  };
  std::vector<IntroSound> cues;
  int group = 0;
  for (int tick = 1; tick <= shownAt(51) + 10; ++tick) {
    player.Step(cues);
    if (tick < shownAt(0)) continue;
    if (group < 52 && tick == shownAt(group)) {
      for (int record : group < 19 ? kFirstGroups[static_cast<size_t>(group)] : std::vector<int>{group + 10})
        draw(kRecords[record]);
      ++group;
    }
    const auto differs = std::mismatch(expected.begin(), expected.end(), player.GetScreen().begin());
    ASSERT_TRUE(differs.first == expected.end())
        << "tick " << tick << ", group " << group - 1 << ": first difference at pixel "
        << differs.first - expected.begin();
  }
}

TEST(IntroScriptTest, MissingPicturesAreNamedOnceAndDrawnAsNothing) {
  std::vector<IntroImage> images = SyntheticImages(1, 31);
  IntroPlayer player;
  player.StartSecondGame(images, {});
  std::vector<int> expected = {31, 36};
  for (int n = 37; n <= 65; ++n) expected.push_back(n);
  EXPECT_EQ(player.MissingPictures(), expected);
  std::vector<IntroSound> cues;
  for (int i = 0; i < 10000 && !player.IsDone(); ++i) player.Step(cues);
  EXPECT_TRUE(player.IsDone());

  std::array<IntroImage, 6> first;
  first[1] = images[1];
  // A picture whose pixels do not fill its size counts as missing.
  first[5] = Picture(320, 200, std::vector<uint8_t>(10, 1));
  player.StartFirstGame(first);
  EXPECT_EQ(player.MissingPictures(), (std::vector<int>{2, 5}));
  for (int i = 0; i < 10000 && !player.IsDone(); ++i) player.Step(cues);
  EXPECT_TRUE(player.IsDone());
}

}  // namespace
