/*
 * Keeps the career's 21 opponents. Init splits the priced car records into three weight groups,
 * shuffles each and deals seven racers from each, rolling looks and paint from the pool's own
 * mt19937. PickOpponent ranks the racers not retired by how far their car's rating is from a
 * target and draws one at random, marking it picked; Release or SettleWin then make it available
 * again, retire it or swap its car for a lighter one. Scores are rated anew from the car record on
 * each call, under the current race options.
 */
#include "career/racer_pool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "data/formats/art_source.h"
#include "data/formats/engine_seed.h"
#include "race/sim/car_performance.h"
#include "race/sim/race_options.h"

namespace {

constexpr int kGroups = 3;
constexpr int kRacersPerGroup = 7;
// A pick chooses among the nine racers nearest the target score.
constexpr size_t kCandidates = 9;
// Of those, the ones past the sixth are replaced when their weight is too far off.
constexpr size_t kKeptNearest = 6;
constexpr int kDefaultScore = 70;

// A function-local static shared by every pool; it must be set before Init to take effect.
std::optional<uint32_t>& SeedForTest() {
  static std::optional<uint32_t> seed;
  return seed;
}

uint8_t Saturating(uint8_t v) {
  // Byte counters stop at 255 instead of wrapping to 0.
  return v == 255 ? v : static_cast<uint8_t>(v + 1);
}

hmrace::CarParams BuildRaceParamsFromSpec(const HmCarSpecEntry& spec) {
  hmrace::CarParams p;
  // Only the six classes come from the record; the rest is fixed (no wear, no tune, stock body),
  // so records with equal classes rate the same.
  p.carburetorKind = static_cast<int>(spec.GetCarburetorClass());
  p.transmissionClass = static_cast<int>(spec.GetTransmissionClass());
  p.engineClass = static_cast<int>(spec.GetEngineClass());
  p.manifoldClass = static_cast<int>(spec.GetManifoldClass());
  p.tireClass = static_cast<int>(spec.GetTireClass());
  p.weightClass = static_cast<int>(spec.GetWeightClass());
  p.tuneDeviation = 0;
  p.tuneOffset = 0;
  p.carburetorWear = p.engineWear = p.transmissionWear = p.tireWear = 0;
  p.roofChopped = p.bumperStripped1 = p.bumperStripped2 = false;
  p.exhaustKind = 0;
  p.mufflerKind = 0;
  p.mufflerRemoved = false;
  p.differentialKind = 1;
  p.topSpeedCap = 130;
  p.driverAggression = 8;
  p.driverReaction = 10;
  return p;
}

int WeightOf(const std::vector<HmCarSpecEntry>& specs, int spec) {
  if (spec < 0 || static_cast<size_t>(spec) >= specs.size()) return 0;
  return static_cast<int>(specs[static_cast<size_t>(spec)].GetWeightClass());
}

}  // namespace

int RateCarSpec(const HmCarSpecEntry& spec) {
  const hmrace::RaceOptions options = hmrace::SnapshotRaceOptions();
  return hmrace::RateCarPerformance(BuildRaceParamsFromSpec(spec),
                                    hmrace::MakeRatingRules(options, options.hm2DosMode));
}

void RacerPool::SetSeedForTest(std::optional<uint32_t> seed) {
  SeedForTest() = seed;
}

int RacerPool::UniformBelow(int n) {
  // Draws from 0 to n - 1 inclusive; n 6 gives 0..5.
  return std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

uint8_t RacerPool::FlagsOf(int spec) const {
  if (spec < 0 || static_cast<size_t>(spec) >= specFlags_.size()) return 0;
  return specFlags_[static_cast<size_t>(spec)];
}

uint8_t RacerPool::RollRacerLooks(const HmCarSpecEntry& spec, uint8_t flags) {
  // Heavier cars get decals, stripped bumpers and chopped roofs more often.
  const int chance = static_cast<int>(spec.GetWeightClass()) / 2 + 1;
  uint8_t looks = spec.GetEngineClass() == 2 ? 8 : 0;
  // The decal draw is 0..8 and 0 means none, so a roll that succeeds may still leave no decal.
  if (UniformBelow(20) < chance) looks |= static_cast<uint8_t>(UniformBelow(9) << 4);
  if ((flags & RACER_FLAG_BUMPERS) && UniformBelow(25) < chance) looks |= 3;
  if ((flags & RACER_FLAG_ROOF) && UniformBelow(30) < chance) looks |= 4;
  return looks;
}

void RacerPool::Init(const std::vector<HmCarSpecEntry>& specs, const std::vector<uint8_t>& specFlags) {
  carSpecs_ = specs;
  specFlags_ = specFlags;
  entries_.clear();
  std::vector<int> groups[kGroups];
  for (size_t i = 0; i < carSpecs_.size(); ++i) {
    if (!carSpecs_[i].HasPrice()) continue;
    // Weight classes 0..2 go to group 0, 3..5 to group 1, 6 and above to group 2; records without
    // a price are left out.
    groups[std::min(static_cast<int>(carSpecs_[i].GetWeightClass()) / 3, kGroups - 1)].push_back(
        static_cast<int>(i));
  }
  // Seeding after grouping and before any draw means the same seed and records give the same
  // racers.
  if (SeedForTest()) {
    rng_.seed(*SeedForTest());
  } else {
    rng_.seed(NewEngineSeed());
  }
  for (std::vector<int>& group : groups) {
    std::shuffle(group.begin(), group.end(), rng_);
    for (int k = 0; k < kRacersPerGroup; ++k) {
      RacerEntry e;
      // A group short of cars fills up with car record 0.
      e.carSpec = static_cast<size_t>(k) < group.size() ? group[static_cast<size_t>(k)] : 0;
      // Each group adds seven entries, so drivers run 0..20 in entry order.
      e.driver = static_cast<int32_t>(entries_.size());
      // With no car records, spec 0 is not valid and looks stays 0.
      if (IsValidSpec(e.carSpec))
        e.looks = RollRacerLooks(carSpecs_[static_cast<size_t>(e.carSpec)], FlagsOf(e.carSpec));
      if (gDosVersion) {
        // The DOS game has six paints; the last comes half as often as each of the others.
        int paint = 0;
        do {
          paint = UniformBelow(6);
        } while (paint == 5 && UniformBelow(2) != 1);
        e.paint = static_cast<uint8_t>(paint);
      } else {
        e.paint = static_cast<uint8_t>(UniformBelow(13));
      }
      entries_.push_back(e);
    }
  }
}

int RacerPool::CountActive() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const RacerEntry& e) { return e.state != RACER_RETIRED; }));
}

const RacerEntry* RacerPool::GetEntry(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

RacerEntry* RacerPool::GetEntry(int index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

int RacerPool::GetScore(int index) const {
  const RacerEntry* e = GetEntry(index);
  // The rating is recomputed on each call, so it follows SetCarSpec and changes to the race
  // options.
  if (!e || !IsValidSpec(e->carSpec)) return kDefaultScore;
  return RateCarSpec(carSpecs_[static_cast<size_t>(e->carSpec)]);
}

int RacerPool::GetWinMargin(int index) const {
  const RacerEntry* e = GetEntry(index);
  // 7 wins of 10 races gives 4; the margin is negative when the racer lost more than it won.
  return e ? 2 * e->wins - e->races : 0;
}

bool RacerPool::IsRetired(int index) const {
  const RacerEntry* e = GetEntry(index);
  // A bad index counts as retired, so callers skip it.
  return !e || e->state == RACER_RETIRED;
}

void RacerPool::SetCarSpec(int index, int carSpec) {
  if (RacerEntry* e = GetEntry(index)) e->carSpec = carSpec;
}

int RacerPool::PickOpponent(int targetScore, int weightClass, int excludeIndex) {
  std::vector<std::pair<int, int>> candidates;  // distance, index
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Only retired racers are skipped; a racer already picked can be picked again.
    if (entries_[i].state == RACER_RETIRED) continue;
    const int index = static_cast<int>(i);
    candidates.emplace_back(std::abs(targetScore - GetScore(index)), index);
  }
  // Pairs sort by distance, ties by the lower index.
  std::sort(candidates.begin(), candidates.end());
  std::vector<int> list;
  for (size_t i = 0; i < candidates.size() && i < kCandidates; ++i) list.push_back(candidates[i].second);

  // The farthest of the nine give way to the nearest when their weight is more than one class off,
  // so the near racers come twice.
  size_t k = 0;
  // Walks slots 9 down to 7; each one more than one weight class off is overwritten by the next
  // nearest from the front. If slots 9 and 8 are off, they become copies of slots 1 and 2, and
  // those racers get two chances in the draw. With six or fewer candidates nothing changes; a bad
  // car record counts as weight 0.
  for (size_t n = list.size(); n > kKeptNearest; --n) {
    const int spec = entries_[static_cast<size_t>(list[n - 1])].carSpec;
    if (std::abs(WeightOf(carSpecs_, spec) - weightClass) > 1) list[n - 1] = list[k++];
  }
  // Removing excludeIndex removes every copy of it, which can leave the list empty.
  if (excludeIndex >= 0) list.erase(std::remove(list.begin(), list.end(), excludeIndex), list.end());
  if (list.empty()) return -1;
  const int picked = list[static_cast<size_t>(UniformBelow(static_cast<int>(list.size())))];
  entries_[static_cast<size_t>(picked)].state = RACER_PICKED;
  return picked;
}

void RacerPool::UpdateRacerLooks(int index) {
  RacerEntry* e = GetEntry(index);
  if (!e || !IsValidSpec(e->carSpec)) return;
  const HmCarSpecEntry& spec = carSpecs_[static_cast<size_t>(e->carSpec)];
  const int chance = static_cast<int>(spec.GetWeightClass()) / 2 + 1;
  const bool hasDecal = (e->looks >> 4) != 0;
  // A decal is rolled once past 5 races without one, or past 10 with one; the new roll replaces
  // the high four bits, keeps the low ones, and can give 0, removing the decal.
  if ((!hasDecal && e->races > 5) || (hasDecal && e->races > 10)) {
    if (UniformBelow(20) < chance) e->looks = static_cast<uint8_t>((e->looks & 0x0F) | UniformBelow(9) << 4);
  }
  // Bumpers and roof start only at race 9; these bits are only ever set.
  if (e->races >= 9) {
    const uint8_t flags = FlagsOf(e->carSpec);
    if ((flags & RACER_FLAG_BUMPERS) && UniformBelow(25) < chance) e->looks |= 3;
    if ((flags & RACER_FLAG_ROOF) && UniformBelow(30) < chance) e->looks |= 4;
  }
}

void RacerPool::RecordRace(int index, bool racerWon) {
  RacerEntry* e = GetEntry(index);
  if (!e) return;
  e->races = Saturating(e->races);
  // races counts every recorded race, wins only those the racer won.
  if (racerWon) e->wins = Saturating(e->wins);
}

void RacerPool::Release(int index) {
  if (RacerEntry* e = GetEntry(index)) e->state = RACER_AVAILABLE;
}

void RacerPool::SettleWin(int index, bool pinkSlip) {
  RacerEntry* e = GetEntry(index);
  if (!e) return;
  if (!pinkSlip) {
    e->state = RACER_AVAILABLE;
    return;
  }
  // A racer that already got a lighter car retires on its second pink slip.
  if (e->downgraded) {
    e->state = RACER_RETIRED;
    return;
  }
  const int weight = WeightOf(carSpecs_, e->carSpec);
  std::vector<int> lighter;
  for (size_t i = 0; i < carSpecs_.size(); ++i) {
    // Only priced records strictly lighter than the racer's own; a racer in the lightest class
    // retires instead.
    if (carSpecs_[i].HasPrice() && static_cast<int>(carSpecs_[i].GetWeightClass()) < weight) {
      lighter.push_back(static_cast<int>(i));
    }
  }
  if (lighter.empty()) {
    e->state = RACER_RETIRED;
    return;
  }
  e->carSpec = lighter[static_cast<size_t>(UniformBelow(static_cast<int>(lighter.size())))];
  e->looks = RollRacerLooks(carSpecs_[static_cast<size_t>(e->carSpec)], FlagsOf(e->carSpec));
  e->paint = static_cast<uint8_t>(UniformBelow(13));
  // The record restarts, and downgraded makes the next pink slip retire the racer.
  e->races = 0;
  e->wins = 0;
  e->downgraded = 1;
  e->state = RACER_AVAILABLE;
}
