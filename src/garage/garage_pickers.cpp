// The four spare-part pickers: transmission, engine, manifold and carburettor. Each lists every spare
// of its category, suitable or not; "Change" hands a copy of the chosen one (and where it stands in its
// list) to the transmission view or the bay, with the verdict whether it fits the car.
#include <SDL.h>

#include <string>
#include <vector>

#include "career/car.h"
#include "career/career.h"
#include "career/part_compatibility.h"
#include "data/asset_manager.h"
#include "garage/bay/engine_bay.h"
#include "garage/garage.h"
#include "garage/list_panel.h"
#include "ui/list_dialog.h"

namespace {

// Title, zone prefix and the empty-list bubble for a picker. kPickers is indexed by PickerKind, so
// its rows must stay in the enum's order.
struct PickerText {
  const char* title;
  const char* prefix;
  int emptyBubble;
};
constexpr PickerText kPickers[] = {
    {"Spare transmissions", "trans", Garage::BUBBLE_NO_SPARES},
    {"Spare engines", "engine", Garage::BUBBLE_NO_SPARE_ENGINE},
    {"Spare manifolds", "manifold", Garage::BUBBLE_NO_SPARE_MANIFOLD},
    {"Spare carburetors", "carb", Garage::BUBBLE_NO_SPARE_CARBURETOR},
};

// Every picker has the same place and size.
const ListPanelGeometry kPickerGeometry = {
    {20, 17, 245, 136}, {21, 18, 231, 95},  {21, 113, 231, 40}, {23, 21, 239, 10},  {24, 30, 239, 1},
    {24, 31, 227, 80},  {23, 117, 227, 12}, {59, 127, 66, 16},  {160, 127, 66, 16}, {254, 32, 15, 15},
    {254, 48, 15, 15},  {254, 82, 15, 15},  {254, 98, 15, 15},
};

}  // namespace

void Garage::ShowTransmissionDialog() {
  ShowPartPicker(PICK_TRANSMISSION, 0);
}

void Garage::ShowEngineDialog() {
  ShowPartPicker(PICK_ENGINE, 0);
}

void Garage::ShowManifoldDialog() {
  ShowPartPicker(PICK_MANIFOLD, 0);
}

// Slots outside 0..2 are ignored, because OnPickerButton stores the verdict at
// bayPartRejected[slot + 2].
void Garage::ShowCarburetorDialog(int slot) {
  if (slot < 0 || slot > 2) return;
  ShowPartPicker(PICK_CARBURETOR, slot);
}

// Rows follow the career's spare list order, so the picker's selected index is an index into that
// list.
void Garage::ShowPartPicker(PickerKind kind, int slot) {
  Career* career = GetCareer();
  if (!career) return;
  const PartAdNameLookup ads = PartAdNames();
  std::vector<std::string> rows;
  switch (kind) {
    case PICK_TRANSMISSION:
      for (const Part& p : career->GetSpareTransmissions())
        rows.push_back(SpareRowLabel(PART_TRANSMISSION, p, ads));
      break;
    case PICK_ENGINE:
      for (const EnginePart& e : career->GetSpareEngines()) rows.push_back(SpareRowLabel(e, ads));
      break;
    case PICK_MANIFOLD:
      for (const Part& p : career->GetSpareManifolds()) rows.push_back(SpareRowLabel(PART_MANIFOLD, p, ads));
      break;
    case PICK_CARBURETOR:
      for (const Part& p : career->GetSpareCarburetors())
        rows.push_back(SpareRowLabel(PART_CARBURETOR, p, ads));
      break;
  }
  const PickerText& text = kPickers[kind];
  // With no spares, only the bubble appears and no picker is built.
  if (rows.empty()) return ShowBubble(text.emptyBubble);

  // OnPickerButton reads id 0 as Change and id 1 as Forget it.
  ListPanelButtons buttons{"Change", "Forget it", "_switch_it", "_forget_it", true};
  OwnedListDialog picker(MakeListPanel(
      Font(), kPickerGeometry, text.title, text.prefix, buttons, rows,
      [this, kind, slot](int id) { OnPickerButton(kind, slot, id); }, [this](Zone& z) { ShowZoneText(z); },
      nullptr));
  // Each kind has its own member. Assigning to it destroys the earlier picker of that kind.
  OwnedListDialog& member = kind == PICK_TRANSMISSION ? transmissionPicker
                            : kind == PICK_ENGINE     ? enginePicker
                            : kind == PICK_MANIFOLD   ? manifoldPicker
                                                      : carburetorPicker;
  member = std::move(picker);
  SetDialog(member.get());
}

// Transmission pickers return to the transmission view. The others return to the engine bay's
// current dialog, or to none when there is no bay.
Dialog* Garage::PickerReturnDialog(PickerKind kind) const {
  if (kind == PICK_TRANSMISSION) return TransmissionViewDialog();
  return engineBay ? engineBay->GetCurrentDialog() : nullptr;
}

void Garage::OnPickerButton(PickerKind kind, int slot, int id) {
  class ListDialog* picker = kind == PICK_TRANSMISSION ? transmissionPicker.get()
                             : kind == PICK_ENGINE     ? enginePicker.get()
                             : kind == PICK_MANIFOLD   ? manifoldPicker.get()
                                                       : carburetorPicker.get();
  if (!picker) return;
  // Forget it hides the picker and goes back. Ids other than 0 and 1 do nothing.
  if (id == 1) {
    picker->Hide();
    SetDialog(PickerReturnDialog(kind));
    return;
  }
  if (id != 0) return;
  // A transmission can only be swapped once the old one is out. Otherwise the bubble shows and the
  // picker stays open.
  if (kind == PICK_TRANSMISSION && !IsTransmissionOut()) return ShowBubble(BUBBLE_TRANSMISSION_STILL_IN);
  Career* career = GetCareer();
  const int i = picker->GetSelectedIndex();
  const std::shared_ptr<Car> car = CurrentCar();
  // Without a car, no part is marked rejected, because each verdict starts with `car &&`.
  const int make = car ? car->GetModelRef().make : MAKE_ANY;
  auto inRange = [i](size_t n) { return i >= 0 && i < static_cast<int>(n); };
  switch (kind) {
    case PICK_TRANSMISSION: {
      // The selected index is checked against the list as it is now. Install gets its own copy of
      // the spare, not a reference into the career's list.
      if (!career || !inRange(career->GetSpareTransmissions().size())) return;
      const Part spare = career->GetSpareTransmissions()[static_cast<size_t>(i)];
      transmissionRejected = car && !IsPartMakeCompatible(spare.vendor, make);
      picker->Hide();
      StartTransmissionInstall(spare);
      break;
    }
    case PICK_ENGINE: {
      if (!career || !inRange(career->GetSpareEngines().size())) return;
      const EnginePart spare = career->GetSpareEngines()[static_cast<size_t>(i)];
      bayPartRejected[0] = car && !IsPartMakeCompatible(spare.vendor, make);
      picker->Hide();
      InstallEngine(spare);
      break;
    }
    case PICK_MANIFOLD: {
      if (!career || !inRange(career->GetSpareManifolds().size())) return;
      const Part spare = career->GetSpareManifolds()[static_cast<size_t>(i)];
      // A manifold is rejected when its make is wrong or it is not allowed with the bay's engine
      // code. A carburetor is checked against the bay's manifold kind instead.
      bayPartRejected[1] = car && (!IsPartMakeCompatible(spare.vendor, make) ||
                                   !IsManifoldAllowed(spare.kind, GetBayParts().engineCode));
      picker->Hide();
      InstallManifold(spare);
      break;
    }
    case PICK_CARBURETOR: {
      if (!career || !inRange(career->GetSpareCarburetors().size())) return;
      const Part spare = career->GetSpareCarburetors()[static_cast<size_t>(i)];
      bayPartRejected[slot + 2] = car && (!IsPartMakeCompatible(spare.vendor, make) ||
                                          !IsCarburetorAllowed(spare.kind, GetBayParts().manifoldKind));
      picker->Hide();
      InstallCarburetor(slot, spare);
      break;
    }
  }
  // Reached only after a successful Change. Every early return leaves the picker showing.
  SetDialog(PickerReturnDialog(kind));
}

// Slot 0 lists engines, slot 1 manifolds, and slots 2 to 4 all list the same carburetor spares.
// Each row adds the part's wear text, and the title and empty bubble come from kPickers.
void Garage::Hm2BayShowSpares(int slot) {
  Career* career = GetCareer();
  if (!career || slot < 0 || slot >= kHm2SlotCount) return;
  std::vector<std::string> rows;
  const PartAdNameLookup ads = PartAdNames();
  if (slot == 0) {
    for (const EnginePart& e : career->GetSpareEngines())
      rows.push_back(Hm2BayEngineName(e, ads) + " " + Hm2BayWearText(e.wear));
  } else if (slot == 1) {
    for (const Part& p : career->GetSpareManifolds())
      rows.push_back(Hm2BayManifoldName(p, ads) + " " + Hm2BayWearText(p.wear));
  } else {
    for (const Part& p : career->GetSpareCarburetors())
      rows.push_back(Hm2BayCarburetorName(p) + " " + Hm2BayWearText(p.wear));
  }
  const PickerText& text = kPickers[slot == 0 ? PICK_ENGINE : slot == 1 ? PICK_MANIFOLD : PICK_CARBURETOR];
  if (rows.empty()) return ShowBubble(text.emptyBubble);
  ListPanelButtons buttons{"Change", "Forget it", "_change", "_forget", true};
  // One spares picker serves every slot. reset destroys the previous one.
  hm2SparesPicker.reset(MakeListPanel(
      Font(), kPickerGeometry, text.title, "spares", buttons, rows,
      [this, slot](int id) { OnHm2SparesButton(slot, id); }, [this](Zone& z) { ShowZoneText(z); }, nullptr));
  SetDialog(hm2SparesPicker.get());
}

// The row is read before hiding. Both Change and Forget it return to the bay, but only Change with
// a selection (row ≥ 0) picks a spare.
void Garage::OnHm2SparesButton(int slot, int id) {
  if (id != 0 && id != 1) return;
  const int row = hm2SparesPicker ? hm2SparesPicker->GetSelectedIndex() : -1;
  if (hm2SparesPicker) hm2SparesPicker->Hide();
  SetDialog(hm2BayDialog.get());
  if (id == 0 && row >= 0) Hm2BayPickSpare(slot, row);
}
