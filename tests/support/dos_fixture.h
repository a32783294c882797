#pragma once

// Game data folders for the DOS-art and car-set tests: a game's Amiga zip copied from the cached
// synthetic folder, plus whichever DOS files a case wants, loose or zipped; and an asset manager
// started on such a folder. The art source and the race's DOS flag are put back after each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "data/game_files.h"
#include "race/sim/race_options.h"
#include "support/gfx_render_fixture.h"
#include "support/pure/zip_writer.h"
#include "support/synthetic_game_data.h"

namespace dostest {

namespace fs = std::filesystem;

// A fresh empty folder under the test's temporary HOME.
inline fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(std::getenv("HOME")) / ("dos-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The game's synthetic DOS files by loose name, made once per process.
inline const std::vector<SyntheticDiskFile>& DosFiles(int game) {
  static std::map<int, std::vector<SyntheticDiskFile>> files;
  auto it = files.find(game);
  if (it == files.end()) it = files.emplace(game, MakeSyntheticDosFiles(game)).first;
  return it->second;
}

// The game's Amiga version, as its zip.
inline void AddAmiga(const fs::path& dir, int game) {
  fs::copy_file(CachedSyntheticGameDir(game, true) / SyntheticZipName(game), dir / SyntheticZipName(game),
                fs::copy_options::overwrite_existing);
}

// The game's DOS files that `keep` accepts (by loose name), loose or in the game's DOS zip.
inline void AddDos(const fs::path& dir, int game, bool zipped,
                   const std::function<bool(const std::string&)>& keep = nullptr) {
  std::vector<ZipWriterEntry> entries;
  for (const SyntheticDiskFile& f : DosFiles(game)) {
    if (keep && !keep(f.first)) continue;
    if (!zipped) {
      WriteFileBytes(dir / f.first, f.second);
    } else {
      entries.push_back({(game == 1 ? "" : kFirstDosZipFolder) + f.first, f.second});
    }
  }
  if (zipped) WriteZip(dir / (game == 1 ? kSecondDosZipName : kFirstDosZipName), entries);
}

// Every file but the named one.
inline std::function<bool(const std::string&)> AllBut(const std::string& name) {
  return [name](const std::string& n) { return n != name; };
}

// The bytes of one of the game's DOS files.
inline std::vector<uint8_t> DosFile(int game, const std::string& name) {
  for (const SyntheticDiskFile& f : DosFiles(game))
    if (f.first == name) return f.second;
  return {};
}

class DosTest : public gfxtest::RenderTest {
 protected:
  void TearDown() override {
    SetArtSource(ART_AMIGA);
    hmrace::SetHm2DosMode(false);
    gfxtest::RenderTest::TearDown();
  }
};

// Init and ReadAssets of the game on dir, muted.
inline void Start(AssetManager& assets, const fs::path& dir, int game, bool dos) {
  assets.Init(dir, true, game, dos);
  assets.ReadAssets();
}

}  // namespace dostest
