#pragma once

#include <memory>
#include <random>

#include "career/race_type.h"
#include "data/formats/game_text.h"
#include "race/sim/race_end.h"

class Car;
class Career;
class GrudgeNight;
class SoundService;

// The race end's money and wear rules (whole dollars, raw wear units of 10000 = worn out).
// Tire wear of a race: the roll (0..299) plus 700 / 300 for stock tires (class 0) on the road course /
// the drag strip, 400 / 200 for the others.
int RaceTireWear(int tireClass, bool road, int roll);
// What a totalled car fetches as scrap.
int ScrapValue(int carBodyValue);
// What a wreck fetches when junked.
int WreckJunkValue(int carValue);
// The spread of a wreck's repair cost above $100: 20 up to 60 mph, else 40.
int WreckRepairRange(int speed);

// What the race object reports when a race has ended.
struct RaceEndFacts {
  int raceResult = 2;                // 1 won, 2 lost or ended otherwise
  RaceType pendingType = RACE_DRAG;  // the race is settled as this type
  // The course driven (tire wear: the drag strip's or the road course's).
  bool dragCourse = true;
  hmrace::RaceEndContext context;
  bool busted = false;
  int fine = 0;
  int engineStress = 0;
  int transmissionStress = 0;
  int segment = 0;
  int elapsedTime = 0;
  int losingMargin = 0;
  int averageSpeed = 0;
  int progress = 0;
  bool secondGame = false;
  bool hm2DosMode = false;    // the second game's tune offset does not drift
  bool firstGameDos = false;  // wear is capped at 99 %
};

// What the result screens need of a settled race.
struct RaceSettlement {
  bool won = false;
  bool endGame = false;
  bool goToGarage = false;
  bool wreckPending = false;
  bool runDialogPending = false;
  GameText::Message message;
  hmrace::RaceEndContext context;
  int owed = 0;  // tire money the bankroll could not pay
};

// Settles a finished race on the career: the outcome, bet or pink slip and reputations, Vodada Divad's
// run (grudge may be null), then on the car that raced (racedCar, held from the scene's entry) the tune
// drift, wear, blown tires and breakdowns — skipped, with no tire charge, when that car is no longer
// owned (a lost pink slip) — the fuel of the current car, the cop's fine or jail, a totalled car's
// scrap. rng is the program's random engine; sound may be null.
RaceSettlement SettleRace(const RaceEndFacts& facts, Career& career, const std::shared_ptr<Car>& racedCar,
                          std::mt19937& rng, GrudgeNight* grudge, SoundService* sound);
