#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes the first game's Amiga save files (".sav"), big-endian: the 46-byte header, the cars each
// followed by its part lists, the spare-part list, then the 190-byte trailer. Calls append in file
// order; Finish writes the trailer and gives the bytes.
class SavWriter {
 public:
  // One part of a list: the game's part id, its wear and price.
  struct Entry {
    uint8_t id;
    uint16_t wear, price;
  };
  // A part list by its pointer number (0 transmission, 1 engine, 2 manifold, 3..5 carburettor slots,
  // 6 tires) and its entries.
  using PartList = std::pair<int, std::vector<Entry>>;

  SavWriter();

  // The stored name: its first 14 bytes, the rest of the field zero.
  SavWriter& Name(const std::string& name);
  SavWriter& Bankroll(uint32_t bankroll);
  // The car count of the header, whatever number of records follows.
  SavWriter& CarCount(uint16_t count);
  // A car record (value, car-spec index, paint, tune, fuel, looks flags) and its lists, written in the
  // order given; the record's pointer of each list is set.
  SavWriter& Car(uint16_t value, uint8_t spec, uint8_t paint, uint8_t tune, uint8_t fuel, uint8_t looks,
                 const std::vector<PartList>& lists);
  // A chain of entries: after the cars, the spare parts.
  SavWriter& List(const std::vector<Entry>& entries);
  // The trailer; racer k's value (its car record) and known byte from the vectors (up to 22 each).
  std::vector<uint8_t> Finish(int16_t races = 0, int16_t road = 0, int16_t drag = 0, uint16_t king = 0,
                              uint32_t ticks = 0, int16_t variant = 0,
                              const std::vector<uint8_t>& values = {},
                              const std::vector<uint8_t>& known = {});

 private:
  SavWriter& Put16(size_t at, uint16_t v);
  SavWriter& Put32(size_t at, uint32_t v);

  std::vector<uint8_t> bytes_;
};
