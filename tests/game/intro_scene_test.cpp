#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/chips/oneshot_convert.h"
#include "data/formats/dos_lib.h"
#include "data/formats/game_data_reader.h"
#include "game/intro.h"
#include "game/intro_screen.h"
#include "gfx/bitmap.h"
#include "intro_test_env.h"
#include "support/dos_fixture.h"
#include "support/log_capture.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/recording_players.h"

namespace {

class IntroTest : public IntroSceneTest {
 protected:
  // A new intro on the game's data, entered.
  void Start(int game) {
    Assets(game);
    Enter();
  }
  void Enter() {
    intro = std::make_unique<Intro>();
    intro->Init(Context(SCENE_INTRO), false);
    intro->OnSceneEnter();
  }
  // n frames of dt ms, the game clock moving with them.
  void Frames(int n, uint64_t dt = 20) {
    for (int i = 0; i < n; ++i) {
      gameNow += dt;
      intro->Update(dt);
    }
  }

  std::unique_ptr<Intro> intro;
};

uint64_t Hash(const IntroPlayer& p) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t v : p.GetScreen()) h = (h ^ v) * 1099511628211ull;
  for (uint16_t c : p.GetPalette()) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST(AnimationTicksTest, TenTicksAtMostAndTheBacklogDropped) {
  struct Case {
    uint64_t pending, dt;
    int ticks;
    uint64_t left;
  };
  for (const Case& c : {Case{0, 250, 10, 0}, Case{0, 45, 2, 5}, Case{15, 10, 1, 5}, Case{0, 219, 10, 19},
                        Case{5, 215, 10, 0}, Case{0, 19, 0, 19}}) {
    uint64_t pending = c.pending;
    EXPECT_EQ(TakeAnimationTicks(pending, c.dt), c.ticks) << c.pending << "+" << c.dt;
    EXPECT_EQ(pending, c.left) << c.pending << "+" << c.dt;
  }
}

TEST_F(IntroTest, FramesRunTheirTicksAndTheScreenShowsThePlayersPicture) {
  Start(0);
  IntroPlayer reference;
  std::array<IntroImage, 6> images;
  for (int n = 0; n < 6; ++n) {
    const auto [w, h] = SyntheticIntroPictureSize(0, n);
    images[n] = IntroImage{w, h, SyntheticIntroIndices(n, w, h)};
  }
  reference.StartFirstGame(images);
  std::vector<IntroSound> cues;
  Frames(1, 250);
  EXPECT_EQ(intro->GetTickTime(), 0u);
  Frames(1, 45);
  EXPECT_EQ(intro->GetTickTime(), 5u);
  for (int i = 0; i < 12; ++i) reference.Step(cues);
  EXPECT_EQ(Hash(intro->GetPlayer()), Hash(reference));
  // On to the race's first frame, fully faded in (tick 97), and onto the screen.
  Frames(85);
  for (int i = 0; i < 85; ++i) reference.Step(cues);
  EXPECT_EQ(Hash(intro->GetPlayer()), Hash(reference));
  intro->RenderFrame();
  const IntroPalette six = GetIntroPalette(6);
  const std::vector<HmLibColor> table = GameDataReader().MakeAmigaPalette({six.begin(), six.end()}, true);
  for (auto [x, y] : {std::pair{100, 100}, {10, 10}, {300, 20}}) {
    const uint8_t index = intro->GetPlayer().GetScreen()[static_cast<size_t>(y) * 320 + x];
    const SDL_Color c = PixelAt(x, y);
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b}),
              (std::vector<int>{table[index].r, table[index].g, table[index].b}))
        << x << "," << y;
  }
}

TEST_F(IntroTest, CuesBecomeChimesEffectsAndTheMusicThenItLeavesForTheNameEntry) {
  Start(0);
  ASSERT_EQ(sound_.music, std::vector<std::string>{"stop"});
  int frames = 0;
  while (!intro->IsLeaving() && frames++ < 2000) Frames(1);
  // The script's 1075 ticks, then 150 more.
  EXPECT_EQ(frames, 1075 + 150);
  EXPECT_EQ(sound_.music,
            (std::vector<std::string>{"stop", "chime 0 150 3", "chime 0 130 1", "chime 1 165 2",
                                      "chime 0 130 1", "chime 1 165 2", "chime 0 150 3", "restart"}));
  EXPECT_EQ(sound_.played, (std::vector<int>{9, 9, 12, 12, 12, 3}));
  ASSERT_EQ(sound_.rates.size(), 6u);
  for (int i : {0, 1}) {
    EXPECT_LE(sound_.rates[i], 3579545 / 320);
    EXPECT_GE(sound_.rates[i], 3579545 / 369);
  }
  EXPECT_EQ(sound_.rates[2], 3579545 / 350);
  EXPECT_EQ(sound_.rates[3], 3579545 / 450);
  EXPECT_EQ(sound_.rates[4], 3579545 / 400);
  EXPECT_LE(sound_.rates[5], 3579545 / 220);
  EXPECT_GE(sound_.rates[5], 3579545 / 249);
  EXPECT_TRUE(switched_.empty());
  Frames(30);
  EXPECT_EQ(switched_, std::vector<int>{SCENE_NAME_ENTRY});
}

// The first game's intro on the Amiga samples: its six effects come about 13 s in, the two long drones
// first, which alone hold more than a second of sound. Every one is queued on the one-shot device,
// in the script's order, none dropped for the effects already waiting there.
TEST_F(IntroTest, EveryScriptedEffectIsQueuedOnTheAmigaSamplesInOrder) {
  // Records every effect the scene asks for, as the recorder does, hands it on to the facade as asked
  // and notes how many bytes wait on the one-shot device after it.
  class PassingOn : public RecordingSound {
   public:
    explicit PassingOn(AudioManager& audio) : audio_(audio) {}
    void PlaySound(int id, int rate, float volume) override {
      RecordingSound::PlaySound(id, rate, volume);
      audio_.PlaySound(id, rate, volume);
      queued.push_back(SDL_GetQueuedAudioSize(audio_.GetOneShotDevice()));
    }
    void PlayScriptedSound(int id, int rate, float volume) override {
      RecordingSound::PlaySound(id, rate, volume);
      audio_.PlayScriptedSound(id, rate, volume);
      queued.push_back(SDL_GetQueuedAudioSize(audio_.GetOneShotDevice()));
    }
    std::vector<Uint32> queued;

   private:
    AudioManager& audio_;
  };
  struct AudioSubsystem {
    AudioSubsystem() { EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError(); }
    ~AudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
  } subsystem;
  CallLog calls;
  AudioManager audio(RecordingFactories(calls, {}));
  ASSERT_TRUE(audio.Initialize(nullptr, 0));
  const std::vector<uint8_t> wave = MakeSyntheticEffectWave();
  audio.ExtractEffectSamples(reinterpret_cast<const char*>(wave.data()), wave.size());
  ASSERT_EQ(audio.GetSfxSource(), EFFECTS_SOURCE_AMIGA);
  // The device is held still: whatever is queued stays there to be counted, however slow the run.
  ASSERT_NE(audio.GetOneShotDevice(), 0u);
  SDL_PauseAudioDevice(audio.GetOneShotDevice(), 1);

  PassingOn sound(audio);
  Assets(0);
  intro = std::make_unique<Intro>();
  intro->Init(MakeTestSceneContext(assets_.get(), &gameNow, &random_, &sound, ART_AMIGA, nullptr, SCENE_INTRO,
                                   &switched_),
              false);
  LogCapture log;
  intro->OnSceneEnter();
  Frames(1075);
  ASSERT_EQ(sound.played, (std::vector<int>{9, 9, 12, 12, 12, 3}));
  // Each joined the queue as it was asked for, behind the ones before it.
  std::vector<Uint32> want;
  Uint32 bytes = 0;
  for (size_t i = 0; i < sound.played.size(); ++i) {
    bytes += static_cast<Uint32>(
        OneShotFrames(audio.FindSample(sound.played[i])->data.size(), sound.rates[i]) * 4);
    want.push_back(bytes);
  }
  EXPECT_EQ(sound.queued, want);
  EXPECT_EQ(log.Count("one-shot queue full"), 0);
  intro.reset();
}

TEST_F(IntroTest, ASkipStartsTheMusicOnlyWhenTheScriptHadNot) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    sound_.music.clear();
    Start(game);
    // The second game's script starts the music at tick 346.
    Frames(game == 0 ? 100 : 400);
    SDL_Event press = Key(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_EQ(intro->HandleEvent(press), 1);
    EXPECT_TRUE(intro->IsLeaving());
    EXPECT_EQ(std::count(sound_.music.begin(), sound_.music.end(), "restart"), 1);
    // The player stands still while the picture fades.
    const uint64_t before = Hash(intro->GetPlayer());
    Frames(5);
    EXPECT_EQ(Hash(intro->GetPlayer()), before);
  }
}

TEST_F(IntroTest, OnlyFreshPressesSkipAndTheMainLoopKeysPassThrough) {
  struct Case {
    const char* name;
    SDL_Event event;
    int consumed;
    bool skips;
  };
  const std::vector<Case> cases = {
      {"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), 0, false},
      {"F5", Key(SDL_KEYDOWN, SDLK_F5), 0, false},
      {"F12 up", Key(SDL_KEYUP, SDLK_F12), 0, false},
      {"held key", Key(SDL_KEYDOWN, SDLK_a, true), 1, false},
      {"key up", Key(SDL_KEYUP, SDLK_a), 1, false},
      {"mouse motion", Press(SDL_MOUSEMOTION), 0, false},
      {"key", Key(SDL_KEYDOWN, SDLK_RETURN), 1, true},
      {"mouse button", Press(SDL_MOUSEBUTTONDOWN), 1, true},
      {"controller button", Press(SDL_CONTROLLERBUTTONDOWN), 1, true},
  };
  for (const Case& c : cases) {
    Start(0);
    Frames(3);
    SDL_Event e = c.event;
    EXPECT_EQ(intro->HandleEvent(e), c.consumed) << c.name;
    EXPECT_EQ(intro->IsLeaving(), c.skips) << c.name;
  }
}

TEST_F(IntroTest, AShortLibraryIsNamedInTheLogAndPlaysWithoutThosePictures) {
  Assets(0).GetCurrentLibStart() = MakeSyntheticIntroLibrary(0, 3);
  LogCapture log;
  Enter();
  EXPECT_EQ(log.Count("picture 5 is not in the intro library"), 1);
  EXPECT_EQ(log.Count("is not in the intro library"), 1);
  Frames(1225);
  EXPECT_TRUE(intro->IsLeaving());

  // A library too short for its own directory: a log line, and the intro runs on black.
  Assets(1).GetCurrentLibStart() = {0, 40, 1};
  Enter();
  EXPECT_EQ(log.Count("Intro library unreadable"), 1);
  Frames(2000);
  EXPECT_TRUE(intro->IsLeaving());
}

// The DOS versions' three title pictures: the first at (40, 40), the others at the origin, each for
// 400 ticks of the 72.8 Hz timer (the second game's third for 600), a press moving on at once. They
// are LIB1 pictures 2, 0 and 3: the first game's in the EGA register set at 0x3E96:0x440 of its
// executable but the third, in the set at 0x3E96:0x2D4; the second game's in the registers 0 to 15.
TEST_F(IntroTest, TheDosTitlePicturesFollowEachOtherAndAPressMovesOn) {
  struct Slide {
    int picture;
    int registers;  // offset of the first game's set, 0 for the standard colours
  };
  constexpr Slide kSlides[2][3] = {{{2, 0x440}, {0, 0x440}, {3, 0x2D4}}, {{2, 0}, {0, 0}, {3, 0}}};
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    switched_.clear();
    const std::filesystem::path dir = dostest::FreshDir("intro-" + std::to_string(game));
    dostest::AddAmiga(dir, game);
    dostest::AddDos(dir, game, false);
    assets_ = std::make_unique<AssetManager>();
    dostest::Start(*assets_, dir, game, true);
    ASSERT_EQ(GetArtSource(), game == 1 ? ART_DOS_SECOND : ART_DOS_FIRST);
    SceneContext context = Context(SCENE_INTRO);
    context.artSource = &GetArtSource;
    intro = std::make_unique<Intro>();
    intro->Init(context, false);
    intro->OnSceneEnter();
    ASSERT_TRUE(intro->IsDosMode());
    EXPECT_EQ(sound_.music.back(), "restart");
    // The screen shows the slide's picture in its colours at its place on black, and nothing else.
    const auto showsSlide = [&](int n) {
      intro->RenderFrame();
      const std::vector<unsigned char> shown = ScreenRgba();
      std::vector<uint8_t> registers(16);
      for (int i = 0; i < 16; ++i) registers[i] = static_cast<uint8_t>(i);
      if (kSlides[game][n].registers != 0)
        registers = assets_->ReadDosExeBlock(0x3E96, kSlides[game][n].registers, 16);
      const std::unique_ptr<Bitmap> picture =
          assets_->MakeDosLib1Bitmap(kSlides[game][n].picture, MakeEgaPalette(registers));
      EXPECT_TRUE(picture) << "no LIB1 picture " << kSlides[game][n].picture;
      if (!picture) return false;
      SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
      SDL_RenderClear(gRenderer);
      picture->SetPosition(n == 0 ? 40 : 0, n == 0 ? 40 : 0);
      picture->SetVisible(true);
      picture->Draw();
      EXPECT_GT(Lit({n == 0 ? 40 : 0, n == 0 ? 40 : 0, 40, 40}), 0) << "slide " << n;
      return ScreenRgba() == shown;
    };
    Frames(1, 5478);
    EXPECT_EQ(intro->GetSlide(), 0);
    EXPECT_TRUE(showsSlide(0));
    Frames(1, 1);
    EXPECT_EQ(intro->GetSlide(), 1);
    EXPECT_TRUE(showsSlide(1));
    SDL_Event held = Key(SDL_KEYDOWN, SDLK_a, true);
    intro->HandleEvent(held);
    EXPECT_EQ(intro->GetSlide(), 1);
    SDL_Event press = Key(SDL_KEYDOWN, SDLK_a);
    intro->HandleEvent(press);
    EXPECT_EQ(intro->GetSlide(), 2);
    EXPECT_TRUE(showsSlide(2));
    Frames(1, game == 1 ? 8218 : 5478);
    EXPECT_FALSE(intro->IsLeaving());
    Frames(1, 1);
    EXPECT_TRUE(intro->IsLeaving());
    // The music started with the first picture, once.
    EXPECT_EQ(std::count(sound_.music.begin(), sound_.music.end(), "restart"), 1);
    sound_.music.clear();
    Frames(20, 35);
    EXPECT_EQ(switched_, std::vector<int>{SCENE_NAME_ENTRY});
    intro.reset();
    SetArtSource(ART_AMIGA);
  }
}

}  // namespace
