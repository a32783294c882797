#pragma once

#include "data/formats/game_text.h"
#include "race/sim/race_end.h"

// What is said when a race ends: the police's ticket, the opponent's word on a crash, a breakdown,
// a win or a loss, or nothing. The crash outcome and whether the bet counts are hmrace's
// RaceCrashOutcome and RaceBetSettled; the race scene asks all three with the same record.
GameText::Message RaceResultMessage(const hmrace::RaceEndContext& c);
