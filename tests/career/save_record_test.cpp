// The save document: written from a career, read back and checked whole.
#include "career/save_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "career/car_builders.h"
#include "support/text_file.h"

namespace fs = std::filesystem;

namespace {

TEST(SaveTomlTest, TheGameTagNamesTheSavesGame) {
  EXPECT_TRUE(SaveMatchesGame("", 0));
  EXPECT_TRUE(SaveMatchesGame("hm2", 1));
  EXPECT_FALSE(SaveMatchesGame("", 1));
  EXPECT_FALSE(SaveMatchesGame("HM2", 1));
}

// A small career of one car and a spare part each, without racers: its document is kept as a file.
TEST(SaveTomlTest, ASmallCareerWritesTheGoldenDocument) {
  Career career;
  career.SetPlayerName("Ada");
  career.SetBankroll(1234);
  career.SetElapsedTicks(7300);
  career.SetTrackVariant(4);
  career.GetReputation().drag_rep = 3;
  career.GetReputation().aqueduct_rep = -1;
  CarModel model;
  model.modelId = 179;
  model.price = 900;
  model.make = MAKE_GM;
  const std::shared_ptr<Car> car = MakeStockCar(model);
  car->SetColor(5);
  car->SetRoofChopped(true);
  car->SetCustomDecalPath("sticker.png");
  career.AddOwnedCar(car);
  career.SetCurrentCar(car);
  Part tires(100, 60, MAKE_GM, TireCodeForKind(1), 1);
  tires.name = "Brand tires";
  career.AddSpareTires(tires);
  career.AddSpareEngine(EnginePart(4, 250, 700, MAKE_GM, 290));
  career.GetSpareList(PART_MUFFLER).push_back(Part(PART_MUFFLER, 1, MAKE_ANY));
  const std::string text = SaveTomlText(career, 0, {"amiga"});

  const fs::path golden = fs::path(QW_TEST_SOURCE_DIR) / "career/golden/save_record/small_career.toml";
  if (std::getenv("QW_UPDATE_GOLDENS")) WriteText(golden, text);
  EXPECT_EQ(text, ReadText(golden));
  // Keys in byte order: the plain values first.
  EXPECT_LT(text.find("bankroll"), text.find("car_sets"));
  EXPECT_LT(text.find("track_variant"), text.find("version"));
  EXPECT_LT(text.find("aqueduct_rep"), text.find("road_wins"));

  const SaveRecord record = ParseSaveRecord(text, 0);
  EXPECT_EQ(record.name, "Ada");
  ASSERT_EQ(record.cars.size(), 1u);
  EXPECT_EQ(record.cars[0].color, 5);
  EXPECT_EQ(record.current_car, 0);
  EXPECT_EQ(record.spares[kSpareTires][0].name, "Brand tires");
}

TEST(SaveTomlTest, PartsAreBuiltByTheRuleOfTheirList) {
  PartFields f;
  f.type = 7;
  f.vendor = 2;
  f.wear = 30;
  EXPECT_EQ(EnginePartFor(f).vendor, MAKE_FORD) << "the make follows from the engine";
  EXPECT_EQ(EnginePartFor(f).code, 290);
  f.type = 1;
  const Part tires = PartForList(f, kSpareTires);
  EXPECT_EQ(tires.vendor, 2);
  EXPECT_EQ(tires.code, TireCodeForKind(1));
  EXPECT_EQ(PartForList(f, kSpareCarburetors).vendor, MAKE_ANY);
  const Part diff = PartForList(f, kSpareDifferentials);
  EXPECT_EQ(diff.kind, 1);
  EXPECT_EQ(diff.code, 290);
  EXPECT_EQ(diff.wear, 30);
}

// Every malformed document is refused with its reason, before anything is applied.
TEST(SaveTomlTest, MalformedDocumentsAreRefusedWithTheirReason) {
  const std::pair<std::string, const char*> cases[] = {
      {"version = [", "not valid TOML: "},
      // Found by fuzzing: the TOML parser read past its buffer on a bad byte in a literal string.
      {"version = 1\nname = '\xe7'", "not valid TOML: not UTF-8 at byte 20"},
      // Found by fuzzing: the TOML parser recursed once per nested array until the stack ran out.
      {"version = 1\nname = " + std::string(100000, '['), "not valid TOML: nested deeper than 32 levels"},
      // Found by fuzzing: the TOML parser read before an empty array that a dotted key went through.
      {"a = []\na.b = 1", "not valid TOML: \"a\" is an empty array and is used as a table"},
      // Found by fuzzing: the TOML parser's place value overflowed on a binary number of 63 digits.
      {"a = 0b" + std::string(63, '0'), "not valid TOML: a binary number of more than 62 digits at byte 4"},
      {"game = \"hm1\"", "unsupported save version 0"},
      {"version = \"1\"", "unsupported save version 0"},
      {"version = 2", "unsupported save version 2"},
      {"version = 1\ngame = \"hm2\"", "this is a hm2 save and hm1 is running; start that game to load it"},
      {"version = 1\ngame = 7", "\"game\" should be a string"},
      {"version = 1\nbankroll = \"lots\"", "\"bankroll\" should be an integer"},
      {"version = 1\nbankroll = 3000000000", "\"bankroll\" is 3000000000, outside"},
      {"version = 1\ncar_sets = [1]", "\"car_sets\" should hold only strings"},
      {"version = 1\nreputation = 3", "\"reputation\" should be a table"},
      {"version = 1\n[reputation]\nking_qualified = 1",
       "reputation: \"king_qualified\" should be true or false"},
      {"version = 1\ncar = 5", "\"car\" should be an array"},
      {"version = 1\ncar = [1]", "car 1: should be a table"},
      {"version = 1\n[[car]]\ncolor = 40", "car 1: \"color\" is 40, outside 0..13"},
      {"version = 1\n[[car]]\ndecal = 19", "car 1: \"decal\" is 19, not a decal of the game"},
      {"version = 1\n[[car]]\nweight_class = 9", "\"weight_class\" is 9"},
      {"version = 1\n[[car]]\nmodel_index = -4", "\"model_index\" is -4"},
      {"version = 1\n[[car]]\ncarburetor_mounts = [\"x\"]",
       "\"carburetor_mounts\" should hold only integers"},
      {"version = 1\n[[car]]\ngearbox = 3", "car 1: \"gearbox\" should be a table"},
      {"version = 1\n[[car]]\n[car.engine]\ntype = 9",
       "car 1: \"engine\" \"type\" is 9, not a kind of this part"},
      {"version = 1\nspares = []", "\"spares\" should be a table"},
      {"version = 1\n[spares]\ntires = 1", "spares: \"tires\" should be an array"},
      {"version = 1\n[[spares.tires]]\ntype = 13", "spares: tires 1: \"type\" is 13, outside 0..12"},
      {"version = 1\n[[spares.manifolds]]\nvendor = 5", "spares: manifolds 1: \"vendor\" is 5"},
      {"version = 1\n[racer_pool]\nracers = [[1, \"a\"]]", "\"racers 0\" should hold only integers"},
      {"version = 1\n[racer_pool]\nracers = [[25, 1, 0, 0, 0, 0, 0, 0]]", "racer 0: driver 25 out of range"},
      {"version = 1\n[racer_pool]\nracers = [[2, 1, 7, 0, 0, 0, 0, 0]]", "racer 0: state 7"},
      {"version = 1\n[racer_pool]\nlast_challenger = 22", "\"last_challenger\" is 22"},
      {"version = 1\nknown_opponents = \"Bob\"", "\"known_opponents\" should be an array"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      ParseSaveRecord(text, 0);
      ADD_FAILURE() << "accepted";
    } catch (const SaveLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
