#include "support/synthetic_game_data.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "data/formats/amiga_exe_font.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/pointer_image.h"
#include "data/game_files.h"
#include "gfx/builtin_fonts.h"
#include "support/pure/adf_writer.h"
#include "support/pure/amiga_exe_builder.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/pure/hash_forge.h"
#include "support/pure/lib_p_builder.h"
#include "support/pure/zip_writer.h"

namespace {

constexpr int kPictureCount[2] = {380, 150};
constexpr int kSmallWidth = 40;
constexpr int kSmallHeight = 16;
constexpr int kDepth = 5;

// Scene backgrounds of each game: the newspaper front page, the hall of fame, the save scene, the
// name entry, the ending.
bool IsBackground(int game, int id) {
  if (game == 1) return id == 32;
  return id == 5 || id == 296 || id == 300 || id == 318 || id == 365;
}

// The second game's nine colour tables: colours scattered over the whole 12-bit range, each table
// differently, with black first.
std::vector<std::vector<uint16_t>> SyntheticExePalettes() {
  std::vector<std::vector<uint16_t>> tables;
  for (int t = 0; t < 9; ++t) {
    std::vector<uint16_t> words(1, 0);
    for (int i = 1; i < 32; ++i) {
      const int r = (i * 7 + t * 3) % 16;
      const int g = (i * 3 + t * 5) % 16;
      const int b = (i * 11 + t) % 16;
      words.push_back(static_cast<uint16_t>(r << 8 | g << 4 | b));
    }
    tables.push_back(words);
  }
  return tables;
}

int Brightness(uint16_t word) {
  return (word >> 8 & 15) * 3 + (word >> 4 & 15) * 6 + (word & 15);
}

// Writes the decimal number with the 5x7 glyphs scaled by `scale`, ink index `ink`, on a paper box.
void DrawNumber(std::vector<uint8_t>& idx, int width, int height, int number, int scale, uint8_t ink,
                uint8_t paper) {
  const std::string text = std::to_string(number);
  const int textW = static_cast<int>(text.size()) * 6 * scale - scale;
  const int textH = 7 * scale;
  const int x0 = std::max(0, (width - textW) / 2);
  const int y0 = std::max(0, (height - textH) / 2);
  for (int y = std::max(0, y0 - scale); y < std::min(height, y0 + textH + scale); ++y)
    for (int x = std::max(0, x0 - scale); x < std::min(width, x0 + textW + scale); ++x)
      idx[static_cast<size_t>(y) * width + x] = paper;
  for (size_t c = 0; c < text.size(); ++c) {
    const uint8_t* rows = BuiltinGlyphRows(text[c]);
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (!(rows[gy] >> (4 - gx) & 1)) continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            const int x = x0 + (static_cast<int>(c) * 6 + gx) * scale + sx;
            const int y = y0 + gy * scale + sy;
            if (x < width && y < height) idx[static_cast<size_t>(y) * width + x] = ink;
          }
        }
      }
    }
  }
}

LibPPicture NumberedPicture(int game, int id, const std::vector<std::vector<uint16_t>>& exePalettes) {
  const auto [w, h] = SyntheticPictureSize(game, id);
  const std::vector<uint16_t> words = GameDataReader().GetPictureColors(1, id, game, exePalettes);
  // The brightest and darkest colours of the picture's own table carry the number.
  uint8_t ink = 31;
  uint8_t paper = 1;
  for (int i = 1; i < 32 && i < static_cast<int>(words.size()); ++i) {
    if (Brightness(words[i]) > Brightness(words[ink])) ink = static_cast<uint8_t>(i);
    if (Brightness(words[i]) < Brightness(words[paper])) paper = static_cast<uint8_t>(i);
  }
  std::vector<uint8_t> idx(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      idx[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(1 + (x / 8 + y / 8 + id) % 31);
  DrawNumber(idx, w, h, id, w >= 200 ? 8 : 1, ink, paper);
  LibPPicture p;
  p.width = static_cast<uint16_t>(w);
  p.height = static_cast<uint16_t>(h);
  p.depth = kDepth;
  p.planar = IndicesToPlanar(idx, w, h, kDepth);
  return p;
}

std::vector<uint8_t> MakeLibP(int game, const std::vector<std::vector<uint16_t>>& exePalettes) {
  std::vector<LibPPicture> pictures;
  for (int id = 0; id < kPictureCount[game]; ++id) pictures.push_back(NumberedPicture(game, id, exePalettes));
  return BuildLibP(pictures);
}

// A proportional font from the built-in 5x7 glyphs, each as wide as its ink, advancing one more.
void PlaceFont(AmigaExeBuilder& exe) {
  std::vector<uint8_t> rows(size_t{kAmigaFontRows} * (kAmigaFontStride / 8), 0);
  std::vector<std::pair<uint16_t, uint16_t>> locations(1, {0, 0});
  std::vector<int16_t> advances(1, 4);
  int column = 0;
  for (char c = '!'; c <= 'z'; ++c) {
    const uint8_t* glyph = BuiltinGlyphRows(c);
    int first = 5;
    int last = -1;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (glyph[gy] >> (4 - gx) & 1) {
          first = std::min(first, gx);
          last = std::max(last, gx);
        }
    const int width = last < first ? 1 : last - first + 1;
    if (column + width > kAmigaFontStride) throw std::logic_error("synthetic font does not fit");
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < width; ++gx)
        if (glyph[gy] >> (4 - (first + gx)) & 1) {
          const int x = column + gx;
          rows[static_cast<size_t>(gy) * (kAmigaFontStride / 8) + x / 8] |=
              static_cast<uint8_t>(0x80 >> (x % 8));
        }
    locations.emplace_back(static_cast<uint16_t>(column), static_cast<uint16_t>(width));
    advances.push_back(static_cast<int16_t>(width + 1));
    column += width;
  }
  exe.SetFont(rows, locations, advances);
}

// An arrow, outlined in colour 1 and filled with colour 2 (pointer 2 a cross), so the pointers differ.
std::vector<std::pair<uint16_t, uint16_t>> PointerRows(int entry) {
  const PointerImageEntry& e = PointerImageTable[entry];
  const int tail = e.height - 4;
  std::vector<std::pair<uint16_t, uint16_t>> rows;
  for (int y = 0; y < e.height; ++y) {
    uint16_t outline = 0;
    uint16_t fill = 0;
    if (entry == 2) {
      outline = y == e.height / 2 ? uint16_t{0xFFE0} : uint16_t{0x0400};
    } else {
      const int len = std::min(y + 1, 10);
      const auto run = static_cast<uint16_t>(0xFFFF << (16 - len));
      const auto edges = static_cast<uint16_t>(0x8000 | (0x8000 >> (len - 1)));
      if (y < tail) {
        outline = edges;
        fill = static_cast<uint16_t>(run & ~edges);
      } else if (y == tail) {
        outline = run;
      } else {
        outline = static_cast<uint16_t>(0x8000 >> (y - tail));
      }
    }
    rows.emplace_back(outline, fill);
  }
  return rows;
}

}  // namespace

int SyntheticPictureCount(int game) {
  return kPictureCount[game == 1 ? 1 : 0];
}

std::pair<int, int> SyntheticPictureSize(int game, int id) {
  if (IsBackground(game, id)) return {320, 200};
  if (game == 0 && id == 280) return {232, 64};
  return {kSmallWidth, kSmallHeight};
}

std::vector<uint8_t> MakeSyntheticExe(int game, bool withFont) {
  AmigaExeBuilder exe(game);
  const std::string title = GetGameDef(game).title;
  for (int row = 0; row < 8; ++row)
    exe.SetMessage(row, {"Synthetic " + title + " message " + std::to_string(row)});
  for (int i = 0; i < 9; ++i) exe.SetFixedString(i, "Fixed text " + std::to_string(i));
  for (int entry = 0; entry < kPointerImageCount; ++entry) exe.SetPointerImage(entry, PointerRows(entry));
  if (withFont) PlaceFont(exe);
  if (game == 1) exe.SetExePalettes(SyntheticExePalettes());
  return exe.Build();
}

SyntheticAmigaFiles MakeSyntheticAmigaFiles(int game) {
  SyntheticAmigaFiles f;
  f.exe = MakeSyntheticExe(game);
  const std::vector<std::vector<uint16_t>> palettes =
      game == 1 ? SyntheticExePalettes() : decltype(palettes){};
  f.libP = MakeLibP(game, palettes);
  f.libStart = BuildLibP({MakePatternPicture(32, 8, 4, 1), MakePatternPicture(16, 8, 3, 2)});
  f.dataFile.assign(4096, 0);
  if (game == 1) f.ending.assign(2048, 0x5A);
  f.effectWave = MakeSyntheticEffectWave();
  f.toneWave = MakeSyntheticToneWave();
  return f;
}

std::vector<SyntheticDiskFile> SyntheticDisk1Files(int game, const SyntheticAmigaFiles& files) {
  std::vector<SyntheticDiskFile> out = {{kAmigaExeName, files.exe}, {kLibStartName, files.libStart}};
  if (!files.effectWave.empty()) out.emplace_back("hml0.wave", files.effectWave);
  if (!files.toneWave.empty()) out.emplace_back("hml1.wave", files.toneWave);
  if (const char* ending = GetGameDef(game).ending) out.emplace_back(ending, files.ending);
  return out;
}

std::vector<SyntheticDiskFile> SyntheticDisk2Files(int game, const SyntheticAmigaFiles& files) {
  return {{kLibPName, files.libP}, {GetGameDef(game).dataFile, files.dataFile}};
}

std::vector<uint8_t> BuildSyntheticDisk(const std::vector<SyntheticDiskFile>& files, uint32_t forgeTo) {
  AdfWriter::Options options;
  options.volume_name = "Hollowmere";
  AdfWriter writer(options);
  for (const SyntheticDiskFile& f : files) writer.AddFile(f.first, f.second);
  std::vector<uint8_t> image = writer.Build();
  if (forgeTo != 0) ForgeHash(image, forgeTo);
  return image;
}

SyntheticDisks MakeSyntheticDisks(int game, const SyntheticAmigaFiles& files) {
  const GameDef& def = GetGameDef(game);
  return {BuildSyntheticDisk(SyntheticDisk1Files(game, files), kDiskImageChecksums[def.disk1]),
          BuildSyntheticDisk(SyntheticDisk2Files(game, files), kDiskImageChecksums[def.disk2])};
}

std::string SyntheticDiskName(int game, int disk) {
  const GameDef& def = GetGameDef(game);
  return kDiskImageNames[disk == 2 ? def.disk2 : def.disk1];
}

std::string SyntheticZipName(int game) {
  return GetGameDef(game).zip;
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteSyntheticGame(const std::filesystem::path& dir, int game, bool zipped) {
  std::filesystem::create_directories(dir);
  const SyntheticDisks disks = MakeSyntheticDisks(game, MakeSyntheticAmigaFiles(game));
  if (zipped) {
    WriteZip(dir / SyntheticZipName(game),
             {{SyntheticDiskName(game, 1), disks.disk1}, {SyntheticDiskName(game, 2), disks.disk2}});
  } else {
    WriteFileBytes(dir / SyntheticDiskName(game, 1), disks.disk1);
    WriteFileBytes(dir / SyntheticDiskName(game, 2), disks.disk2);
  }
}

std::filesystem::path CachedSyntheticGameDir(int game, bool zipped) {
  const char* home = std::getenv("HOME");
  const std::filesystem::path dir =
      std::filesystem::path(home ? home : std::filesystem::temp_directory_path().string()) /
      ("synthetic-game-" + std::to_string(game) + (zipped ? "-zip" : "-adf"));
  if (!std::filesystem::exists(dir)) {
    const std::filesystem::path partial = dir.string() + ".part";
    std::filesystem::remove_all(partial);
    WriteSyntheticGame(partial, game, zipped);
    std::filesystem::rename(partial, dir);
  }
  return dir;
}
