#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_manager.h"
#include "core/scene_pad.h"
#include "core/window.h"
#include "garage_test_env.h"
#include "race/sim/race_options.h"
#include "support/recording_players.h"
#include "ui/button.h"
#include "ui/list_dialog.h"
#include "ui/settings_dialog.h"
#include "ui/ui_services.h"

namespace {

std::string Label(const Dialog* dialog, int id) {
  for (const Button* b : dialog->GetButtons()) {
    if (b->GetId() == id) return b->GetLabel();
  }
  return "?";
}

class GarageDialogTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    config_ = AssetManager::GetConfigFilePath();
    ASSERT_FALSE(config_.empty());
    std::filesystem::remove(config_);
  }
  void TearDown() override {
    GarageTest::TearDown();
    std::filesystem::remove(config_);
    hmrace::SetRaceSpeed(12);
    // The video page's changes are the process's: none may reach the tests after this one.
    ResetWindowSettingsForTest();
  }

  std::shared_ptr<Car> Own(const std::string& name) {
    CarModel model = synthcar::MakeModel();
    model.name = name;
    auto car = std::make_shared<Car>(model);
    car->SetAllCarburetors(Part());
    career_.AddOwnedCar(car);
    return car;
  }

  std::filesystem::path config_;
  CallLog log_;
};

TEST_F(GarageDialogTest, TheCarListSortsByByteOrderAndSwitchesWithAReverseOut) {
  Make(0, ART_AMIGA);
  const auto c = Own("Cobra");
  const auto a = Own("Ace");
  const auto lower = Own("aardvark");
  const auto b = Own("Bel Air");
  Settle();
  ClickZone("select_car");
  std::vector<std::string> names;
  for (const auto& car : garage_->GetCarListCars()) names.push_back(car->GetModelRef().name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Ace", "Bel Air", "Cobra", car_->GetModelRef().name, "aardvark"}));
  ASSERT_TRUE(garage_->GetCarListDialog()->IsShown());

  // Opening again makes new swatches; the old ones are gone from the rows first.
  garage_->OpenCarList();
  gameNow += 29;
  garage_->RenderFrame();
  garage_->RenderFrame();
  garage_->GetCarListDialog()->SetSelected(1);
  garage_->GetCarListDialog()->NotifyButton(0);
  EXPECT_FALSE(garage_->GetCarListDialog()->IsShown());
  // The parked car backs out first and stays current until it is gone.
  EXPECT_TRUE(garage_->IsMoving());
  EXPECT_EQ(career_.GetCurrentCarRef(), car_);
  Settle();
  EXPECT_EQ(career_.GetCurrentCarRef(), b);
  EXPECT_FALSE(garage_->IsMoving());
  EXPECT_EQ(garage_->GetCarX(), garage_->GetCarParkPosition().first);
}

TEST_F(GarageDialogTest, WithoutACurrentCarTheChosenOneDrivesInAtOnce) {
  Make(0, ART_AMIGA, false);
  const auto a = Own("Ace");
  Settle();
  ClickZone("select_car");
  garage_->ListDialog(0);
  EXPECT_EQ(career_.GetCurrentCarRef(), a);
  EXPECT_TRUE(garage_->IsMoving());
  EXPECT_LT(garage_->GetCarX(), 0);
}

TEST_F(GarageDialogTest, MenuEntriesReachTheirScenesAndModes) {
  Make(0, ART_AMIGA);
  std::vector<std::pair<int, int>> configured;
  SceneContext context = garage_->GetContext();
  context.configureSaveLoad = [&](int mode, int back) { configured.emplace_back(mode, back); };
  garage_->Init(context, false);
  Settle();

  ClickZone("menu");
  Dialog* menu = garage_->GetGameMenuDialog();
  ASSERT_TRUE(menu->IsShown());
  menu->NotifyButton(0);
  menu->NotifyButton(1);
  menu->NotifyButton(2);
  EXPECT_EQ(configured, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}}));
  EXPECT_EQ(switched_, (std::vector<int>{9, 9, 7}));

  SDL_FlushEvent(SDL_QUIT);
  menu->NotifyButton(3);
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
  SDL_FlushEvent(SDL_QUIT);

  garage_->SetDialog(menu);
  menu->NotifyButton(5);
  EXPECT_FALSE(menu->IsShown());
  ASSERT_TRUE(garage_->GetOptionsDialog()->IsShown());
  // The options' "Forget it" comes back to the same menu.
  garage_->GetOptionsDialog()->NotifyButton(5);
  EXPECT_EQ(garage_->GetDialog(), menu);
  EXPECT_TRUE(menu->IsShown());
}

// Game menu, "Options", "Settings" on a controller: the D-pad selects a row and puts the pointer on it,
// and A clicks that row, which flips the option and leaves the page open, as A does where the stick
// points; RB (Enter) presses "Save" and B (Escape) "Forget it", which puts back what was flipped. With
// the keys, Up and Down only move the selection and Enter presses "Save".
TEST_F(GarageDialogTest, OnTheSettingsPageThePadClicksRowsAndEnterSaves) {
  Make(0, ART_AMIGA);
  UiServices services;
  services.assets = assets_.get();
  SetUiServices(services);
  Settle();
  ClickZone("menu");
  garage_->GetGameMenuDialog()->NotifyButton(5);
  ::ListDialog* page = nullptr;
  auto open = [&] {
    garage_->GetOptionsDialog()->NotifyButton(8);
    page = dynamic_cast<::ListDialog*>(garage_->GetDialog());
    return page && page->IsShown();
  };
  auto backAtOptions = [&] {
    return !page->IsShown() && garage_->GetDialog() == garage_->GetOptionsDialog() &&
           garage_->GetOptionsDialog()->IsShown();
  };
  bool& skipIntro = assets_->SkipIntro();
  bool& analog = GetSetting(3);
  bool& smooth = GetSetting(7);
  skipIntro = false;
  const bool analogBefore = analog;
  const bool smoothBefore = smooth;
  ScenePad pad(garage_.get(), &gameNow);
  ScenePad::PutPointer(160, 100);
  pad.Frame();

  ASSERT_TRUE(open());
  // Down to row 4, "Skip intro", flipping nothing on the way; A flips it.
  for (int i = 0; i < 5; ++i) pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(page->GetSelectedIndex(), 4);
  EXPECT_FALSE(skipIntro);
  pad.Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(skipIntro);
  EXPECT_TRUE(page->IsShown());
  // The stick takes the pointer three rows down, to "Interpolate": A flips that row, not row 4.
  pad.Push(0, 32767, 375);
  ASSERT_EQ(page->ItemAt(ScenePad::Pointer().x, ScenePad::Pointer().y), 7);
  pad.Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(smooth, !smoothBefore);
  EXPECT_TRUE(skipIntro);
  EXPECT_TRUE(page->IsShown());
  pad.Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_TRUE(backAtOptions());
  EXPECT_TRUE(skipIntro);
  EXPECT_EQ(smooth, !smoothBefore);
  EXPECT_EQ(AssetManager::ReadConfigFile()["skip_intro"], "1");

  // The keys: through "Skip intro" and back up to "Analog steering", then Enter.
  ASSERT_TRUE(open());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  for (SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_RETURN}) {
    key.key.keysym.sym = k;
    garage_->HandleEvent(key);
    if (k == SDLK_UP) {
      EXPECT_EQ(page->GetSelectedIndex(), 3);
    }
  }
  EXPECT_TRUE(backAtOptions());
  EXPECT_EQ(analog, analogBefore);
  EXPECT_TRUE(skipIntro);

  // B leaves through "Forget it": "Skip intro", flipped off with A, is on again.
  ASSERT_TRUE(open());
  for (int i = 0; i < 5; ++i) pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(skipIntro);
  pad.Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(backAtOptions());
  EXPECT_TRUE(skipIntro);
  EXPECT_EQ(AssetManager::ReadConfigFile()["skip_intro"], "1");
}

// The video page: a click on a row applies that size and writes it, and so does A on the row the D-pad
// selected, where the pointer lands on the list's zone; a click on the 4:3 box flips it and writes the
// version's key. Up and Down only move the selected size, and Enter and B leave through "Forget it".
// The controls page, whose rows do nothing: A with the pointer on the row the D-pad selected is
// Enter, which leaves through "Forget it".
TEST_F(GarageDialogTest, TheVideoPageWorksItsRowsOnAClickOrAAndEnterLeavesItAndTheControlsPage) {
  SetWindowScale(1);
  // As start-up does for the Amiga version.
  LoadAspectSetting(false);
  ASSERT_GE(GetLargestWindowScale(), 2) << "the test display fits two sizes";
  Make(0, ART_AMIGA);
  Settle();
  ClickZone("menu");
  garage_->GetGameMenuDialog()->NotifyButton(5);
  auto backAtOptions = [&](const Dialog* page) {
    return !page->IsShown() && garage_->GetDialog() == garage_->GetOptionsDialog() &&
           garage_->GetOptionsDialog()->IsShown();
  };
  // Every change rebuilds the page at the next frame.
  auto rebuilt = [&] {
    gameNow += 29;
    garage_->RenderFrame();
    ::ListDialog* page = garage_->GetVideoDialog();
    return page && page->IsShown() && garage_->GetDialog() == page ? page : nullptr;
  };
  auto click = [&](const SDL_Rect& r) {
    Click(r.x + r.w / 2, r.y + r.h / 2);
    SDL_Event up = MouseButton(false, r.x + r.w / 2, r.y + r.h / 2, static_cast<uint32_t>(gameNow));
    garage_->HandleEvent(up);
  };

  garage_->GetOptionsDialog()->NotifyButton(12);
  ::ListDialog* video = garage_->GetVideoDialog();
  ASSERT_TRUE(video && video->IsShown());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_DOWN;
  garage_->HandleEvent(key);
  EXPECT_EQ(video->GetSelectedIndex(), 1);
  key.key.keysym.sym = SDLK_RETURN;
  garage_->HandleEvent(key);
  EXPECT_TRUE(backAtOptions(video));
  EXPECT_EQ(GetWindowScale(), 1);
  EXPECT_EQ(AssetManager::ReadConfigFile().count("window_scale"), 0u);

  // The pad: A on the second size, where the D-pad put the pointer.
  garage_->GetOptionsDialog()->NotifyButton(12);
  video = garage_->GetVideoDialog();
  ASSERT_TRUE(video && video->IsShown());
  ScenePad pad(garage_.get(), &gameNow);
  ScenePad::PutPointer(160, 100);
  pad.Frame();
  pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(video->GetSelectedIndex(), 1);
  ASSERT_EQ(video->ItemAt(ScenePad::Pointer().x, ScenePad::Pointer().y), 1);
  pad.Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(GetWindowScale(), 2);
  EXPECT_EQ(AssetManager::ReadConfigFile()["window_scale"], "2");
  ASSERT_NE(video = rebuilt(), nullptr) << "A on a row leaves the page open";
  EXPECT_EQ(video->GetSelectedIndex(), 1);

  // The mouse: back to the first size, then the 4:3 box.
  click(video->GetItemRect(0));
  EXPECT_EQ(GetWindowScale(), 1);
  EXPECT_EQ(AssetManager::ReadConfigFile()["window_scale"], "1");
  ASSERT_NE(video = rebuilt(), nullptr);
  EXPECT_EQ(video->GetSelectedIndex(), 0);
  ASSERT_NE(video->GetZone("aspect"), nullptr);
  click(video->GetZone("aspect")->GetRect());
  EXPECT_TRUE(IsAspect43());
  EXPECT_EQ(AssetManager::ReadConfigFile()["aspect_ratio_4_3_amiga"], "1");
  EXPECT_EQ(AssetManager::ReadConfigFile().count("aspect_ratio_4_3_dos"), 0u);
  ASSERT_NE(video = rebuilt(), nullptr);
  pad.Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(backAtOptions(video));

  garage_->GetOptionsDialog()->NotifyButton(7);
  auto* controls = dynamic_cast<::ListDialog*>(garage_->GetDialog());
  ASSERT_TRUE(controls && controls->IsShown());
  pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(controls->GetSelectedIndex(), 0);
  ASSERT_EQ(controls->ItemAt(ScenePad::Pointer().x, ScenePad::Pointer().y), 0);
  pad.Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(backAtOptions(controls));
}

TEST_F(GarageDialogTest, RaceSpeedIsWrittenToTheConfigurationAtOnce) {
  hmrace::SetRaceSpeed(12);
  Make(0, ART_AMIGA);
  garage_->InitOptionsDialog();
  garage_->SetDialog(garage_->GetOptionsDialog());
  garage_->GetOptionsDialog()->NotifyButton(9);
  EXPECT_EQ(AssetManager::ReadConfigFile()["race_speed"], "13");
  gameNow += 29;
  garage_->RenderFrame();
  EXPECT_TRUE(garage_->GetOptionsDialog()->IsShown());
  for (int i = 0; i < 10; ++i) garage_->GetOptionsDialog()->NotifyButton(10);
  EXPECT_EQ(AssetManager::ReadConfigFile()["race_speed"], "6");
  const SDL_Rect r = garage_->GetOptionsDialog()->GetButtons().back()->GetRect();
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{189, 132, 66, 16}));
}

// The "Sound" row says why there is no sound, a muted run or no device, and then opens nothing.
TEST_F(GarageDialogTest, TheSoundRowSaysWhyThereIsNoSound) {
  struct Reset {
    ~Reset() { AudioManager::SetOutputFailed(false); }
  } reset;
  const struct {
    bool facade, outputFailed;
    std::string text;
  } cases[] = {
      {true, false, "Volume, soundtrack and engine sound"},
      {false, false, "Game is in muted mode (--mute)"},
      {false, true, "No sound device could be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    AudioManager::SetOutputFailed(c.outputFailed);
    if (c.facade) audio_ = NewRecordingAudio(log_, true);
    Make(0, ART_AMIGA);
    garage_->InitOptionsDialog();
    garage_->SetDialog(garage_->GetOptionsDialog());
    Dialog* options = garage_->GetOptionsDialog();
    ASSERT_NE(options->GetZone("sound"), nullptr);
    EXPECT_EQ(options->GetZone("sound")->GetText(), c.text);
    options->NotifyButton(11);
    EXPECT_EQ(garage_->GetSoundDialog() != nullptr && garage_->GetSoundDialog()->IsShown(), c.facade);
    EXPECT_EQ(options->IsShown(), !c.facade);
  }
}

TEST_F(GarageDialogTest, TheEngineSoundCycleStepsPastASourceThatCannotStart) {
  PlayerSetup setup;
  setup.adlibEngine = false;
  audio_ = NewRecordingAudio(log_, true, setup);
  Make(1, ART_AMIGA);
  garage_->InitSoundDialog();
  garage_->SetDialog(garage_->GetSoundDialog());
  std::vector<std::string> labels{Label(garage_->GetSoundDialog(), 5)};
  for (int i = 0; i < 3; ++i) {
    garage_->GetSoundDialog()->NotifyButton(5);
    gameNow += 29;
    garage_->RenderFrame();
    labels.push_back(Label(garage_->GetSoundDialog(), 5));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Amiga", "PC spkr", "C64", "Amiga"}));
  EXPECT_EQ(AssetManager::ReadConfigFile()["hm2_amiga.engine_source"], "amiga");
}

TEST_F(GarageDialogTest, TheMusicZoneFollowsTheStoredMuteFromTheStart) {
  audio_ = NewRecordingAudio(log_, false);
  audio_->SetMusicMuted(true);
  Make(0, ART_AMIGA);
  EXPECT_EQ(garage_->GetZone("music").GetText(), "Catch some tunes");
  Settle();
  ClickZone("music");
  EXPECT_EQ(garage_->GetZone("music").GetText(), "Squelsh it !");
  EXPECT_EQ(AssetManager::ReadConfigFile()["music_muted"], "0");
  ClickZone("music");
  EXPECT_EQ(garage_->GetZone("music").GetText(), "Catch some tunes");
  EXPECT_EQ(AssetManager::ReadConfigFile()["music_muted"], "1");
}

}  // namespace

namespace {

TEST_F(GarageDialogTest, SourceButtonsCycleThroughWhatCanPlay) {
  audio_ = NewRecordingAudio(log_, true);
  AudioManager* audio = audio_;
  Make(0, ART_AMIGA);
  const auto press = [&](int id) {
    garage_->GetSoundDialog()->NotifyButton(id);
    gameNow += 29;
    garage_->RenderFrame();
    return Label(garage_->GetSoundDialog(), id);
  };
  audio->SetMusicSource(AudioManager::MUSIC_SOURCE_NONE, false);
  garage_->InitSoundDialog();
  garage_->SetDialog(garage_->GetSoundDialog());
  const SDL_Rect box = garage_->GetSoundDialog()->GetButtons().back()->GetRect();
  EXPECT_EQ(box.y, 24 + 129 - 22 + 1) << "with the soundtrack row the dialog is 129 high";
  // From "None" the first press takes the list's second entry.
  EXPECT_EQ(Label(garage_->GetSoundDialog(), 4), "None");
  EXPECT_EQ(press(4), "C64");
  EXPECT_EQ(press(4), "AdLib");
  EXPECT_EQ(press(4), "C64");
  EXPECT_EQ(AssetManager::ReadConfigFile()["hm1_amiga.music_source"], "c64");

  EXPECT_EQ(press(7), "PC spkr");
  EXPECT_EQ(press(7), "AdLib");
  EXPECT_EQ(press(7), "C64");
  EXPECT_EQ(press(7), "Amiga");

  // The effects volume stops at 100 per cent and is still written.
  for (int i = 0; i < 12; ++i) press(0);
  EXPECT_EQ(audio->GetSfxVolume(), 10);
  EXPECT_EQ(AssetManager::ReadConfigFile()["sfx_volume"], "10");

  // "Forget it" goes back to a new options dialog and writes nothing.
  std::filesystem::remove(config_);
  garage_->GetSoundDialog()->NotifyButton(6);
  EXPECT_TRUE(garage_->GetOptionsDialog()->IsShown());
  EXPECT_FALSE(std::filesystem::exists(config_));
}

TEST_F(GarageDialogTest, TheRadioShowsTheSongAndItsPlayState) {
  audio_ = NewRecordingAudio(log_, true);
  AudioManager* audio = audio_;
  Make(1, ART_AMIGA);
  audio->SetMusicSource(AudioManager::MUSIC_SOURCE_ADLIB, true);
  garage_->ShowRadioDialog();
  ASSERT_NE(garage_->GetRadioDialog(), nullptr);
  EXPECT_EQ(Label(garage_->GetRadioDialog(), 0), "<<");
  EXPECT_EQ(Label(garage_->GetRadioDialog(), 1), "Pause");
  garage_->GetRadioDialog()->NotifyButton(1);
  gameNow += 29;
  garage_->RenderFrame();
  EXPECT_TRUE(audio->IsMusicPaused());
  EXPECT_EQ(Label(garage_->GetRadioDialog(), 1), "Play");
  garage_->GetRadioDialog()->NotifyButton(3);
  EXPECT_FALSE(garage_->GetRadioDialog()->IsShown());
  EXPECT_EQ(garage_->GetDialog(), nullptr);
}

}  // namespace
