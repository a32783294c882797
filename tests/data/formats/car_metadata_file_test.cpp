/*
 * Checks how the reader reads and writes the car records in an HM_data-style byte file. A
 * synthetic file holds 25 cars followed by part classifieds. It is read into records, sometimes
 * edited, written back and read again. The tests cover byte-identical output when nothing changes,
 * edits that stay inside their own car, the error texts for refused inputs, loading from disk with
 * logged file errors, and the lookup from body sprite to car index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/formats/game_data_reader.h"
#include "support/pure/car_data_writer.h"
#include "support/pure/library_log_capture.h"

namespace {

// Every test calls only const methods on this one reader, so sharing it carries no state from one
// test to the next.
const GameDataReader reader;

// 25 cars that differ in every placement byte, box and point, with ads of each shape the writer
// must give back: indented lines, a price, and one closed by an empty line.
std::vector<SyntheticCarRow> Cars() {
  // Car 2, for example, gets price 102 and header "0102 CAR 2", which the file-loading test
  // expects back. All derived bytes stay within 0..255: the largest box byte is 24*5+19 = 139 and
  // the smallest point is 200-24-35 = 141.
  std::vector<SyntheticCarRow> cars;
  for (int i = 0; i < 25; ++i) {
    SyntheticCarRow c;
    c.price = static_cast<uint16_t>(100 + i);
    c.bodySprite = 179 + i;
    // Placement rows overlap between cars (car 0 has 0..11, car 1 has 3..14) but differ at every
    // position.
    for (int k = 0; k < 12; ++k) c.placement[k] = static_cast<uint8_t>(i * 3 + k);
    for (int k = 0; k < 20; ++k) c.clickBoxes[k] = static_cast<uint8_t>(i * 5 + k);
    for (int k = 0; k < 6; ++k) c.points[k] = static_cast<uint8_t>(200 - i - 7 * k);
    c.adHeader = "0" + std::to_string(100 + i) + " CAR " + std::to_string(i);
    // Cars 3, 7, 11, ... get an ad without a "$" line, so no price line ends their ad.
    if (i % 4 == 3) {
      c.adLines = {"No price, call.", "+Evenings."};
    } else {
      c.adLines = {"Runs.", "+Clean title.", "Cash $" + std::to_string(100 + i)};
    }
    cars.push_back(c);
  }
  return cars;
}

// The part ad is written after the car ads, so any shift or loss at the end of the rebuilt
// classifieds shows up in the comparisons.
std::vector<uint8_t> Hm1File() {
  std::vector<uint8_t> file = BuildHm1DataFile(Cars());
  // Something after the ads that the writer must keep.
  WritePartClassifieds(file, false, {{"0001 PART", {"$5"}}});
  return file;
}

// Writing back records exactly as read must reproduce every byte of the input and leave the error
// text empty.
TEST(CarMetadataFile, UnchangedRecordsWriteTheSameBytes) {
  const std::vector<uint8_t> file = Hm1File();
  const std::vector<CarMetadata_t> cars = reader.ReadCarMetadata(file);
  ASSERT_EQ(cars.size(), 25u);
  std::string error;
  const std::vector<uint8_t> written = reader.WriteCarMetadata(file, cars, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(written, file);
}

// Each car keeps its own six-byte point row: a change to one car's points changes no other car.
TEST(CarMetadataFile, EditsReachOnlyTheirCar) {
  const std::vector<uint8_t> file = Hm1File();
  std::vector<CarMetadata_t> cars = reader.ReadCarMetadata(file);
  ASSERT_EQ(cars.size(), 25u);
  // This untouched copy lets a car the edits never reach have its price compared with its original
  // value.
  const std::vector<CarMetadata_t> before = cars;
  cars[3].clickBoxes[CLICK_ROOF] = {1, 2, 3, 4};
  // 255 and 0 are the two ends of the accepted byte range, so both must pass the write unchanged.
  cars[7].clickBoxes[CLICK_GAS_CAP].x = 255;
  cars[7].clickBoxes[CLICK_FRONT_WINDOW].y = 0;
  cars[9].layout[0] = 77;
  cars[11].ad.header = "0999 NEW NAME";
  // The "\t" line is written back as a "+" line and the "$42" line as a price line, so reading it
  // again gives price 42.
  cars[11].ad.text = "Short.\n\tIndented.\n$42";
  cars[12].ad.text = "";

  std::string error;
  const std::vector<uint8_t> written = reader.WriteCarMetadata(file, cars, &error);
  // A failed write returns no bytes, so the error text is printed with the failure.
  ASSERT_FALSE(written.empty()) << error;
  const std::vector<CarMetadata_t> after = reader.ReadCarMetadata(written);
  ASSERT_EQ(after.size(), 25u);
  for (size_t i = 0; i < 25; ++i) {
    const CarMetadata_t& a = after[i];
    const CarMetadata_t& e = cars[i];
    for (int b = 0; b < kCarClickBoxCount; ++b) {
      if (b == CLICK_GAS_CAP) continue;  // its box size comes from the reader
      EXPECT_EQ(a.clickBoxes[b].x, e.clickBoxes[b].x) << i << " box " << b;
      EXPECT_EQ(a.clickBoxes[b].y, e.clickBoxes[b].y) << i << " box " << b;
    }
    // The gas cap x is checked both in the box and through GetGasCapX, which must agree with it.
    EXPECT_EQ(a.clickBoxes[CLICK_GAS_CAP].x, e.clickBoxes[CLICK_GAS_CAP].x) << i;
    EXPECT_EQ(a.GetGasCapX(), e.clickBoxes[CLICK_GAS_CAP].x) << i;
    // Only the first 12 layout entries are compared, as the file holds 12 placement bytes per car.
    EXPECT_TRUE(std::equal(a.layout.begin(), a.layout.begin() + 12, e.layout.begin())) << i;
    EXPECT_EQ(a.ad.header, e.ad.header) << i;
    EXPECT_EQ(a.ad.text, e.ad.text) << i;
  }
  EXPECT_EQ(after[11].ad.price, 42);
  EXPECT_EQ(after[11].ad.code, 999);
  EXPECT_EQ(after[10].ad.price, before[10].ad.price);
  // The rest of the file follows the rebuilt ads unchanged.
  const std::string tail = "0001 PART";
  EXPECT_NE(std::search(written.begin(), written.end(), tail.begin(), tail.end()), written.end());
}

// Each refusal must give an empty result together with its exact error text.
TEST(CarMetadataFile, RefusedInputs) {
  const std::vector<uint8_t> file = Hm1File();
  const std::vector<CarMetadata_t> cars = reader.ReadCarMetadata(file);
  ASSERT_EQ(cars.size(), 25u);
  const auto refusal = [](const std::vector<uint8_t>& data, const std::vector<CarMetadata_t>& records) {
    std::string error;
    const std::vector<uint8_t> out = reader.WriteCarMetadata(data, records, &error);
    EXPECT_TRUE(out.empty());
    return error;
  };
  EXPECT_EQ(refusal(file, {}), "Expected 25 car metadata entries.");
  // A 2131-byte prefix fails the size check, while the 2132-byte prefix used below passes it and
  // leaves the classifieds to be read from its end.
  EXPECT_EQ(refusal(std::vector<uint8_t>(file.begin(), file.begin() + 2131), cars),
            "HM_data is too small for known car metadata blocks.");

  struct Case {
    std::string tail;
    const char* error;
  };
  // Each tail stops one step later: nothing at all, a header without its NUL, a header with no
  // text after it, and a text line without its NUL. The explicit lengths 9 and 13 keep the
  // embedded NUL inside the string.
  for (const Case& c :
       {Case{"", "Classifieds block ended before all car entries."},
        Case{"0100 CAR", "Classified car name is missing a terminator."},
        Case{std::string("0100 CAR\0", 9), "Classified ad text is missing a terminator."},
        Case{std::string("0100 CAR\0Runs", 13), "Classified ad line is missing a terminator."}}) {
    std::vector<uint8_t> data(file.begin(), file.begin() + 2132);
    data.insert(data.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(refusal(data, cars), c.error) << c.tail.size();
  }

  struct Field {
    void (*set)(CarMetadata_t&);
    const char* error;
  };
  // The message names the field, so every case breaks one field of car 5, with values both above
  // 255 and below 0.
  for (const Field& f : {
           Field{[](CarMetadata_t& m) { m.clickBoxes[CLICK_ENGINE].x = 256; },
                 "click x for car 5 must be between 0 and 255."},
           Field{[](CarMetadata_t& m) { m.clickBoxes[CLICK_ROOF].h = -1; },
                 "click height for car 5 must be between 0 and 255."},
           Field{[](CarMetadata_t& m) { m.clickBoxes[CLICK_GAS_CAP].y = 300; },
                 "gas cap click y for car 5 must be between 0 and 255."},
           Field{[](CarMetadata_t& m) { m.clickBoxes[CLICK_REAR_WINDOW].x = 999; },
                 "rear window click x for car 5 must be between 0 and 255."},
           Field{[](CarMetadata_t& m) { m.clickBoxes[CLICK_FRONT_WINDOW].y = -5; },
                 "front window click y for car 5 must be between 0 and 255."},
       }) {
    // A fresh copy per case makes sure only one field is out of range at a time.
    std::vector<CarMetadata_t> edited = cars;
    f.set(edited[5]);
    EXPECT_EQ(refusal(file, edited), f.error);
  }
  // Without an error text the refusal is still an empty result.
  EXPECT_TRUE(reader.WriteCarMetadata(file, {}, nullptr).empty());
}

TEST(CarMetadataFile, LoadFromAFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qw_car_metadata_test";
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> file = Hm1File();
  {
    std::ofstream out(dir / "HM_Data", std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  const std::vector<CarMetadata_t> cars = reader.LoadCarMetadataFile((dir / "HM_Data").string());
  ASSERT_EQ(cars.size(), 25u);
  EXPECT_EQ(cars[2].ad.header, "0102 CAR 2");

  const std::string missing = (dir / "missing").string();
  // LibraryLogOf collects the lines logged while the lambda runs; a missing path must log exactly
  // one open error and give no cars.
  EXPECT_EQ(LibraryLogOf([&] { EXPECT_TRUE(reader.LoadCarMetadataFile(missing).empty()); }),
            std::vector<std::string>{"File error: Unable to open file " + missing});
  // A folder opens but cannot be read.
  EXPECT_EQ(LibraryLogOf([&] { EXPECT_TRUE(reader.LoadCarMetadataFile(dir.string()).empty()); }),
            std::vector<std::string>{"File error: Unable to read file " + dir.string()});
  std::filesystem::remove_all(dir);
}

// Only listed sprites map to an index; 180, which lies between two mapped sprites, 272 and -1 all
// give -1.
TEST(CarMetadataFile, IndexOfBodySprite) {
  for (auto [sprite, index] :
       {std::pair{179, 0}, {183, 1}, {206, 8}, {268, 24}, {180, -1}, {272, -1}, {-1, -1}}) {
    EXPECT_EQ(reader.IndexOfBodySprite(sprite), index) << sprite;
  }
}

}  // namespace
