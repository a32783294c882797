/*
 * Runs the rules of the bracket drag night. GrudgeProgress tracks the player's breakout run, the
 * four ladder runs and the final status. The free functions compute opponent breakouts, sort and
 * pair the field of ten, settle stages with seeded draws, and format times and titles.
 * GrudgeAdvanceLadder records each loss in the entry's level, and GrudgeFindPartner and
 * GrudgePlayerPlace read those levels back.
 */
#include "career/grudge_ladder.h"

#include <cstdlib>
#include <string>

#include "data/formats/game_text.h"
#include "race/sim/race_random.h"

using hmrace::GrudgeFieldEntry;

namespace {

constexpr int kEmpty = -2;
constexpr int kPlayer = -1;
constexpr int kTooSlow = 800;
constexpr size_t kTitleBuffer = 32;

// Stages 0 and 1 knock the loser out (-1), and stage 2 marks it 2. Later stages add one, so a
// final loser at level 0 ends at 1 while the winner stays at 0, and each level doubles as a place.
void MarkLoser(GrudgeFieldEntry& e, int stage) {
  if (stage <= 1) {
    e.level = -1;
  } else if (stage == 2) {
    e.level = 2;
  } else {
    e.level += 1;
  }
}

// A draw of 70 or more marks the pair's first entry as the loser; any lower draw marks the second.
void DecidePair(GrudgeFieldEntry* entries, int a, int b, int stage, uint32_t& lcg) {
  const int r = hmrace::NextRandom(lcg, 100);
  MarkLoser(entries[r >= 70 ? a : b], stage);
}

}  // namespace

// A clean run over 80.0 s sets status 4 but leaves stage at -1 and the breakout untouched; only an
// accepted run starts the ladder at stage 0.
void GrudgeProgress::RecordBreakout(bool clean, int time) {
  if (!clean) {
    status = 1;
  } else if (time > kTooSlow) {
    status = 4;
  } else {
    breakout = time;
    stage = 0;
  }
}

// A run quicker than the player's own breakout ends the night with status 3; for example, breakout
// 120 and a 118 run.
bool GrudgeProgress::RecordRun(bool won, int partnerBreakout, int time, bool laneFoul) {
  if (status != 0) return false;
  if (laneFoul) {
    status = 2;
    return false;
  }
  if (time < breakout) {
    status = 3;
    return false;
  }
  // Beating the partner's own breakout wins the run even when he crossed the line first.
  if (partnerBreakout >= 1 && time < partnerBreakout) won = true;
  // A loss ends the night only in the first two stages. From stage 2 on, the stage still advances,
  // and after the fourth run (stage 4) the status becomes 5.
  if (!won && stage <= 1) {
    status = 1;
    return false;
  }
  stage += 1;
  if (stage > 3) status = 5;
  return won;
}

int GrudgeProgress::Phase() const {
  if (status == 0) return stage < 0 ? 0 : 1;
  return status == 5 ? 2 : 3;
}

int GrudgeProgress::Prize() const {
  return status == 5 ? GrudgePrizeForPlace(place) : 0;
}

// Unlisted keys give 71. For example, key 2 with skill 3 gives 171 - 21 = 150, and with skill 6
// gives 151 - 18 = 133.
int GrudgeBreakoutBase(int key, int s) {
  switch (key) {
    case 0:
    case 1:
    case 7:
    case 9:
    case 18:
      return 158;
    case 2:
      return s < 5 ? 171 - 7 * s : 151 - 3 * s;
    case 3:
      return 143 - 4 * s;
    case 4:
      return 150 - 3 * s;
    case 5:
      return 99 - s;
    case 6:
      return 87 - s;
    case 8:
    case 11:
      return 126 - 2 * s;
    case 10:
      return 122;
    case 12:
      return 84 - s;
    case 13:
      return s < 5 ? 94 : 88;
    case 14:
      return 121 - 2 * s;
    case 15:
      return 155 - 4 * s;
    case 16:
      return 96 - s;
    case 17:
      return 108 - 2 * s;
    case 19:
      return 161 - 5 * s;
    case 20:
      return 90;
    default:
      return 71;
  }
}

// Integer scaling: a base of 150 gives 1500 / 6 = 250.
int GrudgeBreakout(int key, int skill) {
  return GrudgeBreakoutBase(key, skill) * 10 / 6;
}

int GrudgePrizeForPlace(int place) {
  switch (place) {
    case 0:
      return 150;
    case 1:
      return 100;
    case 2:
      return 50;
    default:
      return 0;
  }
}

// Selection by swapping. The scan for the quickest time starts with 32000, and an entry moves only
// when a strictly quicker one follows it.
void GrudgeSortField(GrudgeFieldEntry* entries, int count) {
  if (!entries || count <= 1) return;
  for (int i = 0; i < count; ++i) {
    int best = 32000;
    int at = i;
    for (int j = i + 1; j < count; ++j) {
      if (entries[j].time < best) {
        best = entries[j].time;
        at = j;
      }
    }
    if (best < entries[i].time) std::swap(entries[i], entries[at]);
  }
  // Moves entry i + n to position i for n = 4, 3, 2, 1 at i = 1, 3, 5, 7, shifting the others
  // down. A sorted field A..J becomes A F B G C H D I E J.
  for (int n = 4, i = 1; i + 1 < count && n > 0; --n, i += 2) {
    const int j = i + n;
    if (j >= count) break;
    const GrudgeFieldEntry moved = entries[j];
    for (int k = j; k > i; --k) entries[k] = entries[k - 1];
    entries[i] = moved;
  }
}

int GrudgeFindPlayer(const GrudgeFieldEntry* entries, int count) {
  if (!entries) return -1;
  for (int i = 0; i < count; ++i) {
    if (entries[i].id == kPlayer) return i;
  }
  return -1;
}

// Walks the entries at the player's level two at a time in order, skipping empty places; the pair
// that holds the player yields the other index. Returns -1 when the player is out or has no
// partner.
int GrudgeFindPartner(const GrudgeFieldEntry* entries, int count) {
  const int p = GrudgeFindPlayer(entries, count);
  if (p < 0 || entries[p].level < 0) return -1;
  int first = -1;
  for (int i = 0; i < count; ++i) {
    if (entries[i].level != entries[p].level || entries[i].id == kEmpty) continue;
    if (first < 0) {
      first = i;
      continue;
    }
    if (first == p) return i;
    if (i == p) return first;
    first = -1;
  }
  return -1;
}

// The player's pair is settled first. Its two entries and the empty places are then excluded from
// the random draws.
void GrudgeAdvanceLadder(GrudgeFieldEntry* entries, int count, int stage, bool playerWon, uint32_t& lcg) {
  if (!entries || count < 2) return;
  const int p = GrudgeFindPlayer(entries, count);
  const int q = GrudgeFindPartner(entries, count);
  if (p >= 0 && q >= 0) MarkLoser(entries[playerWon ? q : p], stage);
  const auto taken = [&](int i) { return i == p || i == q || entries[i].id == kEmpty; };
  if (stage <= 0) {
    // Ten become eight: only one other pair races, the rest get a bye.
    for (int i = count - 1; i > 0; i -= 2) {
      if (taken(i - 1) || taken(i)) continue;
      DecidePair(entries, i - 1, i, stage, lcg);
      return;
    }
    return;
  }
  // Later stages pair consecutive remaining entries of equal level. An entry left alone when the
  // level changes stays unpaired for this stage.
  int pending = -1;
  for (int i = 0; i < count; ++i) {
    if (entries[i].level < 0 || taken(i)) continue;
    if (pending < 0 || entries[pending].level != entries[i].level) {
      pending = i;
      continue;
    }
    DecidePair(entries, pending, i, stage, lcg);
    pending = -1;
  }
}

int GrudgePlayerPlace(const GrudgeFieldEntry* entries, int count) {
  const int p = GrudgeFindPlayer(entries, count);
  // A missing or knocked-out player gives 3, which is past the prized places 0..2.
  if (p < 0 || entries[p].level < 0) return 3;
  return entries[p].level;
}

std::string FormatTenths(int t) {
  return std::to_string(t / 10) + "." + std::to_string(t % 10);
}

// Integer division truncates toward zero, so -5 has whole part 0 and needs the explicit "-0"; -25
// gives "-2.5".
std::string FormatSignedTenths(int d) {
  const int whole = d / 10;
  const int frac = std::abs(d % 10);
  std::string s;
  if (d < 0 && whole == 0) {
    s = "-0";
  } else {
    s = (d >= 0 ? "+" : "") + std::to_string(whole);
  }
  return s + "." + std::to_string(frac);
}

std::string FormatFieldRow(int n, const std::string& name) {
  std::string s = std::to_string(n);
  if (s.size() == 1) s = " " + s;
  return s + " " + name;
}

std::string ReplaceIfFits(const std::string& text, size_t pos, size_t len, const std::string& with) {
  // Tests len against size - pos instead of forming pos + len.
  if (pos == std::string::npos || pos > text.size() || len > text.size() - pos) return text;
  std::string out = text;
  out.replace(pos, len, with);
  return out;
}

std::string FillTimeIntoText(const std::string& text, const std::string& needle, int t) {
  const size_t at = text.find(needle);
  if (at == std::string::npos || at < 2) return text;
  return ReplaceIfFits(text, at - 2, 4, FormatTenths(t));
}

// Counts conversions, skipping "%%" and any flag, width, precision or length characters. One
// counts as an integer only when it ends in 'd' with no precision or length characters. With stage
// 2, "Round" becomes "Round 2", while text holding a single "%d" is filled by FormatIntegerText.
std::string GrudgeStageTitle(const std::string& text, int stage) {
  int conversions = 0;
  int integers = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::string("-+ #0123456789.hlLqjzt").find(text[j]) != std::string::npos) ++j;
    ++conversions;
    const bool plain = text.find_first_not_of("-+ 0123456789", i + 1) == j;
    if (j < text.size() && text[j] == 'd' && plain) ++integers;
    i = j;
  }
  std::string out;
  if (conversions == 1 && integers == 1) {
    out = FormatIntegerText(text, {stage});
  } else {
    out = text;
    if (!out.empty() && out.back() != ' ') out += ' ';
    out += std::to_string(stage);
  }
  if (out.size() > kTitleBuffer - 1) out.resize(kTitleBuffer - 1);
  return out;
}
