#pragma once

// Which pictures the scenes show; one process-wide value, ART_AMIGA until the DOS art is loaded.
enum ArtSource { ART_AMIGA = 0, ART_DOS_FIRST = 1, ART_DOS_SECOND = 2 };

void SetArtSource(ArtSource source);
ArtSource GetArtSource();
bool IsDosArt();
bool IsFirstGameDosArt();
bool IsSecondGameDosArt();
