#pragma once

#include <cstdint>
#include <string>

// Vodada Divad: a bracket drag-racing night of the second game. The player's breakout run sets the
// time not to beat; nine roster opponents join with breakouts from a table; the field of ten is sorted
// and paired into a ladder of four stages. All times are in tenths of a second.

namespace hmrace {

// One place of the field of ten.
struct GrudgeFieldEntry {
  // -2 empty, -1 the player, 0 or more an index into the opponent roster.
  int id = -2;
  // 0 while in the running; else the mark of its last loss: -1 out, 2 semi-final loser, or
  // level + 1 after the final stage.
  int level = 0;
  // The entry's breakout.
  int time = 0;
};

}  // namespace hmrace

// The player's way through one night.
struct GrudgeProgress {
  // -1 until the breakout run is accepted, then 0..3 for the ladder runs, 4 when all are done.
  int stage = -1;
  int breakout = 0;
  // Counted from 0; valid at the end.
  int place = 0;
  // 0 running, 1 out, 2 lane foul, 3 broke out, 4 too slow, 5 finished all four runs.
  uint8_t status = 0;

  // not clean: out; over 80.0 s: too slow; else the breakout is taken and the ladder begins.
  void RecordBreakout(bool clean, int time);
  // A ladder run; true when the player counts as its winner. Nothing changes once the status is set.
  bool RecordRun(bool won, int partnerBreakout, int time, bool laneFoul);
  // 0 waiting for the breakout run, 1 ladder under way, 2 finished, 3 out of the event.
  int Phase() const;
  // The place's prize once finished, else 0.
  int Prize() const;
};

// The base of an opponent's breakout by the car-model id (key) and the driver's skill.
int GrudgeBreakoutBase(int key, int skill);
// base * 10 / 6.
int GrudgeBreakout(int key, int skill);
// 150, 100, 50 dollars for places 0, 1, 2; 0 for any other.
int GrudgePrizeForPlace(int place);

// Sorts the field by time (equal times keep their order) and interleaves it so that positions (0, 1),
// (2, 3) ... pair 1st with 6th, 2nd with 7th and so on. Nothing for null entries or count <= 1.
void GrudgeSortField(hmrace::GrudgeFieldEntry* entries, int count);
// The first player entry's index, else -1.
int GrudgeFindPlayer(const hmrace::GrudgeFieldEntry* entries, int count);
// The index of the player's opponent in the current stage, else -1.
int GrudgeFindPartner(const hmrace::GrudgeFieldEntry* entries, int count);
// Settles one stage: the player's pair by playerWon, the other pairs by draws of lcg (the entry that
// comes first wins 70 times in 100). Nothing for null entries or count < 2.
void GrudgeAdvanceLadder(hmrace::GrudgeFieldEntry* entries, int count, int stage, bool playerWon,
                         uint32_t& lcg);
// The player's level; 3 without a player entry or when out.
int GrudgePlayerPlace(const hmrace::GrudgeFieldEntry* entries, int count);

// --- The night's texts ---

// 153 -> "15.3".
std::string FormatTenths(int t);
// 25 -> "+2.5", -5 -> "-0.5", 0 -> "+0.0".
std::string FormatSignedTenths(int d);
// " 1 name", "10 name".
std::string FormatFieldRow(int n, const std::string& name);
// text with len characters at pos replaced; unchanged when pos is npos or pos + len passes the end.
std::string ReplaceIfFits(const std::string& text, size_t pos, size_t len, const std::string& with);
// The four characters from two before the first needle become FormatTenths(t); unchanged without
// a needle or when it starts before position 2.
std::string FillTimeIntoText(const std::string& text, const std::string& needle, int t);
// The stage title of the executable's text. The text is the game's own, so it is never handed to a
// printf: when it holds exactly one conversion and that is a "%d", the stage goes there; otherwise
// the stage number follows the text. At most 31 characters, as the game's buffer.
std::string GrudgeStageTitle(const std::string& text, int stage);
