/*
 * Builds, once per game, the table that says which part each newspaper parts ad sells, and answers
 * lookups against it. FirstGameSlots and SecondGameSlots append slots in ad order through AddSlots
 * and its two helpers. Slots keeps each table in a function-local static built on first use and
 * picks one by game number. PartAdSlotKind reads the kind back from whichever field the category
 * uses, and FindPartAdSlot and PartAdTitle scan the chosen table in order, bounded by how many ads
 * exist.
 */
#include "career/part_ad_slots.h"

#include <array>

#include "career/part.h"

namespace {

// A make (vendor number, 4 for every make) paired with the kind of part in the category being
// added.
struct MakeKind {
  int make;
  int kind;
};

// Appends the slots of one category, kind written into that category's field.
template <size_t N>
void AddSlots(std::vector<PartAdSlot>& out, int category, const std::array<MakeKind, N>& list) {
  for (const MakeKind& mk : list) {
    PartAdSlot s;
    s.category = category;
    s.make = mk.make;
    // Only the category's own kind field is set; exhaust, muffler and differential all share
    // otherKind, which PartAdSlotKind reads back through the same default case.
    switch (category) {
      case PART_ENGINE:
        s.engineKind = mk.kind;
        break;
      case PART_TRANSMISSION:
        s.transmissionKind = mk.kind;
        break;
      case PART_CARBURETOR:
        s.carburetorKind = mk.kind;
        break;
      case PART_MANIFOLD:
        s.manifoldKind = mk.kind;
        break;
      case PART_TIRES:
        s.tireKind = mk.kind;
        break;
      default:
        s.otherKind = mk.kind;
        break;
    }
    out.push_back(s);
  }
}

// Manifold kinds 0..last, each for GM, Ford and Chrysler in that order.
void AddManifolds(std::vector<PartAdSlot>& out, int last) {
  for (int kind = 0; kind <= last; ++kind) {
    // Kind 1, for example, adds three slots: make 2, then 1, then 0, each with manifold kind 1.
    AddSlots(out, PART_MANIFOLD, std::array<MakeKind, 3>{{{2, kind}, {1, kind}, {0, kind}}});
  }
}

// Transmission kinds first..last; the kinds go GM, Ford, Chrysler in turn.
void AddTransmissions(std::vector<PartAdSlot>& out, int first, int last) {
  // kind % 3 picks the make, so kind 4 gives 4 % 3 = 1, Ford, as in TransmissionType where 4 is
  // the Ford 3-speed.
  constexpr int kMakes[] = {2, 1, 0};
  for (int kind = first; kind <= last; ++kind) {
    AddSlots(out, PART_TRANSMISSION, std::array<MakeKind, 1>{{{kMakes[kind % 3], kind}}});
  }
}

// Kinds 0..2 with make 4, which FindPartAdSlot matches against every make; used for carburettors,
// tires and differentials.
constexpr std::array<MakeKind, 3> kEveryMakeKinds{{{4, 0}, {4, 1}, {4, 2}}};

std::vector<PartAdSlot> FirstGameSlots() {
  std::vector<PartAdSlot> s;
  // Ad order: six engines, transmissions 0..8, the all-makes 4-speed, 9..11, three carburettors,
  // manifold kinds 0..4 for three makes, three tires: 6 + 9 + 1 + 3 + 3 + 15 + 3 = 40 slots. The
  // engines are small V8s (4, 7, 1) then big V8s (5, 8, 2); no V6.
  AddSlots(s, PART_ENGINE, std::array<MakeKind, 6>{{{2, 4}, {1, 7}, {0, 1}, {2, 5}, {1, 8}, {0, 2}}});
  AddTransmissions(s, 0, 8);
  // Kind 12 sits between kinds 8 and 9, so ads from kind 9 on are one place later than their kind.
  AddSlots(s, PART_TRANSMISSION, std::array<MakeKind, 1>{{{4, 12}}});
  AddTransmissions(s, 9, 11);
  AddSlots(s, PART_CARBURETOR, kEveryMakeKinds);
  AddManifolds(s, 4);
  AddSlots(s, PART_TIRES, kEveryMakeKinds);
  return s;
}

std::vector<PartAdSlot> SecondGameSlots() {
  std::vector<PartAdSlot> s;
  // Second game: 9 engines + 12 transmissions + 3 carburettors + 24 manifolds + 2 superchargers +
  // 3 tires + 6 exhausts + 2 mufflers + 3 differentials = 64 slots.
  AddSlots(s, PART_ENGINE,
           std::array<MakeKind, 9>{{{2, 3}, {1, 6}, {0, 0}, {2, 4}, {1, 7}, {0, 1}, {2, 5}, {1, 8}, {0, 2}}});
  AddTransmissions(s, 0, 11);
  AddSlots(s, PART_CARBURETOR, kEveryMakeKinds);
  AddManifolds(s, 7);
  // The supercharger has no Ford slot, so a search for a Ford supercharger returns -1.
  AddSlots(s, PART_MANIFOLD, std::array<MakeKind, 2>{{{2, 8}, {0, 8}}});
  AddSlots(s, PART_TIRES, kEveryMakeKinds);
  AddSlots(s, PART_EXHAUST, std::array<MakeKind, 6>{{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}});
  AddSlots(s, PART_MUFFLER, std::array<MakeKind, 2>{{{4, 0}, {4, 1}}});
  AddSlots(s, PART_DIFFERENTIAL, kEveryMakeKinds);
  return s;
}

const std::vector<PartAdSlot>& Slots(int game) {
  static const std::vector<PartAdSlot> first = FirstGameSlots();
  static const std::vector<PartAdSlot> second = SecondGameSlots();
  // Any game number other than 1 gets the first game's table; both tables are built on the first
  // call.
  return game == 1 ? second : first;
}

}  // namespace

const PartAdSlot* PartAdSlotsFor(int game) {
  // The pointer refers to a static vector and stays valid for the rest of the program.
  return Slots(game).data();
}

int PartAdSlotCountFor(int game) {
  return static_cast<int>(Slots(game).size());
}

int PartAdSlotKind(const PartAdSlot& slot) {
  switch (slot.category) {
    case PART_ENGINE:
      return slot.engineKind;
    case PART_TRANSMISSION:
      return slot.transmissionKind;
    case PART_CARBURETOR:
      return slot.carburetorKind;
    case PART_MANIFOLD:
      return slot.manifoldKind;
    case PART_TIRES:
      return slot.tireKind;
    default:
      return slot.otherKind;
  }
}

// Returns the first match in ad order. A slot of make 4 matches any requested make, while a
// request for make 4 matches only slots of make 4.
int FindPartAdSlot(int game, int adCount, int category, int make, int kind) {
  const std::vector<PartAdSlot>& slots = Slots(game);
  for (int i = 0; i < static_cast<int>(slots.size()) && i < adCount; ++i) {
    const PartAdSlot& s = slots[i];
    if (s.category != category || PartAdSlotKind(s) != kind) continue;
    if (s.make == MAKE_ANY || s.make == make) return i;
  }
  return -1;
}

std::string PartAdTitle(int game, const std::vector<std::string>& titles, int category, int make, int kind) {
  const int i = FindPartAdSlot(game, static_cast<int>(titles.size()), category, make, kind);
  // i is always below titles.size(), because the search was bounded by that count.
  return i < 0 ? std::string() : titles[i];
}
