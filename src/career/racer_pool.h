#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "data/formats/car_data_records.h"

// One racer of the pool. A save writes these eight numbers in this order.
struct RacerEntry {
  int32_t driver = 0;   // the racer's driver in the opponent roster: the entry's position, 0..20
  int32_t carSpec = 0;  // index into the pool's car records
  uint8_t state = 0;    // RACER_AVAILABLE, RACER_PICKED or RACER_RETIRED
  uint8_t paint = 0;    // 0..12
  // Bits 0-1 bumpers stripped (both set), bit 2 roof chopped, bit 3 big engine, bits 4-7 decal (0
  // none, 1..8 stock decal 0..7).
  uint8_t looks = 0;
  uint8_t downgraded = 0;  // 1 once the racer got a worse car after losing its pink slip
  uint8_t races = 0;       // against the player, stops at 255
  uint8_t wins = 0;        // of those, won by the racer; stops at 255
};

enum : uint8_t { RACER_AVAILABLE = 0, RACER_PICKED = 1, RACER_RETIRED = 255 };

// The flags byte of a car record for the pool: what the car record's model allows its looks to change.
enum : uint8_t { RACER_FLAG_ROOF = 1, RACER_FLAG_BUMPERS = 2 };

// The career's 21 challengers: which driver races which car record, how the car looks, whether the
// racer is available, and each racer's record against the player. Racers 0..6 drive light cars,
// 7..13 middle and 14..20 heavy ones. The pool draws from an engine of its own, seeded anew at every
// Init. An index outside the entries is ignored (or gives the stated default). Main thread only.
class RacerPool {
 public:
  static constexpr int kRacers = 21;

  // A copy of the career's merged car records and their flags, and 21 new racers.
  void Init(const std::vector<HmCarSpecEntry>& specs, const std::vector<uint8_t>& specFlags);
  // Entries not retired.
  int CountActive() const;
  // The next challenger, about as fast as targetScore and within one weight class of weightClass when
  // possible, never excludeIndex; marked picked. -1 when no racer is left.
  int PickOpponent(int targetScore, int weightClass, int excludeIndex);
  // Racers grow decals, stripped bumpers and chopped roofs as they race more.
  void UpdateRacerLooks(int index);
  void RecordRace(int index, bool racerWon);
  // The player won a settled race: available again; after a pink slip a lighter car, or retired.
  void SettleWin(int index, bool pinkSlip);
  // The racer won: available again.
  void Release(int index);
  // The racer's car record rating; 70 for a bad index.
  int GetScore(int index) const;
  // 2 x wins - races; 0 for a bad index.
  int GetWinMargin(int index) const;
  bool IsRetired(int index) const;
  void SetCarSpec(int index, int carSpec);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const RacerEntry* GetEntry(int index) const;
  RacerEntry* GetEntry(int index);
  std::vector<RacerEntry>& GetEntries() { return entries_; }
  const std::vector<RacerEntry>& GetEntries() const { return entries_; }
  const std::vector<HmCarSpecEntry>& GetCarSpecs() const { return carSpecs_; }

  // Test seam: with a seed, every Init seeds the pool's engine with it instead of a random device.
  static void SetSeedForTest(std::optional<uint32_t> seed);

 private:
  int UniformBelow(int n);
  uint8_t RollRacerLooks(const HmCarSpecEntry& spec, uint8_t flags);
  uint8_t FlagsOf(int spec) const;
  bool IsValidSpec(int spec) const { return spec >= 0 && static_cast<size_t>(spec) < carSpecs_.size(); }

  std::vector<RacerEntry> entries_;
  std::vector<HmCarSpecEntry> carSpecs_;
  std::vector<uint8_t> specFlags_;
  std::mt19937 rng_;
};

// The performance score of a car record record, rated like a car with the car record's classes and nothing
// else (no tune, no wear, stock body).
int RateCarSpec(const HmCarSpecEntry& spec);
