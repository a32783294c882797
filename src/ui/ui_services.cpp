#include "ui/ui_services.h"

#include <optional>

#include "audio/audio_manager.h"
#include "core/state.h"
#include "data/formats/art_source.h"

namespace {

std::optional<SFont_Font*> gTestFont;
std::optional<bool> gTestDos;
bool gTestSecondGame = false;
std::optional<int> gTestBankroll;
std::vector<int>* gTestSounds = nullptr;

}  // namespace

SFont_Font* UiMainFont() {
  if (gTestFont) return *gTestFont;
  return GetState().GetAssetManager().GetMainFont();
}

bool UiDosArt() {
  if (gTestDos) return *gTestDos;
  return IsDosArt();
}

bool UiSecondGameDosArt() {
  if (gTestDos) return *gTestDos && gTestSecondGame;
  return IsSecondGameDosArt();
}

int UiBankroll() {
  if (gTestBankroll) return *gTestBankroll;
  return GetState().GetBankroll();
}

void UiPlaySound(int sound) {
  if (gTestSounds) {
    gTestSounds->push_back(sound);
    return;
  }
  if (AudioManager* audio = GetState().GetAssetManager().GetAudioManager()) audio->PlaySound(sound, 0, 1.0f);
}

void SetUiMainFontForTest(SFont_Font* font) {
  gTestFont = font;
}

void SetUiDosArtForTest(bool dos, bool secondGame) {
  gTestDos = dos;
  gTestSecondGame = secondGame;
}

void SetUiBankrollForTest(int bankroll) {
  gTestBankroll = bankroll;
}

void SetUiSoundsForTest(std::vector<int>* played) {
  gTestSounds = played;
}

void ResetUiServicesForTest() {
  gTestFont.reset();
  gTestDos.reset();
  gTestSecondGame = false;
  gTestBankroll.reset();
  gTestSounds = nullptr;
}
