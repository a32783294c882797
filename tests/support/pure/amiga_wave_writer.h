#pragma once

#include <cstdint>
#include <vector>

// Synthetic Amiga wave files ("hml0.wave", "hml1.wave") cut by the game's tables. The cut points of
// a table split the file into pieces; each piece holds a known waveform, so a sound made from it can
// be recognised and measured:
// - the engine loop of hml0.wave (offset 472, 512 bytes) holds kSyntheticLoopCycles cycles of a sine
//   of amplitude kSyntheticLoopAmplitude;
// - every other piece k (counted from 0 at the file's start) holds a square wave of amplitude
//   kSyntheticSquareAmplitude whose half period is 4 + 2k samples, starting high at the piece's start.

constexpr int kSyntheticLoopCycles = 8;
constexpr int kSyntheticLoopAmplitude = 100;
constexpr int kSyntheticSquareAmplitude = 64;
// hml0.wave holds exactly the last stretch of its table (the siren ends at 37748).
constexpr uint32_t kSyntheticEffectWaveSize = 37748;
// hml1.wave leaves 617 bytes for the buzz after the hihat.
constexpr uint32_t kSyntheticToneWaveSize = 3000;

struct SyntheticWavePiece {
  uint32_t offset;
  uint32_t length;
  bool sine;       // the engine loop
  int halfPeriod;  // of a square wave, samples
};

std::vector<SyntheticWavePiece> SyntheticEffectWavePieces();
std::vector<SyntheticWavePiece> SyntheticToneWavePieces();
std::vector<uint8_t> MakeSyntheticEffectWave();
std::vector<uint8_t> MakeSyntheticToneWave();
