/*
 * Builds car data files for the first and second game, in Amiga and DOS layouts, with the test
 * writer. The reader's spec, sprite-reference and metadata tables must show each field in the
 * right place. One fully filled row, SampleCar, goes into every layout, and the untouched rows
 * show what empty slots read as. Damaged and cut files check that a table either fails as a whole
 * or leaves only the bad car without an ad, and that no reader reads past the data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/formats/game_data_reader.h"
#include "support/pure/car_data_writer.h"

namespace {

SyntheticCarRow SampleCar() {
  // Every field is filled with a distinct value so a field read from the wrong place shows up. A
  // front bumper of -1 means no sprite.
  SyntheticCarRow c;
  c.price = 1450;
  c.weightClass = 6;
  c.engineClass = 2;
  c.manifoldClass = 3;
  c.carburetorClass = 1;
  c.transmissionClass = 2;
  c.tireClass = 1;
  c.makeCode = 1;
  c.pictureFamily = 3;
  c.dashboard = 2;
  c.bodySprite = 183;
  c.choppedSprite = 184;
  c.hoodSprite = 185;
  c.rearBumperSprite = 186;
  c.frontBumperSprite = -1;
  for (int i = 0; i < 12; ++i) c.placement[i] = static_cast<uint8_t>(10 + i);
  for (int i = 0; i < 20; ++i) c.clickBoxes[i] = static_cast<uint8_t>(40 + i);
  c.points = {61, 62, 63, 64, 65, 66};
  // Each "``" pair becomes a space in the parsed header, as the metadata checks below expect.
  c.adHeader = "0183 HOT``ROD";
  // A leading '+' becomes a tab in the parsed ad text.
  c.adLines = {"Fast", "+Red", "$1450"};
  return c;
}

// A single reader serves every test, which the const methods allow.
const GameDataReader reader;

TEST(CarDataTables, FirstGameAmigaFile) {
  const std::vector<uint8_t> file = BuildHm1DataFile({SampleCar()});
  const std::vector<HmCarSpecEntry> specs = reader.ReadHm1CarSpecs(file);
  // The table always has 26 rows; rows after the one car hold no price.
  ASSERT_EQ(specs.size(), 26u);
  const HmCarSpecEntry& s = specs[0];
  EXPECT_EQ(s.GetPrice(), 1450u);
  EXPECT_EQ(s.GetWeightClass(), 6u);
  EXPECT_EQ(s.GetEngineClass(), 2u);
  EXPECT_EQ(s.GetManifoldClass(), 3u);
  EXPECT_EQ(s.GetCarburetorClass(), 1u);
  EXPECT_EQ(s.GetTransmissionClass(), 2u);
  EXPECT_EQ(s.GetTireClass(), 1u);
  EXPECT_EQ(s.GetMakeCode(), 1u);
  // Bytes 12..13 hold the chopped sprite as a big-endian word.
  EXPECT_EQ(s.bytes[12] << 8 | s.bytes[13], 184);
  // This file stores no exhaust or muffler, so those read as 0 while the differential reads as 1.
  EXPECT_EQ(s.GetExhaust(), 0u);
  EXPECT_EQ(s.GetMuffler(), 0u);
  EXPECT_EQ(s.GetDifferential(), 1u);
  EXPECT_FALSE(specs[1].HasPrice());

  const std::vector<CarSpriteRefs> refs = reader.ReadCarSpriteRefs(file, 0);
  ASSERT_EQ(refs.size(), 26u);
  EXPECT_EQ(refs[0].dashboard, 2);
  EXPECT_EQ(refs[0].pictureFamily, 3);
  EXPECT_EQ(refs[0].bodySprite, 183);
  EXPECT_EQ(refs[0].choppedSprite, 184);
  EXPECT_EQ(refs[0].hoodSprite, 185);
  EXPECT_EQ(refs[0].rearBumperSprite, 186);
  EXPECT_EQ(refs[0].frontBumperSprite, -1);
  EXPECT_EQ(refs[1].bodySprite, -1);

  const std::vector<CarMetadata_t> meta = reader.ReadCarMetadata(file);
  ASSERT_EQ(meta.size(), 25u);
  const CarMetadata_t& m = meta[0];
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m.layout[i], 10 + i);
  // Layout entries after the twelve filled ones stay zero.
  EXPECT_EQ(m.layout[12], 0);
  EXPECT_EQ(m.GetGasCapX(), 61);
  EXPECT_EQ(m.GetGasCapY(), 62);
  EXPECT_EQ(m.bodySprite, 185);  // bytes 4-5 of the sprite row
  EXPECT_EQ(m.ad.code, 183);
  EXPECT_EQ(m.ad.header, "0183 HOT ROD");
  EXPECT_EQ(m.ad.text, "Fast\n\tRed\n$1450");
  EXPECT_EQ(m.ad.price, 1450);
  // File order: rear bumper, roof, transmission, engine, front bumper.
  const CarClickBox order[5] = {CLICK_REAR_BUMPER, CLICK_ROOF, CLICK_TRANSMISSION, CLICK_ENGINE,
                                CLICK_FRONT_BUMPER};
  // Each click box is four bytes (x, y, w, h) in file order, so box b has x = 40 + 4b and h = 43 +
  // 4b.
  for (int b = 0; b < 5; ++b) {
    const ClickBox& box = m.clickBoxes[order[b]];
    EXPECT_EQ(box.x, 40 + 4 * b);
    EXPECT_EQ(box.h, 43 + 4 * b);
  }
  // The gas cap box is placed at the gas cap point with a fixed width of 12.
  EXPECT_EQ(m.clickBoxes[CLICK_GAS_CAP].x, 61);
  EXPECT_EQ(m.clickBoxes[CLICK_GAS_CAP].w, 12);
  EXPECT_EQ(m.clickBoxes[CLICK_REAR_WINDOW].y, 64);
  EXPECT_EQ(m.clickBoxes[CLICK_FRONT_WINDOW].x, 65);
  EXPECT_EQ(m.clickBoxes[CLICK_FRONT_WINDOW].h, 24);
  // An unused row gets this placeholder header.
  EXPECT_EQ(meta[1].ad.header, "0000 EMPTY");
}

TEST(CarDataTables, FirstGameMetadataNeedsEveryAd) {
  std::vector<uint8_t> file = BuildHm1DataFile({SampleCar()});
  // Exactly the blocks before the ads: the first ad starts at the end.
  file.resize(2132);
  EXPECT_TRUE(reader.ReadCarMetadata(file).empty());
  file.resize(2131);
  EXPECT_TRUE(reader.ReadCarMetadata(file).empty());
  // The last ad cut short fails the whole table.
  std::vector<uint8_t> cut = BuildHm1DataFile({SampleCar()});
  // Cutting one byte off the last ad is enough to fail the whole metadata table.
  cut.resize(cut.size() - 1);
  EXPECT_TRUE(reader.ReadCarMetadata(cut).empty());
}

TEST(CarDataTables, SecondGameAmigaFile) {
  SyntheticCarRow car = SampleCar();
  car.exhaust = 1;
  car.muffler = 1;
  car.differential = 2;
  car.makeCode = 2;
  SyntheticCarRow unpriced = SampleCar();
  unpriced.price = 0;
  SyntheticCarRow limited = SampleCar();
  limited.adLines = {"one", "two", "three"};
  const std::vector<uint8_t> file = BuildHm2DataFile({car, unpriced, limited});

  const std::vector<HmCarSpecEntry> specs = reader.ReadHm2CarSpecs(file);
  ASSERT_EQ(specs.size(), 22u);
  EXPECT_EQ(specs[0].GetPrice(), 1450u);
  EXPECT_EQ(specs[0].GetWeightClass(), 6u);
  EXPECT_EQ(specs[0].GetEngineClass(), 2u);
  EXPECT_EQ(specs[0].GetManifoldClass(), 3u);
  EXPECT_EQ(specs[0].GetCarburetorClass(), 1u);
  EXPECT_EQ(specs[0].GetTransmissionClass(), 2u);
  EXPECT_EQ(specs[0].GetTireClass(), 1u);
  EXPECT_EQ(specs[0].GetMakeCode(), 2u);
  EXPECT_EQ(specs[0].GetExhaust(), 1u);
  EXPECT_EQ(specs[0].GetMuffler(), 1u);
  EXPECT_EQ(specs[0].GetDifferential(), 2u);
  EXPECT_EQ(specs[0].bytes[10], 3);  // the ad's line count
  EXPECT_EQ(specs[0].bytes[12] << 8 | specs[0].bytes[13], 184);

  const std::vector<CarSpriteRefs> refs = reader.ReadCarSpriteRefs(file, 1);
  ASSERT_EQ(refs.size(), 22u);
  EXPECT_EQ(refs[0].bodySprite, 183);
  EXPECT_EQ(refs[0].hoodSprite, 185);

  const std::vector<CarMetadata_t> meta = reader.ReadHm2CarMetadata(file);
  ASSERT_EQ(meta.size(), 22u);
  EXPECT_EQ(meta[0].ad.price, 1450);
  // The layout's eleventh entry holds 61, the same value as the gas cap x.
  EXPECT_EQ(meta[0].layout[10], 61);  // the gas cap shares the row's last two bytes
  EXPECT_EQ(meta[0].GetGasCapX(), 61);
  EXPECT_EQ(meta[0].GetGasCapY(), 62);
  // This layout has no rear window box, so its width stays 0.
  EXPECT_EQ(meta[0].clickBoxes[CLICK_REAR_WINDOW].w, 0);
  // A car without a price has no ad even though its offset is valid.
  EXPECT_TRUE(meta[1].ad.header.empty());
  EXPECT_EQ(meta[1].ad.price, 0);
  EXPECT_EQ(meta[2].ad.text, "one\ntwo\nthree");

  // An ad offset past the end leaves that car without an ad; the table still reads.
  std::vector<uint8_t> bad = file;
  // These two bytes hold the first car's ad offset; 0xFFFF points past the end.
  bad[1644] = 0xFF;
  bad[1645] = 0xFF;
  const std::vector<CarMetadata_t> partial = reader.ReadHm2CarMetadata(bad);
  ASSERT_EQ(partial.size(), 22u);
  EXPECT_TRUE(partial[0].ad.header.empty());
  EXPECT_EQ(partial[2].ad.text, "one\ntwo\nthree");
}

TEST(CarDataTables, FirstGameDosFile) {
  SyntheticCarRow car = SampleCar();
  car.bodySprite = 37;
  car.choppedSprite = -1;
  const std::vector<uint8_t> file = BuildDosDataFile({car});
  const std::vector<HmCarSpecEntry> specs = reader.ReadDosCarSpecs(file);
  ASSERT_EQ(specs.size(), 26u);
  EXPECT_EQ(specs[0].GetPrice(), 1450u);
  // The classes pack into one word: engine at bit 0, manifold at 3, carburetor at 6, transmission
  // at 8, tire at 10 and make at 13. 2 + 24 + 64 + 512 + 1024 + 8192 = 9818.
  EXPECT_EQ(specs[0].GetPackedParts(), 2u | 3u << 3 | 1u << 6 | 2u << 8 | 1u << 10 | 1u << 13);
  // Body value 1000 + 37 becomes 37 + 1; the ad address is its offset + 1904.
  EXPECT_EQ(specs[0].bytes[12] << 8 | specs[0].bytes[13], 38);
  EXPECT_EQ(specs[0].bytes[8] << 8 | specs[0].bytes[9], 1904);
  EXPECT_EQ(specs[0].GetDifferential(), 1u);

  const std::vector<CarSpriteRefs> refs = reader.ReadDosCarSpriteRefs(file);
  ASSERT_EQ(refs.size(), 26u);
  EXPECT_EQ(refs[0].bodySprite, 37);
  EXPECT_EQ(refs[0].choppedSprite, -1);
  EXPECT_EQ(refs[0].hoodSprite, 185);
  // DOS rows carry no dashboard, which reads as 0.
  EXPECT_EQ(refs[0].dashboard, 0);

  const std::vector<CarMetadata_t> meta = reader.ReadDosCarMetadata(file);
  ASSERT_EQ(meta.size(), 25u);
  EXPECT_EQ(meta[0].ad.header, "0183 HOT ROD");
  // The DOS metadata leaves the body sprite at 0.
  EXPECT_EQ(meta[0].bodySprite, 0);
  EXPECT_EQ(meta[0].clickBoxes[CLICK_FRONT_WINDOW].x, 65);

  // An ad that lies past the end fails the table.
  std::vector<uint8_t> bad = file;
  bad[396 + 10 * 24 + 6] = 0xFF;
  bad[396 + 10 * 24 + 7] = 0xFF;
  EXPECT_TRUE(reader.ReadDosCarMetadata(bad).empty());
}

TEST(CarDataTables, SecondGameDosFile) {
  SyntheticCarRow car = SampleCar();
  car.bodySprite = 12;
  const std::vector<uint8_t> file = BuildHm2DosDataFile({car});
  // The DOS second-game file has a fixed size of 1760 bytes whatever the car count.
  ASSERT_EQ(file.size(), 1760u);
  const std::vector<CarSpriteRefs> refs = reader.ReadHm2DosCarSpriteRefs(file);
  ASSERT_EQ(refs.size(), 22u);
  EXPECT_EQ(refs[0].bodySprite, 12);
  EXPECT_EQ(refs[0].rearBumperSprite, 186);
  EXPECT_EQ(refs[1].bodySprite, -1);
  const std::vector<CarMetadata_t> meta = reader.ReadHm2DosCarMetadata(file);
  ASSERT_EQ(meta.size(), 22u);
  EXPECT_EQ(meta[0].layout[9], 19);
  EXPECT_EQ(meta[0].layout[10], 0);  // ten bytes of the row only
  EXPECT_EQ(meta[0].GetGasCapX(), 61);
  EXPECT_EQ(meta[0].clickBoxes[CLICK_GAS_CAP].h, 12);
  // This file carries no ads.
  EXPECT_TRUE(meta[0].ad.header.empty());

  std::vector<uint8_t> shorter(file.begin(), file.end() - 1);
  EXPECT_TRUE(reader.ReadHm2DosCarSpriteRefs(shorter).empty());
  EXPECT_TRUE(reader.ReadHm2DosCarMetadata(shorter).empty());
}

// Every reader on every cut of every file: a result or an empty one, never a read past the data.
TEST(CarDataTables, ShortFilesGiveEmptyTables) {
  using Read = std::function<size_t(const std::vector<uint8_t>&)>;
  // Indexed the same way as firstFull below.
  const std::vector<Read> readers = {
      [](const std::vector<uint8_t>& f) { return reader.ReadHm1CarSpecs(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadHm2CarSpecs(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadDosCarSpecs(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadCarSpriteRefs(f, 0).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadCarSpriteRefs(f, 1).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadDosCarSpriteRefs(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadHm2DosCarSpriteRefs(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadCarMetadata(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadHm2CarMetadata(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadDosCarMetadata(f).size(); },
      [](const std::vector<uint8_t>& f) { return reader.ReadHm2DosCarMetadata(f).size(); },
  };
  // Where each table first appears, in reader order.
  const size_t firstFull[] = {584, 660, 1904, 844, 880, 1904, 1760, 0, 2268, 0, 1760};
  const std::vector<std::vector<uint8_t>> files = {
      BuildHm1DataFile({SampleCar()}), BuildHm2DataFile({SampleCar()}), BuildDosDataFile({SampleCar()}),
      BuildHm2DosDataFile({SampleCar()})};
  for (const std::vector<uint8_t>& file : files) {
    // Cuts at every table edge and a spread of others, the cut inside the last ad included.
    std::vector<size_t> cuts = {file.size() - 1, file.size()};
    // Every 37th length, plus the exact edges below, gives a spread of cuts.
    for (size_t n = 0; n < file.size(); n += 37) cuts.push_back(n);
    for (size_t edge :
         {583, 584, 659, 660, 843, 844, 879, 880, 1759, 1760, 1903, 1904, 2131, 2132, 2267, 2268}) {
      // Edges beyond this file are skipped; the smaller files do not reach the later tables.
      if (edge <= file.size()) cuts.push_back(edge);
    }
    for (size_t n : cuts) {
      const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      for (size_t r = 0; r < readers.size(); ++r) {
        const size_t got = readers[r](cut);
        // Only cuts below the first full size must give nothing. Cuts at or above it may still
        // fail, since the reader may get a file of another layout. An entry of 0 asserts nothing,
        // and that reader is checked only for not reading past the data.
        if (n < firstFull[r]) {
          EXPECT_EQ(got, 0u) << "reader " << r << " at " << n;
        }
      }
    }
  }
}

}  // namespace
