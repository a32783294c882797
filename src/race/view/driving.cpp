/*
 * Runs the driving scene through its scene calls. Init creates the race object and one cockpit
 * style, and OnSceneEnter sets up either a town cruise or the career's pending race. Render steps
 * the race each frame, copies its view surface into a texture, and draws the cockpit and any
 * end-of-race screens over it. HandleEvent and OnFadeDone carry the race end through to the
 * result. The cruising, raceOver and resultPending flags these calls share decide which steps run,
 * and services_ lets a test replace the destination, scene-switch and frame-clock lookups.
 */
#include "race/view/driving.h"

#include <SDL.h>

#include <algorithm>

#include "audio/audio_manager.h"
#include "career/career.h"
#include "core/game_cursor.h"
#include "core/state.h"
#include "data/formats/track_reader.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "race/racing.h"
#include "ui/bubble.h"
#include "ui/hud.h"
#include "ui/label.h"

namespace {

int CruiseStartSegment(int destination) {
  // Destination 1 starts at 65, 2 at 115, and any other value, the garage's 0 included, at 10.
  return destination == 1 ? 65 : destination == 2 ? 115 : 10;
}

const char* RaceTypeName(RaceType type) {
  switch (type) {
    case RACE_DRAG:
      return "Drag";
    case RACE_ROAD:
      return "Road";
    case RACE_AQUEDUCT:
      return "Aqueduct";
    default:
      return "Grudge";
  }
}

}  // namespace

Driving::Driving() {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving::Driving() constructor called\n");
  trackReader = std::make_unique<TrackReader>();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving constructor completed - trackReader created\n");
}

// The race stops its engine loop through the sound facade, so it goes before the scene's other parts.
Driving::~Driving() {
  wreckDialog.reset();
  runDialog.reset();
  racing.reset();
}

uint64_t Driving::FrameDelta() const {
  // A set service always wins, so a test controls each frame's elapsed time.
  return services_.frameDelta ? services_.frameDelta() : GetState().GetFrameDelta();
}

void Driving::Init(bool debugMode) {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving::Init() called with debugMode=%s\n",
              debugMode ? "true" : "false");
  Scene::Init(debugMode);
  debugMode_ = debugMode;
  // The scene's own picture is plain black under the road and the cockpit: copied, not blended.
  if (sceneTexture) SDL_SetTextureBlendMode(sceneTexture.get(), SDL_BLENDMODE_NONE);
  // The game is still making its scenes: the race is set up on the first frame, not now.
  if (!racing) racing = std::make_unique<Racing>(GetContext(), GetContext().sound, false);
  ResetRaceEnd();
  raceOver = false;
  endGame = false;
  BuildPaintedCockpit();
  const ArtSource art = GetContext().Art();
  const int game = GetContext().assets ? GetContext().assets->GetGame() : 0;
  // The DOS second-game art is tested before game 1, so that art gets the DOS tables even in game
  // 1. Only non-DOS game 1 builds the hm2 cockpit and shifter, and a missing asset manager counts
  // as game 0.
  if (art == ART_DOS_SECOND) {
    ReadDosTables(15880, true);
  } else if (game == 1) {
    BuildHm2Cockpit();
    BuildShifter();
  } else if (art == ART_DOS_FIRST) {
    ReadDosTables(16022, false);
  } else {
    BuildFirstGameCockpit();
  }
  SetHandPose(0);
  LoadTrackData();
  racing->SetDebugMode(debugMode);
}

void Driving::LoadTrackData() {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving::LoadTrackData() called\n");
  // Each failure is logged and returns before the race is told anything, so the road-race flag
  // below is set only once the executable's track data loads.
  if (!trackReader) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "ERROR: trackReader is null!\n");
    return;
  }
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  const std::vector<uint8_t>& exe = assets->GetCurrentExeData();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "AssetManager HmExeData size: %zu bytes\n", exe.size());
  if (exe.empty()) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "ERROR: AssetManager HmExeData is empty!\n");
    return;
  }
  if (!trackReader->Load(exe)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Failed to load Hollowmere track data from AssetManager executable data.\n");
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Make sure the Hollowmere executable is properly loaded.\n");
    return;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "=== Hollowmere Track Data Loaded ===\n");
  for (const bool drag : {false, true}) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Extracting %s race track coordinates...\n",
                drag ? "drag" : "road");
    const auto segments = trackReader->ReadTrackSegments(drag, drag ? 200 : 500);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Found %zu %s race segments\n", segments.size(),
                drag ? "drag" : "road");
  }
  if (racing) {
    // The course is built by the race's own set-up; the first frame makes it.
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loading track data into racing component...\n");
    racing->SetDragRace(false);
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "================================\n");
}

void Driving::ResetRaceEnd() {
  resultBubble.reset();
  runDialog.reset();
  // The scene's current dialog is cleared only if it is the wreck dialog, and before that dialog
  // is destroyed, so the scene never keeps a pointer to a freed dialog. A different current dialog
  // stays.
  if (wreckDialog && GetDialog() == wreckDialog.get()) SetDialog(nullptr);
  wreckDialog.reset();
  ticketShown = false;
  resultPending = false;
  inputBlockedUntil = 0;
}

void Driving::RestDice() {
  // Of the five pictures only plush_dice1 stays visible, and the swing state goes back to its
  // start.
  for (int i = 1; i <= 5; ++i) ShowDrawable("plush_dice" + std::to_string(i), i == 1);
  diceFrame = 0;
  diceAngle = 0;
  diceDirection = 1;
  diceTimer = 0;
}

void Driving::OnSceneEnter() {
  AudioManager* audio = GetContext().assets ? GetContext().assets->GetAudioManager() : nullptr;
  if (audio) {
    // Remembered before pausing, so OnSceneLeave and OnFadeDone resume music only if it was
    // playing when the scene was entered.
    musicWasPaused = audio->IsMusicPaused();
    audio->PauseMusic();
  }
  // Without a race object the music stays paused and nothing else is set up.
  if (!racing) return;
  Career* career = GetContext().career;
  car = career ? career->GetCurrentCarRef() : nullptr;
  BuildPaintedCockpit();
  if (hm2CockpitBuilt) BuildHm2Cockpit();
  const RaceType type = career ? career->GetPendingRaceType() : RACE_DRAG;
  // Grudge and road races leave both flags false. Both flags are set before Restart and
  // SetupOpponentCar run.
  racing->SetAqueductRace(type == RACE_AQUEDUCT);
  racing->SetDragRace(type == RACE_DRAG);
  raceOver = false;
  endGame = false;
  ResetRaceEnd();
  GameCursor::SetVisible(false);
  RestDice();
  racing->Restart();
  racing->SetupOpponentCar();
  ResetShifter();
  cruising = false;
  int destination = 0;
  const bool pending = services_.takePendingDestination ? services_.takePendingDestination(&destination)
                                                        : GetState().TakePendingDestination(&destination);
  // A pending destination turns the entry into a cruise and returns early. No race ticks are
  // charged, and the status line keeps the cruise text.
  if (pending) {
    StartCruise(CruiseStartSegment(destination), destination);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Driving::OnSceneEnter - cruising to scene %d", destination);
    return;
  }
  // The bar's words stay on screen until new ones are written: without this the result of the race
  // would show the cruise's line once the gear line is gone.
  if (hud) hud->SetText("");
  if (career) {
    // Drag adds 600, road 1050 and aqueduct 750. Grudge and any other kind add 0.
    const int ticks = type == RACE_DRAG ? 600 : type == RACE_ROAD ? 1050 : type == RACE_AQUEDUCT ? 750 : 0;
    career->AddElapsedTicks(ticks);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Driving::OnSceneEnter - race starting: type=%s bet=%d pinkSlip=%d", RaceTypeName(type),
                career->GetPendingBet(), career->IsPinkSlipRace() ? 1 : 0);
  }
}

void Driving::StartCruise(int startSegment, int destination) {
  cruising = true;
  cruiseDestination = destination;
  raceOver = false;
  ResetRaceEnd();
  GameCursor::SetVisible(false);
  if (hud) hud->SetText("Cruising in town...");
  // Destination 1 passes 17, 2 passes 16, and anything else 15.
  if (racing) racing->StartCruise(startSegment, destination == 1 ? 17 : destination == 2 ? 16 : 15);
}

void Driving::FinishCruise() {
  cruising = false;
  if (hud) hud->Clear();
  // cruiseDestination keeps the value StartCruise stored, so the switch goes to the scene the
  // cruise was headed for.
  if (services_.forceScene) {
    services_.forceScene(cruiseDestination);
  } else {
    GetState().ForceScene(cruiseDestination);
  }
}

void Driving::OnSceneLeave() {
  if (racing) racing->StopEngineLoop();
  AudioManager* audio = GetContext().assets ? GetContext().assets->GetAudioManager() : nullptr;
  if (audio && !musicWasPaused) audio->ResumeMusic();
  Scene::OnSceneLeave();
}

void Driving::Render() {
  Scene::Render();
  if (racing && !raceOver) {
    // Frame time in seconds, capped at 0.1: a 250 ms stall steps the race by 0.1 s, not 0.25.
    const float dt = std::min(static_cast<float>(FrameDelta()) / 1000.0f, 0.1f);
    racing->Update(dt);
    if (cruising) {
      // Reaching the destination returns at once, so this frame draws nothing after the base
      // scene.
      if (racing->IsAtDestination()) {
        FinishCruise();
        return;
      }
    } else if (!racing->IsFlybyActive() && racing->GetRaceResult() != 0) {
      OnRaceEnd(racing->GetRaceResult());
    }
    UpdatePlushDice(dt);
    UpdateShifter(dt);
  }
  SDL_Surface* view = racing ? racing->GetViewSurface() : nullptr;
  if (view && gRenderer) {
    // Created once, at the size of the first view surface, then only refreshed. Nearest scaling
    // and no blending copy the view into viewRect without smoothing or mixing.
    if (!viewTexture) {
      viewTexture.reset(SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                          view->w, view->h));
      if (viewTexture) {
        SDL_SetTextureScaleMode(viewTexture.get(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(viewTexture.get(), SDL_BLENDMODE_NONE);
      }
    }
    if (viewTexture) {
      SDL_UpdateTexture(viewTexture.get(), nullptr, view->pixels, view->pitch);
      SDL_RenderCopy(gRenderer, viewTexture.get(), nullptr, &viewRect);
    }
  }
  if (racing) ShowDrawable("clock", racing->IsAutomatic());
  // Steering right gives pose 2, left 1 and straight 0, set only when the pose changes. This step
  // is skipped during a flyby or a crash, so the crash pose set below is kept.
  if (racing && !racing->IsFlybyActive() && !racing->HasCrashed()) {
    const int steering = racing->GetPlayerSteering();
    const int pose = steering > 0 ? 2 : steering < 0 ? 1 : 0;
    if (pose != handPose) SetHandPose(pose);
  }
  DrawDrawables();
  if (dosCockpit) {
    if (GetContext().Art() == ART_DOS_SECOND)
      DrawHm2DosCockpit();
    else
      DrawDosCockpit();
  } else if (racing) {
    if (!racing->IsAutomatic()) racing->DrawTachometer(gRenderer);
    racing->DrawSpeedometer(gRenderer);
  }
  DrawSteeringMark();
  if (racing && !raceOver) racing->DrawHudOverView();
  const bool crashed = racing && !racing->IsFlybyActive() && racing->HasCrashed();
  // crashViewShown holds last frame's state. So the crash time and pose 3 are set once when a
  // crash starts, and pose 0 once when it ends.
  if (crashed != crashViewShown) {
    if (crashed) {
      crashTime = GetContext().Now();
      SetHandPose(3);
    } else {
      SetHandPose(0);
    }
    crashViewShown = crashed;
  }
  if (crashed) {
    DrawCrashView();
  } else if (crashPicture && crashPicture->IsVisible()) {
    crashPicture->SetVisible(false);
    if (crashPictureFast) crashPictureFast->SetVisible(false);
  }
  // The ticket, run dialog, result bubble and wreck dialog are drawn in this order, so each covers
  // what came before.
  if (ticketShown) {
    for (Bitmap* b : {ticketTop.get(), ticketBottom.get()})
      if (b) b->Draw();
    for (Label* l : {ticketName.get(), ticketCar.get()})
      if (l) l->Draw();
  }
  if (runDialog && runDialog->IsShown()) runDialog->Draw();
  if (raceOver && resultBubble) resultBubble->Draw();
  if (wreckDialog && wreckDialog->IsShown()) wreckDialog->Draw();
}

int Driving::HandleEvent(SDL_Event& e) {
  const bool keyDown = e.type == SDL_KEYDOWN;
  const bool press = keyDown || e.type == SDL_CONTROLLERBUTTONDOWN;
  // While cruising, any key, controller button or mouse press ends the cruise at once and is used
  // up.
  if (cruising && (press || e.type == SDL_MOUSEBUTTONDOWN)) {
    FinishCruise();
    return 1;
  }
  // Once the result shows and no wreck dialog is up, a press leaves the race. Presses before
  // inputBlockedUntil are swallowed without leaving.
  if (raceOver && !resultPending && !wreckDialog && press) {
    if (GetContext().Now() < inputBlockedUntil) return 1;
    LeaveRace();
    return 1;
  }
  if (debugMode_ && keyDown && e.key.keysym.sym == SDLK_p && racing) {
    std::string saved;
    if (racing->SaveRoadViewPng(&saved))
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Saved road view: %s\n", saved.c_str());
    return 1;
  }
  if (racing && racing->IsFlybyActive() && keyDown &&
      racing->HandleFlybyKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_CTRL) != 0))
    return 1;
  // The base handling runs after the flyby keys, so a flyby key the race takes never reaches the
  // scene. F9 is checked after it.
  const int handled = Scene::HandleEvent(e);
  if (debugMode_ && keyDown && e.key.keysym.sym == SDLK_F9 && racing && racing->ToggleFlyby()) return 1;
  // Restarting or switching the course is a debug tool: a player must not restart a race being lost.
  if (debugMode_ && keyDown && racing && (e.key.keysym.sym == SDLK_1 || e.key.keysym.sym == SDLK_2)) {
    const bool drag = e.key.keysym.sym == SDLK_2;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                drag ? "Switching to Drag Race track\n" : "Switching to Road Race track\n");
    racing->SwitchTrack(drag);
    return 1;
  }
  // Left and right arrow presses and releases count as handled, whatever the base scene returned.
  if ((keyDown || e.type == SDL_KEYUP) && (e.key.keysym.sym == SDLK_LEFT || e.key.keysym.sym == SDLK_RIGHT))
    return 1;
  return handled;
}

void Driving::OnFadeDone() {
  Scene::OnFadeDone();
  if (!resultPending) return;
  // The first fade end, with the scene hidden, starts the fade back in. The result is shown on the
  // following fade end.
  if (fadeState == FADE_HIDDEN) {
    StartFadeIn();
    return;
  }
  resultPending = false;
  AudioManager* audio = GetContext().assets ? GetContext().assets->GetAudioManager() : nullptr;
  if (audio) {
    // Only the first game's non-DOS end game plays the win piece. Otherwise music resumes unless
    // it was already paused on entry. A non-null audio means assets is set.
    if (endGame && GetContext().assets->GetGame() == 0 && !GetContext().assets->IsDos())
      audio->PlayWinPiece();
    else if (!musicWasPaused)
      audio->ResumeMusic();
  }
  ShowRaceResult();
}
