/*
 * Updates the career's reputation counters after each race and turns them into a standing number.
 * The first game keeps drag and road reputations, the second road and aqueduct; both functions
 * take secondGame to pick the pair.
 */
#include "career/reputation.h"

void Reputation::RecordRace(RaceType type, bool won, bool counts, bool kingRace, bool secondGame) {
  if (!secondGame) {
    if (counts) ++races_completed;
    // A lost king race costs reputation even when it does not count; reputations can go negative.
    if (kingRace && !won) {
      drag_rep -= 3;
      road_rep -= 2;
    }
    if (won && counts) {
      if (type == RACE_DRAG) {
        ++drag_rep;
        ++drag_wins;
      } else {
        ++road_rep;
        ++road_wins;
      }
    }
    return;
  }
  // The second game counts no drag race, and pays its wins whether the race counts or not.
  if (counts && type != RACE_DRAG) ++races_completed;
  if (kingRace && !won) {
    road_rep -= 3;
    aqueduct_rep -= 2;
  }
  if (!won) return;
  switch (type) {
    case RACE_DRAG:
      ++drag_wins;
      break;
    case RACE_ROAD:
      ++road_rep;
      ++road_wins;
      break;
    case RACE_AQUEDUCT:
      ++aqueduct_rep;
      break;
    case RACE_GRUDGE_NIGHT:
      break;
  }
}

int Reputation::GetStanding(int activeRacers, bool secondGame) const {
  if (activeRacers == 0) return 0;
  // First game drag 7, road 3: s is 10, a is over 5 and b is not, so the standing is 5.
  const int a = secondGame ? road_rep : drag_rep;
  const int b = secondGame ? aqueduct_rep : road_rep;
  const int s = a + b;
  if (s <= 2) return 1;
  if (a <= 5 && b <= 5) return s > 6 ? 3 : 2;
  if (a <= 5) return secondGame ? 5 : 4;
  if (b <= 5) return secondGame ? 6 : 5;
  if (secondGame && grudge_won == 0) return 4;
  // 0 when no racers are left, or when every test above passes and s is at least half the
  // completed races.
  if (s < races_completed / 2) return 3;
  return 0;
}
