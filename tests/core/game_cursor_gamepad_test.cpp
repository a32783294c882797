// The virtual cursor driven by a virtual controller: its events reach a scene that records them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_cursor.h"
#include "core/gamepad.h"
#include "core/scene.h"
#include "core_test_env.h"
#include "support/virtual_pad.h"
#include "ui/dialog.h"
#include "ui/list_dialog.h"
#include "ui/on_screen_keyboard.h"

namespace {

// Writes every event it gets as "move x,y", "down x,y", "up x,y", "keydown 27", "keyup 27" or
// "text Q", then handles it as any scene does.
class RecordingScene : public Scene {
 public:
  using Scene::zones;
  int HandleEvent(SDL_Event& e) override {
    switch (e.type) {
      case SDL_MOUSEMOTION:
        log.push_back("move " + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        EXPECT_EQ(e.button.clicks, 1);
        EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT);
        log.push_back(std::string(e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                      std::to_string(e.button.x) + "," + std::to_string(e.button.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        log.push_back(std::string(e.type == SDL_KEYDOWN ? "keydown " : "keyup ") +
                      std::to_string(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        log.push_back(std::string("text ") + e.text.text);
        break;
      default:
        break;
    }
    return Scene::HandleEvent(e);
  }
  bool ShowsCursor() override { return showsCursor; }

  std::vector<std::string> log;
  bool showsCursor = true;
};

class GameCursorGamepadTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    pad_ = std::make_unique<padtest::VirtualPad>("Test Pad");
    Gamepad::Open();
    ASSERT_TRUE(Gamepad::IsOpen());
    scene.Init(false);
    GameCursor::ResetGamepadState();
    OnScreenKeyboard::ResetForTest();
    SDL_StopTextInput();
    PutPointer(100, 100);
  }
  void TearDown() override {
    SDL_StopTextInput();
    GameCursor::SetUnusedKeyHandler(nullptr);
    GameCursor::SetGamepadMode(false);
    GameCursor::ResetGamepadState();
    Gamepad::Close();
    pad_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    CoreTest::TearDown();
  }

  static void PutPointer(int x, int y) {
    GameCursor::UpdateInputMode(MouseMotion(x, y));
    GameCursor::SetGamepadMode(true);
  }
  // One frame of the main loop at game time now (ms): the controller is read, then the cursor runs.
  void Frame(uint64_t now, unsigned long dt = 16) {
    gameNow = now;
    SDL_GameControllerUpdate();
    Gamepad::Poll();
    GameCursor::UpdateGamepad(&scene, dt);
  }
  // A button pressed in one frame and let go in the next.
  void Tap(int button, uint64_t now) {
    pad_->SetButton(button, true);
    Frame(now);
    pad_->SetButton(button, false);
    Frame(now + 16);
  }
  void Zones(const std::vector<SDL_Rect>& rects) {
    scene.zones.clear();
    for (const SDL_Rect& r : rects) scene.zones.emplace_back("z", "", r, true);
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(scene.log);
    return out;
  }
  static SDL_Point Pointer() { return {GameCursor::GetRect().x, GameCursor::GetRect().y}; }

  std::unique_ptr<padtest::VirtualPad> pad_;
  RecordingScene scene;
};

using Log = std::vector<std::string>;

TEST_F(GameCursorGamepadTest, HeldDPadStepsAtOnceThenEvery200Ms) {
  // A row of targets to the right, centres 40 apart.
  Zones({{130, 90, 20, 20}, {170, 90, 20, 20}, {210, 90, 20, 20}, {250, 90, 20, 20}});
  pad_->SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame(1000);
  EXPECT_EQ(Pointer().x, 140);
  EXPECT_EQ(TakeLog(), Log{"move 140,100"});
  Frame(1100);
  Frame(1200);
  EXPECT_EQ(Pointer().x, 140);
  Frame(1201);
  EXPECT_EQ(Pointer().x, 180);
  // Let go and press again at once: a new step without waiting.
  pad_->SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  Frame(1210);
  pad_->SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame(1220);
  EXPECT_EQ(Pointer().x, 220);
  EXPECT_EQ(GameCursor::GetGamepadDebugState().lastAction, "D-pad RIGHT");
}

TEST_F(GameCursorGamepadTest, NoTargetThatWayLeavesThePointer) {
  // Straight above and below, and on the pointer's own row to the left: nothing to the right.
  Zones({{90, 20, 20, 20}, {90, 160, 20, 20}, {20, 90, 20, 20}});
  pad_->SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame(1000);
  EXPECT_EQ(Pointer().x, 100);
  EXPECT_EQ(Pointer().y, 100);
  // The first frame in gamepad mode announces the pointer once; nothing after that.
  EXPECT_EQ(TakeLog(), Log{"move 100,100"});
  Frame(1300);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameCursorGamepadTest, StickMovesAt160PixelsASecondAndDropsFractions) {
  Frame(1000);
  TakeLog();
  // 20384 reads as just over half.
  pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 20384);
  Frame(1100, 100);
  EXPECT_EQ(Pointer().x, 108);
  EXPECT_EQ(TakeLog(), Log{"move 108,100"});
  EXPECT_EQ(GameCursor::GetGamepadDebugState().lastAction, "Analog 50,0");
  // 0.8 pixels a frame: the fractions add up.
  Frame(1110, 10);
  Frame(1120, 10);
  Frame(1130, 10);
  EXPECT_EQ(Pointer().x, 110);
  // Centred: the leftover 0.4 is dropped, so one more 0.8 step does not move the pointer.
  pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frame(1140, 10);
  pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 20384);
  Frame(1150, 10);
  EXPECT_EQ(Pointer().x, 110);
  // Inside the dead zone nothing moves; up and left run to the screen's edge.
  pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 8000);
  Frame(1160, 1000);
  EXPECT_EQ(Pointer().x, 110);
  pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Frame(3000, 2000);
  EXPECT_EQ(Pointer().x, 0);
  EXPECT_EQ(Pointer().y, 0);
}

TEST_F(GameCursorGamepadTest, EachButtonReachesTheSceneAsItsEvent) {
  Zones({{40, 40, 20, 20}, {110, 110, 20, 20}});
  Frame(1000);
  TakeLog();
  struct Case {
    int button;
    Log events;
    const char* action;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {"down 100,100", "up 100,100"}, "A (click)"},
      {SDL_CONTROLLER_BUTTON_B, {"keydown 27", "keyup 27"}, "B (back)"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {"keyup 103"}, "LB (garage)"},
      {SDL_CONTROLLER_BUTTON_Y, {"keyup 100"}, "Y (diner)"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {"keydown 13", "keyup 13"}, "RB (enter)"},
      // A snap moves the pointer; the next frame announces it.
      {SDL_CONTROLLER_BUTTON_X, {"move 120,120"}, "X (snap to zone)"},
      {SDL_CONTROLLER_BUTTON_START, {}, "X (snap to zone)"},
      {SDL_CONTROLLER_BUTTON_BACK, {}, "X (snap to zone)"},
  };
  uint64_t now = 2000;
  for (const Case& c : cases) {
    Tap(c.button, now);
    now += 1000;
    EXPECT_EQ(TakeLog(), c.events) << c.button;
    EXPECT_EQ(GameCursor::GetGamepadDebugState().lastAction, c.action) << c.button;
  }
  // Over a zone, A clicks it.
  int clicked = 0;
  scene.zones[1].onClick = [&clicked] { ++clicked; };
  Tap(SDL_CONTROLLER_BUTTON_A, now);
  EXPECT_EQ(clicked, 1);
}

TEST_F(GameCursorGamepadTest, AnEscapeTheSceneLeavesGoesToTheMainLoop) {
  std::vector<SDL_Keycode> unused;
  GameCursor::SetUnusedKeyHandler([&unused](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) unused.push_back(e.key.keysym.sym);
  });
  Frame(1000);
  Tap(SDL_CONTROLLER_BUTTON_B, 2000);
  EXPECT_EQ(unused, std::vector<SDL_Keycode>{SDLK_ESCAPE});
  // A shown dialog takes Escape itself.
  int closed = 0;
  DialogConfig config;
  config.rect = {50, 50, 100, 50};
  config.onClose = [&closed] { ++closed; };
  Dialog dialog(config);
  scene.SetDialog(&dialog);
  Tap(SDL_CONTROLLER_BUTTON_B, 3000);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(unused.size(), 1u);
  scene.SetDialog(nullptr);
}

TEST_F(GameCursorGamepadTest, ListDialogRowsFollowTheDPadAndAPicksARow) {
  DialogConfig config;
  config.rect = {0, 0, 320, 200};
  ButtonConfig ok;
  ok.rect = {127, 182, 66, 16};
  ok.id = 0;
  config.buttons = {ok};
  int pressed = -1;
  config.onButtonPressed = [&pressed](int id) { pressed = id; };
  ListDialogConfig list;
  list.items = {"one", "two", "three"};
  list.listRect = {6, 20, 289, 54};
  list.rowHeight = 18;
  list.activateOnClick = true;
  int chosen = -1;
  list.onSelect = [&chosen](int row) { chosen = row; };
  ListDialog dialog(config, list);
  scene.SetDialog(&dialog);
  Frame(1000);
  TakeLog();

  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2000);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 3000);
  EXPECT_EQ(dialog.GetSelectedIndex(), 1);
  // The pointer sits at the right end of the chosen row, away from every button.
  EXPECT_EQ(Pointer().x, 6 + 289 - 2);
  EXPECT_EQ(Pointer().y, 38);
  Tap(SDL_CONTROLLER_BUTTON_A, 4000);
  EXPECT_EQ(GameCursor::GetGamepadDebugState().lastAction, "A (pick row)");
  EXPECT_EQ(chosen, 1);
  // Left and right jump between the dialog's buttons; A over one clicks it, row or no row.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 5000);
  Tap(SDL_CONTROLLER_BUTTON_X, 6000);
  EXPECT_EQ(Pointer().x, 160);
  EXPECT_EQ(Pointer().y, 190);
  Tap(SDL_CONTROLLER_BUTTON_A, 7000);
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(GameCursor::GetGamepadDebugState().lastAction, "A (click)");
  scene.SetDialog(nullptr);
}

TEST_F(GameCursorGamepadTest, WhileTheSceneTakesTextTheKeyboardTypes) {
  Zones({{140, 20, 40, 20}});
  SDL_StartTextInput();
  Frame(1000);
  // A types the top-left key; LB puts the keyboard away instead of sending 'g', and brings it back.
  Tap(SDL_CONTROLLER_BUTTON_A, 2000);
  Tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 3000);
  EXPECT_FALSE(OnScreenKeyboard::IsWanted());
  Tap(SDL_CONTROLLER_BUTTON_BACK, 4000);
  EXPECT_TRUE(OnScreenKeyboard::IsWanted());
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 5000);
  Tap(SDL_CONTROLLER_BUTTON_A, 6000);
  // Between the two, the pointer was shown for a frame and announced.
  EXPECT_EQ(TakeLog(), (Log{"text 1", "move 100,100", "text Q"}));
  // Up from the second row moves the highlight; up from the top row puts the keyboard away and
  // snaps the pointer to the nearest target.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP, 7000);
  EXPECT_TRUE(OnScreenKeyboard::IsWanted());
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP, 8000);
  EXPECT_FALSE(OnScreenKeyboard::IsWanted());
  EXPECT_EQ(Pointer().x, 160);
  EXPECT_EQ(Pointer().y, 30);
  EXPECT_EQ(TakeLog(), Log{"move 160,30"});
}

TEST_F(GameCursorGamepadTest, TheQuitDialogTakesTheControllerToo) {
  bool open = true;
  bool quit = false;
  DialogConfig config;
  config.rect = {80, 77, 160, 46};
  ButtonConfig yes;
  yes.rect = {88, 101, 66, 16};
  yes.id = 0;
  yes.isDefault = true;
  ButtonConfig no;
  no.rect = {166, 101, 66, 16};
  no.id = 1;
  no.isCancel = true;
  config.buttons = {yes, no};
  config.onButtonPressed = [&](int id) {
    open = false;
    quit = id == 0;
  };
  Dialog dialog(config);
  dialog.Show();
  PutPointer(130, 100);
  auto frame = [&](uint64_t now) {
    gameNow = now;
    SDL_GameControllerUpdate();
    Gamepad::Poll();
    GameCursor::UpdateGamepadInDialog(&dialog, 16);
  };
  pad_->SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  frame(1000);
  pad_->SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  frame(1016);
  EXPECT_EQ(Pointer().x, 199);
  pad_->SetButton(SDL_CONTROLLER_BUTTON_A, true);
  frame(2000);
  EXPECT_FALSE(open);
  EXPECT_FALSE(quit);
  pad_->SetButton(SDL_CONTROLLER_BUTTON_A, false);
  frame(2016);
  open = true;
  pad_->SetButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  frame(3000);
  EXPECT_FALSE(open);
  EXPECT_TRUE(quit);
  EXPECT_TRUE(scene.log.empty());
}

TEST_F(GameCursorGamepadTest, NothingHappensOutsideGamepadModeOrWithTheCursorHidden) {
  Zones({{130, 90, 20, 20}});
  GameCursor::SetGamepadMode(false);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1000);
  scene.showsCursor = false;
  GameCursor::SetGamepadMode(true);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2000);
  EXPECT_EQ(Pointer().x, 100);
  EXPECT_TRUE(scene.log.empty());
  EXPECT_TRUE(GameCursor::GetGamepadDebugState().connected);

  scene.showsCursor = true;
  Tap(SDL_CONTROLLER_BUTTON_Y, 3000);
  const std::vector<DebugRow> rows = GameCursor::GetGamepadDebugRows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].value, "Test Pad");
  EXPECT_EQ(rows[1].value, "yes");
  EXPECT_EQ(rows[2].value, "100, 100");
  EXPECT_EQ(rows[3].value, "X=0% Y=0%");
  EXPECT_EQ(rows[4].value, "none");
  EXPECT_EQ(rows[5].value, "Y (diner)");
  EXPECT_EQ(GameCursor::GetGamepadDebugLines()[0], "=== GAMEPAD DEBUG ===");
  EXPECT_EQ(GameCursor::GetGamepadDebugLines()[6], "last action: Y (diner)");
}

}  // namespace
