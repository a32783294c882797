/*
 * Tests how AssetManager chooses and serves DOS art: which art source a directory of game files
 * yields, where library bytes come from (a loose file before the zip member, in any letter case),
 * and how decals, palettes, masks, pointers, executable blocks and shapes come out. Each test
 * builds its directory with the DosTest helpers, calls Start, then queries the manager and the art
 * source read through GetArtSource. Missing or undecodable pictures are checked through LogCapture
 * and the missing-pictures list, which tests clear before and after use.
 */
#include "data/dos_art.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "data/formats/dos_exe.h"
#include "data/formats/dos_exe_font.h"
#include "data/formats/dos_lib.h"
#include "data/formats/game_data_reader.h"
#include "data/missing_pictures.h"
#include "gfx/bitmap.h"
#include "gfx/sfont.h"
#include "support/dos_fixture.h"
#include "support/log_capture.h"
#include "support/pure/dos_lib_builder.h"

namespace {

using namespace dostest;

// Assumes four bytes per pixel and steps rows by pitch, not width; for example (3,2) at a pitch of
// 1280 reads from byte 2*1280+12 = 2572. The surface is locked only around the read, then the
// value is split into RGBA through the surface's own format.
SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
  SDL_LockSurface(s);
  const uint32_t v =
      *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
  SDL_UnlockSurface(s);
  SDL_Color c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Lets expected library colours be compared directly with what PixelOf returns.
SDL_Color Sdl(const HmLibColor& c) {
  return {c.r, c.g, c.b, c.a};
}

// The synthetic fonts differ: the Amiga one draws 'H' five columns wide and advances six, the DOS one
// draws it in bold and advances seven.
bool HasDosFont(const AssetManager& assets) {
  return SFont_TextWidth(assets.GetMainFont(), "H") == 7;
}

class DosArtTest : public DosTest {};

TEST_F(DosArtTest, TheArtFollowsTheGameAndTheFilesThere) {
  // A case names the game (0 first, 1 second), whether DOS art is asked for, a callback that adds
  // DOS files to the fresh directory, and the art source that should result.
  struct Case {
    const char* name;
    int game;
    bool dos;
    std::function<void(const fs::path&)> files;
    ArtSource art;
    const char* warning;  // after "DOS graphics need "
    const char* line;     // another line the loading logs, or null
  };
  // A required file that is missing falls back to ART_AMIGA with one warning naming the zip; a
  // missing shapes file still gives ART_DOS_SECOND and only logs the not-inside line; asking for
  // the Amiga version ignores DOS files that are present.
  const std::vector<Case> cases = {
      {"first game loose", 0, true, [](const fs::path& d) { AddDos(d, 0, false); }, ART_DOS_FIRST, nullptr,
       "DOS art: LIB1 10, LIB2 268, LIB3 0 pictures"},
      {"first game zipped", 0, true, [](const fs::path& d) { AddDos(d, 0, true); }, ART_DOS_FIRST, nullptr,
       nullptr},
      {"first game without its data file", 0, true,
       [](const fs::path& d) { AddDos(d, 0, false, AllBut(kFirstDosDataName)); }, ART_AMIGA, "hm1pc.zip",
       "No HOT_DATA or hm1pc.zip found, DOS art unavailable"},
      {"second game zipped without its shapes", 1, true,
       [](const fs::path& d) { AddDos(d, 1, true, AllBut(kDosShapesName)); }, ART_DOS_SECOND, nullptr,
       "hm2pc.zip found but HM2_SHP not inside, DOS art unavailable"},
      {"second game loose without LIB3", 1, true,
       [](const fs::path& d) { AddDos(d, 1, false, AllBut(kDosLib3Name)); }, ART_AMIGA, "hm2pc.zip", nullptr},
      {"second game zipped without LIB1", 1, true,
       [](const fs::path& d) { AddDos(d, 1, true, AllBut(kDosLib1Name)); }, ART_AMIGA, "hm2pc.zip",
       "hm2pc.zip found but LIB1 not inside, DOS art unavailable"},
      {"the Amiga version beside the DOS files", 0, false, [](const fs::path& d) { AddDos(d, 0, false); },
       ART_AMIGA, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshDir("art");
    // The Amiga files are added first so every case has lib.p art to fall back on.
    AddAmiga(dir, c.game);
    c.files(dir);
    AssetManager assets;
    LogCapture log;
    Start(assets, dir, c.game, c.dos);
    EXPECT_EQ(GetArtSource(), c.art);
    // The second-game DOS mode is on only when the second game's DOS art was chosen.
    EXPECT_EQ(hmrace::IsHm2DosMode(), c.art == ART_DOS_SECOND);
    // The warning is either absent or logged exactly once, and when present its full text names
    // the zip given in the case.
    EXPECT_EQ(log.Count("DOS graphics need"), c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_EQ(log.Count("DOS graphics need " + std::string(c.warning) + ", using the Amiga art"), 1);
    }
    if (c.line) {
      EXPECT_EQ(log.Count(c.line), 1);
    }
    EXPECT_EQ(HasDosFont(assets), c.art != ART_AMIGA);
    // The front page: the DOS picture standing in for it, or lib.p's.
    const Asset page{0, 1, c.game == 1 ? 32 : 5, c.game};
    Bitmap* shown = assets.GetBitmap(page);
    ASSERT_NE(shown, nullptr);
    // The shown bitmap is the DOS one exactly when DOS art is active; both kinds are 320 wide.
    EXPECT_EQ(shown == assets.GetDosBitmapForAsset(page), c.art != ART_AMIGA);
    EXPECT_EQ(shown->GetRect().w, 320);
    if (c.art == ART_DOS_SECOND) {
      // With HM2_SHP absent the DOS art still loads but no shape bytes are held.
      EXPECT_TRUE(assets.GetDosShapeData().empty());
    }
  }
}

TEST_F(DosArtTest, ALooseFileWinsOverTheZipsMember) {
  const fs::path dir = FreshDir("loose-wins");
  AddAmiga(dir, 0);
  AddDos(dir, 0, true);
  // The zip already holds a full LIB2; writing a five-picture loose LIB2 beside it and reading a
  // count of 5 proves the loose file was parsed.
  std::vector<DosLibPicture> few(5, DosLibPicture{8, 1, 0, {0, 0, 0, 0}});
  WriteFileBytes(dir / kDosLib2Name, BuildDosLib(few, false));
  AssetManager assets;
  Start(assets, dir, 0, true);
  EXPECT_EQ(GetArtSource(), ART_DOS_FIRST);
  EXPECT_EQ(assets.GetDosLib2Entries().count, 5);
}

TEST_F(DosArtTest, DosFilesAreFoundInAnyLetterCase) {
  const fs::path dir = FreshDir("case");
  // Only lower-case lib7 and upper-case HM1PC.ZIP exist, yet the upper-case and lower-case names
  // asked for below still find them; LIB6 has no loose file and so comes from the zip member.
  WriteFileBytes(dir / "lib7", {7, 7});
  WriteZip(dir / "HM1PC.ZIP", {{"HM1/LIB6", {6}}});
  EXPECT_EQ(AssetManager::ReadFileOrZipMember(dir / "LIB7", dir / "hm1pc.zip", "HM1/LIB7", "DOS art"),
            (std::vector<uint8_t>{7, 7}));
  EXPECT_EQ(AssetManager::ReadFileOrZipMember(dir / "LIB6", dir / "hm1pc.zip", "HM1/LIB6", "DOS art"),
            (std::vector<uint8_t>{6}));
}

TEST_F(DosArtTest, AFileThatIsMissingOrCannotBeReadSaysWhy) {
  const fs::path dir = FreshDir("read");
  LogCapture log;
  EXPECT_TRUE(
      AssetManager::ReadFileOrZipMember(dir / "LIB9", dir / "hm1pc.zip", "HM1/LIB9", "DOS art").empty());
  // With neither source present the message names both the file and the zip.
  EXPECT_EQ(log.Count("No LIB9 or hm1pc.zip found, DOS art unavailable"), 1);
  WriteZip(dir / "hm1pc.zip", {{"HM1/LIB8", {1, 2, 3}}});
  EXPECT_TRUE(
      AssetManager::ReadFileOrZipMember(dir / "LIB9", dir / "hm1pc.zip", "HM1/LIB9", "DOS art").empty());
  // Once the zip exists, the message says which member it lacks.
  EXPECT_EQ(log.Count("hm1pc.zip found but HM1/LIB9 not inside, DOS art unavailable"), 1);
  EXPECT_EQ(AssetManager::ReadFileOrZipMember(dir / "LIB8", dir / "hm1pc.zip", "HM1/LIB8", "DOS art"),
            (std::vector<uint8_t>{1, 2, 3}));
  // A folder where the file should be cannot be read; the zip is not tried.
  fs::create_directories(dir / "LIB8");
  EXPECT_TRUE(
      AssetManager::ReadFileOrZipMember(dir / "LIB8", dir / "hm1pc.zip", "HM1/LIB8", "DOS art").empty());
  // The failing read is logged with the full path it was tried at.
  EXPECT_EQ(log.Count("at " + (dir / "LIB8").string()), 1);
  WriteFileBytes(dir / "LIB7", {9});
  // A loose file is read even when the zip it names does not exist.
  EXPECT_EQ(AssetManager::ReadFileOrZipMember(dir / "LIB7", dir / "none.zip", "LIB7", "DOS art"),
            (std::vector<uint8_t>{9}));
}

TEST_F(DosArtTest, DecalsComeFromTheSpecialEditionElseTheFirstGame) {
  // The special edition's library, in either version of either game.
  {
    const fs::path dir = FreshDir("decals-se");
    AddAmiga(dir, 1);
    // The special edition is found even though this run asks for the second game's Amiga version,
    // so decals do not depend on the art source.
    WriteSyntheticSpecialEdition(dir, true);
    AssetManager assets;
    LogCapture log;
    Start(assets, dir, 1, false);
    EXPECT_TRUE(assets.HasDosDecals());
    for (int i = 0; i < 8; ++i) {
      ASSERT_NE(assets.GetDosDecal(i), nullptr) << i;
      EXPECT_EQ(assets.GetDosDecal(i)->GetSurface()->w, 32);
    }
    // The special edition's LIB2 holds 224 entries, and each decal loaded is 32 pixels wide.
    EXPECT_EQ(log.Count("LIB2: parsed 224 entries"), 1);
    EXPECT_EQ(log.Count("LIB2: loaded DOS decal 7 (32x16)"), 1);
    EXPECT_EQ(log.Count("Loaded 8 DOS decals from LIB2"), 1);
    // Indices outside 0 to 7 give null rather than reading past the eight.
    EXPECT_EQ(assets.GetDosDecal(8), nullptr);
    EXPECT_EQ(assets.GetDosDecal(-1), nullptr);
  }
  // Without it, the first game's LIB2; one of 190 pictures has four of the eight.
  {
    const fs::path dir = FreshDir("decals-190");
    AddAmiga(dir, 0);
    // With only 190 pictures, decals whose index is 190 or more are skipped and logged, leaving
    // four of the eight; the summary line still reports eight.
    std::vector<DosLibPicture> pictures(190, DosLibPicture{8, 1, 0, {0, 0, 0, 0}});
    WriteZip(dir / kFirstDosZipName, {{"HM1/LIB2", BuildDosLib(pictures, false)}});
    AssetManager assets;
    LogCapture log;
    Start(assets, dir, 0, false);
    EXPECT_TRUE(assets.HasDosDecals());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(assets.GetDosDecal(i) != nullptr, i < 4) << i;
    EXPECT_EQ(log.Count("LIB2: decal index 190 out of range (190 entries), skipping"), 1);
    EXPECT_EQ(log.Count("Loaded 8 DOS decals from LIB2"), 1);
  }
  // Neither: no decals.
  {
    const fs::path dir = FreshDir("decals-none");
    AddAmiga(dir, 0);
    AssetManager assets;
    Start(assets, dir, 0, false);
    // With neither library present HasDosDecals is false and lookups give null.
    EXPECT_FALSE(assets.HasDosDecals());
    EXPECT_EQ(assets.GetDosDecal(0), nullptr);
  }
}

// Both games with their DOS versions: the second game borrows the first game's DOS cars.
fs::path BothGamesDir() {
  // Both games go into one directory, each with its zipped DOS files, so the second game can reach
  // the first game's LIB2.
  const fs::path dir = FreshDir("both");
  for (int game : {0, 1}) {
    AddAmiga(dir, game);
    AddDos(dir, game, true);
  }
  return dir;
}

// Each pixel of the picture in the palette its colour index gives.
void ExpectPaletteColours(AssetManager& assets, int dosId, bool firstGameCars,
                          const std::function<HmLibColor(int)>& colourOf) {
  // The index grid must be exactly w*h entries and non-empty before a bitmap is built from the
  // same picture with an empty ramp; every pixel is then compared with the colour the callback
  // gives for its index.
  int w = 0;
  int h = 0;
  const std::vector<uint8_t> indices = assets.GetDosPictureIndices(dosId, &w, &h);
  ASSERT_EQ(indices.size(), static_cast<size_t>(w) * static_cast<size_t>(h)) << dosId;
  ASSERT_FALSE(indices.empty()) << dosId;
  std::unique_ptr<Bitmap> bitmap = assets.MakeDosBitmap(dosId, {}, 7, 6, firstGameCars);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetRect().w, w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Indices are row-major: at width 40, pixel (3,2) is entry 2*40+3 = 83.
      const int index = indices[static_cast<size_t>(y) * w + x];
      ASSERT_EQ(PixelOf(bitmap->GetSurface(), x, y), Sdl(colourOf(index)))
          << dosId << " at " << x << "," << y;
    }
}

TEST_F(DosArtTest, TheSecondGameShowsItsOwnLibrariesInTheEgaColours) {
  AssetManager assets;
  Start(assets, BothGamesDir(), 1, true);
  ASSERT_EQ(GetArtSource(), ART_DOS_SECOND);
  ASSERT_TRUE(assets.HasFirstGameDosCars());
  const std::vector<HmLibColor> base = GameDataReader().MakeDosPalette(0);
  auto ega = [&](int i) {
    // Indices 0, 6 and 7 keep the base palette; every other index goes through kDosEgaRegisters
    // into the EGA colours.
    return i == 0 || i == 6 || i == 7 ? base[static_cast<size_t>(i)] : EgaColors()[kDosEgaRegisters[i]];
  };
  auto own = [&](int i) { return base[static_cast<size_t>(i)]; };
  ExpectPaletteColours(assets, 3, false, ega);     // LIB1
  ExpectPaletteColours(assets, 1003, false, ega);  // LIB2
  ExpectPaletteColours(assets, 2002, false, own);  // LIB3
  ExpectPaletteColours(assets, 1017, true, own);   // the first game's LIB2 (same picture there)
  // 2045 and 3045 both name LIB3 picture 45.
  int w = 0;
  // The thousands digit picks the library, so 2045 and 3045 reach the same LIB3 picture, which is
  // 40 wide; a null height pointer is accepted.
  EXPECT_EQ(assets.GetDosPictureIndices(2045, &w, nullptr),
            assets.GetDosPictureIndices(3045, nullptr, nullptr));
  EXPECT_EQ(w, 40);

  // The hall of fame stands in its own EGA colours.
  const std::vector<HmLibColor> hall =
      MakeEgaPalette({9, 1, 8, 0, 15, 7, 11, 3, 14, 2, 4, 12, 13, 10, 6, 14});
  // lib.p picture 296 is shown as DOS picture 1209 in its own EGA palette; every seventh pixel of
  // row 3 is checked, at index 3*320+x.
  Bitmap* fame = assets.GetBitmap(Asset{0, 1, 296, 0});
  ASSERT_NE(fame, nullptr);
  int fw = 0;
  const std::vector<uint8_t> fameIndices = assets.GetDosPictureIndices(1209, &fw, nullptr);
  ASSERT_EQ(fw, 320);
  for (int x = 0; x < 320; x += 7)
    EXPECT_EQ(PixelOf(fame->GetSurface(), x, 3), Sdl(hall[fameIndices[static_cast<size_t>(3 * 320 + x)]]))
        << x;

  // A first-game picture without a counterpart in the second game comes from the first game's LIB2:
  // the skyline, 1267, beyond the second game's LIB2.
  Bitmap* borrowed = assets.GetBitmap(Asset{0, 1, 13, 0});
  ASSERT_NE(borrowed, nullptr);
  EXPECT_EQ(borrowed, assets.GetDosBitmapForAsset(Asset{0, 1, 13, 0}));
  EXPECT_EQ(borrowed->GetRect().w, 320);
  // One that maps nowhere stays lib.p's.
  EXPECT_EQ(assets.GetDosBitmapForAsset(Asset{0, 1, 3, 0}), nullptr);
}

TEST_F(DosArtTest, TheFirstGameShowsEveryLibraryInItsBasePalette) {
  AssetManager assets;
  Start(assets, CachedSyntheticDosGameDir(0, false), 0, true);
  ASSERT_EQ(GetArtSource(), ART_DOS_FIRST);
  const std::vector<HmLibColor> base = GameDataReader().MakeDosPalette(0);
  ExpectPaletteColours(assets, 3, false, [&](int i) { return base[static_cast<size_t>(i)]; });
  ExpectPaletteColours(assets, 1002, false, [&](int i) { return base[static_cast<size_t>(i)]; });
  // Only the first game's pictures are replaced; the second game's stay lib.p's.
  EXPECT_FALSE(DosArt::Serves(Asset{0, 1, 32, 1}));
  EXPECT_TRUE(DosArt::Serves(Asset{0, 1, 32, 0}));
}

TEST_F(DosArtTest, RepaintedAndMaskedPictures) {
  AssetManager assets;
  Start(assets, CachedSyntheticDosGameDir(0, true), 0, true);
  const std::vector<uint16_t> nine = {0x000, 0x111, 0xF00, 0x333, 0x444, 0x555, 0x0F0, 0x777, 0x888};
  const std::vector<uint16_t> six(nine.begin(), nine.begin() + 6);
  int w = 0;
  int h = 0;
  const std::vector<uint8_t> indices = assets.GetDosPictureIndices(1030, &w, &h);
  ASSERT_FALSE(indices.empty());

  Bitmap* painted = assets.GetDosPaletteVariant(30, nine, false);
  ASSERT_NE(painted, nullptr);
  // A fresh copy of the same ramp returns the same bitmap, so the cache is keyed by the ramp's
  // contents.
  EXPECT_EQ(assets.GetDosPaletteVariant(30, std::vector<uint16_t>(nine), false), painted);
  Bitmap* plain = assets.GetDosPaletteVariant(30, {}, false);
  Bitmap* short6 = assets.GetDosPaletteVariant(30, six, false);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(short6, nullptr);
  EXPECT_NE(short6, plain);  // cached under its own ramp's hash
  EXPECT_EQ(assets.GetDosPaletteVariant(30, six, false), short6);
  for (size_t i = 0; i < indices.size(); ++i) {
    const int x = static_cast<int>(i) % w;
    const int y = static_cast<int>(i) / w;
    const SDL_Color p = PixelOf(painted->GetSurface(), x, y);
    if (indices[i] == 7 || indices[i] == 6) {
      // Index 7 takes ramp entry 2 (0xF00) and index 6 takes entry 6 (0x0F0), each turned into a
      // library colour.
      EXPECT_EQ(p, Sdl(AmigaColorToLibColor(indices[i] == 7 ? 0xF00 : 0x0F0))) << i;
    }
    // Six shades recolour nothing.
    EXPECT_EQ(PixelOf(short6->GetSurface(), x, y), PixelOf(plain->GetSurface(), x, y));
  }

  // Masks: a mask picture outside LIB2 gives nothing; otherwise the picture is clear where the mask
  // picture's first plane is set.
  const int count = assets.GetDosLib2Entries().count;
  EXPECT_EQ(assets.GetDosMaskedBitmap(30, count), nullptr);
  EXPECT_EQ(assets.GetDosMaskedBitmap(30, -1), nullptr);
  EXPECT_TRUE(assets.GetDosPictureMask(count).empty());
  Bitmap* masked = assets.GetDosMaskedBitmap(30, 29);
  ASSERT_NE(masked, nullptr);
  // A repeated call returns the cached bitmap.
  EXPECT_EQ(assets.GetDosMaskedBitmap(30, 29), masked);
  const std::vector<bool> mask = assets.GetDosPictureMask(29);
  ASSERT_EQ(mask.size(), indices.size());
  for (size_t i = 0; i < mask.size(); ++i) {
    const SDL_Color p = PixelOf(masked->GetSurface(), static_cast<int>(i) % w, static_cast<int>(i) / w);
    // Where the mask vector is true the pixel stays fully opaque, elsewhere fully clear.
    EXPECT_EQ(p.a, mask[i] ? 255 : 0) << i;
  }
}

TEST_F(DosArtTest, PointersComeFromTheFirstLib1Picture) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    AssetManager assets;
    Start(assets, CachedSyntheticDosGameDir(game, true), game, true);
    auto& pointers = assets.GetCursorBitmaps();
    // The second game's pointers are 16 wide with three DOS cells, the first game's 24 wide with
    // four.
    const int width = game == 1 ? 16 : 24;
    const int cells = game == 1 ? 3 : 4;
    for (int i = 0; i < 6; ++i) {
      ASSERT_NE(pointers[i], nullptr) << i;
      SDL_Surface* s = pointers[i]->GetSurface();
      // Slots 4 and 5 are always DOS; for the second game this makes slots 0, 1, 2, 4 and 5 DOS
      // and leaves slot 3 another size.
      const bool dos = i < cells || i >= 4;
      EXPECT_EQ(s->w == width && s->h == 16, dos) << i;
      if (!dos) continue;
      // The arrow's tip is white, its inside light red, around it nothing.
      if (i != 2) {
        EXPECT_EQ(PixelOf(s, 0, 0), gfxtest::Rgb(255, 255, 255)) << i;
        EXPECT_EQ(PixelOf(s, 1, 4), gfxtest::Rgb(255, 85, 85)) << i;
      }
      EXPECT_EQ(PixelOf(s, width - 1, 0).a, 0) << i;
    }
    for (int copy : {4, 5})
      EXPECT_EQ(PixelOf(pointers[copy]->GetSurface(), 1, 4), PixelOf(pointers[1]->GetSurface(), 1, 4));
  }
}

TEST_F(DosArtTest, APictureThatDoesNotDecodeIsReportedOnceAndGivesNothing) {
  // LIB2 picture 21 (the front page) points far past the library.
  std::vector<uint8_t> lib2 = DosFile(0, kDosLib2Name);
  // Past the 2-byte header, entry 21 starts at 21 times the entry size, and its offset field lies
  // 24 bytes into it.
  const size_t offsetField = 2 + 21 * kDosLibEntrySizeFirst + 24;
  for (size_t b = 0; b < 4; ++b) lib2[offsetField + b] = 0xEE;
  const fs::path dir = FreshDir("damaged");
  AddAmiga(dir, 0);
  AddDos(dir, 0, false, AllBut(kDosLib2Name));
  WriteFileBytes(dir / kDosLib2Name, lib2);
  AssetManager assets;
  Start(assets, dir, 0, true);
  ASSERT_EQ(GetArtSource(), ART_DOS_FIRST);
  LogCapture log;
  const Asset page{0, 1, 5, 0};
  // Two passes prove that each failing lookup logs only the first time.
  for (int i = 0; i < 2; ++i) {
    // The lib.p picture stands in.
    Bitmap* shown = assets.GetBitmap(page);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(assets.GetDosBitmapForAsset(page), nullptr);
    EXPECT_EQ(assets.GetDosPaletteVariant(21, {0x111}, false), nullptr);
    EXPECT_EQ(assets.MakeDosBitmap(1021, {}, 12, 3, false), nullptr);
    EXPECT_TRUE(assets.GetDosPictureIndices(1021, nullptr, nullptr).empty());
    EXPECT_TRUE(assets.GetDosPictureMask(21).empty());
    EXPECT_EQ(assets.GetDosMaskedBitmap(21, 3), nullptr);
  }
  EXPECT_EQ(log.Count("GetDosBitmapForAsset: DOS picture 1021 cannot be decoded: Can't read DOS data"), 1);
  EXPECT_EQ(log.Count("GetDosPaletteVariant: DOS picture 1021 cannot be decoded"), 1);
  EXPECT_EQ(log.Count("MakeDosBitmap: DOS picture 1021 cannot be decoded"), 1);
  EXPECT_EQ(log.Count("GetDosPictureIndices: DOS picture 1021 cannot be decoded"), 1);
  EXPECT_EQ(log.Count("GetDosPictureMask: LIB2 picture 21 cannot be decoded"), 1);
  EXPECT_EQ(log.Count("GetDosMaskedBitmap: LIB2 picture 21 cannot be decoded"), 1);
  // Its neighbours are unharmed.
  EXPECT_NE(assets.MakeDosBitmap(1022, {}, 7, 6, false), nullptr);
}

// Every way in to the DOS pictures notes a picture that its library does not hold as missing, by its
// DOS id, so that a run that asks for it fails its script; a picture the library holds is not noted.
TEST_F(DosArtTest, EveryLookupNotesAPictureItsLibraryDoesNotHold) {
  const fs::path dir = FreshDir("short-lib2");
  AddAmiga(dir, 0);
  AddDos(dir, 0, false, AllBut(kDosLib2Name));
  // LIB2 ends before picture 21, the front page, for which lib.p picture 5 stands (304 for 20).
  WriteFileBytes(dir / kDosLib2Name, MakeSyntheticDosLibrary(0, 1, 21));
  AssetManager assets;
  Start(assets, dir, 0, true);
  ASSERT_EQ(GetArtSource(), ART_DOS_FIRST);
  // Sixteen default colours are enough for the LIB1 lookup, which is only checked for a non-null
  // result.
  const std::vector<HmLibColor> palette(16);
  struct Lookup {
    const char* name;
    std::function<bool(int)> found;  // of LIB2 picture n (LIB1 picture n - 11 for LIB1)
    const char* missing;             // the note for n = 21
  };
  // For the LIB1 lookup, n = 21 asks for LIB1 picture 10, one past the ten pictures the first
  // game's LIB1 holds, and it is noted as "DOS picture 10" because LIB1 ids carry no thousands
  // offset.
  const Lookup lookups[] = {
      {"asset map",
       [&](int n) {
         return assets.GetDosBitmapForAsset(Asset{0, 1, n == 21 ? 5 : 304, 0}) != nullptr;
       },
       "DOS picture 1021"},
      {"palette variant", [&](int n) { return assets.GetDosPaletteVariant(n, {}, false) != nullptr; },
       "DOS picture 1021"},
      {"repainted", [&](int n) { return assets.MakeDosBitmap(1000 + n, {0x111}, 7, 6, false) != nullptr; },
       "DOS picture 1021"},
      {"indices", [&](int n) { return !assets.GetDosPictureIndices(1000 + n, nullptr, nullptr).empty(); },
       "DOS picture 1021"},
      {"mask", [&](int n) { return !assets.GetDosPictureMask(n).empty(); }, "DOS picture 1021"},
      {"masked", [&](int n) { return assets.GetDosMaskedBitmap(4, n) != nullptr; }, "DOS picture 1021"},
      {"LIB1", [&](int n) { return assets.MakeDosLib1Bitmap(n - 11, palette) != nullptr; }, "DOS picture 10"},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.name);
    // The list is cleared per lookup so each one's note is checked alone; clearing again after the
    // loop leaves it empty for later tests.
    ClearMissingPictures();
    EXPECT_TRUE(l.found(20));
    EXPECT_TRUE(MissingPictures().empty());
    EXPECT_FALSE(l.found(21));
    EXPECT_EQ(MissingPictures(), std::vector<std::string>{l.missing});
  }
  ClearMissingPictures();
}

TEST_F(DosArtTest, ExecutableBlocksAndTheFont) {
  AssetManager dos;
  Start(dos, CachedSyntheticDosGameDir(0, false), 0, true);
  const std::vector<uint8_t> font =
      dos.ReadDosExeBlock(kHm1DosFontSegment, kHm1DosFontOffset, kDosFontBlockSize);
  ASSERT_EQ(font.size(), kDosFontBlockSize);
  EXPECT_EQ(font[0], 4);  // the space
  // A block beyond the executable image gives an empty result.
  EXPECT_TRUE(dos.ReadDosExeBlock(0xFFFF, 0xFFFF, 1).empty());
  // The block matches the bytes read straight from the synthetic image at the same segment and
  // offset.
  EXPECT_EQ(font,
            ReadDosExeBytes(MakeSyntheticDosExeImage(0), kHm1DosFontSegment, kHm1DosFontOffset, font.size()));
  EXPECT_EQ(dos.GetDosDataFile().size(), 4096u);
  // The art source is set back to Amiga before the next manager starts with DOS off.
  SetArtSource(ART_AMIGA);

  // Without DOS art there is no executable image to read from.
  AssetManager amiga;
  Start(amiga, CachedSyntheticDosGameDir(0, false), 0, false);
  EXPECT_TRUE(amiga.ReadDosExeBlock(kHm1DosFontSegment, kHm1DosFontOffset, 1).empty());
  EXPECT_FALSE(HasDosFont(amiga));
}

TEST_F(DosArtTest, TheSecondGamesShapesAreInItsFiles) {
  AssetManager assets;
  Start(assets, CachedSyntheticDosGameDir(1, true), 1, true);
  const std::vector<uint8_t> index =
      assets.ReadDosExeBlock(kHm2ShapeIndexSegment, kHm2ShapeIndexOffset, kHm2ShapeIndexRows * 8);
  ASSERT_EQ(index.size(), 208u);
  const std::vector<DosShape> shapes = ReadDosShapes(assets.GetDosShapeData(), index);
  ASSERT_EQ(shapes.size(), 26u);
  EXPECT_EQ(shapes[0].size(), 7u);  // the seven sizes the race draws
  // Three shape grids are read from the same data and index.
  EXPECT_EQ(ReadDosShapeGrids(assets.GetDosShapeData(), index).size(), 3u);
}

}  // namespace
