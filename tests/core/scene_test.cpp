/*
 * Exercises the Scene base class through ProbeScene, which re-exports its protected members and
 * counts finished fades. The fade tests move the shared clock gameNow and call Update. The render
 * tests clear gRenderer, draw, and read the pixels back. The input tests send synthetic SDL events
 * to HandleEvent, which returns 1 or 0. They then check the HUD text and which zone actions ran.
 * The last test gives a scene its own SceneContext clock.
 */
#include "core/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "core_test_env.h"
#include "gfx/bitmap.h"
#include "support/recording_sound.h"
#include "ui/bubble.h"
#include "ui/dialog.h"
#include "ui/hud.h"

namespace {

// Opens the base class's members to the tests and counts the finished fades.
class ProbeScene : public Scene {
 public:
  using Scene::bubbles;
  using Scene::debugDraw;
  using Scene::dialog;
  using Scene::hud;
  using Scene::lastClickMs;
  using Scene::zones;

  // Calls the base first so its own handling still runs, then counts. The tests use the count to
  // see that the callback fires once per finished fade.
  void OnFadeDone() override {
    Scene::OnFadeDone();
    ++fadesDone;
  }
  int fadesDone = 0;
};

class SceneTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Init(false) starts the scene in FADE_IN with debug mode off, which the fade and F12 tests
    // rely on.
    scene.Init(false);
  }
  ProbeScene scene;
};

TEST_F(SceneTest, FadeInTakesSixteenStepsOf35Ms) {
  const uint64_t start = gameNow;
  ASSERT_EQ(scene.GetFadeState(), FADE_IN);
  // The level is elapsed/35, rounded down and capped at 15. For example, 70 ms gives 2 and 525 ms
  // gives 15. The state stays FADE_IN through 555 ms.
  for (uint64_t ms = 0; ms < 560; ms += 5) {
    gameNow = start + ms;
    scene.Update(5);
    ASSERT_EQ(scene.GetFadeLevel(), std::min<uint64_t>(ms / 35, 15)) << ms;
    ASSERT_EQ(scene.GetFadeState(), FADE_IN) << ms;
  }
  EXPECT_EQ(scene.fadesDone, 0);
  gameNow = start + 560;
  // At 560 ms, sixteen steps of 35 ms, the fade ends and OnFadeDone runs. A further Update does
  // not call it again.
  scene.Update(5);
  EXPECT_EQ(scene.GetFadeState(), FADE_SHOWN);
  EXPECT_EQ(scene.fadesDone, 1);
  scene.Update(5);
  EXPECT_EQ(scene.fadesDone, 1);
}

TEST_F(SceneTest, FadeOutReachesBlackAfter525Ms) {
  // The 1000 ms jump finishes the fade-in in one Update, so fadesDone is already 1 here and
  // reaches 2 after the fade-out.
  gameNow += 1000;
  scene.Update(0);
  ASSERT_EQ(scene.GetFadeState(), FADE_SHOWN);
  scene.StartFadeOut();
  const uint64_t start = gameNow;
  struct Case {
    uint64_t ms;
    int level;
    FadeState state;
  };
  // The fade-out level is 15 minus elapsed/35, rounded down. At 490 ms that is 15-14=1, and 524 ms
  // still gives 1. At 525 ms the fifteenth step lands, giving level 0 and FADE_HIDDEN.
  for (const Case& c : {Case{0, 15, FADE_OUT}, Case{34, 15, FADE_OUT}, Case{35, 14, FADE_OUT},
                        Case{490, 1, FADE_OUT}, Case{524, 1, FADE_OUT}, Case{525, 0, FADE_HIDDEN}}) {
    gameNow = start + c.ms;
    scene.Update(0);
    EXPECT_EQ(scene.GetFadeLevel(), c.level) << c.ms;
    EXPECT_EQ(scene.GetFadeState(), c.state) << c.ms;
  }
  EXPECT_EQ(scene.fadesDone, 2);
}

TEST_F(SceneTest, FadeDarkensTheFrameToItsLevel) {
  // The software renderer refuses the minimum blend mode, so this runs the alpha veil.
  struct Case {
    uint64_t ms;
    int maxValue;
  };
  const uint64_t start = gameNow;
  // At 0 ms the fade-in level is 0 and the white clear is fully hidden. At level 15 it shows
  // unchanged. The two checks accept a red value up to 2 below the mark.
  for (const Case& c : {Case{0, 0}, Case{8 * 35, 129}, Case{15 * 35, 255}}) {
    gameNow = start + c.ms;
    scene.Update(0);
    SDL_SetRenderDrawColor(gRenderer, 255, 255, 255, 255);
    SDL_RenderClear(gRenderer);
    scene.DrawFade();
    const SDL_Color p = PixelAt(5, 5);
    EXPECT_LE(p.r, c.maxValue) << c.ms;
    EXPECT_GE(p.r + 2, c.maxValue) << c.ms;
  }
}

TEST_F(SceneTest, RenderFrameDrawsTheSceneThroughItsTarget) {
  gameNow += 1000;
  scene.Update(0);
  SDL_SetRenderDrawColor(gRenderer, 255, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  // The red clear must be fully covered by the scene's black. The null-target check shows
  // RenderFrame leaves the default target selected.
  scene.RenderFrame();
  // No background picture: the scene's surface is opaque black over the whole target.
  const SDL_Color top = PixelAt(100, 50);
  EXPECT_EQ(top.r, 0);
  EXPECT_EQ(top.g, 0);
  EXPECT_EQ(top.b, 0);
  EXPECT_EQ(SDL_GetRenderTarget(gRenderer), nullptr);
}

TEST_F(SceneTest, HoverTextFollowsTheFirstZoneUnderThePointer) {
  // The disabled "hidden" zone comes first and covers both "small" and "big". Lookups skip it and
  // take the first enabled zone in list order, so (15,15) picks "small" although "big" also
  // contains it.
  scene.zones = {Zone("hidden", "Hidden", {0, 0, 100, 100}, false),
                 Zone("small", "Small", {10, 10, 10, 10}, true), Zone("big", "Big", {0, 0, 100, 100}, true),
                 Zone("empty", "", {200, 0, 10, 10}, true)};
  struct Case {
    int x, y;
    const char* zone;  // null: none
    std::string message;
  };
  // (150,150) is outside every zone, so "Big" from the case before stays. (100,100) sits exactly
  // on big's right and bottom edges (0+100), so it is outside, and the empty text left by (205,5)
  // stays.
  for (const Case& c :
       {Case{15, 15, "small", "Small"}, Case{50, 50, "big", "Big"}, Case{20, 20, "big", "Big"},
        Case{150, 150, nullptr, "Big"}, Case{205, 5, "empty", ""}, Case{100, 100, nullptr, ""}}) {
    SDL_Event e = MouseMotion(c.x, c.y);
    EXPECT_EQ(scene.HandleEvent(e), 0);
    // The motion alone sets the text; leaving every zone only clears the bar, the last text stays.
    EXPECT_EQ(scene.hud->GetMessage(), c.message) << c.x << "," << c.y;
    // ZoneAt follows the same first-enabled rule as the hover text.
    Zone* z = scene.ZoneAt(c.x, c.y);
    EXPECT_EQ(z ? z->id : std::string("none"), c.zone ? c.zone : "none") << c.x << "," << c.y;
  }
}

TEST_F(SceneTest, ClickReachesTheFirstEnabledZoneOnly) {
  std::vector<std::string> clicked;
  scene.zones = {Zone("off", "", {0, 0, 50, 50}, false), Zone("a", "", {0, 0, 50, 50}, true),
                 Zone("b", "", {0, 0, 50, 50}, true), Zone("edge", "", {50, 0, 10, 10}, true)};
  // Each lambda keeps its own copy of the id, so the record does not depend on the zone object.
  for (Zone& z : scene.zones) z.onClick = [&clicked, id = z.id] { clicked.push_back(id); };

  // The timestamps are 1000 ms apart, so the press spacing rule never drops one of these presses.
  SDL_Event press = MouseButton(true, 10, 10, 1000);
  EXPECT_EQ(scene.HandleEvent(press), 1);
  EXPECT_EQ(clicked, std::vector<std::string>{"a"});

  // Outside every zone (the right edge of "edge" is outside): consumed, nothing runs.
  SDL_Event outside = MouseButton(true, 60, 5, 2000);
  EXPECT_EQ(scene.HandleEvent(outside), 1);
  EXPECT_EQ(clicked.size(), 1u);

  // A right-button press is passed on and runs nothing.
  SDL_Event right = MouseButton(true, 10, 10, 3000, SDL_BUTTON_RIGHT);
  EXPECT_EQ(scene.HandleEvent(right), 0);
  EXPECT_EQ(clicked.size(), 1u);

  // The nav rects cover only enabled zones, in list order: a, b and edge. So the third starts at x
  // 50.
  std::vector<SDL_Rect> nav = scene.GetNavRects();
  ASSERT_EQ(nav.size(), 3u);
  EXPECT_EQ(nav[2].x, 50);
}

TEST_F(SceneTest, PressTooSoonAfterTheLastAcceptedOneIsIgnored) {
  int clicks = 0;
  scene.zones = {Zone("z", "", {0, 0, 320, 200}, true)};
  scene.zones[0].onClick = [&clicks] { ++clicks; };
  // An event is taken only if at least 200 ms have passed since the last taken one. 5150 is 150 ms
  // after 5000 and is dropped. 5250 is 250 ms after 5000, so a dropped event does not restart the
  // wait. 5449 is 199 ms after 5250 and is dropped. 5450 is exactly 200 ms and is taken.
  struct Case {
    bool down;
    uint32_t timestamp;
    int result;
    int clicks;
  };
  // The first click is always taken; a release counts as a click of its own.
  for (const Case& c : {Case{true, 5000, 1, 1}, Case{false, 5150, 0, 1}, Case{true, 5250, 1, 2},
                        Case{false, 5449, 0, 2}, Case{false, 5450, 1, 3}}) {
    SDL_Event e = MouseButton(c.down, 5, 5, c.timestamp);
    EXPECT_EQ(scene.HandleEvent(e), c.result) << c.timestamp;
    EXPECT_EQ(clicks, c.clicks) << c.timestamp;
  }
}

TEST_F(SceneTest, AZoneActionMayReplaceTheZones) {
  scene.zones = {Zone("z", "", {0, 0, 320, 200}, true)};
  bool ran = false;
  // The action empties and refills the very list in which HandleEvent found the zone. The event
  // must still report 1, and the new list must stand.
  scene.zones[0].onClick = [this, &ran] {
    scene.zones.clear();
    scene.zones.emplace_back("other", "", SDL_Rect{0, 0, 1, 1}, true);
    ran = true;
  };
  SDL_Event e = MouseButton(true, 5, 5, 100);
  EXPECT_EQ(scene.HandleEvent(e), 1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(scene.zones[0].id, "other");
}

TEST_F(SceneTest, ZoneLookupsByIdAndTheSharedEmptyZone) {
  // Both zones have id "a". The setters change only the first match, and an unknown id changes
  // nothing.
  scene.zones = {Zone("a", "A", {1, 2, 3, 4}, true), Zone("a", "second A", {0, 0, 9, 9}, true)};
  scene.SetZoneText("a", "new");
  scene.SetZoneRect("a", {5, 6, 7, 8});
  scene.SetZoneEnabled("a", false);
  scene.SetZoneText("missing", "x");
  EXPECT_EQ(scene.zones[0].text, "new");
  EXPECT_EQ(scene.zones[0].rect.w, 7);
  EXPECT_FALSE(scene.zones[0].enabled);
  EXPECT_EQ(scene.zones[1].text, "second A");
  EXPECT_EQ(scene.FindZone("missing"), nullptr);

  // Each miss logs a line and returns the same fallback zone. The rect written through first does
  // not make it contain (0,0) on the next call, so its rect is put back on each lookup.
  LogCapture log;
  Zone& first = scene.GetZone("missing");
  first.rect = {0, 0, 320, 200};
  Zone& second = scene.GetZone("missing");
  EXPECT_EQ(&first, &second);
  EXPECT_FALSE(second.Contains(0, 0));
  EXPECT_TRUE(second.enabled);
  EXPECT_EQ(log.Count("Scene::GetZone: Zone not found: missing"), 2);
}

TEST(ZoneTest, ContainsExcludesRightAndBottomEdgesAndCopesWithHugeRects) {
  const Zone z("z", "", {10, 20, 5, 5}, true);
  EXPECT_TRUE(z.Contains(10, 20));
  EXPECT_TRUE(z.Contains(14, 24));
  EXPECT_FALSE(z.Contains(15, 24));
  EXPECT_FALSE(z.Contains(14, 25));
  EXPECT_FALSE(z.Contains(9, 20));
  // The right edge, 2147483000+2147483000, is past INT_MAX. Yet 2147483600 is inside and 0 is
  // outside, so the edge check does not wrap around.
  const Zone huge("huge", "", {2147483000, 0, 2147483000, 10}, true);
  EXPECT_TRUE(huge.Contains(2147483600, 5));
  EXPECT_FALSE(huge.Contains(0, 5));
}

TEST_F(SceneTest, AShownDialogTakesTheEventsAndHidesTheBubbles) {
  bool clicked = false;
  scene.zones = {Zone("z", "Zone", {0, 0, 320, 200}, true)};
  scene.zones[0].onClick = [&clicked] { clicked = true; };
  Bubble bubble("Hello", 0, true);
  scene.bubbles.push_back(&bubble);
  DialogConfig config;
  config.rect = {50, 50, 100, 100};
  Dialog dialog(config);
  // Showing the dialog through the scene also hides the scene's bubble.
  scene.SetDialog(&dialog);
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_FALSE(bubble.IsVisible());
  EXPECT_EQ(scene.GetDialog(), &dialog);

  SDL_Event motion = MouseMotion(60, 60);
  // While the dialog is shown, motion returns 1 and no zone text reaches the HUD. The press below
  // does not run the zone's action.
  EXPECT_EQ(scene.HandleEvent(motion), 1);
  EXPECT_EQ(scene.hud->GetMessage(), "");
  SDL_Event press = MouseButton(true, 60, 60, 500);
  scene.HandleEvent(press);
  EXPECT_FALSE(clicked);

  // A hidden dialog no longer stands in the way; clearing the slot touches nothing else.
  dialog.Hide();
  // Once hidden, motion is passed on again and the zone's text returns.
  EXPECT_EQ(scene.HandleEvent(motion), 0);
  EXPECT_EQ(scene.hud->GetMessage(), "Zone");
  scene.SetDialog(nullptr);
  EXPECT_EQ(scene.GetDialog(), nullptr);
}

TEST_F(SceneTest, DebugModeTogglesWithF12AndOutlinesTheZones) {
  SDL_Event f12{};
  f12.type = SDL_KEYDOWN;
  f12.key.keysym.sym = SDLK_F12;
  EXPECT_EQ(scene.HandleEvent(f12), 0);  // not initialised in debug mode

  ProbeScene debugScene;
  debugScene.Init(true);
  debugScene.zones = {Zone("off", "", {0, 0, 10, 10}, false)};
  // The overlay option is shared state, so it is put back to false at the end.
  bool& option = GetState().GetAssetManager().debug_show_zone_overlays;
  option = true;
  // The 1000 ms jump ends the fade-in, so the frame is drawn at full brightness.
  gameNow += 1000;
  debugScene.Update(0);
  debugScene.RenderFrame();
  // A disabled zone is outlined too: translucent yellow over the black scene.
  SDL_Color p = PixelAt(5, 5);
  // Yellow at about half opacity over black reads close to 128 in red and green. (15,15) is
  // outside the 10x10 zone and stays black.
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_NEAR(p.g, 128, 2);
  EXPECT_EQ(p.b, 0);
  EXPECT_EQ(PixelAt(15, 15).r, 0);

  // In a debug scene F12 is consumed and turns debugDraw off, so the next frame draws no outline.
  EXPECT_EQ(debugScene.HandleEvent(f12), 1);
  EXPECT_FALSE(debugScene.debugDraw);
  debugScene.RenderFrame();
  EXPECT_EQ(PixelAt(5, 5).r, 0);
  option = false;
}

TEST_F(SceneTest, DrawablesByName) {
  Bitmap a(1, 1, 32);
  Bitmap b(1, 1, 32);
  // A second AddDrawable under the same name leaves the first pointer. SetDrawable replaces an
  // entry or adds a new one, and an unknown name gives null.
  scene.AddDrawable("car", &a);
  scene.AddDrawable("car", &b);
  EXPECT_EQ(scene.GetDrawable("car"), &a);
  scene.SetDrawable("car", &b);
  scene.SetDrawable("sign", &a);
  EXPECT_EQ(scene.GetDrawable("car"), &b);
  EXPECT_EQ(scene.GetDrawable("sign"), &a);
  EXPECT_EQ(scene.GetDrawable("none"), nullptr);
}

TEST_F(SceneTest, DebugRowsAndPanel) {
  scene.zones = {Zone("z", "", {0, 0, 1, 1}, true)};
  std::vector<DebugPanel> panels = scene.GetDebugPanels();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].title, "Scene");
  ASSERT_EQ(panels[0].rows.size(), 5u);
  // Row 0 holds the dynamic type name, here the subclass's.
  EXPECT_NE(panels[0].rows[0].value.find("ProbeScene"), std::string::npos);
  EXPECT_EQ(panels[0].rows[1].label, "zones");
  EXPECT_EQ(panels[0].rows[1].value, "1");
  ASSERT_EQ(panels[0].toggles.size(), 1u);
  EXPECT_EQ(panels[0].toggles[0].label, "Show zone overlays");
  EXPECT_NE(panels[0].toggles[0].flag, nullptr);
}

}  // namespace

// A scene given its own context works from it alone: its clock drives the fade while the game clock
// stands, and nothing of the running game is needed.
TEST_F(CoreTest, ASceneRunsOnTheContextItIsGiven) {
  uint64_t ownClock = 50000;
  RecordingSound sound;
  SceneContext context;
  context.clock = [&ownClock] { return ownClock; };
  context.sound = &sound;
  ProbeScene scene;
  // From here the fade reads context.clock, so moving gameNow by 10 s leaves the level at 0. Four
  // 35 ms steps on the scene's own clock give level 4.
  scene.Init(context, false);
  EXPECT_EQ(scene.GetContext().sound, &sound);
  ASSERT_EQ(scene.GetFadeState(), FADE_IN);
  gameNow += 10000;
  scene.Update(0);
  EXPECT_EQ(scene.GetFadeLevel(), 0);
  ownClock += 35 * 4;
  scene.Update(0);
  EXPECT_EQ(scene.GetFadeLevel(), 4);
  // 1000 ms more passes the 560 ms end of the fade-in.
  ownClock += 1000;
  scene.Update(0);
  EXPECT_EQ(scene.GetFadeState(), FADE_SHOWN);
}
