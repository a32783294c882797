// The synthetic game's pictures are as large as the scenes that ask for them draw them: each row of
// the list of asked pictures, read back from the synthetic files by the program's own readers. A row
// that the writers leave at a stand-in's size shows here, though the program draws it whole and cuts
// nothing from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "data/formats/game_data_reader.h"
#include "data/game_files.h"
#include "race/sim/opponent_pictures.h"
#include "support/pure/asked_pictures.h"
#include "support/pure/dos_lib_builder.h"
#include "support/pure/lib_p_builder.h"
#include "support/synthetic_game_data.h"

namespace {

TEST(AskedPictures, EverySyntheticPictureIsAtLeastTheSizeItsAskerDrawsIt) {
  const GameDataReader reader;
  const char* const dosLibraries[3] = {kDosLib1Name, kDosLib2Name, kDosLib3Name};
  LibPDirectory libP[2];
  DosLibDirectory dos[2][3];
  for (int game : {0, 1}) {
    libP[game] = reader.ReadLibP(MakeSyntheticAmigaFiles(game).libP);
    const std::vector<SyntheticDiskFile> files = MakeSyntheticDosFiles(game);
    for (int library = 0; library < (game == 1 ? 3 : 2); ++library)
      dos[game][library] = reader.ReadDosLibrary(SyntheticFileNamed(files, dosLibraries[library]), game == 1);
  }
  std::set<std::tuple<int, bool, int>> listed;
  for (const AskedPicture& p : AskedPictures()) {
    EXPECT_TRUE(listed.insert({p.game, p.dos, p.id}).second)
        << p.asker << ": game " << p.game << (p.dos ? " DOS " : " lib.p ") << p.id << " is listed twice";
    SCOPED_TRACE(std::string(p.asker) + ": game " + std::to_string(p.game) + (p.dos ? " DOS " : " lib.p ") +
                 std::to_string(p.id));
    int width = 0;
    int height = 0;
    if (p.dos) {
      const DosLibDirectory& library = dos[p.game][std::min(p.id / 1000, 2)];
      const int index = p.id % 1000;
      ASSERT_LT(index, library.count) << "the library has no such picture";
      width = library.entries[static_cast<size_t>(index)].width;
      height = library.entries[static_cast<size_t>(index)].height;
    } else {
      ASSERT_LT(p.id, libP[p.game].count) << "lib.p has no such picture";
      width = libP[p.game].entries[static_cast<size_t>(p.id)].width;
      height = libP[p.game].entries[static_cast<size_t>(p.id)].height;
    }
    EXPECT_GE(width, p.width);
    EXPECT_GE(height, p.height);
  }
}

// A size the writers cannot draw is refused by the writer itself, with the picture and the size
// named, before a byte is written past the picture: a width between whole bytes would pack its rows
// past their planes, and a frame smaller than its window would clear the window past the picture's end.
TEST(AskedPictures, TheWritersRefuseASizeThatTheyCannotDraw) {
  struct Case {
    int game;
    bool dos;
    int id;
    int width;
    int height;
    const char* refusal;  // null: written
  };
  const Case cases[] = {
      {1, true, 2055, 321, 20, "the second game's DOS picture 2055 at 321x20: a picture is a whole number"},
      {0, false, 13, 36, 20, "the first game's lib.p picture 13 at 36x20: a picture is a whole number"},
      {0, false, 42, 72, 28, "the first game's lib.p picture 42 at 72x28: the mirror frame is smaller"},
      {1, false, 67, 80, 24, "the second game's lib.p picture 67 at 80x24: the mirror frame is smaller"},
      {1, true, 2022, 64, 16, "the second game's DOS picture 2022 at 64x16: the frame's border"},
      {0, false, 42, 80, 28, nullptr},
      {1, true, 2022, 64, 17, nullptr},
      {1, true, 2055, 320, 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string refusal;
    try {
      DrawSyntheticPictureAt(c.game, c.dos, c.id, c.width, c.height);
    } catch (const std::invalid_argument& e) {
      refusal = e.what();
    }
    if (c.refusal) {
      EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
    } else {
      EXPECT_EQ(refusal, "");
    }
  }
  // The planar packing under every writer refuses such a width itself: in every plane, the last of
  // them too, these rows would reach a byte past it.
  const std::vector<uint8_t> indices(12 * 2, 31);
  for (const bool dos : {false, true}) {
    try {
      if (dos) {
        MakeDosPicture(indices, 12, 2, 0);
      } else {
        MakeIndexedPicture(indices, 12, 2, 5);
      }
      ADD_FAILURE() << (dos ? "a DOS" : "a lib.p") << " picture 12 wide was packed";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("12x2"), std::string::npos) << e.what();
    }
  }
}

// The race reads its opponent's and police car's pictures straight from the libraries, past every
// scene's lookup: each one it can read has its row, the second game's DOS sets as its data file names
// them.
TEST(AskedPictures, EveryPictureOfTheOpponentAndThePoliceCarIsListed) {
  std::vector<std::tuple<int, bool, int>> read;
  for (int kind = 0; kind < hmrace::kFirstGameCarKinds; ++kind)
    for (int view = 0; view < hmrace::kOpponentViews; ++view)
      read.emplace_back(0, false, hmrace::FirstGameKindPicture(kind, view));
  for (int view = 0; view < hmrace::kOpponentViews; ++view)
    read.emplace_back(1, false, hmrace::kHm2PoliceFirstPicture + view);
  for (int family = 0; family < 5; ++family)
    for (int k = 0; k < 16; ++k) read.emplace_back(1, false, hmrace::Hm2FamilyBase(family) + k);
  const std::vector<uint8_t> data = SyntheticFileNamed(MakeSyntheticDosFiles(1), kSecondDosDataName);
  for (int set = 0; set < 5; ++set) {
    hmrace::DosCarSet first = hmrace::FirstGameDosCarSet(set);
    hmrace::DosCarSet second;
    ASSERT_TRUE(hmrace::ReadHm2DosCarSet(data, set, second));
    for (int slot = 0; slot < 4; ++slot) {
      read.emplace_back(0, true, first.slotPictures[slot]);
      read.emplace_back(1, true, second.slotPictures[slot]);
    }
  }
  hmrace::DosPoliceSet police;
  ASSERT_TRUE(hmrace::ReadHm2DosPoliceSet(data, police));
  const hmrace::DosPoliceSet firstPolice = hmrace::FirstGameDosPoliceSet();
  for (int id : {firstPolice.slot1, firstPolice.slot2, firstPolice.slot9}) read.emplace_back(0, true, id);
  for (int id : {police.slot1, police.slot2, police.slot9}) read.emplace_back(1, true, id);
  for (const auto& [game, dos, id] : read)
    EXPECT_NE(FindAskedPicture(game, dos, id), nullptr)
        << "game " << game << (dos ? " DOS " : " lib.p ") << id << " has no row";
}

}  // namespace
