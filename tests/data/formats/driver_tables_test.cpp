/*
 * Exercises the readers of the driver records, driver names and part ads in synthetic data files
 * for both games, written by the car-data writer helpers. The 22 driver records sit 10 bytes apart
 * from the start of the file. Each holds a big-endian name address at byte 6 that is a load
 * address, turned into a file offset through a base taken from the first car's ad address. The
 * short-file and random-byte tests check that each table comes back whole or not at all.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/formats/byte_reader.h"
#include "data/formats/game_data_reader.h"
#include "support/pure/car_data_writer.h"

namespace {

// One const reader serves every test here.
const GameDataReader reader;

// tier cycles 0..2, reaction is i, aggression 30 - i and the face sprite 342 + i, so each record
// can be told apart.
std::vector<SyntheticDriver> Drivers(int count) {
  std::vector<SyntheticDriver> drivers;
  for (int i = 0; i < count; ++i) {
    SyntheticDriver d;
    d.tier = static_cast<uint8_t>(i % 3);
    d.reaction = static_cast<uint8_t>(i);
    d.aggression = static_cast<uint8_t>(30 - i);
    d.faceSprite = 342 + i;
    d.name = "Driver " + std::to_string(i);
    drivers.push_back(d);
  }
  return drivers;
}

// Most significant byte first, at byte offsets at..at+3.
void PutU32BE(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) f[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

TEST(DriverTables, RecordsAndNamesOfBothGames) {
  for (int game : {0, 1}) {
    std::vector<uint8_t> file = game == 1 ? BuildHm2DataFile({}) : BuildHm1DataFile({});
    WriteDrivers(file, Drivers(22));
    const std::vector<HmDriverData> records = reader.ReadDriverData(file);
    ASSERT_EQ(records.size(), 22u) << game;
    EXPECT_EQ(records[4].GetTier(), 1);
    EXPECT_EQ(records[4].GetReaction(), 4);
    EXPECT_EQ(records[4].GetAggression(), 26);
    // The writer is given 342 + 21 = 363 and the getter reports 364, one more.
    EXPECT_EQ(records[21].GetFaceSprite(), 342 + 21 + 1);
    const std::vector<std::string> names =
        game == 1 ? reader.ReadHm2DriverNames(file) : reader.ReadHm1DriverNames(file);
    ASSERT_EQ(names.size(), 22u) << game;
    for (int i = 0; i < 22; ++i) EXPECT_EQ(names[i], "Driver " + std::to_string(i)) << game;
  }
}

TEST(DriverTables, NamesFollowTheLoadAddress) {
  std::vector<uint8_t> file = BuildHm1DataFile({});
  std::vector<SyntheticDriver> drivers = Drivers(3);
  drivers[1].name = std::string(40, 'L');
  WriteDrivers(file, drivers);
  // The first car's ad lies at 2132, so its address tells where offset 0 of the file is.
  const uint32_t a = ReadU32BEAt(file, 226);
  // base is the load address of file offset 0.
  const uint32_t base = a - 2132;
  file[100] = 'H';
  file[101] = 'i';
  file[102] = 0;
  // Record i's name address is at 10 * i + 6; record 2 points at "Hi" at offset 100.
  PutU32BE(file, 10 * 2 + 6, base + 100);
  PutU32BE(file, 10 * 3 + 6, base - 1);                                       // below the file
  PutU32BE(file, 10 * 4 + 6, base + static_cast<uint32_t>(file.size()));      // past its end
  // The last byte has no NUL after it, so that name must end at the end of the file.
  PutU32BE(file, 10 * 5 + 6, base + static_cast<uint32_t>(file.size()) - 1);  // its last byte
  file.back() = 'Z';
  const std::vector<std::string> names = reader.ReadHm1DriverNames(file);
  ASSERT_EQ(names.size(), 22u);
  EXPECT_EQ(names[0], "Driver 0");
  // The 40-letter name comes back cut to 32 characters.
  EXPECT_EQ(names[1], std::string(32, 'L'));
  EXPECT_EQ(names[2], "Hi");
  EXPECT_EQ(names[3], "");
  EXPECT_EQ(names[4], "");
  EXPECT_EQ(names[5], "Z");  // ends at the end of the file
  // Records without a name have address 0, below the base.
  EXPECT_EQ(names[21], "");
}

TEST(DriverTables, ShortFiles) {
  std::vector<uint8_t> file = BuildHm2DataFile({});
  WriteDrivers(file, Drivers(22));
  struct Case {
    size_t size;
    bool drivers, hm1Names, hm2Names;
  };
  // Records need 220 bytes (22 x 10), first-game names 584 and second-game names 660; one byte
  // less gives an empty result.
  for (const Case& c :
       {Case{219, false, false, false}, Case{220, true, false, false}, Case{583, true, false, false},
        Case{584, true, true, false}, Case{659, true, true, false}, Case{660, true, true, true}}) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.size));
    EXPECT_EQ(reader.ReadDriverData(cut).size(), c.drivers ? 22u : 0u) << c.size;
    EXPECT_EQ(reader.ReadHm1DriverNames(cut).size(), c.hm1Names ? 22u : 0u) << c.size;
    EXPECT_EQ(reader.ReadHm2DriverNames(cut).size(), c.hm2Names ? 22u : 0u) << c.size;
  }
}

std::vector<SyntheticAd> PartAds(int count) {
  std::vector<SyntheticAd> ads;
  for (int k = 0; k < count; ++k) {
    // Ad k has header "00(10+k) PART" and three lines, the second starting with '+' and the third
    // giving price k.
    ads.push_back({"00" + std::to_string(10 + k) + " PART", {"Used.", "+Works.", "$" + std::to_string(k)}});
  }
  return ads;
}

TEST(PartClassifieds, BothGamesAndDamagedFiles) {
  for (bool second : {false, true}) {
    const size_t count = second ? 64 : 40;
    std::vector<uint8_t> file = second ? BuildHm2DataFile({}) : BuildHm1DataFile({});
    WritePartClassifieds(file, second, PartAds(static_cast<int>(count)));
    const std::vector<PartMetadata_t> ads = reader.ReadPartClassifieds(file, second);
    ASSERT_EQ(ads.size(), count) << second;
    EXPECT_EQ(ads[0].code, 10);
    EXPECT_EQ(ads[count - 1].header, "00" + std::to_string(10 + count - 1) + " PART");
    // Lines are joined with newlines and a leading '+' becomes a tab; the code 10 comes from ad
    // 0's header.
    EXPECT_EQ(ads[count - 1].text, "Used.\n\tWorks.\n$" + std::to_string(count - 1));
    EXPECT_EQ(ads[count - 1].price, static_cast<int>(count) - 1);

    // One ad too few, the last one cut, or a file ending before the first ad: nothing.
    std::vector<uint8_t> fewer = second ? BuildHm2DataFile({}) : BuildHm1DataFile({});
    WritePartClassifieds(fewer, second, PartAds(static_cast<int>(count) - 1));
    EXPECT_TRUE(reader.ReadPartClassifieds(fewer, second).empty());
    std::vector<uint8_t> cut = file;
    cut.pop_back();
    EXPECT_TRUE(reader.ReadPartClassifieds(cut, second).empty());
    cut.resize(second ? 57748 : 42190);
    EXPECT_TRUE(reader.ReadPartClassifieds(cut, second).empty());
    cut.resize(100);
    EXPECT_TRUE(reader.ReadPartClassifieds(cut, second).empty());
  }
}

// Damaged data files: every reader of the data files stays inside the bytes (ASan watches) and
// returns whole tables or none.
TEST(DataFileTables, RandomBytesStayInside) {
  std::mt19937 rng(1989);
  for (int round = 0; round < 300; ++round) {
    // Every third round adds 56000 bytes, so files longer than the part-ad cut sizes above also
    // turn up.
    const size_t size = std::uniform_int_distribution<size_t>(0, 2600)(rng) + (round % 3 == 0 ? 56000 : 0);
    std::vector<uint8_t> data(size);
    // Mostly small bytes, so that NULs and short lines are common.
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng() % 5 == 0 ? rng() : rng() % 3);
    for (size_t n : {reader.ReadDriverData(data).size(), reader.ReadHm1DriverNames(data).size(),
                     reader.ReadHm2DriverNames(data).size()}) {
      // The driver readers return 0 or 22 entries, never a part of the table.
      EXPECT_TRUE(n == 0 || n == 22);
    }
    const size_t hm1 = reader.ReadPartClassifieds(data, false).size();
    const size_t hm2 = reader.ReadPartClassifieds(data, true).size();
    EXPECT_TRUE(hm1 == 0 || hm1 == 40);
    EXPECT_TRUE(hm2 == 0 || hm2 == 64);
    // The car-metadata readers' results are not checked; they only have to stay inside the bytes.
    reader.ReadCarMetadata(data);
    reader.ReadHm2CarMetadata(data);
    reader.ReadDosCarMetadata(data);
    reader.ReadHm2DosCarMetadata(data);
    std::vector<CarMetadata_t> cars(25);
    std::string error;
    const std::vector<uint8_t> written = reader.WriteCarMetadata(data, cars, &error);
    // Writing returns either bytes with no error text or no bytes with an error text, never both
    // or neither.
    EXPECT_NE(written.empty(), error.empty());
  }
}

}  // namespace
