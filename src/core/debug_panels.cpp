/*
 * Assembles the debug mode's panels each frame. It builds a fixed panel of buttons that jump to
 * scenes, then a session panel of text rows read from the global state and the gamepad cursor,
 * then whatever panels the current scene supplies. The buttons hold lambdas that fetch the global
 * state only when pressed. They therefore act on the game as it is at the click, not as it was
 * when the panel was built.
 */
#include "core/debug_panels.h"

#include <memory>
#include <string>

#include "core/game_cursor.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "race/view/driving.h"
#include "town/grudge_night.h"

namespace {

// Captures only the scene id by value; the state is looked up when the button runs.
DebugButton JumpTo(const char* label, int scene) {
  return {label, [scene] { GetState().SetScene(scene); }};
}

// Switches to the cruise scene first, then hands startSegment and destination to the driving view.
// When the state has no driving view at that point, only the scene switch happens.
DebugButton Cruise(const char* label, int startSegment, int destination) {
  return {label, [startSegment, destination] {
            State& state = GetState();
            state.SetScene(SCENE_CRUISE);
            if (Driving* driving = state.GetDriving()) driving->StartCruise(startSegment, destination);
          }};
}

DebugPanel ScenesPanel() {
  DebugPanel panel;
  panel.title = "Scenes";
  panel.buttons = {
      JumpTo("Garage", SCENE_GARAGE),
      JumpTo("Diner", SCENE_DINER),
      JumpTo("Driving", SCENE_DRIVING),
      Cruise("Cruise: garage", 10, SCENE_GARAGE),
      Cruise("Cruise: diner", 65, SCENE_DINER),
      Cruise("Cruise: gas", 115, SCENE_GAS_STATION),
      {"Speeding ticket",
       [] {
         State& state = GetState();
         state.SetScene(SCENE_DRIVING);
         // Same order as a cruise: switch first, then ask the driving view, if there is one, to
         // show the ticket.
         if (Driving* driving = state.GetDriving()) driving->DebugShowTicket();
       }},
      JumpTo("Ending", SCENE_ENDING),
      JumpTo("King of County", SCENE_KING_OF_COUNTY),
      JumpTo("Name Entry", SCENE_NAME_ENTRY),
      JumpTo("Game Over Menu", SCENE_GAME_OVER_MENU),
      JumpTo("Car Debug", SCENE_CAR_DEBUG),
      JumpTo("Sound Debug", SCENE_SFX_DEBUG),
      {"Vodada Divad",
       [] {
         State& state = GetState();
         // Unlike the other buttons, this one starts the grudge night before switching to its
         // scene; when the state has none, only the switch happens.
         if (GrudgeNight* grudge = state.GetGrudgeNight()) grudge->Start();
         state.SetScene(SCENE_GRUDGE_NIGHT);
       }},
  };
  return panel;
}

// The rows with an empty value (frame, player, races, input) are headings that split the values
// into groups.
DebugPanel SessionPanel(unsigned long frameDeltaMs) {
  State& state = GetState();
  const Reputation& rep = state.GetReputation();
  DebugPanel panel;
  panel.title = "Session";
  // Widens every number to long long, so one formatter serves the unsigned frame delta and the
  // state's counts.
  const auto n = [](long long v) { return std::to_string(v); };
  // fps comes from integer division: a 16 ms delta gives 1000 / 16 = 62. A zero delta shows 0
  // rather than dividing by zero. The "won" row sums drag and road wins over races completed.
  panel.rows = {
      {"frame", ""},
      {"delta", n(static_cast<long long>(frameDeltaMs)) + " ms"},
      {"fps", n(frameDeltaMs == 0 ? 0 : static_cast<long long>(1000 / frameDeltaMs))},
      {"player", ""},
      {"date", state.GetDateText()},
      {"hours", n(state.GetHours())},
      {"bankroll", "$" + n(state.GetBankroll())},
      {"car score", n(state.GetPlayerScore())},
      {"challenger car score", n(state.GetChallengerScore())},
      {"races", ""},
      {"won", n(rep.drag_wins + rep.road_wins) + " of " + n(rep.races_completed)},
      {"drag", n(rep.drag_wins) + " won, rep " + n(rep.drag_rep)},
      {"road", n(rep.road_wins) + " won, rep " + n(rep.road_rep)},
      {"input", ""},
  };
  // The gamepad cursor's rows come last, under the input heading.
  for (const DebugRow& row : GameCursor::GetGamepadDebugRows()) panel.rows.push_back(row);
  return panel;
}

}  // namespace

// The scenes and session panels always come first, in that order. The current scene's panels are
// moved in after them; with no current scene, only those two remain.
std::vector<DebugPanel> BuildDebugPanels(unsigned long frameDeltaMs) {
  std::vector<DebugPanel> panels = {ScenesPanel(), SessionPanel(frameDeltaMs)};
  if (Scene* scene = GetState().GetCurrentScene()) {
    for (DebugPanel& panel : scene->GetDebugPanels()) panels.push_back(std::move(panel));
  }
  return panels;
}

// Fixed at false: the debug interface never takes the keyboard away from the game.
bool DebugUiCapturesKeyboard() {
  return false;
}
