#include "town/gas_station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "data/formats/art_source.h"
#include "data/formats/game_text.h"
#include "gfx/bitmap.h"
#include "support/synthetic_car.h"
#include "support/synthetic_game_data.h"
#include "town/frame_on_screen.h"
#include "town/town_state_env.h"
#include "ui/bubble.h"

namespace {

// Where the second game's DOS forecourt stands in front of the car: the band over the attendant's and
// the pumps' places, the pumps' fronts below row 122 and the kerb.
bool UnderDosSecondMask(int x, int y) {
  if ((x > 15 && x < 56) || (x >= 192 && x < 224) || y > 180) return true;
  return y > 122 &&
         ((x >= 8 && x < 16) || (x >= 56 && x < 64) || (x >= 176 && x < 192) || (x >= 224 && x < 232));
}

// How much of what `draw` puts on the screen, drawn alone, the screen shows: its pixels under the
// second game's DOS foreground mask and elsewhere.
struct Coverage {
  int underMask = 0;
  int shownUnderMask = 0;
  int elsewhere = 0;
  int shownElsewhere = 0;
};

Coverage Shown(SDL_Surface* screen, const std::function<void()>& draw) {
  SDL_RenderFlush(gRenderer);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> seen(SDL_DuplicateSurface(screen),
                                                                SDL_FreeSurface);
  // A colour that no picture of the game has.
  constexpr SDL_Color kKey{1, 254, 3, 255};
  SDL_SetRenderDrawColor(gRenderer, kKey.r, kKey.g, kKey.b, 255);
  SDL_RenderClear(gRenderer);
  draw();
  SDL_RenderFlush(gRenderer);
  Coverage c;
  for (int y = 0; y < screen->h; ++y) {
    for (int x = 0; x < screen->w; ++x) {
      const SDL_Color alone = framecheck::ColorAt(screen, x, y);
      if (alone.r == kKey.r && alone.g == kKey.g && alone.b == kKey.b) continue;
      const SDL_Color got = framecheck::ColorAt(seen.get(), x, y);
      const bool shown = got.r == alone.r && got.g == alone.g && got.b == alone.b;
      if (UnderDosSecondMask(x, y)) {
        ++c.underMask;
        c.shownUnderMask += shown ? 1 : 0;
      } else {
        ++c.elsewhere;
        c.shownElsewhere += shown ? 1 : 0;
      }
    }
  }
  return c;
}

class GasStationTest : public TownStateTest {
 protected:
  // With `waiting`, called after each frame of the wait before the car rolls in.
  GasStation* Open(int game, int fuel, int bankroll, bool dos = false,
                   const std::function<void(GasStation*)>& waiting = nullptr) {
    if (dos) {
      state.Shutdown();
      state.Init(false, CachedSyntheticDosGameDir(game, false), true, game, true);
    } else {
      Start(game);
    }
    car_ = state.GetCurrentCarRef();
    EXPECT_NE(car_, nullptr);
    car_->SetFuelTenths(fuel);
    state.SetBankroll(bankroll);
    state.ForceScene(SCENE_GAS_STATION);
    auto* station = static_cast<GasStation*>(state.GetCurrentScene());
    // The fade-in, the two seconds before the car rolls, and the drive-in.
    for (int i = 0; i < 400 && (station->IsArrivalPending() || station->IsMoving()); ++i) {
      Frame(station);
      if (waiting && station->IsArrivalPending()) waiting(station);
    }
    EXPECT_FALSE(station->IsArrivalPending());
    EXPECT_FALSE(station->IsMoving());
    EXPECT_EQ(station->GetCarX(), station->GetCarParkPosition().first);
    return station;
  }
  void Frame(GasStation* station, int ms = 30) {
    gameNow += ms;
    state.Update(ms);
    station->Update(ms);
    station->RenderFrame();
  }
  // Frames of 30 ms until the scene is left or the time is up.
  void RunUntilGone(GasStation* station, int seconds) {
    for (int i = 0; i < seconds * 1000 / 30 && state.GetSceneId() == SCENE_GAS_STATION; ++i) Frame(station);
  }

  std::shared_ptr<Car> car_;
};

TEST_F(GasStationTest, SelfServiceFillsTheTankInPaidStepsThenTheCarLeaves) {
  GasStation* station = Open(0, 0, 100);
  EXPECT_TRUE(station->HasForegroundMask());
  EXPECT_TRUE(station->HasHoseMask());
  ClickZone(station, "pump");
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_PUMP_CHOSEN);
  EXPECT_TRUE(station->IsHoseShown());
  // The synthetic car's gas cap stands inside the pump's zone, which comes first: its own action.
  station->FindZone("gas_cap")->onClick();
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_FILLING);
  // One paid step every four ticks of 0.36 s: 30 tenths for $1 each.
  for (int i = 0; i < 48; ++i) Frame(station);  // 1.44 s
  EXPECT_EQ(car_->GetFuelTenths(), 30);
  EXPECT_EQ(state.GetBankroll(), 99);
  EXPECT_TRUE(station->IsPaid());
  for (int i = 0; i < 5 * 48 + 2; ++i) Frame(station);
  EXPECT_EQ(car_->GetFuelTenths(), 170);
  EXPECT_EQ(state.GetBankroll(), 94);
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_IDLE);
  EXPECT_GE(station->GetLeaveTimer(), 0.0) << "the car leaves a second after the fill";
  RunUntilGone(station, 10);
  EXPECT_NE(state.GetSceneId(), SCENE_GAS_STATION);
  EXPECT_EQ(car_->GetFuelTenths(), 168) << "the first game keeps the fuel; the drive away burns 2 tenths";
}

// Left alone, the car is served by the attendant, who plays his frames in turn before the fuel flows:
// at double the price in the first game, at 40 tenths a dollar in the second (no pump chosen). He is
// not there while the scene waits for the car to roll in. The second game's DOS attendant stands
// where the forecourt's foreground covers the car, and is drawn in front of it, as the greeting that
// crosses it is.
TEST_F(GasStationTest, TheAttendantComesAfterTheWaitPlaysHisFramesAndFills) {
  struct Case {
    int game;
    bool dos;
    int waitFrames;  // of 30 ms
    int picture;     // lib.p, or the DOS LIB2 index
    SDL_Point at;
    int frameW;
    int frameH;
    int frames;
    double frameMs;
    int fuel;
    int bankroll;
  };
  const Case cases[] = {
      {0, false, 480, 337, {200, 90}, 47, 47, 4, 500.0, 168, 100 - 3 * 2},
      {1, false, 180, 141, {160, 108}, 32, 32, 7, 200.0, 168, 100 - 2},
      {1, true, 180, 150, {192, 89}, 24, 20, 6, 4000.0 / 18.2, 168, 100 - 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    SCOPED_TRACE(c.dos ? "DOS" : "Amiga");
    std::vector<SDL_Rect> frames;
    for (int k = 0; k < c.frames; ++k) frames.push_back({k * c.frameW, 0, c.frameW, c.frameH});
    const Bitmap* picture = nullptr;
    int waitingFrames = 0;
    int shownWhileWaiting = 0;
    GasStation* station = Open(c.game, 100, 100, c.dos, [&](GasStation* s) {
      AssetManager& assets = state.GetAssetManager();
      if (!picture)
        picture = c.dos ? assets.GetDosPaletteVariant(c.picture, {}, false)
                        : assets.GetBitmap(Asset{2, 1, c.picture, c.game});
      ASSERT_TRUE(picture && picture->GetSurface());
      if (s->GetFadeState() != FADE_SHOWN) return;
      ++waitingFrames;
      for (const SDL_Rect& frame : frames)
        shownWhileWaiting += framecheck::Mismatches(screen_, picture->GetSurface(), frame, c.at) == 0 ? 1 : 0;
    });
    EXPECT_GT(waitingFrames, 0);
    EXPECT_EQ(shownWhileWaiting, 0) << "he stands there before the car has come";
    if (c.dos) {
      // The parked car stands behind the pumps' fronts and shows elsewhere.
      Frame(station);
      CarBitmap* drawn = station->GetCarBitmap();
      ASSERT_NE(drawn, nullptr);
      const Coverage car = Shown(screen_, [&] { drawn->Draw(); });
      EXPECT_GT(car.underMask, 0) << "the car passes behind a pump";
      EXPECT_LT(car.shownUnderMask * 10, car.underMask);
      EXPECT_GT(car.shownElsewhere * 10, car.elsewhere * 9);
    }
    for (int i = 0; i < c.waitFrames - 10; ++i) Frame(station);
    EXPECT_EQ(station->GetFillState(), GasStation::FILL_IDLE) << "not yet";
    for (int i = 0; i < 20 && station->GetFillState() != GasStation::FILL_FILLING; ++i) Frame(station);
    ASSERT_EQ(station->GetFillState(), GasStation::FILL_FILLING);
    EXPECT_EQ(station->GetStepPrice(), c.game == 0 ? 2 : 1);
    ASSERT_TRUE(picture && picture->GetSurface());
    // Each frame once, in order, for its time; the last stays.
    std::vector<int> shown;
    std::vector<uint64_t> shownAt;
    const uint64_t came = gameNow;
    while (gameNow - came < static_cast<uint64_t>(c.frames * c.frameMs) + 300) {
      const int k = framecheck::ShownFrame(screen_, picture->GetSurface(), frames, c.at);
      if (shown.empty() || shown.back() != k) {
        shown.push_back(k);
        shownAt.push_back(gameNow - came);
      }
      Frame(station);
    }
    std::vector<int> order(static_cast<size_t>(c.frames));
    for (int k = 0; k < c.frames; ++k) order[static_cast<size_t>(k)] = k;
    EXPECT_EQ(shown, order);
    if (c.dos) {
      // The greeting, shown once he is done, reads whole across the band that the foreground covers.
      Bubble* greeting = station->GetGreetingBubble();
      ASSERT_TRUE(greeting && greeting->IsVisible());
      const Coverage bubble = Shown(screen_, [&] { greeting->Draw(); });
      EXPECT_GT(bubble.underMask, 0) << "the greeting crosses the band";
      EXPECT_EQ(bubble.shownUnderMask, bubble.underMask);
    }
    for (size_t k = 1; k < shownAt.size(); ++k) {
      EXPECT_NEAR(static_cast<double>(shownAt[k] - shownAt[k - 1]), c.frameMs, 30.0) << "frame " << k;
    }
    RunUntilGone(station, 30);
    EXPECT_EQ(car_->GetFuelTenths(), c.fuel);
    EXPECT_EQ(state.GetBankroll(), c.bankroll);
  }
}

TEST_F(GasStationTest, SecondGamePumpsAndTheTankLimit) {
  GasStation* station = Open(1, 170, 10);
  // High octane on the Amiga: 40 tenths a dollar; 200 - 170 < 40, so the tank counts as full.
  ClickZone(station, "pump");
  EXPECT_EQ(station->GetSelectedPump(), 0);
  EXPECT_EQ(station->GetFuelPerDollar(), 40);
  ClickZone(station, "gas_cap");
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_PUMP_CHOSEN);
  EXPECT_EQ(station->GetMessageText(), GameText::Get(38));
  // Another pump click cancels the choice; then regular: 30 a dollar, one dollar fits.
  ClickZone(station, "pump_regular");
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_IDLE);
  EXPECT_EQ(station->GetSelectedPump(), -1);
  car_->SetFuelTenths(165);
  ClickZone(station, "pump_regular");
  EXPECT_EQ(station->GetFuelPerDollar(), 30);
  ClickZone(station, "gas_cap");
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_FILLING);
  for (int i = 0; i < 50; ++i) Frame(station);
  EXPECT_EQ(car_->GetFuelTenths(), 195);
  EXPECT_EQ(state.GetBankroll(), 9);
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_IDLE) << "5 < 30 ends the fill";
  // The better click boxes widen both pumps over their signs.
  state.GetAssetManager().better_clickboxes = true;
  Frame(station);
  const SDL_Rect wide = station->GetZone("pump").GetRect();
  EXPECT_EQ((std::vector<int>{wide.x, wide.y, wide.w, wide.h}), (std::vector<int>{21, 124, 44, 62}));
  EXPECT_EQ(station->GetZone("pump_regular").GetText(), "Regular gasoline");
  state.GetAssetManager().better_clickboxes = false;
  RunUntilGone(station, 10);
  EXPECT_NE(state.GetSceneId(), SCENE_GAS_STATION);
  EXPECT_EQ(car_->GetFuelTenths(), 168) << "cut to 170 on leaving, then the drive's 2 tenths";
}

// Each game and picture set on no pictures at all: the forecourt, its masks, the attendant and the
// pump pictures are missing. The scene still builds, takes the car in, fills and lets it go.
class BareGasStationTest : public BareTownTest {
 protected:
  void TearDown() override {
    SetArtSource(ART_AMIGA);
    BareTownTest::TearDown();
  }
};

TEST_F(BareGasStationTest, MissingPicturesDoNotStopTheScene) {
  struct Case {
    int game;
    ArtSource art;
  } cases[] = {{0, ART_AMIGA}, {0, ART_DOS_FIRST}, {1, ART_AMIGA}, {1, ART_DOS_SECOND}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + " " + std::to_string(c.art));
    SetArtSource(c.art);
    career_ = Career();
    auto car = std::make_shared<Car>(synthcar::MakeModel());
    car->SetFuelTenths(0);
    career_.AddOwnedCar(car);
    career_.SetCurrentCar(car);
    career_.SetBankroll(50);
    SceneContext context = MakeContext(c.game);
    context.artSource = [c] { return c.art; };
    context.sceneId = [] { return SCENE_GAS_STATION; };
    GasStation station;
    station.Init(context, false);
    // Without the first game's forecourt front there is no mask and no hose variant to draw.
    EXPECT_FALSE(station.HasHoseMask());
    if (c.game == 0 && c.art == ART_AMIGA) {
      EXPECT_FALSE(station.HasForegroundMask());
    }
    station.OnSceneEnter();
    station.StartFadeIn();
    for (int i = 0; i < 300 && (station.IsArrivalPending() || station.IsMoving()); ++i) {
      gameNow += 30;
      station.Update(30);
      station.RenderFrame();
    }
    EXPECT_FALSE(station.IsArrivalPending());
    if (c.game == 0) {
      SDL_Event down = MouseButton(true, 60, 140, 10000);
      if (c.art == ART_DOS_FIRST) down = MouseButton(true, 69, 111, 10000);
      station.HandleEvent(down);
      EXPECT_EQ(station.GetFillState(), GasStation::FILL_PUMP_CHOSEN);
    }
    for (int i = 0; i < 1000 && scenes_.empty(); ++i) {
      gameNow += 30;
      station.Update(30);
      station.RenderFrame();
    }
    EXPECT_GT(car->GetFuelTenths(), 0) << "the attendant came";
    EXPECT_EQ(scenes_, std::vector<int>{SCENE_GARAGE});
    scenes_.clear();
  }
}

}  // namespace

namespace {

TEST_F(GasStationTest, TheRagWipesAWindowWithASparkleOnlyWithTheExtraAnimations) {
  for (bool extra : {false, true}) {
    SCOPED_TRACE(extra);
    GasStation* station = Open(0, 100, 100);
    state.GetAssetManager().extra_animations = extra;
    ClickZone(station, "rag");
    EXPECT_EQ(station->GetCursorType(), 3);
    ClickZone(station, "car_window_front");
    EXPECT_EQ(station->GetCursorType(), 3) << "the rag stays in hand";
    EXPECT_EQ(station->IsTwinkling(), extra);
    // A click elsewhere drops the rag.
    Click(station, 300, 20);
    EXPECT_EQ(station->GetCursorType(), 1);
    ClickZone(station, "car_window_front");
    EXPECT_EQ(station->GetCursorType(), 1) << "a window without the rag is no wipe";
  }
}

}  // namespace

namespace {

// The second game's DOS attendant comes even after a payment: with a pump chosen again he takes
// $10 and the car leaves.
TEST_F(GasStationTest, SecondGameDosLateService) {
  GasStation* station = Open(1, 100, 50, true);
  ClickZone(station, "pump_regular");
  EXPECT_EQ(station->GetFuelPerDollar(), 15);
  station->FindZone("gas_cap")->onClick();
  ASSERT_EQ(station->GetFillState(), GasStation::FILL_FILLING);
  for (int i = 0; i < 50; ++i) Frame(station);
  EXPECT_EQ(car_->GetFuelTenths(), 115);
  EXPECT_EQ(state.GetBankroll(), 49);
  // Stopped early with room and money: message 69, the car stays.
  station->FindZone("gas_cap")->onClick();
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_IDLE);
  EXPECT_EQ(station->GetMessageText(), GameText::Get(69));
  ClickZone(station, "pump_regular");
  EXPECT_EQ(station->GetFillState(), GasStation::FILL_PUMP_CHOSEN);
  for (int i = 0; i < 200; ++i) Frame(station);  // 6 s
  EXPECT_EQ(state.GetBankroll(), 39);
  RunUntilGone(station, 10);
  EXPECT_NE(state.GetSceneId(), SCENE_GAS_STATION);
}

}  // namespace

namespace {

// The parked car shows whole but where the forecourt's front stands, and there the front hides it:
// the frame with the foreground drawn over the scene differs from the scene alone only within the
// parts of the front, and shows the background there. The rows of the road strip in front of the
// wheels are left out.
TEST_F(GasStationTest, TheParkedCarShowsButBehindThePartsOfTheFront) {
  struct Case {
    int game;
    bool dos;
    int maskPicture;  // lib.p, or the DOS picture
    SDL_Point maskAt;
    int groundTop;
  };
  const Case cases[] = {
      {0, false, 341, {0, 107}, 175},
      {0, true, 1096, {0, 90}, 200},
      {1, false, 143, {0, 94}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + (c.dos ? " dos" : " amiga"));
    GasStation* station = Open(c.game, 100, 100, c.dos);
    const Bitmap* backgroundPicture =
        state.GetAssetManager().GetBitmap(c.game == 1 ? Asset{0, 1, 142, 1} : Asset{0, 1, 340, 0});
    ASSERT_TRUE(backgroundPicture && backgroundPicture->GetSurface());
    const SDL_Surface* background = backgroundPicture->GetSurface();
    ASSERT_NE(station->GetCarBitmap(), nullptr);
    const SDL_Surface* body = station->GetCarBitmap()->GetBody().GetSurface();
    ASSERT_NE(body, nullptr);
    const SDL_Rect car{station->GetCarX(), station->GetCarY(), body->w,
                       std::min(body->h, c.groundTop - station->GetCarY())};
    std::vector<SDL_Rect> front;
    for (const SyntheticRect& part : SyntheticFrontParts(c.game, c.dos, c.maskPicture))
      front.push_back({c.maskAt.x + part.x, c.maskAt.y + part.y, part.w, part.h});

    // The scene without its foreground, then the whole frame.
    station->Render();
    SDL_RenderFlush(gRenderer);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> scene(SDL_DuplicateSurface(screen_),
                                                                         SDL_FreeSurface);
    ASSERT_NE(scene, nullptr);
    station->RenderFrame();
    EXPECT_EQ(
        framecheck::MismatchesBehind(screen_, scene.get(), car, {car.x, car.y}, background, {0, 0}, front),
        0);
    // The car does stand behind a part of the front.
    int behind = 0;
    for (const SDL_Rect& part : front) {
      SDL_Rect r{};
      if (SDL_IntersectRect(&part, &car, &r))
        behind += framecheck::Mismatches(scene.get(), background, r, {r.x, r.y});
    }
    EXPECT_GT(behind, 0);
  }
}

}  // namespace
