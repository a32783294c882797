/*
 * Tests the import of binary .sav files: ParseSavBytes reading sizes, names, car records, part
 * chains and the trailer, and LoadSaveGame applying a parsed save to the fixture's career.
 * SavWriter builds each file from car records, part lists and trailer values, so every test states
 * only the fields it cares about. ParseError converts a SaveLoadError into its message, which lets
 * a table of broken inputs be matched against the reasons given. The fixture tests expect that a
 * refused save leaves the career unchanged and logs "LoadSaveGame failed: " followed by the
 * reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sav_import.h"
#include "game/save_loader.h"
#include "game_state_fixture.h"
#include "support/log_capture.h"
#include "support/pure/sav_writer.h"
#include "support/text_file.h"

namespace {

// An empty string means the parse succeeded, so comparing with a message also checks that the
// parse failed.
std::string ParseError(const std::vector<uint8_t>& bytes) {
  try {
    ParseSavBytes(bytes);
  } catch (const SaveLoadError& e) {
    return e.what();
  }
  return "";
}

TEST(SavReaderTest, SizesNamesAndTheTrailer) {
  // The Finish arguments are stored as races completed, road rep, drag rep, king-qualified flag,
  // elapsed ticks and track variant; a file with no cars or lists is the 236-byte minimum.
  std::vector<uint8_t> bytes = SavWriter().Finish(-1, 3, -2, 1, 0x01020304, -1);
  ASSERT_EQ(bytes.size(), 236u);
  // Cutting a single byte from the minimum is enough to refuse the file.
  EXPECT_EQ(ParseError(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)),
            "file too small to be a valid save");
  const LoadedSave save = ParseSavBytes(bytes);
  EXPECT_FALSE(save.has_current_car);
  EXPECT_TRUE(save.spare_parts.empty());
  EXPECT_EQ(save.races_completed, -1) << "sign-extended";
  EXPECT_EQ(save.road_rep, 3);
  EXPECT_EQ(save.drag_rep, -2);
  EXPECT_TRUE(save.king_qualified);
  EXPECT_EQ(save.elapsed_ticks, 0x01020304u);
  EXPECT_EQ(save.track_variant, -1);
  EXPECT_EQ(save.name, "");

  // A seventeen-letter name is read back as its first fourteen letters.
  EXPECT_EQ(ParseSavBytes(SavWriter().Name("ABCDEFGHIJKLMNOPQ").Finish()).name, "ABCDEFGHIJKLMN");
}

TEST(SavReaderTest, CarsReadTheirListsAndChainsStopAtTheEnd) {
  const std::vector<uint8_t> two =
      SavWriter()
          .CarCount(2)
          .Car(900, 3, 2, 0, 80, 0, {{1, {{4, 10, 500}}}, {5, {{41, 1, 2}, {40, 3, 4}}}})
          .Car(100, 1, 0, 0, 0, 0, {})
          .List({{22, 0, 9}})
          .Finish();
  // The first car record becomes the current car and the rest become other cars; part lists are
  // indexed by slot, and any slot not written stays empty.
  const LoadedSave save = ParseSavBytes(two);
  ASSERT_TRUE(save.has_current_car);
  ASSERT_EQ(save.other_cars.size(), 1u);
  EXPECT_EQ(save.current_car.value, 900u);
  EXPECT_EQ(save.current_car.part_lists[1].size(), 1u);
  ASSERT_EQ(save.current_car.part_lists[5].size(), 2u);
  EXPECT_EQ(save.current_car.part_lists[5][1].part_id, 40u);
  EXPECT_TRUE(save.current_car.part_lists[0].empty());
  EXPECT_EQ(save.spare_parts.size(), 1u);

  // A count beyond the records reads on into the trailer and fails only past the end.
  std::vector<uint8_t> many = SavWriter().CarCount(6).Car(1, 0, 0, 0, 0, 0, {}).Finish();
  EXPECT_EQ(ParseError(many), "car record ran past end of file");
  // With a count of three, the two missing records are read from trailer bytes and accepted, which
  // gives two other cars.
  many = SavWriter().CarCount(3).Car(1, 0, 0, 0, 0, 0, {}).Finish();
  EXPECT_EQ(ParseSavBytes(many).other_cars.size(), 2u) << "records may reach into the trailer";

  std::vector<uint8_t> past(246, 0);
  // Spare list from 46 runs entry by entry into the last 10 bytes, whose next pointer is not zero.
  for (size_t at = 46; at + 10 <= past.size(); at += 10) past[at + 9] = 1;
  EXPECT_EQ(ParseError(past), "part list ran past end of file");
}

class SavImportTest : public GameStateTest {};

TEST_F(SavImportTest, ASaveBecomesTheCareer) {
  Start();
  // values[0] becomes racer 0's car spec; of the known bytes, only the one set to 1 marks an
  // opponent as known, and the 2 does not count.
  std::vector<uint8_t> values(22, 0);
  std::vector<uint8_t> known(22, 0);
  values[0] = 4;
  known[0] = 1;
  known[1] = 2;
  const std::vector<uint8_t> bytes =
      SavWriter()
          .Name("Joe   ")
          .Bankroll(3210)
          .CarCount(2)
          .Car(1500, 25, 3, 0xFC, 90, 0x27, {{0, {{18, 5, 400}}}, {1, {{7, 20, 800}}}, {6, {{41, 3, 90}}}})
          .Car(700, 2, 1, 0, 10, 0, {{3, {{24, 0, 120}}}, {4, {{40, 0, 60}}}, {6, {{23, 0, 30}}}})
          .List({{22, 0, 1}, {40, 0, 1}})
          .Finish(9, 4, 6, 1, 3600, 13, values, known);
  // A trip-back timer is set beforehand to show that loading a save clears it.
  state.GetCareer().SetTripBackTicks(300);
  LogCapture log;
  ASSERT_TRUE(state.LoadSaveGame(bytes));
  // The trailing blanks are trimmed from the name, although the log line still quotes it
  // untrimmed.
  EXPECT_EQ(state.GetPlayerName(), "Joe");
  EXPECT_EQ(state.GetBankroll(), 3210);
  EXPECT_EQ(state.GetElapsedTicks(), 3600u);
  EXPECT_EQ(state.GetCareer().GetTripBackTicks(), 0) << "the trip back was the career before's";
  // The stored track variant 13 comes out as variant 3.
  EXPECT_EQ(state.GetTrackVariant(), 3);
  EXPECT_EQ(state.GetReputation().races_completed, 9);
  EXPECT_EQ(state.GetReputation().drag_rep, 6);
  EXPECT_TRUE(state.IsKingQualified());
  EXPECT_TRUE(state.GetSpareTires().empty());
  // Spec 25 has no lib.p asset; this is logged once, but the car still loads as model 179.
  EXPECT_EQ(log.Count("car spec index 25 has no known lib.p asset"), 1);
  EXPECT_EQ(log.Count("LoadSaveGame: loaded 'Joe   ', bankroll=3210, 2 owned car(s), 2 spare part(s)"), 1);
  ASSERT_EQ(state.GetOwnedCars().size(), 2u);
  const Car& king = *state.GetCurrentCar();
  EXPECT_EQ(king.GetModelRef().modelId, 179);
  EXPECT_EQ(king.GetTuneLevel(), 4);
  EXPECT_EQ(king.GetFuelTenths(), 90);
  EXPECT_EQ(king.GetColor(), 3);
  EXPECT_EQ(king.GetDecal(), 1);
  EXPECT_TRUE(king.IsFrontBumperStripped());
  EXPECT_EQ(king.GetGearbox().kind, 12);
  EXPECT_EQ(king.GetEngine().type, 8);
  EXPECT_EQ(king.GetTires().kind, 1);
  EXPECT_EQ(king.GetValue(), 1500);
  EXPECT_EQ(king.GetWeightClass(), static_cast<int>(state.GetCareer().GetOwnCarSpecs()[25].GetWeightClass()));
  // Carburettors are numbered 22 to 24 and tires 40 to 42; an id of the other range takes the default.
  const Car& second = *state.GetOwnedCars()[1];
  // Slot 3's id 24 is carburettor kind 2. Slot 4's id 40 is a tire id, so the carburettor takes
  // the default kind 1. Slot 6's id 23 is a carburettor id, so the tires take the default kind 0.
  EXPECT_EQ(second.GetCarburetorAt(0).kind, 2);
  EXPECT_EQ(second.GetCarburetorAt(1).kind, 1);
  EXPECT_EQ(second.GetTires().kind, 0);
  EXPECT_EQ(state.GetRacerPool().GetEntry(0)->carSpec, 4);
  EXPECT_EQ(state.GetKnownOpponents().size(), 1u) << "only known byte 1 counts";

  // A name of blanks keeps the player's name.
  ASSERT_TRUE(state.LoadSaveGame(SavWriter().Name("   ").Finish()));
  EXPECT_EQ(state.GetPlayerName(), "Joe");
  EXPECT_TRUE(state.GetOwnedCars().empty());
  EXPECT_EQ(state.GetCurrentCar(), nullptr);
}

// Each case fails validation before anything is applied, so the cars and the fixture's 5750
// bankroll stay as they were.
TEST_F(SavImportTest, NumbersOutOfRangeRefuseTheSaveAndChangeNothing) {
  Start();
  std::vector<uint8_t> badRacer(22, 0);
  // Racer 3 points at car record 200, which does not exist.
  badRacer[3] = 200;
  const std::pair<std::vector<uint8_t>, const char*> cases[] = {
      {SavWriter().CarCount(1).Car(1, 0, 14, 0, 0, 0, {}).Finish(), "car 1 has paint 14"},
      {SavWriter().CarCount(1).Car(1, 0, 0, 0, 0, 0, {{2, {{43, 0, 0}}}}).Finish(), "car 1 has part id 43"},
      {SavWriter().List({{99, 0, 0}}).Finish(), "a spare part has part id 99"},
      {SavWriter().Finish(0, 0, 0, 0, 0, 0, badRacer), "racer 3 drives car record 200"},
      {std::vector<uint8_t>(100, 0), "file too small to be a valid save"},
  };
  const size_t cars = state.GetOwnedCars().size();
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(message);
    LogCapture log;
    EXPECT_FALSE(state.LoadSaveGame(bytes));
    EXPECT_EQ(log.Count(std::string("LoadSaveGame failed: ") + message), 1);
    EXPECT_EQ(state.GetOwnedCars().size(), cars);
    EXPECT_EQ(state.GetBankroll(), 5750);
  }
  LogCapture log;
  // The path overload reports a file that cannot be opened in the same log format.
  EXPECT_FALSE(state.LoadSaveGame((dir / "none.sav").string()));
  EXPECT_EQ(log.Count("LoadSaveGame failed: could not open save file: " + (dir / "none.sav").string()), 1);
  // 236 zero bytes form a valid minimal save.
  WriteText(dir / "ok.sav", std::string(236, '\0'));
  EXPECT_TRUE(state.LoadSaveGame((dir / "ok.sav").string()));
}

}  // namespace
