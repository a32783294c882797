#pragma once

struct SFont_Font;

// What the widgets ask of the running game. The asset manager does not offer these yet, so the kit
// asks here; a test may fix the answers.

// The game's main font (may be null: text is then not drawn).
SFont_Font* UiMainFont();
// Whether the game shows its DOS pictures.
bool UiDosArt();
// Whether those are the second game's DOS pictures.
bool UiSecondGameDosArt();
// The player's bankroll in dollars.
int UiBankroll();

// Test seams; the reset restores the running game's answers.
void SetUiMainFontForTest(SFont_Font* font);
void SetUiDosArtForTest(bool dos, bool secondGame);
void SetUiBankrollForTest(int bankroll);
void ResetUiServicesForTest();
