// The career's rules: a new career, the choice of the next challenger, what the bet dialogs know of
// the match, and the settling of a finished race.
#include <algorithm>

#include "career/career.h"
#include "career/career_log.h"
#include "career/looks_flags.h"
#include "race/sim/car_performance.h"
#include "race/sim/race_options.h"

namespace {

// Value of last_challenger_ for the King. Pool racers use 0..kLastRacer and -1 means none, so 21
// sits just past the pool's range.
constexpr int kKingChallenger = 21;
constexpr int kLastRacer = 20;

// Returns a pointer to the element, or null for a negative or past-the-end index, so stored
// indices that may be stale can be looked up without checks at each call.
template <typename T>
const T* At(const std::vector<T>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

int Uniform(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

}  // namespace

void Career::SetGame(int game, KingDosData kingDos) {
  game_ = game;
  kingDos_ = kingDos;
}

// The roster is built first, then opponent cars are prepared and classified cars generated; after
// that every per-career field is reset. The track variant is drawn from 0..9, and the seed from
// 1..0xFFFFFFFF, so it is never 0.
void Career::BeginNewCareer(std::mt19937& rng) {
  BuildRoster(rng);
  PrepareAllOpponentCars();
  GenerateClassifiedCars(rng);
  ownedCars_.clear();
  currentCar_.reset();
  ClearSpareParts();
  jailed_ = false;
  // A second career in the same run must not inherit the first one's time, standing or King.
  reputation_ = Reputation();
  king_qualified_ = false;
  kingReady_ = false;
  last_challenger_ = -1;
  SetPendingRace(kStartRaceType, kStartBet, false);
  elapsed_ticks_ = 0;
  tickAccumulator_ = 0;
  tripBackTicks_ = 0;
  SetTrackVariant(Uniform(rng, 0, 9));
  randomSeed_ = std::uniform_int_distribution<uint32_t>(1, 0xFFFFFFFFu)(rng);
}

void Career::AddKnownOpponent(const Opponent* opponent) {
  if (opponent) roster_.AddKnownOpponent(opponent->profile.name);
}

// The list is rebuilt, not merged. A saved name is kept only when it matches a roster opponent or
// the King; any other name is dropped without notice.
void Career::RestoreKnownOpponents(const std::vector<std::string>& names) {
  roster_.ClearKnownOpponents();
  for (const std::string& name : names) {
    std::shared_ptr<Opponent> found = roster_.FindOpponent(name);
    if (!found) {
      std::shared_ptr<Opponent> king = GetKing();
      if (king && king->profile.name == name) found = king;
    }
    if (found) roster_.AddKnownOpponent(found->profile.name);
  }
}

// A null opponent clears the pending one and leaves last_challenger_ unchanged.
void Career::SetPendingOpponent(std::shared_ptr<Opponent> opponent) {
  roster_.SetPendingOpponent(opponent);
  if (!opponent) return;
  if (roster_.IsKing(opponent.get())) {
    last_challenger_ = kKingChallenger;
    return;
  }
  // The racer that stands for this opponent: the one whose driver the roster hands out as him.
  const int last = roster_.GetOpponentCount() - 1;
  const std::vector<RacerEntry>& entries = racerPool_.GetEntries();
  // Only pool entries 0..kLastRacer are searched, and each driver index is clamped to the last
  // roster index before comparison. If no entry matches, last_challenger_ keeps its previous
  // value.
  for (size_t i = 0; i < entries.size() && i <= kLastRacer; ++i) {
    if (roster_.GetOpponent(std::min(entries[i].driver, last)) == opponent) {
      last_challenger_ = static_cast<int32_t>(i);
      return;
    }
  }
}

// Null when the merged spec table has no entry at the King's index for this game (21 in the second
// game, 25 in the first).
std::shared_ptr<Opponent> Career::GetKing() {
  const HmCarSpecEntry* spec = At(tables_.specs, KingSpecIndex(game_));
  if (!spec) return nullptr;
  return roster_.GetKing(carModels_, *spec, game_, kingDos_);
}

// Without a current car, the score is the rating of default car parameters under the present race
// options, so a player with no car still gets a number.
int Career::GetPlayerScore() const {
  if (currentCar_) return currentCar_->GetScore();
  const hmrace::RaceOptions options = hmrace::SnapshotRaceOptions();
  return hmrace::RateCarPerformance(hmrace::CarParams(),
                                    hmrace::MakeRatingRules(options, options.hm2DosMode));
}

// Null when no challenger is selected (-1), the index is out of range, or the pool entry or its
// spec is missing.
const HmCarSpecEntry* Career::GetChallengerCarSpec() const {
  if (last_challenger_ == kKingChallenger) return At(tables_.specs, KingSpecIndex(game_));
  if (last_challenger_ < 0 || last_challenger_ > kLastRacer) return nullptr;
  const RacerEntry* entry = racerPool_.GetEntry(last_challenger_);
  return entry ? At(tables_.specs, entry->carSpec) : nullptr;
}

// The roster's current opponent takes precedence through its stockIndex. Only when there is no
// such opponent, or its index is out of range, does this fall back to the pool entry's driver.
const HmDriverData* Career::GetChallengerDriver() const {
  if (const std::shared_ptr<Opponent> current = roster_.GetCurrentOpponent()) {
    if (const HmDriverData* d = At(tables_.drivers, current->profile.stockIndex)) return d;
  }
  if (last_challenger_ < 0 || last_challenger_ > kLastRacer) return nullptr;
  const RacerEntry* entry = racerPool_.GetEntry(last_challenger_);
  return entry ? At(tables_.drivers, entry->driver) : nullptr;
}

// If the King's spec is missing, last_challenger_ is 21 and therefore above kLastRacer, so this
// falls through to the player's own score, as it does with no challenger.
int Career::GetChallengerScore() const {
  if (last_challenger_ == kKingChallenger) {
    if (const HmCarSpecEntry* king = At(tables_.specs, KingSpecIndex(game_))) return RateCarSpec(*king);
  }
  if (last_challenger_ < 0 || last_challenger_ > kLastRacer) return GetPlayerScore();
  return racerPool_.GetScore(last_challenger_);
}

BetOddsInput Career::GetBetOddsInput() const {
  BetOddsInput in;
  if (currentCar_) {
    in.playerWeightClass = currentCar_->GetWeightClass();
    in.playerEngineClass = currentCar_->GetEngineClass();
    const int decal = currentCar_->GetDecal();
    // Converts the car's decal code into BetOddsInput's encoding. 17 (no decal) becomes 0, 18
    // becomes 1 (the custom sticker), and any other code c becomes c + 1; for example, stock decal
    // 3 becomes 4.
    in.decal = decal == 17 ? 0 : decal == 18 ? 1 : decal + 1;
  }
  if (const HmCarSpecEntry* spec = GetChallengerCarSpec()) {
    in.opponentWeightClass = static_cast<int32_t>(spec->GetWeightClass());
    in.opponentEngineClass = static_cast<int32_t>(spec->GetEngineClass());
  } else {
    in.opponentWeightClass = in.playerWeightClass;
    in.opponentEngineClass = in.playerEngineClass;
  }
  if (const HmDriverData* driver = GetChallengerDriver()) in.driverTrait = driver->bytes[0];
  in.winMargin = racerPool_.GetWinMargin(last_challenger_);
  return in;
}

// Percent chance that the King appears next. In the second game he never comes twice in a row. By
// standing: 0 gives 50, or 10 once kingReady_ is set; 1 gives 5; 2 gives 8; any other standing
// gives 12.
int Career::GetKingChance() const {
  const bool second = game_ == 1;
  if (second && last_challenger_ == kKingChallenger) return 0;
  switch (reputation_.GetStanding(racerPool_.CountActive(), second)) {
    case 0:
      return kingReady_ ? 10 : 50;
    case 1:
      return 5;
    case 2:
      return 8;
    default:
      return 12;
  }
}

bool Career::IsReputationLow() const {
  return reputation_.GetStanding(racerPool_.CountActive(), game_ == 1) == 1;
}

void Career::RefreshKingReady() {
  kingReady_ = reputation_.IsKingReady(racerPool_.CountActive(), game_ == 1);
}

// Does nothing while an opponent is pending or the pool is empty. A qualified King, or a roll of
// 0..99 below the chance (chance 50 succeeds half the time), picks the King. Otherwise the pool
// chooses from the score, the weight class (0 without a car) and the previous challenger.
void Career::PickNextOpponent(std::mt19937& rng) {
  if (racerPool_.empty() || roster_.HasPendingOpponent()) return;
  const int score = GetPlayerScore();
  const int chance = GetKingChance();
  if (king_qualified_ || Uniform(rng, 0, 99) < chance) {
    CareerLogInfo("State::PickNextOpponent - The King (qualifier=%d chance=%d%%)", king_qualified_ ? 1 : 0,
                  chance);
    last_challenger_ = kKingChallenger;
    if (std::shared_ptr<Opponent> king = GetKing()) roster_.SetPendingOpponent(king);
    return;
  }
  const int index =
      racerPool_.PickOpponent(score, currentCar_ ? currentCar_->GetWeightClass() : 0, last_challenger_);
  // With no pick, last_challenger_ stays as it was and nothing becomes pending.
  if (index < 0) {
    CareerLogInfo("State::PickNextOpponent - pool exhausted, falling back to roster");
    return;
  }
  last_challenger_ = index;
  racerPool_.UpdateRacerLooks(index);
  const RacerEntry entry = *racerPool_.GetEntry(index);
  std::shared_ptr<Opponent> opponent = PrepareOpponentCar(entry);
  if (!opponent) return;
  // A pool racer without a car is not made pending, although last_challenger_ already points at
  // its entry.
  if (!opponent->car) {
    CareerLogInfo("State::PickNextOpponent - pool[%d] driver=%d has no car, skipping", index, entry.driver);
    return;
  }
  Car& car = *opponent->car;
  car.SetColor(entry.paint);
  car.SetDecal(DecalFromFlags(entry.looks));
  if (car.GetModelRef().CanChopRoof()) car.SetRoofChopped(RoofChoppedFromFlags(entry.looks));
  if (car.GetModelRef().HasBumpers()) car.SetBumpersStripped(BumpersStrippedFromFlags(entry.looks));
  roster_.SetPendingOpponent(opponent);
  CareerLogInfo("State::PickNextOpponent - pool[%d] driver=%d car_spec=%d score=%d", index, entry.driver,
                entry.carSpec, score);
}

// A race counts toward records when it is for pink slips, for money, or against the King. The
// return value is true only when the end-game should start. In the second game that is a King win
// on the Aqueduct; in the first game it is a King win in any race but the drag race, since a drag
// win only sets king_qualified_.
bool Career::OnRaceFinished(RaceType type, bool won, bool settled, std::mt19937& rng) {
  const bool pink = pendingPinkSlip_;
  const bool kingRace = last_challenger_ == kKingChallenger;
  const bool counts = pink || pendingBet_ > 0 || kingRace;
  const bool poolRacer = !racerPool_.empty() && last_challenger_ >= 0 && last_challenger_ <= kLastRacer;
  const bool second = game_ == 1;

  reputation_.RecordRace(type, won, counts, kingRace, second);
  if (counts && poolRacer) racerPool_.RecordRace(last_challenger_, !won);
  // Losing to the King clears qualification, readiness and king_stage together.
  if (kingRace && !won) {
    king_qualified_ = false;
    kingReady_ = false;
    reputation_.king_stage = 0;
  }

  if (settled && won) {
    if (poolRacer) racerPool_.SettleWin(last_challenger_, pink);
    if (!pink) {
      bankroll_ += pendingBet_;
    } else if (std::shared_ptr<Opponent> loser = roster_.GetCurrentOpponent(); loser && loser->car) {
      std::shared_ptr<Car> car = std::move(loser->car);
      Part tires = car->GetTires();
      tires.wear = Uniform(rng, 0, 499);
      car->SetTires(tires);
      ownedCars_.push_back(car);
      if (!currentCar_ || currentCar_->GetWeightClass() < car->GetWeightClass()) currentCar_ = car;
      CareerLogInfo("State::OnRaceFinished - pink slip win: %s, driving %s", car->GetModelRef().name.c_str(),
                    currentCar_->GetModelRef().name.c_str());
    }
  } else if (settled) {
    if (poolRacer) racerPool_.Release(last_challenger_);
    if (pink) {
      ScrapCurrentCar();
    } else {
      // A lost bet never takes the bankroll below 0; for example, $30 against a $50 bet leaves 0.
      bankroll_ = std::max(0, bankroll_ - pendingBet_);
    }
  }
  CareerLogInfo("State::OnRaceFinished - %s $%d settled=%d bankroll=%d drag_rep=%d road_rep=%d races=%d",
                won ? "WIN" : "LOSS", pendingBet_, settled ? 1 : 0, bankroll_, reputation_.drag_rep,
                reputation_.road_rep, reputation_.races_completed);

  if (!kingRace || !won) return false;
  if (second) {
    if (type == RACE_AQUEDUCT) {
      CareerLogInfo("State::OnRaceFinished - King beaten on the Aqueduct! Triggering end-game.");
      return true;
    }
    // In the second game, a King win that is not on the Aqueduct records stage 1 for a drag race
    // and 2 for any other type.
    reputation_.king_stage = type == RACE_DRAG ? 1 : 2;
    return false;
  }
  if (type == RACE_DRAG) {
    king_qualified_ = true;
    return false;
  }
  CareerLogInfo("State::OnRaceFinished - King beaten in the ROAD race! Triggering end-game.");
  return true;
}

// The lost pointer keeps the car alive for the log line. The garage's first remaining car becomes
// current, or none when the garage is empty.
void Career::ScrapCurrentCar() {
  if (!currentCar_) return;
  const std::shared_ptr<Car> lost = currentCar_;
  RemoveOwnedCar(lost);
  currentCar_ = ownedCars_.empty() ? nullptr : ownedCars_.front();
  CareerLogInfo("State::ScrapCurrentCar - lost %s, %zu car(s) left", lost->GetModelRef().name.c_str(),
                ownedCars_.size());
}
