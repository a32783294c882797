/*
 * Drives a CarScene subclass through its car animations. It uses a fixed-seed random engine, the
 * gameNow clock and a sound object that records each engine command as text. ProbeCarScene fixes
 * the parking place, counts arrivals and exits, and decides whether a visitor may leave. SetUp
 * wires all of these into a SceneContext before Init, and TearDown calls OnSceneLeave so no car or
 * engine outlives a test. The tests call StartAnimateCar, step UpdateCarAnimation, and compare
 * each step's pixels with ExpectedStep.
 */
#include "core/car_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "core_test_env.h"
#include "support/recording_sound.h"
#include "support/synthetic_car.h"

namespace {

class ProbeCarScene : public CarScene {
 public:
  ProbeCarScene() : CarScene(Asset{0, 1, 0, 0}, 0) {}
  // Cars park at x = parkX, which is 100 unless a test changes it.
  std::pair<int, int> GetCarParkPosition() override { return {parkX, 0}; }
  void OnCarAnimationComplete() override { ++arrived; }
  void OnCarExitComplete() override { ++exited; }
  // While mayLeave is false, a visitor that has arrived keeps waiting.
  bool CanCarLeave() override { return mayLeave; }

  int parkX = 100;
  int arrived = 0;
  int exited = 0;
  bool mayLeave = true;
};

class CarSceneTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    random_.seed(7);
    car_ = std::make_shared<Car>(synthcar::MakeModel());
    career_.SetCurrentCar(car_);
    SceneContext context;
    // The lambda reads gameNow on every call, so tests move the scene's time by changing gameNow.
    context.clock = [this] { return gameNow; };
    context.random = &random_;
    context.sound = &sound_;
    // art_ is read on every call, so changing it affects the next car that is started.
    context.artSource = [this] { return art_; };
    context.career = &career_;
    context.sceneId = [] { return 0; };
    scene_.Init(context, false);
  }
  void TearDown() override {
    scene_.OnSceneLeave();
    CoreTest::TearDown();
  }

  // Steps of 1/35 s until the car stops moving; each carX after a step.
  std::vector<int> DriveUntilStill(double dt) {
    std::vector<int> xs;
    // The loop is capped at 2000 steps so a car that never stops ends it instead of hanging.
    for (int i = 0; i < 2000 && (scene_.IsMoving() || scene_.IsLeaving()); ++i) {
      scene_.UpdateCarAnimation(dt);
      xs.push_back(scene_.GetCarX());
    }
    return xs;
  }

  int Count(const std::string& prefix) const {
    // Counts the recorded engine commands that start with prefix.
    return static_cast<int>(std::count_if(sound_.engine.begin(), sound_.engine.end(),
                                          [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }

  std::mt19937 random_;
  RecordingSound sound_;
  ArtSource art_ = ART_AMIGA;
  Career career_;
  std::shared_ptr<Car> car_;
  ProbeCarScene scene_;
};

// The pixels of each step: 280, 140 and 70 pixels a second for the first quarter, up to 80 % and the
// rest of the way in.
int ExpectedStep(int covered, int span, int fast) {
  const double p = static_cast<double>(covered) / span;
  // For example, at 8 px per 1/35 s step: 105 of 420 gives p = 0.25 and a step of 4. 336 of 420
  // gives p = 0.8 and a step of 2.
  return p < 0.25 ? fast : p < 0.8 ? fast / 2 : fast / 4;
}

TEST_F(CarSceneTest, ACarDrivesInSlowingDownAndStopsAtItsPlace) {
  gameNow += 1000;
  // One second has passed, so the fade has finished by this Update.
  scene_.Update(0);
  ASSERT_EQ(scene_.GetFadeState(), FADE_SHOWN);
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_STAYS);
  ASSERT_TRUE(scene_.IsMoving());
  EXPECT_FALSE(scene_.IsInteractive());
  ASSERT_NE(scene_.GetCarBitmap(), nullptr);
  // The car starts at −320, so the distance to x = 100 is 420 pixels, which is the span passed to
  // ExpectedStep.
  EXPECT_EQ(scene_.GetCarX(), -320);
  EXPECT_EQ(scene_.GetCarY(), 151 - synthcar::kBodyH);
  ASSERT_EQ(sound_.engine.size(), 4u);
  EXPECT_EQ(sound_.engine[0], "stop 0");
  EXPECT_EQ(sound_.engine[1], "muffler 0");
  // substr(7) skips "period ", and stoi stops at the following space.
  const int idle = std::stoi(sound_.engine[2].substr(7)) - 6;
  EXPECT_GE(idle, 600);
  EXPECT_LE(idle, 609);
  EXPECT_EQ(sound_.engine[2], "period " + std::to_string(idle + 6) + " 19");
  EXPECT_EQ(sound_.engine[3], "start 0 0.8");

  const std::vector<int> xs = DriveUntilStill(1.0 / 35);
  int previous = -320;
  for (int x : xs) {
    ASSERT_LE(x, 100);
    if (x < 100) {
      // previous + 320 is the distance covered so far from −320.
      EXPECT_EQ(x - previous, ExpectedStep(previous + 320, 420, 8)) << previous;
    }
    previous = x;
  }
  EXPECT_EQ(xs.back(), 100);
  EXPECT_EQ(scene_.arrived, 1);
  EXPECT_FALSE(scene_.IsMoving());
  EXPECT_TRUE(scene_.IsInteractive());
  // The tone changes once, at 80 % of the way; every step reports the motion; the engine stops.
  EXPECT_EQ(Count("period"), 2);
  EXPECT_NE(std::find(sound_.engine.begin(), sound_.engine.end(), "period 800 18"), sound_.engine.end());
  // Each step sends exactly one motion command.
  EXPECT_EQ(Count("motion"), static_cast<int>(xs.size()));
  EXPECT_EQ(sound_.engine.back(), "stop 0");
}

TEST_F(CarSceneTest, WithDosPicturesTheSameWayTakesTheSameTimeInHalfSteps) {
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_STAYS);
  const size_t amigaSteps = DriveUntilStill(1.0 / 35).size();
  scene_.OnSceneLeave();
  art_ = ART_DOS_FIRST;
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_STAYS);
  // Half steps at twice the rate: 4 px per 1/70 s is the same 280 px/s.
  const std::vector<int> xs = DriveUntilStill(1.0 / 70);
  int previous = -320;
  for (int x : xs) {
    if (x < 100) {
      EXPECT_EQ(x - previous, ExpectedStep(previous + 320, 420, 4)) << previous;
    }
    previous = x;
  }
  EXPECT_EQ(xs.back(), 100);
  // The total times must agree within one 1/35 s step.
  EXPECT_NEAR(xs.size() / 70.0, amigaSteps / 35.0, 1.0 / 35);
}

TEST_F(CarSceneTest, StepsAreWholeAndRestsCarryOver) {
  // 0.1 s holds three 1/35 s ticks of 140/35 = 4 px, giving 12, and 0.0143 s is kept. Then 0.015 +
  // 0.0143 passes one tick, giving 4. The small rest plus 0.01 stays under a tick, giving 0.
  EXPECT_EQ(scene_.StepDistance(0.1, 140), 12);
  EXPECT_NEAR(scene_.GetStepAccumulator(), 0.1 - 3.0 / 35, 1e-9);
  EXPECT_EQ(scene_.StepDistance(0.015, 140), 4);
  EXPECT_EQ(scene_.StepDistance(0.01, 70), 0);
  // 7827 / 11025 = 0.70993 s.
  EXPECT_NEAR(SamplesToSeconds(7827, 11025), 0.70993, 1e-5);
}

TEST_F(CarSceneTest, AVisitorWaitsWhileItMayNotLeaveThenGoesAndTheNextComes) {
  const double dt = 0.125;
  scene_.mayLeave = false;
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_VISITOR);
  DriveUntilStill(1.0 / 35);
  ASSERT_EQ(scene_.arrived, 1);
  // 80 × 0.125 = 10 s of waiting while leaving is refused.
  for (int i = 0; i < 80; ++i) scene_.UpdateCarAnimation(dt);
  EXPECT_FALSE(scene_.IsLeaving());
  // Allowed to leave, it stands three more seconds.
  scene_.mayLeave = true;
  // 23 steps make 2.875 s; the 24th step reaches 3 s.
  for (int i = 0; i < 23; ++i) scene_.UpdateCarAnimation(dt);
  EXPECT_FALSE(scene_.IsLeaving());
  scene_.UpdateCarAnimation(dt);
  ASSERT_TRUE(scene_.IsLeaving());
  const size_t sent = sound_.engine.size();
  const std::vector<int> xs = DriveUntilStill(1.0 / 35);
  // The visitor drives off to the right, past x = 369.
  EXPECT_GT(xs.back(), 369);
  EXPECT_EQ(scene_.exited, 1);
  EXPECT_EQ(scene_.GetCarBitmap(), nullptr);
  EXPECT_EQ(sound_.engine.back(), "stop 0");
  // The engine is not started again after leaving begins.
  EXPECT_EQ(std::count(sound_.engine.begin() + static_cast<std::ptrdiff_t>(sent), sound_.engine.end(),
                       "start 0 0.8"),
            0);
  // Two seconds later the current car comes again.
  for (int i = 0; i < 15; ++i) scene_.UpdateCarAnimation(dt);
  EXPECT_FALSE(scene_.IsMoving());
  scene_.UpdateCarAnimation(dt);
  EXPECT_TRUE(scene_.IsMoving());
  EXPECT_EQ(scene_.GetCarX(), -320);
  EXPECT_NE(scene_.GetCarBitmap(), nullptr);
}

TEST_F(CarSceneTest, ADrivingOutCarStartsItsEngineThenBacksOut) {
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_STAYS);
  DriveUntilStill(1.0 / 35);
  CarBitmap* drawable = scene_.GetCarBitmap();
  sound_.engine.clear();
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_DRIVES_OUT);
  EXPECT_EQ(sound_.played, std::vector<int>{1});
  ASSERT_EQ(sound_.engine.size(), 3u);
  EXPECT_EQ(sound_.engine[2].substr(0, 7), "period ");
  EXPECT_EQ(sound_.engine[2].substr(sound_.engine[2].size() - 3), " 24");
  // The engine-start sound plays out (7827 samples at 11025 Hz) before the car moves.
  scene_.UpdateCarAnimation(0.5);
  scene_.UpdateCarAnimation(0.2);
  EXPECT_EQ(scene_.GetCarX(), 100);
  EXPECT_EQ(Count("start"), 0);
  scene_.UpdateCarAnimation(0.02);
  EXPECT_EQ(Count("start"), 1);
  const std::vector<int> xs = DriveUntilStill(1.0 / 35);
  EXPECT_LT(xs.back(), -319);
  // The first step backs out 2 px, and arriving back off screen counts as a second arrival.
  EXPECT_EQ(xs[0], 98);
  EXPECT_EQ(scene_.arrived, 2);
  // The same drawable is kept for the drive out.
  EXPECT_EQ(scene_.GetCarBitmap(), drawable);
  EXPECT_EQ(sound_.engine.back(), "stop 0");
}

TEST_F(CarSceneTest, LeavingTheSceneDropsTheCarAndStopsTheEngine) {
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_STAYS);
  // 0.1 s holds three 1/35 s ticks of 8 px, so the car is 24 px in. The second StartAnimateCar
  // keeps that position.
  scene_.UpdateCarAnimation(0.1);
  // A second car while the first is under way changes only the sound.
  auto other = std::make_shared<Car>(synthcar::MakeModel());
  other->SetMufflerRemoved(true);
  scene_.StartAnimateCar(other, nullptr, CarScene::MODE_STAYS);
  EXPECT_EQ(sound_.engine[sound_.engine.size() - 3], "muffler 1");
  EXPECT_EQ(scene_.GetCarX(), -320 + 24);
  scene_.OnSceneLeave();
  EXPECT_EQ(scene_.GetCarBitmap(), nullptr);
  EXPECT_FALSE(scene_.IsMoving());
  EXPECT_EQ(sound_.engine.back(), "stop 0");
  // Without a car drawable a stop asks nothing.
  scene_.StartCarExit();
  EXPECT_FALSE(scene_.IsLeaving());
  // A new start after leaving the scene begins again from −320.
  scene_.StartAnimateCar(car_, nullptr, CarScene::MODE_STAYS);
  EXPECT_TRUE(scene_.IsMoving());
  EXPECT_EQ(scene_.GetCarX(), -320);
}

}  // namespace
