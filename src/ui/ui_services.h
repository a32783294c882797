#pragma once

#include <vector>

struct SFont_Font;

// What the widgets ask of the running game, asked in one place so that a test may fix the answers.

// The game's main font (may be null: text is then not drawn).
SFont_Font* UiMainFont();
// Whether the game shows its DOS pictures.
bool UiDosArt();
// Whether those are the second game's DOS pictures.
bool UiSecondGameDosArt();
// The player's bankroll in dollars.
int UiBankroll();
// Plays one of the game's sound effects at full volume; nothing without sound.
void UiPlaySound(int sound);

// Test seams; the reset restores the running game's answers.
void SetUiMainFontForTest(SFont_Font* font);
void SetUiDosArtForTest(bool dos, bool secondGame);
void SetUiBankrollForTest(int bankroll);
// Sounds are appended to played (the caller's) instead of being heard.
void SetUiSoundsForTest(std::vector<int>* played);
void ResetUiServicesForTest();
