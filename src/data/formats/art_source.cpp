/*
 * Keeps the process-wide art source behind accessor functions. The queries only compare it with
 * the enum values, so any source other than ART_AMIGA counts as DOS art.
 */
#include "data/formats/art_source.h"

namespace {
ArtSource gArtSource = ART_AMIGA;
}

bool gDosVersion = false;

void SetArtSource(ArtSource source) {
  gArtSource = source;
}
ArtSource GetArtSource() {
  return gArtSource;
}
bool IsDosArt() {
  return gArtSource != ART_AMIGA;
}
bool IsFirstGameDosArt() {
  return gArtSource == ART_DOS_FIRST;
}
bool IsSecondGameDosArt() {
  return gArtSource == ART_DOS_SECOND;
}
