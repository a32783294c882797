#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "race/sim/opponent_pictures.h"
#include "race/sim/race_view_tables.h"
#include "support/pure/car_data_writer.h"

// The synthetic game data kit: everything the program loads from a game data directory, made by our
// own writers. Pictures are numbered patterns (stripes with their own lib.p number written large),
// so a screenshot tells which picture stands where.

// The files of one game's Amiga version, as they lie on its two disks.
struct SyntheticAmigaFiles {
  std::vector<uint8_t> exe;         // "Hollowmere": game text, font, mouse pointers (second game: palettes)
  std::vector<uint8_t> libStart;    // "libstart.p"
  std::vector<uint8_t> libP;        // "lib.p": every picture start-up decodes
  std::vector<uint8_t> dataFile;    // "HM_Data" / "HM2_data": car and challenge tables
  std::vector<uint8_t> ending;      // "HM2_end" (second game only)
  std::vector<uint8_t> effectWave;  // "hml0.wave" (support/pure/amiga_wave_writer.h)
  std::vector<uint8_t> toneWave;    // "hml1.wave"
  // The music: "mhm.note", "hml.ins", "hml.env" (support/pure/amiga_music_writer.h).
  std::vector<uint8_t> musicNotes, musicInstruments, musicEnvelopes;
};

// One file of a disk: its name and bytes.
using SyntheticDiskFile = std::pair<std::string, std::vector<uint8_t>>;

struct SyntheticDisks {
  std::vector<uint8_t> disk1;
  std::vector<uint8_t> disk2;
};

// The first game's tachometer and speedometer needles of the synthetic executable, lines 0 to 81
// (the program draws line NeedleLineIndex(value) from the dial's pivot).
std::vector<NeedleLine> SyntheticNeedleLines();

// Number of pictures in the synthetic lib.p of the game (0 or 1).
int SyntheticPictureCount(int game);
// The size of picture `id` of the game's synthetic lib.p: 320x200 for scene backgrounds, the size its
// scene draws it at for a picture of the asked pictures (support/pure/asked_pictures.h), room for the
// decal sheet at picture 280 of the first game, 224x40 for the first game's speech balloons (0 to 2),
// 96x40 for car bodies, 40x16 for the rest; a picture the program cuts frames or parts from (the
// roadside objects, banners and signs, the scenes' animations) at least as large as those reach.
std::pair<int, int> SyntheticPictureSize(int game, int id);
// Throws std::invalid_argument, naming the picture and the size, when the writers cannot draw picture
// `id` of the game (lib.p, or with `dos` a DOS picture, library * 1000 + index) at width x height: a
// width that is not a whole number of bytes, or a frame (a cockpit's door mirror, a DOS windscreen or
// mirror) too small for the window it leaves clear. The writers check every picture they write.
void CheckSyntheticPictureSize(int game, bool dos, int id, int width, int height);
// Draws picture `id` of the game as its writer draws it into the library, at width x height in place
// of its own size, and throws as CheckSyntheticPictureSize does where the writer cannot draw that.
void DrawSyntheticPictureAt(int game, bool dos, int id, int width, int height);
// A rectangle of a synthetic picture, in its pixels.
struct SyntheticRect {
  int x;
  int y;
  int w;
  int h;
};
// The parts of a synthetic foreground mask (lib.p picture `id`, or with `dos` DOS picture `id`, library
// * 1000 + index) that stand for the scene's front, where it hides what passes behind: the pumps of the
// gas stations and their kerb, a post of the diners. The rest of the mask lets the car and the walking
// figure show. Empty for every other picture.
std::vector<SyntheticRect> SyntheticFrontParts(int game, bool dos, int id);
// The frames of the first game's ending sheets, each outlined and numbered there, as {x, y, w, h}: the
// figure's twenty (its DOS sheet's own frames 3 to 5 with `dos`) or the overlay's nine.
std::vector<std::array<int, 4>> SyntheticEndingFrames(bool overlay, bool dos);
// The model ids of the cars in the game's synthetic data file (first game 6, the last the King's 197;
// second game 6, the last the King's 2205), each with a price and a classified ad; the data file's
// other car rows are empty but the Amiga file's last, the King's own car record (no price, weight
// class 5 in the first game and 6 in the second, the big V-8 on manifold 3 with the racing
// carburettor, the four-speed box 2, racing tires, and in the second game exhaust 1, muffler 1 and
// differential 2). The DOS data files put the same cars in the same places, with pictures
// 145, 150, 155... of LIB2 (second game 25, 30, 35, 40, 45 and 91, stepping over its wheels), and name
// the King's own DOS body in their last car row. Every value of a row's fields stands in some row
// of each game: the weight, engine, manifold, carburettor, tire classes and every gearbox (the first
// and the cheapest car automatics), in the second game the exhaust, muffler and differential, every
// cockpit style and picture family. Each car has its own placement, click boxes and points; every body
// has a clear side window where the driver's face sits, and the DOS bodies clear leftmost columns.
std::vector<int> SyntheticCarModelIds(int game);
// The 22 drivers of the game's Amiga data file (the last is the King), with their names.
std::vector<SyntheticDriver> SyntheticDrivers(int game);
// The auto-parts ads of the game's Amiga data file: 40 (first game) or 64 (second game).
int SyntheticPartAdCount(int game);
// The special edition's models (25, the third without a price), in its own DOS library.
std::vector<int> SyntheticSpecialEditionModelIds();

SyntheticAmigaFiles MakeSyntheticAmigaFiles(int game);
// The executable alone; withFont false leaves the font tables zero.
std::vector<uint8_t> MakeSyntheticExe(int game, bool withFont = true);

// The sample saves of the second disks (file name, bytes): three careers of the first game in its
// Amiga save format, with the cars, parts and racers of its synthetic data file and distinct stored
// names ("Ada Rookie", "Cal Veteran", "Dee Kingpin"). The second game's disk holds them too; that game
// does not offer the first game's careers.
std::vector<SyntheticDiskFile> SyntheticSampleSaves();
// The files of each disk as LoadGame looks for them; the second disk ends with the sample saves.
std::vector<SyntheticDiskFile> SyntheticDisk1Files(int game, const SyntheticAmigaFiles& files);
std::vector<SyntheticDiskFile> SyntheticDisk2Files(int game, const SyntheticAmigaFiles& files);
// A disk image holding the files (double density, or high density when they do not fit); with forgeTo
// non-zero its hash is forged to that.
std::vector<uint8_t> BuildSyntheticDisk(const std::vector<SyntheticDiskFile>& files, uint32_t forgeTo);
// Both images, forged to the checksums the program expects of the game's images.
SyntheticDisks MakeSyntheticDisks(int game, const SyntheticAmigaFiles& files);

// The names the program looks for.
std::string SyntheticDiskName(int game, int disk);  // disk 1 or 2
std::string SyntheticZipName(int game);

// Writes the game's Amiga version into dir (created when missing): both loose images, or the zip
// that holds both; and the C64 disk (support/pure/synthetic_sound.h), loose or in its own zip.
void WriteSyntheticGame(const std::filesystem::path& dir, int game, bool zipped);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A folder under the test's temporary HOME holding the game's synthetic Amiga version (loose or
// zipped), written on first request and reused for the rest of the process.
std::filesystem::path CachedSyntheticGameDir(int game, bool zipped);

// --- DOS versions ---
// DOS pictures are numbered patterns too, showing their DOS picture id (library * 1000 + index);
// those that stand in for scene backgrounds are 320x200.

// The files of one game's DOS version by their loose names: "LIB1", "LIB2", the data file, "HM.EXE"
// (packed with EXEPACK, holding the DOS font, the shape blocks and the PC-speaker tables), and for
// the second game "LIB3", "HM2_SHP" and the AdLib bank and songs. The first game's libraries have 30-byte
// entries, the second game's 28-byte ones.
std::vector<SyntheticDiskFile> MakeSyntheticDosFiles(int game);
// The bytes of the file of that name among the files; throws std::runtime_error when none has it.
const std::vector<uint8_t>& SyntheticFileNamed(const std::vector<SyntheticDiskFile>& files,
                                               const std::string& name);
// The pictures of a DOS library of the game (library 0 LIB1, 1 LIB2, 2 LIB3).
int SyntheticDosPictureCount(int game, int library);
// The game's synthetic DOS library (0 LIB1, 1 LIB2, 2 LIB3) holding only its first `count` pictures.
std::vector<uint8_t> MakeSyntheticDosLibrary(int game, int library, int count);
// The unpacked DOS executable (its MZ image), as the program has it after unpacking HM.EXE.
std::vector<uint8_t> MakeSyntheticDosExeImage(int game);
// The opponent's picture sets of the DOS data files: the set byte of the first game's car row `row`
// (sets 0 to 4 in turn), and the second game's five sets and its police car, whose pictures are LIB2
// pictures that nothing else asks for (support/pure/asked_pictures.h), each set with the straight
// view's keep masks of the Amiga family of its number, the police car with the first game's masks.
int SyntheticFirstGameDosCarSet(int row);
hmrace::DosCarSet SyntheticHm2DosCarSet(int set);
hmrace::DosPoliceSet SyntheticHm2DosPoliceSet();
// The special edition's car set by its member names: "HMSE/LIB2" (car pictures and the eight sticker
// decals at 186 to 193) and "HMSE/HOT_DATA".
std::vector<SyntheticDiskFile> MakeSyntheticSpecialEditionFiles();

// Writes the game's DOS files into dir: loose, or in the game's DOS zip ("hm1pc.zip" under "HM1/",
// "hm2pc.zip" at its top level).
void WriteSyntheticDosGame(const std::filesystem::path& dir, int game, bool zipped);
// Writes the special edition's car set: loose in dir/"HMSE", or as "hmsepc.zip".
void WriteSyntheticSpecialEdition(const std::filesystem::path& dir, bool zipped);

// A folder under the test's temporary HOME with the game's Amiga and DOS versions and the special
// edition, all loose or all zipped, written on first request and reused for the rest of the process.
std::filesystem::path CachedSyntheticDosGameDir(int game, bool zipped);
