#pragma once

#include <cstdint>
#include <functional>

class AssetManager;
class SoundService;
struct SFont_Font;

// What the widgets ask of the running game, handed to them in one record: the game installs it once
// its data is loaded and clears it before the data goes; a test installs its own. Every member may be
// empty, and then the widgets do without (no text, bankroll 0, clock 0, no sound, no game pictures).
struct UiServices {
  // The game's main font.
  SFont_Font* mainFont = nullptr;
  // The player's bankroll in dollars.
  std::function<int()> bankroll;
  // The game clock in ms (it stands still while paused).
  std::function<uint64_t()> clock;
  // The loaded game: its pictures and stock palettes.
  AssetManager* assets = nullptr;
  SoundService* sound = nullptr;
  // Works out every owned car's figures again under the rules now in force.
  std::function<void()> rerateOwnedCars;
};

void SetUiServices(UiServices services);
const UiServices& GetUiServices();

// Shorthands over the installed record.
SFont_Font* UiMainFont();
int UiBankroll();
uint64_t UiGameTicks();
// Plays one of the game's sound effects at full volume; nothing without sound.
void UiPlaySound(int sound);
// Whether the game shows its DOS pictures, and whether those are the second game's.
bool UiDosArt();
bool UiSecondGameDosArt();
