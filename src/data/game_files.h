#pragma once

#include <cstdint>

// Every name of the game's own files that the program looks for, in one place, so that a name can be
// corrected here alone.

// The two Amiga disk images of each game, indexed by GameDef::disk1 / GameDef::disk2.
inline constexpr const char* kDiskImageNames[4] = {"HM1AMIGA_DISK1.adf", "HM1AMIGA_DISK2.adf",
                                                   "HM2AMIGA_DISK1.adf", "HM2AMIGA_DISK2.adf"};
// The checksum of the known good copy of each image, same index.
inline constexpr uint32_t kDiskImageChecksums[4] = {0x53587B9F, 0xFF24276C, 0x5458C0BC, 0x135549EB};

// One game: its disk images, the zip that may hold them, the data file inside disk 2, the ending
// inside disk 1 (null when the game has none) and its title.
struct GameDef {
  int disk1;
  int disk2;
  const char* zip;
  const char* dataFile;
  const char* ending;
  const char* title;
};

inline constexpr GameDef kGameDefs[2] = {
    {0, 1, "hm1amiga.zip", "HM_Data", nullptr, "Hollowmere"},
    {2, 3, "hm2amiga.zip", "HM2_data", "HM2_end", "Hollowmere 2"},
};

// The row of game 0 or 1; any other id gives the first game's row.
inline const GameDef& GetGameDef(int game) {
  return kGameDefs[game == 1 ? 1 : 0];
}

// The files both games keep on their Amiga disks: the executable and the start-up sprite library on
// disk 1, the sprite library of every other picture on disk 2.
inline constexpr char kAmigaExeName[] = "Hollowmere";
inline constexpr char kLibStartName[] = "libstart.p";
inline constexpr char kLibPName[] = "lib.p";

// DOS files, loose in the game data directory or in the DOS zips. The first game's zip keeps them in
// the folder "HM1/"; the second game's at its top level.
inline constexpr char kDosLib1Name[] = "LIB1";
inline constexpr char kDosLib2Name[] = "LIB2";
inline constexpr char kDosLib3Name[] = "LIB3";       // second game only
inline constexpr char kDosShapesName[] = "HM2_SHP";  // second game only
inline constexpr char kDosExeName[] = "HM.EXE";
inline constexpr char kFirstDosDataName[] = "HOT_DATA";
inline constexpr char kSecondDosDataName[] = "HM2_DATA";
inline constexpr char kFirstDosZipName[] = "hm1pc.zip";
inline constexpr char kFirstDosZipFolder[] = "HM1/";
inline constexpr char kSecondDosZipName[] = "hm2pc.zip";

// The special edition's DOS files: its own cars in a folder of their own.
inline constexpr char kSpecialEditionZipName[] = "hmsepc.zip";
inline constexpr char kSpecialEditionLib2Member[] = "HMSE/LIB2";
inline constexpr char kSpecialEditionDataMember[] = "HMSE/HOT_DATA";
inline constexpr char kSpecialEditionFolder[] = "HMSE";

// Sound data. The first game's DOS executable (the PC-speaker music and effect loops) loose or in
// its zip's folder; the second game's AdLib bank and songs loose or at the top of its zip; the C64
// disk image loose or in its own zip (kDosExeName above).
inline constexpr char kAdlibBankName[] = "MHM.SND";
// The AdLib songs in the order of the song list, with their titles; the win piece apart.
struct AdlibSongFile {
  const char* file;
  const char* title;
};
inline constexpr AdlibSongFile kAdlibSongs[3] = {
    {"MHMBEG.MUS", "Intro"}, {"MHM24.MUS", "Song 1"}, {"MHM2.MUS", "Song 2"}};
inline constexpr AdlibSongFile kAdlibWinPiece = {"MHM21.MUS", "Victory"};
inline constexpr char kC64DiskName[] = "HOLLOWM1.D64";
inline constexpr char kC64ZipName[] = "hm1commodore.zip";
