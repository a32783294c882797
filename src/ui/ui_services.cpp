/*
 * Keeps one UiServices record, replaced whole by SetUiServices; the shorthands read it on each
 * call and fall back to null, 0 or silence when a member is empty.
 */
#include "ui/ui_services.h"

#include <utility>

#include "audio/sound_service.h"
#include "data/formats/art_source.h"

namespace {

// Built on first use, so a call before any SetUiServices sees an all-empty record.
UiServices& Installed() {
  static UiServices services;
  return services;
}

}  // namespace

void SetUiServices(UiServices services) {
  Installed() = std::move(services);
}

const UiServices& GetUiServices() {
  return Installed();
}

SFont_Font* UiMainFont() {
  return Installed().mainFont;
}

int UiBankroll() {
  return Installed().bankroll ? Installed().bankroll() : 0;
}

uint64_t UiGameTicks() {
  return Installed().clock ? Installed().clock() : 0;
}

void UiPlaySound(int sound) {
  if (Installed().sound) Installed().sound->PlaySound(sound, 0, 1.0f);
}

// Asks the art source rather than the installed record, so this answers even with no services set.
bool UiDosArt() {
  return IsDosArt();
}

bool UiSecondGameDosArt() {
  return IsSecondGameDosArt();
}
