#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Writes the car tables of the four kinds of data file ("HM_Data", "HM2_data", "HOT_DATA",
// "HM2_DATA") in the layouts the readers expect, from a description of each car. Cars beyond the
// list are empty rows (price 0, no sprites) with a one-line ad, so every file holds its full tables.

struct SyntheticCarRow {
  uint16_t price = 0;
  uint8_t weightClass = 4;
  // Part classes in the car model's terms; each writer packs them its own way.
  int engineClass = 0;
  int manifoldClass = 0;
  int carburetorClass = 0;
  int transmissionClass = 0;
  int tireClass = 0;
  int makeCode = 0;  // 0 GM, 1 Ford, 2 Chrysler
  // Second game's Amiga file only.
  int exhaust = 0;
  int muffler = 0;
  int differential = 1;

  uint8_t pictureFamily = 0;
  uint8_t dashboard = 0;
  int bodySprite = -1;
  int choppedSprite = -1;
  int hoodSprite = -1;
  int rearBumperSprite = -1;
  int frontBumperSprite = -1;

  std::array<uint8_t, 12> placement{};
  std::array<uint8_t, 20> clickBoxes{};  // rear bumper, roof, transmission, engine, front bumper
  std::array<uint8_t, 6> points{};       // gas cap, rear window, front window (x, y each)

  // The ad as stored: the header line, then body lines (a '+' indents, the line with '$' ends it).
  // With no line holding '$' the writers close the ad with an empty line (the second game's Amiga
  // file gives its line count instead).
  std::string adHeader = "0000 CAR";
  std::vector<std::string> adLines = {"$100"};
};

// The row the writers fill a table with beyond the list of cars.
SyntheticCarRow EmptyCarRow();

std::vector<uint8_t> BuildHm1DataFile(const std::vector<SyntheticCarRow>& cars);
std::vector<uint8_t> BuildHm2DataFile(const std::vector<SyntheticCarRow>& cars);
std::vector<uint8_t> BuildDosDataFile(const std::vector<SyntheticCarRow>& cars);
std::vector<uint8_t> BuildHm2DosDataFile(const std::vector<SyntheticCarRow>& cars);

// One driver of an Amiga data file: the record's bytes and the name its address points to.
struct SyntheticDriver {
  uint8_t tier = 0;
  uint8_t reaction = 8;
  uint8_t aggression = 10;
  int faceSprite = 342;  // stored plus 1
  std::string name;
};

// Writes the 22 driver records at the head of an Amiga data file (built by BuildHm1DataFile or
// BuildHm2DataFile) and appends their names, each record holding its name's address in the game's
// memory as the readers find it. Records beyond the list stay zero (no name).
void WriteDrivers(std::vector<uint8_t>& dataFile, const std::vector<SyntheticDriver>& drivers);

// A classified ad as stored: the header line, then body lines; without a line holding '$' an empty
// line closes it.
struct SyntheticAd {
  std::string header;
  std::vector<std::string> lines;
};

// Writes the auto-parts ads one after another from their place in the first (42190) or second
// (57748) game's Amiga data file, growing the file with zeros up to there. Throws std::logic_error
// when the file already reaches past that place.
void WritePartClassifieds(std::vector<uint8_t>& dataFile, bool secondGame,
                          const std::vector<SyntheticAd>& ads);

// Writes the three challenge tables (9 car ratings, 9 driver factors, 12 acceptance values) at their
// place in a data file, growing it when needed.
void WriteChallengeTables(std::vector<uint8_t>& dataFile, const std::array<uint16_t, 9>& carRating,
                          const std::array<uint16_t, 9>& driverFactor,
                          const std::array<uint16_t, 12>& acceptance);
