#pragma once

// Which pictures the scenes show; one process-wide value, ART_AMIGA until the DOS art is loaded.
enum ArtSource { ART_AMIGA = 0, ART_DOS_FIRST = 1, ART_DOS_SECOND = 2 };

void SetArtSource(ArtSource source);
ArtSource GetArtSource();
bool IsDosArt();
bool IsFirstGameDosArt();
bool IsSecondGameDosArt();

// Whether the game runs in its DOS version: set while the asset manager loads the game and fixed for
// the run after that. Paints and the car read it.
extern bool gDosVersion;
