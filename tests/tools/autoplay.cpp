// Plays the real program from a script, with no person and no window: the program's own start-up and
// main loop run in this process on the headless SDL drivers, and the game clock is this tool's, moved
// on 16 ms at every pass of the loop, so a script runs much faster than real time and the same way on
// every run.
//   autoplay --data DIR [--seed N] [--loop-seconds S [--min-loops N]] [--keep-home] [--fail-on-log] SCRIPT...
// DIR is a game data folder (make-test-gamedata writes one). Each run starts in a fresh preference
// folder with the intro skipped. The exit code is 0 when every script passed, 1 when a step failed
// (standard error names the script, the line, the step and the scene shown then), 2 on a usage error,
// a script that cannot be read, or a DIR without the files of the game a script plays.
//
// A script is one step a line; '#' starts a comment. The steps:
//   start hm1|hm2 [amiga|dos]  the game and version to start (first step only; default hm1 amiga)
//   click ZONE           presses and releases the left button on a zone: the id of a zone of the shown
//                        dialog or, without one, of the scene (garage: "menu", "newspaper", ...; the
//                        game menu: "save_game", "old_game", "new_game", "options", "quit",
//                        "forget_it"; the save screen: "save_load_action", "save_load_forget"), the
//                        label of a button of the shown dialog in any case ("drag race", "$50"), or X,Y in
//                        the 320x200 picture. A zone not there yet is waited for up to 2 s.
//   key K                presses and releases a key, by SDL's key name (Return, Escape, Backspace,
//                        Up, F5, a, ...), as events: the key state SDL keeps does not change
//   type TEXT            the rest of the line as typed text
//   pad BUTTON           presses and releases a button of a virtual game controller plugged in at the
//                        first pad step, by SDL's button name (a, b, x, y, back, start, dpup,
//                        dpdown, dpleft, dpright, leftshoulder, rightshoulder)
//   hold BUTTON          holds a button of the virtual controller down until its release step, or
//                        pushes an axis all the way: lefttrigger, righttrigger (the race's brake and
//                        throttle), leftx-, leftx+ (the stick left or right), lefty-, lefty+
//   release BUTTON       lets a held button or axis go
//   wait MS              lets MS milliseconds of game time pass
//   expect-scene ID      waits up to 10 s for the scene to be shown and its fade-in done; ID is one of
//                        garage, diner, gas_station, cruise, driving, newspaper, king_of_county
//                        (the hall of fame), name_entry, car_debug, save_load, game_over_menu,
//                        ending, intro, grudge_night, sfx_debug
//   expect-zone ZONE     waits up to 60 s for a zone (as click finds them) to be there and enabled:
//                        the diner's "challenge_opponent" is there only while a visitor stands
//   expect-bankroll N    the career's money is N dollars now
//   expect-spares N      the career holds N spare parts (engines, manifolds, carburettors,
//                        transmissions and sets of tyres together)
//   set-bankroll N       gives the career N dollars (reaches what no scene can spend or pay yet)
//   set-fuel N           puts N tenths of a gallon in the current car's tank (an empty tank without
//                        driving it dry)
//   set-day N            moves the career's clock to day N (0 the first) at the same time of day: the
//                        ladder night is every seventh day from day 3
//   go ID                enters a scene directly, without the drive there (for the town's scenes,
//                        which the player reaches by cruising through town)
//   shot FILE            writes the last shown picture as a PNG
//   include FILE         the steps of another script (FILE relative to this one)
//   maybe FILE           as include, but with --seed only on an even draw of the seed's generator
//   drive POLICY         drives the race under way to its end with one of race-sim's scripted players
//                        (idle, full-throttle, jump-start, throttle-steer-left, drive, brake-late):
//                        their throttle, brake, steering and shifts go in where the keyboard's and
//                        controller's would; `drive controller` leaves the race to the virtual
//                        controller as the hold, release and pad steps set it. Waits up to 10 s for
//                        the race and 5 min for its end and result screen
//   expect-race won|lost the result of the last race
//   accept-every-bet     every opponent takes every race and bet from now on (the challenge tables
//                        made generous), so a race does not hang on the opponent's draw
//   expect-end           waits up to 10 s for the program to end by itself (a step before it asked it
//                        to quit); the program's exit code must then be 0, and no step may follow
// After the last step the program is closed as a window would be, unless a step already ended it.
//
// --loop-seconds S runs the scripts over and over, in an order drawn from the seed, until S seconds
// of real time have passed and at least --min-loops rounds are done (1 unless given), printing
// "autoplay: loop N done, rss K kB, heap H kB" after each round,
// when no game is running and the allocator has given its free pages back: its resident memory and
// the bytes it holds in allocated blocks. With --seed, `wait` steps last up to 250 ms longer, drawn
// from the seed, and the game's random engine is seeded from it (else with 1). The draw of the
// opponents' cars and the ladder night's pairings are seeded with 1 in every run: a scripted race
// meets the same field and the same partners whatever the seed, and its expected result holds.
// Every run starts in an empty home folder (settings, saves), removed when the tool ends; the runs
// share it. With --keep-home each run gets a folder of its own, and the folders stay.
// --fail-on-log fails a script (exit code 1, naming the line) whose run logged an ERROR or WARN line
// other than the search for the data folder and the sound devices the headless driver cannot open:
// on a complete game data folder normal play logs neither. It fails it too, naming the picture, when
// the program asked for a picture that the game's files do not hold, which the program notes at
// info level only.
#include <SDL.h>
#include <lodepng.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "career/calendar.h"
#include "career/racer_pool.h"
#include "core/game_clock.h"
#include "core/gamepad.h"
#include "core/random_engine.h"
#include "core/scene.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "core/window.h"
#include "data/asset_manager.h"
#include "data/config_file.h"
#include "data/missing_pictures.h"
#include "garage/garage.h"
#include "gfx/sdl_globals.h"
#include "main/app.h"
#include "race/racing.h"
#include "race/view/driving.h"
#include "support/challenge_acceptance.h"
#include "support/pure/race_script.h"
#include "support/virtual_pad.h"
#include "town/diner.h"
#include "town/grudge_night.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/list_dialog.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFrameMs = 16;
constexpr uint64_t kSceneWaitMs = 10000;
constexpr uint64_t kZoneWaitMs = 2000;
constexpr uint64_t kZoneLongWaitMs = 60000;
constexpr uint64_t kRaceWaitMs = 300000;
// Scenes take a press and a release within 200 ms as one click; the next click comes later.
constexpr uint64_t kAfterClickMs = 250;
constexpr uint64_t kAfterKeyMs = 100;

constexpr const char* kSceneNames[kSceneIdCount] = {
    "garage",         "diner",          "gas_station", "cruise",       "driving",
    "newspaper",      "king_of_county", "name_entry",  "car_debug",    "save_load",
    "game_over_menu", "ending",         "intro",       "grudge_night", "sfx_debug",
};

struct Step {
  std::string file;
  int line = 0;
  std::string verb;
  std::string arg;
};

struct Script {
  std::string path;
  int game = 0;
  bool dos = false;
  std::vector<Step> steps;
};

std::string SceneName(int id) {
  if (id >= 0 && id < kSceneIdCount) return kSceneNames[id];
  return std::to_string(id);
}

int SceneIdByName(const std::string& name) {
  for (int i = 0; i < kSceneIdCount; ++i) {
    if (name == kSceneNames[i]) return i;
  }
  return -1;
}

bool ParseNumber(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The dialog shown on top: in the garage a spare-part list over the engine bay, at the diner the
// challenge's menus and replies, else the scene's dialog when one is shown.
Dialog* ShownDialog(Scene* scene) {
  if (auto* garage = dynamic_cast<Garage*>(scene)) {
    for (Dialog* picker :
         {static_cast<Dialog*>(garage->GetEnginePicker()), static_cast<Dialog*>(garage->GetManifoldPicker()),
          static_cast<Dialog*>(garage->GetCarburetorPicker()),
          static_cast<Dialog*>(garage->GetTransmissionPicker())}) {
      if (picker && picker->IsShown()) return picker;
    }
  }
  Dialog* d = scene ? scene->GetDialog() : nullptr;
  if (d && d->IsShown()) return d;
  if (auto* diner = dynamic_cast<Diner*>(scene)) return diner->GetChallenge().GetShownDialog();
  return nullptr;
}

// Button labels match whatever their case: the menus of the versions differ in it ("Drag Race",
// "Drag race").
bool SameLabel(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A pad step's button or axis: "leftx-" is the stick all the way left.
struct PadControl {
  SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
  SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_INVALID;
  Sint16 push = 0;
};

PadControl ParsePadControl(const std::string& name, bool axes) {
  PadControl c;
  c.button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (c.button != SDL_CONTROLLER_BUTTON_INVALID || !axes) return c;
  std::string axis = name;
  c.push = SDL_JOYSTICK_AXIS_MAX;
  if (!axis.empty() && (axis.back() == '-' || axis.back() == '+')) {
    if (axis.back() == '-') c.push = SDL_JOYSTICK_AXIS_MIN;
    axis.pop_back();
    if (axis.find("trigger") != std::string::npos) return c;
  } else if (axis.find("trigger") == std::string::npos) {
    return c;
  }
  c.axis = SDL_GameControllerGetAxisFromString(axis.c_str());
  return c;
}

bool ValidPadControl(const PadControl& c) {
  return c.button != SDL_CONTROLLER_BUTTON_INVALID || c.axis != SDL_CONTROLLER_AXIS_INVALID;
}

class ScriptLoader {
 public:
  ScriptLoader(std::mt19937* rng) : rng_(rng) {}

  // Reads the script with its includes; false with a message on a step it does not know.
  bool Load(const fs::path& path, Script& script, std::string& error) {
    script.path = path.string();
    return Read(path, script, error, 0);
  }

 private:
  bool Read(const fs::path& path, Script& script, std::string& error, int depth) {
    if (depth > 8) {
      error = path.string() + ": includes nested too deeply";
      return false;
    }
    std::ifstream in(path);
    if (!in) {
      error = path.string() + ": cannot be read";
      return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      const size_t hash = text.find('#');
      if (hash != std::string::npos) text.resize(hash);
      std::istringstream words(text);
      Step step{path.string(), line, {}, {}};
      if (!(words >> step.verb)) continue;
      std::getline(words >> std::ws, step.arg);
      while (!step.arg.empty() && (step.arg.back() == ' ' || step.arg.back() == '\r')) step.arg.pop_back();
      const std::string where = path.string() + ":" + std::to_string(line) + ": ";
      if (step.verb == "include" || step.verb == "maybe") {
        if (step.verb == "maybe" && rng_ && (*rng_)() % 2 == 1) continue;
        if (!Read(path.parent_path() / step.arg, script, error, depth + 1)) return false;
        continue;
      }
      if (step.verb == "start") {
        if (!script.steps.empty() || depth > 0 || !ParseStart(step.arg, script)) {
          error = where + "start hm1|hm2 [amiga|dos] comes first, once";
          return false;
        }
        continue;
      }
      if (!Valid(step)) {
        error = where + "bad step: " + step.verb + " " + step.arg;
        return false;
      }
      script.steps.push_back(step);
    }
    return true;
  }

  static bool ParseStart(const std::string& arg, Script& script) {
    std::istringstream words(arg);
    std::string game, version = "amiga";
    words >> game >> version;
    if ((game != "hm1" && game != "hm2") || (version != "amiga" && version != "dos")) return false;
    script.game = game == "hm2" ? 1 : 0;
    script.dos = version == "dos";
    return true;
  }

  static bool Valid(const Step& s) {
    long long n = 0;
    RacePolicy policy{};
    if (s.verb == "click" || s.verb == "shot" || s.verb == "type" || s.verb == "expect-zone")
      return !s.arg.empty();
    if (s.verb == "key") return SDL_GetKeyFromName(s.arg.c_str()) != SDLK_UNKNOWN;
    if (s.verb == "pad") return ValidPadControl(ParsePadControl(s.arg, false));
    if (s.verb == "hold" || s.verb == "release") return ValidPadControl(ParsePadControl(s.arg, true));
    if (s.verb == "accept-every-bet" || s.verb == "expect-end") return s.arg.empty();
    if (s.verb == "drive") return s.arg == "controller" || ParseRacePolicy(s.arg, policy);
    if (s.verb == "expect-race") return s.arg == "won" || s.arg == "lost";
    if (s.verb == "wait") return ParseNumber(s.arg, 0, 3600000, n);
    if (s.verb == "expect-scene" || s.verb == "go") return SceneIdByName(s.arg) >= 0;
    if (s.verb == "set-day") return ParseNumber(s.arg, 0, 1000, n);
    if (s.verb == "set-fuel") return ParseNumber(s.arg, 0, 1000, n);
    if (s.verb == "expect-spares") return ParseNumber(s.arg, 0, 1000000, n);
    if (s.verb == "expect-bankroll" || s.verb == "set-bankroll")
      return ParseNumber(s.arg, -1000000000, 1000000000, n);
    return false;
  }

  std::mt19937* rng_;
};

// Runs one script in the program; the main loop calls OnFrame at the start of every pass.
class Player {
 public:
  Player(const Script& script, std::mt19937* rng) : script_(script), rng_(rng) {}

  // The program's exit code; Passed() and Failure() tell how the script went.
  int Run() {
    now_ = 1000;
    SetTickSourceForTest([this] { return now_; });
    SetMainLoopAssumesFocus(true);
    SetMainLoopFrameHook([this](int) { OnFrame(); });
    std::vector<std::string> args = {"quernwick", "--scale", "1", script_.game == 1 ? "--hm2" : "--hm1"};
    if (script_.dos) args.push_back("--dos");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int code = RunQuernwick(static_cast<int>(args.size()), argv.data());
    SetMainLoopFrameHook(nullptr);
    SetMainLoopAssumesFocus(false);
    SetTickSourceForTest(nullptr);
    pad_.reset();
    // A last controller press that ended the program ended it before its release.
    if (stepStarted_ && index_ + 1 == script_.steps.size() && script_.steps[index_].verb == "pad") ++index_;
    // The end a step asked for: the loop may have ended before this step's first frame.
    if (index_ < script_.steps.size() && script_.steps[index_].verb == "expect-end") ++index_;
    if (failure_.empty() && index_ < script_.steps.size()) {
      Fail(script_.steps[index_],
           "the program ended before this step (exit code " + std::to_string(code) + ")");
    }
    return code;
  }

  bool Passed() const { return failure_.empty(); }
  const std::string& Failure() const { return failure_; }

 private:
  enum class Outcome { Next, Again, Failed };

  void OnFrame() {
    now_ += kFrameMs;
    if (finished_ || now_ < resumeAt_) return;
    while (index_ < script_.steps.size()) {
      const Step& step = script_.steps[index_];
      if (!stepStarted_) {
        stepStarted_ = true;
        stepStart_ = now_;
        phase_ = 0;
      }
      const Outcome outcome = RunStep(step);
      if (outcome == Outcome::Again) return;
      if (outcome == Outcome::Failed) break;
      ++index_;
      stepStarted_ = false;
      if (resumeAt_ > now_) return;
    }
    // Every step done or one failed: the program is closed as a window would be.
    finished_ = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }

  Outcome RunStep(const Step& s) {
    State& state = GetState();
    if (s.verb == "click") return Click(s);
    if (s.verb == "key") {
      const SDL_Keycode key = SDL_GetKeyFromName(s.arg.c_str());
      Push(KeyEvent(SDL_KEYDOWN, key));
      Push(KeyEvent(SDL_KEYUP, key));
      resumeAt_ = now_ + kAfterKeyMs;
      return Outcome::Next;
    }
    if (s.verb == "type") {
      for (char c : s.arg) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.timestamp = static_cast<Uint32>(now_);
        e.text.text[0] = c;
        Push(e);
      }
      resumeAt_ = now_ + kAfterKeyMs;
      return Outcome::Next;
    }
    if (s.verb == "pad" || s.verb == "hold" || s.verb == "release") return Pad(s);
    if (s.verb == "accept-every-bet") {
      SetChallengeAcceptance(100);
      return Outcome::Next;
    }
    if (s.verb == "drive") return Drive(s);
    if (s.verb == "expect-zone") {
      SDL_Point at{};
      if (FindPoint(s.arg, at)) return Outcome::Next;
      if (now_ - stepStart_ < kZoneLongWaitMs) return Outcome::Again;
      return Fail(
          s, "not there after " + std::to_string(kZoneLongWaitMs / 1000) + " s; zones here: " + ZoneList());
    }
    if (s.verb == "expect-end") {
      if (now_ - stepStart_ < kSceneWaitMs) return Outcome::Again;
      return Fail(s, "the program still runs after " + std::to_string(kSceneWaitMs / 1000) + " s");
    }
    if (s.verb == "expect-race") {
      auto* driving =
          state.GetSceneId() == SCENE_DRIVING ? dynamic_cast<Driving*>(state.GetCurrentScene()) : nullptr;
      if (!driving || !driving->IsResultShown()) return Fail(s, "no race result shown");
      if (driving->PlayerWon() == (s.arg == "won")) return Outcome::Next;
      return Fail(
          s, std::string("the race was ") + (driving->PlayerWon() ? "won" : "lost") + RaceSummary(*driving));
    }
    if (s.verb == "wait") {
      long long ms = 0;
      ParseNumber(s.arg, 0, 3600000, ms);
      if (rng_) ms += static_cast<long long>((*rng_)() % 251);
      resumeAt_ = now_ + static_cast<uint64_t>(ms);
      return Outcome::Next;
    }
    if (s.verb == "go") {
      state.ForceScene(SceneIdByName(s.arg));
      return Outcome::Next;
    }
    if (s.verb == "expect-scene") {
      const int want = SceneIdByName(s.arg);
      Scene* scene = state.GetCurrentScene();
      if (state.GetSceneId() == want && scene && scene->GetFadeState() == FADE_SHOWN) return Outcome::Next;
      if (now_ - stepStart_ < kSceneWaitMs) return Outcome::Again;
      return Fail(s, "still not there after " + std::to_string(kSceneWaitMs / 1000) + " s");
    }
    long long n = 0;
    ParseNumber(s.arg, -1000000000, 1000000000, n);
    if (s.verb == "expect-bankroll") {
      if (state.GetBankroll() == n) return Outcome::Next;
      return Fail(s, "the bankroll is " + std::to_string(state.GetBankroll()));
    }
    if (s.verb == "expect-spares") {
      Career& c = state.GetCareer();
      const size_t spares = c.GetSpareEngines().size() + c.GetSpareManifolds().size() +
                            c.GetSpareCarburetors().size() + c.GetSpareTransmissions().size() +
                            c.GetSpareTires().size();
      if (static_cast<long long>(spares) == n) return Outcome::Next;
      return Fail(s, "the career holds " + std::to_string(spares) + " spare parts");
    }
    if (s.verb == "set-fuel") {
      Car* car = state.GetCareer().GetCurrentCar();
      if (!car) return Fail(s, "no car");
      car->SetFuelTenths(static_cast<int>(n));
      return Outcome::Next;
    }
    if (s.verb == "set-day") {
      Career& career = state.GetCareer();
      const int time = static_cast<int>(career.GetElapsedTicks() % kClockPerDay);
      career.SetElapsedTicks(static_cast<int>(n * kClockPerDay) + time);
      return Outcome::Next;
    }
    if (s.verb == "set-bankroll") {
      state.SetBankroll(static_cast<int>(n));
      return Outcome::Next;
    }
    if (s.verb == "shot") return Shot(s);
    return Fail(s, "unknown step");
  }

  Outcome Click(const Step& s) {
    SDL_Point at{};
    if (!FindPoint(s.arg, at)) {
      if (now_ - stepStart_ < kZoneWaitMs) return Outcome::Again;
      return Fail(s, "no such zone; zones here: " + ZoneList());
    }
    // The main loop maps a 4:3 picture's pointer back onto 320x200.
    if (GetLogicalHeight() != 200) at.y = at.y * GetLogicalHeight() / 200;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.timestamp = static_cast<Uint32>(now_);
    motion.motion.x = at.x;
    motion.motion.y = at.y;
    Push(motion);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.timestamp = static_cast<Uint32>(now_);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = at.x;
      e.button.y = at.y;
      Push(e);
    }
    resumeAt_ = now_ + kAfterClickMs;
    return Outcome::Next;
  }

  // "X,Y", or the centre of a zone of the shown dialog or else of the scene.
  static bool FindPoint(const std::string& name, SDL_Point& at) {
    int x = 0, y = 0;
    char tail = 0;
    if (std::sscanf(name.c_str(), "%d,%d%c", &x, &y, &tail) == 2) {
      at = {x, y};
      return true;
    }
    Scene* scene = GetState().GetCurrentScene();
    if (!scene || scene->GetFadeState() != FADE_SHOWN) return false;
    const Zone* zone = nullptr;
    if (Dialog* d = ShownDialog(scene)) {
      zone = d->GetZone(name);
      if (!zone) {
        for (const Button* b : d->GetButtons()) {
          const SDL_Rect& r = b->GetRect();
          if (b->IsVisible() && SameLabel(b->GetLabel(), name) && r.w > 0 && r.h > 0) {
            at = {r.x + r.w / 2, r.y + r.h / 2};
            return true;
          }
        }
      }
    } else {
      zone = scene->FindZone(name);
    }
    if (!zone || !zone->IsEnabled()) return false;
    const SDL_Rect& r = zone->GetRect();
    at = {r.x + r.w / 2, r.y + r.h / 2};
    return true;
  }

  // The enabled zone ids of the shown dialog or the scene, for a failure message.
  static std::string ZoneList() {
    Scene* scene = GetState().GetCurrentScene();
    if (!scene) return "(no scene)";
    Dialog* dialog = ShownDialog(scene);
    std::string list = dialog ? "(in the dialog)" : "";
    for (const Zone& z : dialog ? dialog->GetZones() : scene->GetZones()) {
      if (z.IsEnabled() && !z.GetId().empty()) list += (list.empty() ? "" : " ") + z.GetId();
    }
    return list.empty() ? "(none)" : list;
  }

  // One car's end flags in words, with their value. The flag named Finished marks the car that lost:
  // the one behind at the line once the player has stopped, or the player who ran into the opponent
  // or was caught.
  static std::string EndFlagWords(uint16_t flags) {
    static const std::pair<uint16_t, const char*> kWords[] = {
        {hmrace::EndFlag::Finished, "lost"},
        {hmrace::EndFlag::HitOpponent, "ran into the opponent"},
        {hmrace::EndFlag::EngineBlown, "engine blown"},
        {hmrace::EndFlag::TireBlown, "tire blown"},
        {hmrace::EndFlag::TransmissionDropped, "transmission dropped"},
        {hmrace::EndFlag::Crashed, "crashed"},
        {hmrace::EndFlag::Busted, "caught by the police"},
        {hmrace::EndFlag::JumpedStart, "jumped the start"},
        {hmrace::EndFlag::LeftLane, "left the lane"},
        {hmrace::EndFlag::GaveUp, "gave up"},
    };
    std::string words;
    for (const auto& [flag, word] : kWords)
      if (flags & flag) words += (words.empty() ? "" : ", ") + std::string(word);
    char value[16];
    std::snprintf(value, sizeof value, "0x%04x", flags);
    return (words.empty() ? "nothing" : words) + " (" + value + ")";
  }

  // The end of the last race, for a failure message: who crossed the line first, what ended each car
  // and the result's text when there is one.
  static std::string RaceSummary(Driving& driving) {
    std::string summary;
    if (Racing* racing = driving.GetRacing()) {
      const hmrace::RaceState& race = racing->GetRaceState();
      summary = !race.finishDecided ? "; neither car reached the line"
                : race.playerAhead  ? "; the player crossed the line first"
                                    : "; the opponent crossed the line first";
      summary += "; the player's car: " + EndFlagWords(race.PlayerCar().endFlags) +
                 "; the opponent's: " + EndFlagWords(race.OpponentCar().endFlags);
    }
    std::string text = driving.GetResultMessage().text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.empty() ? summary : summary + "; \"" + text + "\"";
  }

  // Puts the scripted player at the wheel, then waits for the race's result screen.
  Outcome Drive(const Step& s) {
    State& state = GetState();
    Scene* scene = state.GetCurrentScene();
    auto* driving = state.GetSceneId() == SCENE_DRIVING ? dynamic_cast<Driving*>(scene) : nullptr;
    Racing* racing = driving ? driving->GetRacing() : nullptr;
    if (phase_ == 0) {
      if (!racing || driving->IsCruising() || scene->GetFadeState() != FADE_SHOWN) {
        if (now_ - stepStart_ < kSceneWaitMs) return Outcome::Again;
        return Fail(s, "no race under way");
      }
      phase_ = 1;
      if (s.arg == "controller") return Outcome::Again;
      RacePolicy policy{};
      ParseRacePolicy(s.arg, policy);
      racing->SetInputProvider([racing, policy] {
        const uint16_t flags = PolicyInput(policy, racing->GetRaceState());
        RaceInput in;
        in.up = flags & hmrace::InputFlag::Accelerate;
        in.down = flags & hmrace::InputFlag::Brake;
        in.left = flags & hmrace::InputFlag::SteerLeft;
        in.right = flags & hmrace::InputFlag::SteerRight;
        in.padShiftPressed = flags & hmrace::InputFlag::Shift;
        return in;
      });
      return Outcome::Again;
    }
    if (!racing) return Fail(s, "the race ended without its result screen");
    if (driving->IsResultShown()) {
      racing->SetInputProvider(nullptr);
      return Outcome::Next;
    }
    if (now_ - stepStart_ < kRaceWaitMs) return Outcome::Again;
    racing->SetInputProvider(nullptr);
    return Fail(s, "the race did not end in " + std::to_string(kRaceWaitMs / 1000) + " s");
  }

  // pad presses a button and lets it go three frames later; hold and release only press or let go.
  Outcome Pad(const Step& s) {
    if (!pad_) pad_ = std::make_unique<padtest::VirtualPad>("Autoplay Pad");
    const PadControl control = ParsePadControl(s.arg, true);
    if (phase_ == 0) {
      // Plugged in while the game runs: the main loop opens it at its next hot-plug event.
      if (!pad_->Plugged() || !SDL_NumJoysticks()) return Fail(s, "no virtual controller");
      if (!Gamepad::IsOpen()) {
        if (now_ - stepStart_ < kZoneWaitMs) return Outcome::Again;
        return Fail(s, "the controller was not taken");
      }
      const bool down = s.verb != "release";
      if (control.axis != SDL_CONTROLLER_AXIS_INVALID) {
        pad_->SetAxis(control.axis, down ? control.push : 0);
      } else {
        pad_->SetButton(control.button, down);
      }
      if (s.verb != "pad") {
        resumeAt_ = now_ + kFrameMs;
        return Outcome::Next;
      }
      phase_ = 1;
      resumeAt_ = now_ + 3 * kFrameMs;
      return Outcome::Again;
    }
    if (now_ < resumeAt_) return Outcome::Again;
    pad_->SetButton(control.button, false);
    resumeAt_ = now_ + kAfterClickMs;
    return Outcome::Next;
  }

  Outcome Shot(const Step& s) {
    int w = 0, h = 0;
    if (!gRenderer || SDL_GetRendererOutputSize(gRenderer, &w, &h) != 0 || w <= 0 || h <= 0) {
      return Fail(s, "no picture to take");
    }
    // Started at scale 1, the output is the picture itself.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    const int read = SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4);
    if (read != 0) return Fail(s, std::string("the picture cannot be read: ") + SDL_GetError());
    if (lodepng::encode(s.arg, rgba, static_cast<unsigned>(w), static_cast<unsigned>(h)) != 0) {
      return Fail(s, "cannot write " + s.arg);
    }
    return Outcome::Next;
  }

  Outcome Fail(const Step& s, const std::string& why) {
    if (failure_.empty()) {
      failure_ = s.file + ":" + std::to_string(s.line) + ": " + s.verb + (s.arg.empty() ? "" : " ") + s.arg +
                 ": " + why + " (scene: " + SceneName(GetState().GetSceneId()) + ")";
    }
    return Outcome::Failed;
  }

  SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) const {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = static_cast<Uint32>(now_);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
  }

  // Straight into the queue: SDL_PushEvent would stamp the real time on the event and send it
  // through the renderer's window-to-picture mapping, and both belong to this tool here.
  static void Push(SDL_Event e) { SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0); }

  const Script& script_;
  std::mt19937* rng_;
  uint64_t now_ = 0;
  uint64_t resumeAt_ = 0;
  uint64_t stepStart_ = 0;
  size_t index_ = 0;
  bool stepStarted_ = false;
  bool finished_ = false;
  int phase_ = 0;
  std::string failure_;
  std::unique_ptr<padtest::VirtualPad> pad_;
};

// A fresh home for one run, with the intro skipped: the program's settings and saves go there, and
// the environment is set to it. `reuse`, when not empty, is a home of an earlier run, emptied and
// taken again: the environment then gets the same strings, which the C library keeps rather than
// storing new copies every run.
fs::path MakeHome(const fs::path& data, const fs::path& reuse) {
  fs::path home = reuse;
  if (home.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "autoplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    home = pattern;
  } else {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(home, ec))
      fs::remove_all(entry.path(), ec);
    if (ec) return {};
  }
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("HOLLOWMERE_DATA", data.c_str(), 1);
  const fs::path config = ConfigFile::GetFilePath();
  if (!config.empty()) std::ofstream(config) << "skip_intro=1\n";
  return home;
}

// The process's resident memory, -1 when /proc does not tell.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Gives the allocator's free pages back to the system, so that the resident memory shows what the
// program holds rather than what its allocator keeps for later.
void ReleaseFreeMemory() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_purge_allocator();
#else
  malloc_trim(0);
#endif
}

// The bytes the program holds in allocated blocks now.
long HeapKb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

// Keeps the first ERROR or WARN line of the program's log that normal play should not write; every
// line still goes on to the output that was there before.
class LogWatch {
 public:
  LogWatch() {
    SDL_LogGetOutputFunction(&next_, &nextData_);
    SDL_LogSetOutputFunction(&LogWatch::Collect, this);
  }
  ~LogWatch() { SDL_LogSetOutputFunction(next_, nextData_); }
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  // The first such line, with its level, or empty.
  const std::string& First() const { return first_; }

  // The player's data folder is searched for in places that may hold none, and the headless driver
  // opens one device only, the mixer's, so the sound players get none and an engine sound that needs
  // one stays off. Any other reason a device fails is a fault to see.
  bool Expected(const std::string& message) {
    if (message.rfind("ValidateGamePath: no valid game files in ", 0) == 0) return true;
    if (message.find(": SDL_OpenAudioDevice failed: Audio device already open") != std::string::npos) {
      deviceRefused_ = true;
      return true;
    }
    return deviceRefused_ &&
           message.find(" engine sound unavailable, keeping the current one") != std::string::npos;
  }

 private:
  static void Collect(void* self, int category, SDL_LogPriority priority, const char* message) {
    auto* watch = static_cast<LogWatch*>(self);
    if (priority >= SDL_LOG_PRIORITY_WARN && !watch->Expected(message) && watch->first_.empty()) {
      watch->first_ = std::string(priority == SDL_LOG_PRIORITY_WARN    ? "WARN: "
                                  : priority == SDL_LOG_PRIORITY_ERROR ? "ERROR: "
                                                                       : "CRITICAL: ") +
                      message;
      while (!watch->first_.empty() && watch->first_.back() == '\n') watch->first_.pop_back();
    }
    if (watch->next_) watch->next_(watch->nextData_, category, priority, message);
  }

  SDL_LogOutputFunction next_ = nullptr;
  void* nextData_ = nullptr;
  std::string first_;
  bool deviceRefused_ = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: autoplay --data DIR [--seed N] [--loop-seconds S [--min-loops N]] [--keep-home] "
               "[--fail-on-log] "
               "SCRIPT...\n"
               "steps: start hm1|hm2 [amiga|dos], click ZONE|LABEL|X,Y, key K, type TEXT, pad BUTTON,\n"
               "       hold BUTTON|AXIS, release BUTTON|AXIS, drive POLICY, expect-race won|lost,\n"
               "       accept-every-bet, wait MS, expect-end,\n"
               "       expect-scene ID, expect-zone ZONE, expect-bankroll N, expect-spares N, set-bankroll "
               "N, set-day N, go ID, shot "
               "FILE, include FILE, "
               "maybe FILE\n"
               "scene ids:");
  for (const char* name : kSceneNames) std::fprintf(stderr, " %s", name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path data;
  std::vector<fs::path> scripts;
  long long seed = -1, loopSeconds = 0, minLoops = 1;
  bool keepHome = false, failOnLog = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--keep-home") {
      keepHome = true;
    } else if (arg == "--fail-on-log") {
      failOnLog = true;
    } else if (arg == "--data" && next) {
      data = argv[++i];
    } else if (arg == "--seed" && next && ParseNumber(next, 0, UINT32_MAX, seed)) {
      ++i;
    } else if (arg == "--loop-seconds" && next && ParseNumber(next, 1, 1000000, loopSeconds)) {
      ++i;
    } else if (arg == "--min-loops" && next && ParseNumber(next, 1, 1000000, minLoops)) {
      ++i;
    } else if (!arg.empty() && arg[0] != '-') {
      scripts.push_back(arg);
    } else {
      return Usage();
    }
  }
  if (data.empty() || scripts.empty()) return Usage();
  data = fs::absolute(data);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  // The headless window never has the keyboard focus; the virtual controller's presses count anyway.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);

  std::mt19937 rng(static_cast<uint32_t>(seed < 0 ? 0 : seed));
  std::mt19937* draws = seed < 0 ? nullptr : &rng;
  // The home the runs share, removed as the tool ends, however it ends.
  fs::path lastHome;
  struct HomeRemover {
    const fs::path& home;
    bool keep;
    ~HomeRemover() {
      std::error_code ec;
      if (!keep && !home.empty()) fs::remove_all(home, ec);
    }
  } remover{lastHome, keepHome};
  const auto begin = std::chrono::steady_clock::now();
  for (int loop = 1;; ++loop) {
    std::vector<fs::path> order = scripts;
    if (draws) std::shuffle(order.begin(), order.end(), rng);
    for (const fs::path& path : order) {
      Script script;
      std::string error;
      if (!ScriptLoader(draws).Load(path, script, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
      }
      // Without the game's files the program would wait at its setup screen for a person.
      if (!(script.dos ? AssetManager::HasDosGameFiles(data, script.game)
                       : AssetManager::HasAmigaGameFiles(data, script.game))) {
        std::fprintf(stderr, "autoplay: %s has no files of hm%d %s, which %s plays\n", data.c_str(),
                     script.game + 1, script.dos ? "dos" : "amiga", script.path.c_str());
        return 2;
      }
      // Without --keep-home every run takes the same folder, emptied, so a long loop does not
      // store a new environment every run.
      const fs::path home = MakeHome(data, keepHome ? fs::path() : lastHome);
      if (home.empty()) {
        std::fprintf(stderr, "autoplay: no empty home folder for %s\n", script.path.c_str());
        return 2;
      }
      lastHome = home;
      // The same script plays the same game: the engine is seeded as the run starts.
      ReseedRandomEngineForTest(draws ? rng() : 1);
      RacerPool::SetSeedForTest(1);
      GrudgeNight::SetStartSeedForTest(1);
      std::unique_ptr<LogWatch> logWatch;
      if (failOnLog) logWatch = std::make_unique<LogWatch>();
      ClearMissingPictures();
      Player player(script, draws);
      const int code = player.Run();
      if (!player.Passed()) {
        std::fprintf(stderr, "autoplay: FAILED %s (playing %s)\n", player.Failure().c_str(),
                     script.path.c_str());
        return 1;
      }
      if (code != 0) {
        std::fprintf(stderr, "autoplay: FAILED %s: the program exited with %d\n", script.path.c_str(), code);
        return 1;
      }
      if (const std::vector<std::string> missing = MissingPictures(); logWatch && !missing.empty()) {
        std::string more;
        if (missing.size() > 1) more = " and " + std::to_string(missing.size() - 1) + " more";
        for (size_t k = 1; k < missing.size() && k < 8; ++k) more += (k == 1 ? ": " : ", ") + missing[k];
        std::fprintf(stderr, "autoplay: FAILED %s: the program found no %s%s\n", script.path.c_str(),
                     missing.front().c_str(), more.c_str());
        return 1;
      }
      if (logWatch && !logWatch->First().empty()) {
        std::fprintf(stderr, "autoplay: FAILED %s: the program logged \"%s\"\n", script.path.c_str(),
                     logWatch->First().c_str());
        return 1;
      }
      std::printf("autoplay: passed %s\n", script.path.c_str());
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (loopSeconds <= 0) break;
    ReleaseFreeMemory();
    std::printf("autoplay: loop %d done, rss %ld kB, heap %ld kB\n", loop, ResidentKb(), HeapKb());
    std::fflush(stdout);
    if (elapsed >= static_cast<double>(loopSeconds) && loop >= minLoops) break;
  }
  return 0;
}
