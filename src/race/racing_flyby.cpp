/*
 * Runs a debug flyby camera and builds the text panels that describe the road and both cars.
 * ToggleFlyby copies the player's position into the flyby fields and hides the opponent. Key
 * presses and held-bracket repeat then change those fields, and every change goes through
 * ApplyFlybyCamera, which places both cars in the race from them. Leaving flyby, by toggling or by
 * turning debug mode off, restores the saved opponent flag. The inspector builders read the flyby
 * position while it is active and the live player car otherwise, and SaveRoadViewPng writes the
 * current view surface to a numbered PNG.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/debug_ui.h"
#include "data/asset_manager.h"
#include "race/racing.h"

namespace {

using hmrace::TrackPlane;

// Output longer than 159 characters is cut by vsnprintf to fit the 160-byte buffer.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Indexed by ai.decision; BuildOpponentPanel shows entry 0 for values above 5.
const char* const kDecisionWords[] = {"accelerating",          "holding level (player +16)",
                                      "clear ahead, cruising", "cop cap (player +32)",
                                      "in a curve, holding",   "braked for the curve"};
// Indexed by the cop state clamped to 0..3.
const char* const kCopWords[] = {"not armed", "armed, waiting", "pursuing", "pursuing, siren on"};
// Indexed by opponentKind; values outside 0..6 show entry 0.
const char* const kCarTypes[] = {"chevy",       "chrysler", "cop", "oldsmobile", "chevy2 (corvette 56/61)",
                                 "corvette 63", "ford"};

// Appended to the road inspector lines only while flyby is active.
const std::vector<std::string> kFlyingHelp = {
    "[ ] step  shift+[ ] seg  ctrl+[ ] +/-10seg", "=/- heading  ,/. lateral  Home/End start/finish",
    "PgUp/Dn +/-50seg  N toggle NPC  F9 exit flyby", "P save road PNG (no cockpit)"};

}  // namespace

// Turning debug off while flying ends flyby and restores the opponent flag. The player car is not
// moved back from its flyby position.
void Racing::SetDebugMode(bool on) {
  debugMode = on;
  if (!on && flybyActive) {
    opponentPresent = flybySavedOpponentPresent;
    flybyActive = false;
  }
}

// This is refused outside debug mode. The race is set up first if needed, so PlayerCar has a
// position to start from. Entering copies the player's segment, eighths, heading and lateral,
// saves and clears opponentPresent, and resets raceResult and crashed. Leaving restores only
// opponentPresent.
bool Racing::ToggleFlyby() {
  if (!debugMode) return false;
  if (!raceSetUp) SetupRace();
  if (flybyActive) {
    opponentPresent = flybySavedOpponentPresent;
  } else {
    const hmrace::CarState& me = race.PlayerCar();
    flybySegment = me.segment;
    flybyEighths = me.eighths;
    flybyHeading = me.heading;
    flybyLateral = me.lateral;
    flybySavedOpponentPresent = opponentPresent;
    opponentPresent = false;
    flybyShowOpponent = false;
    raceResult = 0;
    crashed = false;
  }
  flybyActive = !flybyActive;
  // Only entering places the cars; leaving keeps the last flyby placement.
  if (flybyActive) ApplyFlybyCamera();
  return true;
}

// The player is set at the elevation stored for the flyby segment. The opponent goes 6 segments
// ahead when shown and 20 behind otherwise.
void Racing::ApplyFlybyCamera() {
  race.PlacePlayer(flybySegment, flybyEighths, flybyHeading, flybyLateral,
                   static_cast<int16_t>(Plane(TrackPlane::Elevation, flybySegment)));
  race.PlaceOpponent(flybyShowOpponent ? flybySegment + 6 : flybySegment - 20, 2560);
}

// Segment and eighths are merged into one position so carries happen naturally. For example,
// segment 10 at 7/8 plus 3 gives 90, which is segment 11 at 2/8. The position is clamped to
// 0..kCourseSegments * 8 - 1.
void Racing::StepFlyby(int eighths) {
  if (eighths == 0) return;
  int position = flybySegment * 8 + flybyEighths + eighths;
  if (position < 0) position = 0;
  if (position >= hmrace::kCourseSegments * 8) position = hmrace::kCourseSegments * 8 - 1;
  flybySegment = position / 8;
  flybyEighths = static_cast<int16_t>(position % 8);
  ApplyFlybyCamera();
}

// Whole-segment jumps are clamped by ClampSegment, and the eighths are kept.
void Racing::JumpFlyby(int segments) {
  if (segments == 0) return;
  flybySegment = hmrace::ClampSegment(flybySegment + segments);
  ApplyFlybyCamera();
}

// Held brackets are polled every frame, and the keyboard is ignored while the debug UI wants
// input. The timer accumulates dt and fires one step after 60 ms, or after 30 ms with shift; a
// step is one eighth, or a whole segment with shift. Releasing both brackets resets the timer, and
// with both held, forward wins.
void Racing::UpdateFlybyKeyRepeat(float dt) {
  int count = 0;
  const Uint8* keys = DebugUiWantsInput() ? nullptr : SDL_GetKeyboardState(&count);
  // Guards against a null state array and scancodes past its length.
  const auto down = [&](SDL_Scancode c) { return keys && c < count && keys[c]; };
  const bool forward = down(SDL_SCANCODE_RIGHTBRACKET), back = down(SDL_SCANCODE_LEFTBRACKET);
  if (!forward && !back) {
    flybyRepeatTimer_ = 0;
    return;
  }
  const bool shift = down(SDL_SCANCODE_LSHIFT) || down(SDL_SCANCODE_RSHIFT);
  flybyRepeatTimer_ += dt;
  if (flybyRepeatTimer_ < (shift ? 0.03f : 0.06f)) return;
  flybyRepeatTimer_ = 0;
  const int step = shift ? 8 : 1;
  StepFlyby(forward ? step : -step);
}

// Returns false for keys it does not take, so the caller can handle them; plain brackets are left
// to the repeat poll, and only ctrl+bracket jumps 10 segments here. Every handled key ends in
// ApplyFlybyCamera, so lateral (steps of 40), heading (steps of 1), opponent visibility and the
// Home/End jumps show at once.
bool Racing::HandleFlybyKey(SDL_Keycode key, bool ctrl) {
  if (!flybyActive) return false;
  switch (key) {
    case SDLK_COMMA:
      flybyLateral = static_cast<int16_t>(flybyLateral - 40);
      break;
    case SDLK_PERIOD:
      flybyLateral = static_cast<int16_t>(flybyLateral + 40);
      break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      flybyHeading = static_cast<int16_t>(flybyHeading - 1);
      break;
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      flybyHeading = static_cast<int16_t>(flybyHeading + 1);
      break;
    case SDLK_LEFTBRACKET:
    case SDLK_RIGHTBRACKET:
      if (!ctrl) return false;
      JumpFlyby(key == SDLK_LEFTBRACKET ? -10 : 10);
      break;
    case SDLK_n:
      flybyShowOpponent = !flybyShowOpponent;
      break;
    case SDLK_HOME:
      flybySegment = 200;
      flybyEighths = 0;
      break;
    case SDLK_END:
      // One segment before the finish, kept inside the course by ClampSegment.
      flybySegment = hmrace::ClampSegment(race.GetFinishSegment() - 1);
      flybyEighths = 0;
      break;
    case SDLK_PAGEUP:
      JumpFlyby(50);
      break;
    case SDLK_PAGEDOWN:
      JumpFlyby(-50);
      break;
    default:
      return false;
  }
  ApplyFlybyCamera();
  return true;
}

// The first entry names the mode and position, and the curve and flags entries follow it.
// DrawFlybyOverlay shows entries 1 to 3, so in flyby it shows curve, flags and the far row, or the
// first help line when there is no far row. Changing the order of these pushes changes what the
// overlay shows.
std::vector<std::string> Racing::BuildRoadInspectorLines(int farRow) const {
  std::vector<std::string> lines;
  const hmrace::CarState& me = race.PlayerCar();
  const int segment = hmrace::ClampSegment(flybyActive ? flybySegment : me.segment);
  const int eighths = flybyActive ? flybyEighths : me.eighths;
  const int heading = flybyActive ? flybyHeading : me.heading;
  const int lateral = flybyActive ? flybyLateral : me.lateral;
  lines.push_back(Format("%s seg %d +%d/8  var %d  %s", flybyActive ? "FLYBY" : "race", segment, eighths,
                         trackVariant, dragRace ? "drag" : "road"));
  // Curve and elevation plane words are read as signed 16-bit values.
  lines.push_back(Format("curve %d elev %d  heading %d  lat %d",
                         static_cast<int16_t>(Plane(TrackPlane::Curve, segment)),
                         static_cast<int16_t>(Plane(TrackPlane::Elevation, segment)), heading, lateral));
  if (!flybyActive)
    lines.push_back(Format("speed %d  rpm %d  gear %d  step %d", me.speed, me.rpm, me.gear, me.scrollStep));
  const uint16_t flags = Plane(TrackPlane::Flags, segment);
  lines.push_back(Format("flags 0x%04x %s  Lobj 0x%04x Robj 0x%04x", flags,
                         hmrace::DescribeSegmentFlags(flags).c_str(), Plane(TrackPlane::LeftObjects, segment),
                         Plane(TrackPlane::RightObjects, segment)));
  // A farRow outside the projected rows adds no row line.
  if (farRow >= 0 && farRow < hmrace::kProjectedRows) {
    const RowProjection& r = rows[farRow];
    lines.push_back(Format("row0 seg %d y %d L %d R %d d %d", r.segment, r.y, r.xLeft, r.xRight, r.depth));
  }
  if (flybyActive) {
    lines.insert(lines.end(), kFlyingHelp.begin(), kFlyingHelp.end());
  } else {
    lines.push_back("F9 enter flyby");
  }
  return lines;
}

// Nothing is drawn without a HUD; inspector entries 1 to 3 go 10 pixels apart below the title.
void Racing::DrawFlybyOverlay(int farRow) {
  if (!hud) return;
  hud->Clear();
  hud->DrawText(6, 0, "FLYBY");
  const std::vector<std::string> lines = BuildRoadInspectorLines(farRow);
  for (size_t i = 1; i <= 3 && i < lines.size(); ++i)
    hud->DrawTextOnScreen(6, static_cast<int>(i) * 10, lines[i].c_str());
  hud->Draw();
}

// Rows with an empty value act as section headers. The segment, heading and lateral follow the
// flyby camera, while speed, rpm and all opponent rows always come from the live cars.
std::vector<DebugRow> Racing::BuildRaceInspectorPanel(int farRow) const {
  std::vector<DebugRow> rows_;
  const hmrace::CarState& me = race.PlayerCar();
  const hmrace::CarState& op = race.OpponentCar();
  const int segment = hmrace::ClampSegment(flybyActive ? flybySegment : me.segment);
  const uint16_t flags = Plane(TrackPlane::Flags, segment);
  const auto add = [&](const std::string& label, const std::string& value) {
    rows_.push_back({label, value});
  };
  add("track", "");
  add("mode", flybyActive ? "flyby camera" : "racing");
  add("track", dragRace ? "drag" : "road");
  add("variant", std::to_string(trackVariant));
  add("segment", Format("%d  +%d/8", segment, flybyActive ? flybyEighths : me.eighths));
  add("curve", std::to_string(static_cast<int16_t>(Plane(TrackPlane::Curve, segment))));
  add("elevation", std::to_string(static_cast<int16_t>(Plane(TrackPlane::Elevation, segment))));
  add("heading", std::to_string(flybyActive ? flybyHeading : me.heading));
  add("lateral", std::to_string(flybyActive ? flybyLateral : me.lateral));
  add("flags", Format("0x%04x %s", flags, hmrace::DescribeSegmentFlags(flags).c_str()));
  add("left object", Format("0x%04x", Plane(TrackPlane::LeftObjects, segment)));
  add("right object", Format("0x%04x", Plane(TrackPlane::RightObjects, segment)));
  // Grudge races report the last projected row showing the segment four past the course start,
  // with -1 when no row shows it. They also report whether game 1's bitmap Asset{0, 1, 291, 1} can
  // be fetched.
  if (race.GetRaceKind() == hmrace::RaceKind::Grudge) {
    const int tree = hmrace::CourseBounds(hmrace::RaceKind::Grudge).start + 4;
    int shown = -1;
    for (int i = 0; i < hmrace::kProjectedRows; ++i)
      if (rows[i].segment == tree) shown = i;
    const bool sheet = context_.assets && context_.assets->IsGameLoaded(1) &&
                       context_.assets->GetBitmap(Asset{0, 1, 291, 1}) != nullptr;
    add("drag tree", Format("seg %d row %d %s", tree, shown, sheet ? "sheet ok" : "NO SHEET"));
  }
  add("player car", "");
  add("speed", std::to_string(me.speed) + " mph");
  add("rpm", std::to_string(me.rpm));
  add("gear", std::to_string(me.gear));
  add("scroll step", std::to_string(me.scrollStep));
  add("lap distance", std::to_string(me.lapDistance));
  if (farRow >= 0 && farRow < hmrace::kProjectedRows) {
    const RowProjection& r = rows[farRow];
    add("far row", Format("seg %d  y %d  L %d  R %d  d %d", r.segment, r.y, r.xLeft, r.xRight, r.depth));
  } else {
    add("far row", "-");
  }
  const hmrace::OpponentAi& ai = race.GetOpponentAi();
  // The gap is in position units; the segment figure divides it by 8, truncating toward zero.
  const int gap = op.Position() - me.Position();
  add("opponent", "");
  add("active", opponentPresent ? "yes" : "no");
  add("car type", kCarTypes[opponentKind >= 0 && opponentKind <= 6 ? opponentKind : 0]);
  add("gap", Format("%d seg  (%d units)", gap / 8, gap));
  add("segment", std::to_string(op.segment));
  add("speed", std::to_string(op.speed) + " mph");
  add("lateral", std::to_string(op.lateral));
  add("lateral gap", std::to_string(op.lateral - me.lateral));
  add("view state", std::to_string(ai.viewState) + (ai.viewHidden ? " (hidden)" : ""));
  // Clamped only for the word table; copRace and the other rows use the raw state.
  const int cop = hmrace::Clamp(race.GetCopState(), 0, 3);
  const bool copRace = race.GetRaceKind() != hmrace::RaceKind::Drag && race.GetCopState() != 0;
  add("cop", "");
  add("can appear", race.GetRaceKind() == hmrace::RaceKind::Drag ? "no (drag race)"
                    : race.GetCopState() != 0                    ? "yes"
                                                                 : "no (roll failed)");
  // The trigger segment is shown only when IsHm1RoadRace holds and the cop state is non-zero.
  const bool trigger = race.IsHm1RoadRace() && race.GetCopState() != 0;
  add("trigger seg", trigger ? std::to_string(race.GetCopTriggerSegment()) : "-");
  const int ahead = race.GetCopTriggerSegment() - me.segment;
  // Shows "passed" once the player is at or beyond the trigger segment.
  add("to trigger", !copRace ? "-" : ahead <= 0 ? "passed" : std::to_string(ahead) + " seg");
  add("state", kCopWords[cop]);
  add("busted at", race.GetBustedSpeed() ? std::to_string(race.GetBustedSpeed()) + " mph" : "-");
  add("fine", race.GetCopFine() ? "$" + std::to_string(race.GetCopFine()) : "-");
  return rows_;
}

// Zero eased speed and zero stall ticks show "-". This gap is in whole segments, unlike the race
// panel's gap in position units.
std::vector<DebugRow> Racing::BuildOpponentPanel() const {
  const hmrace::OpponentAi& ai = race.GetOpponentAi();
  const hmrace::CarState& op = race.OpponentCar();
  const hmrace::CarPerformance& perf = race.OpponentPerformance();
  return {{"driving", ""},
          {"decision", kDecisionWords[ai.decision <= 5 ? ai.decision : 0]},
          {"eased to", ai.easedTo ? std::to_string(ai.easedTo) + " mph" : "-"},
          {"gave up", ai.gaveUp ? "yes" : "no"},
          {"stalled", ai.stallTicks ? std::to_string(ai.stallTicks) + " ticks" : "-"},
          {"steering", ""},
          {"lane target", std::to_string(ai.laneTarget)},
          {"lateral", std::to_string(op.lateral)},
          {"car", ""},
          {"speed", std::to_string(op.speed) + " mph"},
          {"rpm", std::to_string(op.rpm)},
          {"gear", std::to_string(op.gear)},
          {"cruise / risky", std::to_string(ai.cruiseSpeed) + " / " + std::to_string(ai.riskySpeed)},
          {"performance", std::to_string(perf.performance)},
          {"top speed", std::to_string(perf.topSpeed) + " mph"},
          {"gap", std::to_string(op.segment - race.PlayerCar().segment) + " seg"}};
}

// The lane arrows light when the opponent is more than 8 lateral units from its target: target 100
// with lateral 80 gives +20 and lights ">>". EASED lights for every decision except 0 and 4.
std::vector<std::pair<std::string, bool>> Racing::BuildOpponentIndicators() const {
  const hmrace::OpponentAi& ai = race.GetOpponentAi();
  const int toTarget = ai.laneTarget - race.OpponentCar().lateral;
  return {{"<<", toTarget < -8}, {"--", toTarget >= -8 && toTarget <= 8},
          {">>", toTarget > 8},  {"GAS", ai.throttle},
          {"SHIFT", ai.shift},   {"EASED", ai.decision != 0 && ai.decision != 4}};
}

// Files go under roadfly/ in the working directory, and errors from creating the directory or
// testing names are ignored. Names hold the track kind, segment, eighths and variant. Suffixes _1
// to _9999 are tried while the name exists; if every name is taken, the _9999 file is overwritten.
bool Racing::SaveRoadViewPng(std::string* savedPath) {
  SDL_Surface* surface = viewSurface.get();
  if (!surface) return false;
  std::error_code ignored;
  std::filesystem::create_directory("roadfly", ignored);
  const hmrace::CarState& me = race.PlayerCar();
  const int segment = hmrace::ClampSegment(flybyActive ? flybySegment : me.segment);
  const int eighths = flybyActive ? flybyEighths : me.eighths;
  const char* kind = dragRace ? "drag" : "road";
  std::string name = Format("roadfly/%s_seg%03d_acc%d_var%d.png", kind, segment, eighths, trackVariant);
  for (int n = 1; n <= 9999 && std::filesystem::exists(name, ignored); ++n)
    name = Format("roadfly/%s_seg%03d_acc%d_var%d_%d.png", kind, segment, eighths, trackVariant, n);
  // The surface is converted to ABGR8888 before saving, and the copy is freed whether or not the
  // save succeeds.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!converted) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveRoadViewPng: surface convert failed: %s", SDL_GetError());
    return false;
  }
  const int result = IMG_SavePNG(converted, name.c_str());
  SDL_FreeSurface(converted);
  if (result != 0) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "SaveRoadViewPng: save failed: %s", SDL_GetError());
    return false;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Road view saved: %s", name.c_str());
  if (savedPath) *savedPath = name;
  return true;
}
