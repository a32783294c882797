/*
 * Runs the opening scene in one of two modes, chosen in Init from the art source. In DOS mode it
 * counts elapsed milliseconds and steps through three prebuilt bitmaps. Otherwise it calls
 * IntroPlayer::Step once per animation tick, gathers the sound cues the script produces, plays
 * them through PlayCue and presents the player's screen through its palette. Both modes end in
 * Finish, which makes sure the music has started and fades out; OnFadeDone then switches to the
 * name entry.
 */
#include "game/intro.h"

#include <algorithm>
#include <limits>
#include <random>

#include "audio/sound_service.h"
#include "core/scene_ids.h"
#include "data/formats/game_data_reader.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"

namespace {

// The DOS version times its title pictures on the 72.8 Hz sound timer.
constexpr uint64_t kSlideMs = 400 * 1000 / 73;
// Integer division gives 400000 / 73 = 5479 ms for a normal picture and 600000 / 73 = 8219 ms for
// the longer one.
constexpr uint64_t kLongSlideMs = 600 * 1000 / 73;
// 150 ticks of the finished animation are held before leaving.
constexpr int kDoneHoldTicks = 150;
// The Amiga's colour clock: a sample rate from a Paula period.
constexpr unsigned kColourClock = 3579545;
// Where the first game's DOS executable keeps its two EGA register sets.
constexpr int kDosPaletteSegment = 0x3E96;
constexpr int kDosPaletteOffsets[] = {0x440, 0x2D4};

}  // namespace

Intro::Intro() = default;
Intro::~Intro() = default;

void Intro::Init(bool debug) {
  Scene::Init(debug);
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  const ArtSource art = GetContext().Art();
  dosMode = art != ART_AMIGA;
  if (art == ART_DOS_FIRST) {
    std::vector<HmLibColor> palettes[2];
    for (int i = 0; i < 2; ++i)
      palettes[i] = MakeEgaPalette(assets->ReadDosExeBlock(kDosPaletteSegment, kDosPaletteOffsets[i], 16));
    dosSlides[0] = assets->MakeDosLib1Bitmap(2, palettes[0]);
    dosSlides[1] = assets->MakeDosLib1Bitmap(0, palettes[0]);
    dosSlides[2] = assets->MakeDosLib1Bitmap(3, palettes[1]);
    return;
  }
  if (art == ART_DOS_SECOND) {
    std::vector<uint8_t> registers(16);
    // Registers 0 to 15 map straight to colours 0 to 15.
    for (int i = 0; i < 16; ++i) registers[i] = static_cast<uint8_t>(i);
    const std::vector<HmLibColor> palette = MakeEgaPalette(registers);
    dosSlides[0] = assets->MakeDosLib1Bitmap(2, palette);
    dosSlides[1] = assets->MakeDosLib1Bitmap(0, palette);
    dosSlides[2] = assets->MakeDosLib1Bitmap(3, palette);
    secondGameDos = true;
    return;
  }
  const std::vector<uint8_t>& lib = assets->GetCurrentLibStart();
  if (assets->GetGame() == 1) {
    // Game 1 decodes every picture in the library; any other game decodes only as many as
    // firstGameImages holds, six.
    secondGameImages = DecodeIntroLibrary(lib, std::numeric_limits<size_t>::max());
    LoadSecondGamePalettes();
  } else {
    std::vector<IntroImage> first = DecodeIntroLibrary(lib, firstGameImages.size());
    std::move(first.begin(), first.end(), firstGameImages.begin());
  }
  // Only the animated path needs the indexed texture; DOS mode draws its bitmaps directly.
  screenTexture.Create();
}

void Intro::LoadSecondGamePalettes() {
  secondGamePalettes.clear();
  for (const std::vector<uint16_t>& words : GetContext().assets->GetCurrentExePalettes()) {
    IntroPalette palette{};
    std::copy_n(words.begin(), std::min(words.size(), palette.size()), palette.begin());
    secondGamePalettes.push_back(palette);
  }
}

void Intro::OnSceneEnter() {
  tickTime = 0;
  leaving = false;
  musicStarted = false;
  if (IsDosMode()) {
    // slide starts at -1 so that NextSlide moves it to the first picture and restarts its timer.
    // Cue 8 starts the music at once.
    slide = -1;
    NextSlide();
    PlayCue(8);
    return;
  }
  if (!secondGameImages.empty()) {
    player.StartSecondGame(secondGameImages, secondGamePalettes);
  } else {
    player.StartFirstGame(firstGameImages);
  }
  for (int n : player.MissingPictures())
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Intro: picture %d is not in the intro library, drawn as nothing", n);
  doneTicks = 0;
  // In the animated title the music waits for cue 8 in the script, or for Finish on an early skip.
  if (SoundService* sound = GetContext().sound) sound->StopMusic();
}

void Intro::Update(uint64_t dtMs) {
  Scene::Update(dtMs);
  if (leaving) return;
  if (IsDosMode()) {
    slideTime += dtMs;
    // Only the second game's third DOS picture gets the longer time.
    if (slideTime >= (secondGameDos && slide == 2 ? kLongSlideMs : kSlideMs)) NextSlide();
    return;
  }
  std::vector<IntroSound> cues;
  // The cues from all ticks of this update are gathered and played after the loop.
  for (int ticks = TakeAnimationTicks(tickTime, dtMs); ticks > 0; --ticks) {
    if (player.IsDone()) {
      if (++doneTicks >= kDoneHoldTicks) Finish();
    } else {
      player.Step(cues);
    }
  }
  for (const IntroSound& cue : cues) PlayCue(cue.cue);
}

void Intro::NextSlide() {
  slideTime = 0;
  // After the third picture, slide becomes 3 and the scene leaves. Render clamps slide to 2, so
  // the last picture stays during the fade.
  if (++slide >= 3) Finish();
}

void Intro::Finish() {
  // Once leaving, repeated skips or the done hold calling again do nothing.
  if (leaving) return;
  leaving = true;
  if (!musicStarted) PlayCue(8);
  StartFadeOut();
}

void Intro::OnFadeDone() {
  Scene::OnFadeDone();
  if (leaving && GetContext().setScene) GetContext().setScene(SCENE_NAME_ENTRY);
}

void Intro::PlayCue(int cue) {
  SoundService* sound = GetContext().sound;
  if (!sound) return;
  // Picks uniformly in 0..top, from the context's generator when there is one, otherwise from a
  // function-local default-seeded one.
  const auto draw = [this](int top) {
    std::uniform_int_distribution<int> pick(0, top);
    if (GetContext().random) return pick(*GetContext().random);
    static std::mt19937 own;
    return pick(own);
  };
  switch (cue) {
    case 0:
      sound->PlayAmigaChime(0, 150, 3);
      break;
    case 1:
      sound->PlayAmigaChime(0, 130, 1);
      break;
    case 2:
      sound->PlayAmigaChime(1, 165, 2);
      break;
    case 3:
      // A rate is the colour clock divided by a period. Here a fresh period of 320 to 369 gives
      // about 11186 down to 9700 Hz.
      sound->PlayScriptedSound(9, static_cast<int>(kColourClock / (320u + static_cast<unsigned>(draw(49)))),
                               0.5625f);
      break;
    case 4:
      // 3579545 / 350 gives 10227 Hz; the next two cues give 7954 and 8948 Hz.
      sound->PlayScriptedSound(12, static_cast<int>(kColourClock / 350u), 1.0f);
      break;
    case 5:
      sound->PlayScriptedSound(12, static_cast<int>(kColourClock / 450u), 1.0f);
      break;
    case 6:
      sound->PlayScriptedSound(12, static_cast<int>(kColourClock / 400u), 1.0f);
      break;
    case 7:
      // A period of 220 to 249 gives 16270 down to 14375 Hz.
      sound->PlayScriptedSound(3, static_cast<int>(kColourClock / (220u + static_cast<unsigned>(draw(29)))),
                               0.75f);
      break;
    case 8:
      musicStarted = true;
      sound->RestartMusic();
      break;
    default:
      break;
  }
}

void Intro::Render() {
  if (!gRenderer) return;
  if (IsDosMode()) {
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    const int shown = std::clamp(slide, 0, 2);
    if (Bitmap* picture = dosSlides[shown].get()) {
      // The first picture sits at (40, 40), and the other two at the top left.
      picture->SetPosition(shown == 0 ? 40 : 0, shown == 0 ? 40 : 0);
      picture->SetVisible(true);
      picture->Draw();
    }
    return;
  }
  std::vector<uint16_t> words(player.GetPalette().begin(), player.GetPalette().end());
  screenTexture.Present(player.GetScreen(), GameDataReader().MakeAmigaPalette(words, true));
}

int Intro::HandleEvent(SDL_Event& e) {
  if (IsMainLoopKey(e)) return 0;
  if (IsSkipPress(e)) {
    // In DOS mode a skip only moves on one picture, while the animated title leaves at once.
    if (IsDosMode()) {
      NextSlide();
    } else {
      Finish();
    }
    return 1;
  }
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ? 1 : 0;
}
