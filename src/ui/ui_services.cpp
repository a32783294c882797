#include "ui/ui_services.h"

#include <optional>

#include "core/state.h"

namespace {

std::optional<SFont_Font*> gTestFont;
std::optional<bool> gTestDos;
bool gTestSecondGame = false;
std::optional<int> gTestBankroll;

}  // namespace

SFont_Font* UiMainFont() {
  if (gTestFont) return *gTestFont;
  return GetState().GetAssetManager().GetMainFont();
}

bool UiDosArt() {
  if (gTestDos) return *gTestDos;
  return GetState().GetAssetManager().IsDos();
}

bool UiSecondGameDosArt() {
  if (gTestDos) return *gTestDos && gTestSecondGame;
  AssetManager& assets = GetState().GetAssetManager();
  return assets.IsDos() && assets.GetGame() == 1;
}

int UiBankroll() {
  if (gTestBankroll) return *gTestBankroll;
  return GetState().GetBankroll();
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

void ResetUiServicesForTest() {
  gTestFont.reset();
  gTestDos.reset();
  gTestSecondGame = false;
  gTestBankroll.reset();
}
