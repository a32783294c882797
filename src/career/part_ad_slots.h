#pragma once

#include <string>
#include <vector>

// What each AUTO PARTS ad of the newspaper sells. The ads themselves are plain text; slot i of the
// running game's table describes the part of ad i. Only the kind field of the slot's own category is
// set; the others are 0.
struct PartAdSlot {
  int category = 0;  // PartCategory
  int make = 0;      // as a part's vendor; 4 fits every make
  int engineKind = 0;
  int transmissionKind = 0;
  int carburetorKind = 0;
  int manifoldKind = 0;
  int tireKind = 0;
  int otherKind = 0;  // exhaust, muffler, differential
};

// The game's table in ad order: 40 slots in the first game (0), 64 in the second (1).
const PartAdSlot* PartAdSlotsFor(int game);
int PartAdSlotCountFor(int game);
// The slot's kind for its category.
int PartAdSlotKind(const PartAdSlot& slot);

// The index of the first slot of the game that sells that part (a slot of make 4 matches every make),
// looking no further than adCount ads; -1 when none does.
int FindPartAdSlot(int game, int adCount, int category, int make, int kind);
// The title of that ad among titles; "" when no slot matches.
std::string PartAdTitle(int game, const std::vector<std::string>& titles, int category, int make, int kind);
