// Every reader fed prefixes, damaged copies and random bytes must end with an error or a result;
// the sanitizers catch any read or write outside the buffers.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "data/formats/amiga_palette.h"
#include "data/formats/exe_table_reader.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/game_text.h"
#include "data/formats/pointer_image.h"
#include "data/formats/track_reader.h"
#include "support/pure/amiga_exe_builder.h"
#include "support/pure/lib_p_builder.h"

namespace {

// Runs the whole picture path; returns how many pictures decoded. Only the readers' own runtime
// errors may come out of it, and they are taken as the expected failure.
int DecodeEverything(const std::vector<uint8_t>& lib) {
  GameDataReader r;
  int decoded = 0;
  // A failure in RebuildLibP is ignored, so the read below still runs on the same bytes.
  try {
    r.RebuildLibP(lib, {});
  } catch (const std::runtime_error&) {
  }
  LibPDirectory dir;
  try {
    dir = r.ReadLibP(lib);
  } catch (const std::runtime_error&) {
    return 0;
  }
  // Both palettes come from fixed stock colour sets, so only the library bytes differ between
  // inputs.
  const std::vector<HmLibColor> palette = r.MakeAmigaPalette(GetStockAmigaColors(0), true);
  const std::vector<HmLibColor> paint = r.MakePaintPalette(GetStockAmigaColors(4));
  for (size_t i = 0; i < dir.entries.size(); ++i) {
    const BitmapEntry_t e = dir.entries[i];
    std::vector<uint8_t> planar;
    try {
      // Each picture is decoded on its own. A runtime error skips just that picture, and the rest
      // are still tried.
      planar = r.DecodeLibPPicture(lib, static_cast<int>(i), dir.count, e);
    } catch (const std::runtime_error&) {
      continue;
    }
    const std::vector<uint8_t> indices = r.PlanarToIndices(planar, e);
    const std::vector<HmLibColor> colors = r.PlanarToColors(planar, palette, paint, 19, e, 0);
    // Whenever planar data came back, the index and colour conversions must agree on the pixel
    // count.
    if (!planar.empty()) {
      EXPECT_EQ(indices.size(), colors.size());
    }
    // Only pictures that produced pixel indices count as decoded.
    if (!indices.empty()) ++decoded;
  }
  return decoded;
}

std::vector<uint8_t> SampleLibrary() {
  return BuildLibP(
      {MakePatternPicture(32, 6, 5, 0), MakePatternPicture(8, 3, 1, 1), MakePatternPicture(64, 4, 8, 2)});
}

TEST(ReaderRobustness, LibraryPrefixes) {
  const std::vector<uint8_t> lib = SampleLibrary();
  EXPECT_EQ(DecodeEverything(lib), 3);
  // cut stops at size - 1, so every prefix lacks at least the last byte.
  for (size_t cut = 0; cut < lib.size(); ++cut) {
    const std::vector<uint8_t> prefix(lib.begin(), lib.begin() + static_cast<std::ptrdiff_t>(cut));
    const int decoded = DecodeEverything(prefix);
    // Pictures whose packed bytes were cut are refused, never half-read.
    EXPECT_LT(decoded, 3) << cut;
  }
}

TEST(ReaderRobustness, DamagedAndRandomLibraries) {
  // A fixed seed makes every damaged and random input the same on each run.
  std::mt19937 rng(1234);
  const std::vector<uint8_t> lib = SampleLibrary();
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> bad = lib;
    // Between one and six bytes are overwritten, cycling with the round number.
    const int flips = 1 + round % 6;
    for (int f = 0; f < flips; ++f) {
      // Aim most damage at the directory, where sizes and offsets live.
      const size_t limit = round % 3 == 0 ? bad.size() : 2 + 3 * 28;
      // Every third round may hit any byte. The other rounds stay within the first 2 + 3 * 28 = 86
      // bytes.
      bad[rng() % limit] = static_cast<uint8_t>(rng());
    }
    // The result is ignored: these rounds pass as long as the readers return, or throw their own
    // runtime errors, without touching memory outside the buffers.
    DecodeEverything(bad);
  }
  for (int round = 0; round < 200; ++round) {
    // Noise runs from 0 to 599 bytes, so empty and one-byte inputs occur too.
    std::vector<uint8_t> noise(rng() % 600);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
    if (noise.size() >= 2 && round % 2 == 0) {
      noise[0] = 0;
      noise[1] = static_cast<uint8_t>(rng() % 8);
    }
    DecodeEverything(noise);
  }
}

// Calls the executable readers on one image and throws every result away. Text ids start at -1,
// below any table, and the HM2 table readers also run on game 0 bytes.
void ReadEveryExeTable(const std::vector<uint8_t>& exe, int game) {
  GameText::Load(exe, game == 1);
  for (int id = -1; id <= 128; ++id) GameText::GetWithNumber(id, 5);
  for (int i = 0; i < 9; ++i) {
    // Each of the nine fixed strings is formatted with one value and with three.
    FormatGameText(i, 1);
    FormatGameText(i, 1, 2, 3);
  }
  ReadHm2ExePalettes(exe);
  ReadHm2ExeMessages(exe);
  ReadHm2ExePartTable(exe);
  ReadHm2ExeValueBlock(exe);
  // When the image is shorter than the shift, the pointer is clamped to the end and the length to
  // 0, so the pointer arithmetic never goes past one beyond the last byte.
  const size_t shift = game == 1 ? kHm2PointerImageShift : 0;
  std::vector<uint8_t> rgba(16 * 17 * 4);
  for (int entry = 0; entry < kPointerImageCount; ++entry)
    DecodePointerImage(exe.data() + (exe.size() >= shift ? shift : exe.size()),
                       exe.size() >= shift ? exe.size() - shift : 0, entry, rgba.data());
  TrackReader track;
  track.Load(exe);
  TrackReader::ComputeTrackStats(track.ReadTrackSegments(false, 500));
  TrackReader::ComputeTrackStats(track.ReadTrackSegments(true, 200));
  // 65569 is the roadside offset that FullExe fills.
  track.ReadRoadsideSprites(65569, 100);
}

// Builds an image with messages, fixed strings, pointer images, track segments and roadside
// records filled in, plus palettes, a part table and a value block for game 1. Prefixes of it then
// cut through real table data.
std::vector<uint8_t> FullExe(int game) {
  AmigaExeBuilder b(game);
  // A message goes on every seventh row, up to row 122 for game 1 and row 96 for game 0.
  for (int row = 0; row < (game == 1 ? 122 : 96); row += 7) b.SetMessage(row, {"a", "b"});
  for (int i = 0; i < 9; ++i) b.SetFixedString(i, "%d s");
  for (int e = 0; e < kPointerImageCount; ++e)
    b.SetPointerImage(e, std::vector<std::pair<uint16_t, uint16_t>>(12));
  b.SetTrackSegments(false, std::vector<std::array<uint16_t, 6>>(20, {16, 32, 48, 64, 1, 2}));
  b.SetRoadsideRecords(65569, std::vector<std::array<uint16_t, 4>>(20, {21, 160, 22, 320}));
  if (game == 1) {
    b.SetExePalettes(std::vector<std::vector<uint16_t>>(9, std::vector<uint16_t>(32, 0x123)));
    std::vector<Hm2PartEntry> parts(64);
    for (Hm2PartEntry& p : parts) {
      p.values[0] = 1;
      p.name = "x";
    }
    b.SetPartTable(parts);
    b.SetValueBlock(Hm2ExeValueBlock{});
  }
  return b.Build();
}

TEST(ReaderRobustness, ExecutablePrefixes) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    const std::vector<uint8_t> exe = FullExe(game);
    // The ends of every table, either side, and a coarse walk over the rest.
    std::vector<size_t> cuts = {0,      1,      11011,  11012,  31400,  31463,  31464,  42412,  42475,
                                56576,  57344,  57355,  57356,  65569,  65576,  65577,  164968, 168020,
                                168979, 168980, 182998, 238500, 242938, 244157, 244158, 248643, 248644,
                                256584, 257607, 257608, 265639, 265640, 266466};
    // A coarse walk every 4999 bytes adds cuts between the listed ones.
    for (size_t c = 0; c < exe.size(); c += 4999) cuts.push_back(c);
    for (size_t cut : cuts) {
      // Both games share the cut list, so cuts past the end of a shorter image are skipped.
      if (cut > exe.size()) continue;
      // Each cut becomes a new vector of exactly that length, so the sanitizers catch any read
      // past its end.
      ReadEveryExeTable(std::vector<uint8_t>(exe.begin(), exe.begin() + static_cast<std::ptrdiff_t>(cut)),
                        game);
    }
  }
}

TEST(ReaderRobustness, RandomExecutables) {
  std::mt19937 rng(99);
  // Six rounds of 200000 to 289999 random bytes each, alternating between game 0 and game 1.
  for (int round = 0; round < 6; ++round) {
    const int game = round % 2;
    std::vector<uint8_t> exe(200000 + rng() % 90000);
    for (uint8_t& b : exe) b = static_cast<uint8_t>(rng());
    ReadEveryExeTable(exe, game);
  }
}

}  // namespace
