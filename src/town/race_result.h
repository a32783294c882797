#pragma once

#include "data/formats/game_text.h"
#include "race/sim/race_end.h"

// Stand-in: says only what follows a bust — the fine's ticket text (fixed game text 4 with the fine,
// kind 1, id -1) when the bankroll can pay it, else message 81 — and nothing after any other race.
GameText::Message RaceResultMessage(const hmrace::RaceEndContext& c);
