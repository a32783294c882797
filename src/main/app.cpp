#include "main/app.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "career/car.h"
#include "career/part.h"
#include "career/part_compatibility.h"
#include "core/aspect_presenter.h"
#include "core/capture.h"
#include "core/debug_panels.h"
#include "core/debug_ui.h"
#include "core/game_clock.h"
#include "core/game_cursor.h"
#include "core/gamepad.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "core/window.h"
#include "data/asset_manager.h"
#include "data/formats/engine_seed.h"
#include "data/game_files.h"
#include "game/save_self_test.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "main/app_icon.h"
#include "main/options.h"
#include "main/steam_deck.h"
#include "main/text_wrap.h"
#include "ui/dialog.h"
#include "ui/game_picker.h"
#include "ui/on_screen_keyboard.h"
#include "ui/pause_banner.h"
#include "ui/quit_dialog.h"
#include "ui/screen_loop.h"
#include "ui/setup_screen.h"

namespace {

std::function<void(int)> gMainLoopFrameHook;
bool gAssumeFocus = false;

// The game clock stops and every playing sound device pauses with it; resuming undoes both.
void TogglePause() {
  const bool on = !IsPaused();
  SetPaused(on);
  if (AudioManager* audio = GetState().GetAssetManager().GetAudioManager()) {
    if (on) {
      audio->PauseAll();
    } else {
      audio->ResumeAll();
    }
  }
}

void SetWindowIcon(SDL_Window* window) {
  const std::vector<uint8_t> png = MakeAppIconPng();
  SDL_Surface* icon = png.empty() ? nullptr : LoadImageFromMemory(png.data(), png.size());
  if (!icon) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Could not load embedded icon");
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// Releases everything made with SDL, then SDL itself. Safe on every exit path.
void ShutdownSdl(bool audioOpen) {
  ShutdownRecording();
  ReleaseQuitConfirmDialog();
  ReleasePauseBanner();
  GameCursor::FreeTextures();
  GetState().Shutdown();
  SetScreenDeviceHandler(nullptr);
  Gamepad::Close();
  if (gRenderer) SDL_DestroyRenderer(gRenderer);
  gRenderer = nullptr;
  if (gWindow) SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
  if (audioOpen) Mix_CloseAudio();
  SDL_Quit();
}

extern "C" void EndFailedStart(int) {
  _exit(1);
}

// SDL shows the box on X11 from a child process of its own; ended with the program, that child must
// not leave the box behind.
pid_t gBoxParent = 0;

extern "C" void TieBoxToParent() {
  if (gBoxParent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != gBoxParent) _exit(1);
}

// Tells the player why the game did not start: the folder, the reason (which file and what is wrong
// with it) and how to choose another folder; on standard error always, and in a message box when
// there is a display to show it on. In lines of 80 columns, a terminal's width: the box, as wide as
// its longest line, is then some 600 pixels wide in SDL's font and fits a small screen.
void ReportStartFailure(const std::filesystem::path& dataDir, const char* reason) {
  const std::string text =
      WrapLines("The game could not be started from the folder\n  " + dataDir.string() + "\n" + reason +
                    "\nTo choose another folder, start the program as: quernwick -config\n",
                80);
  std::fputs(text.c_str(), stderr);
  // The dummy and offscreen drivers have no display; asked anyway, SDL may open a box on an X
  // display of the environment and wait there for a click.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return;
  // The box waits for its click in a loop of its own that reads no quit event: a launcher or a desktop
  // that stops the program meanwhile ends it as the failed start would.
  struct sigaction end {};
  end.sa_handler = EndFailedStart;
  sigemptyset(&end.sa_mask);
  struct sigaction oldTerm {};
  struct sigaction oldInt {};
  sigaction(SIGTERM, &end, &oldTerm);
  sigaction(SIGINT, &end, &oldInt);
  // One that came earlier (even before the program began) went to SDL as a quit event; the player or
  // launcher who asked for the end is not left with a box to click.
  if (SDL_QuitRequested()) {
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    return;
  }
  static const bool tied = pthread_atfork(nullptr, nullptr, TieBoxToParent) == 0;
  gBoxParent = tied ? getpid() : 0;
  // Over a window SDL's X11 box stands at twice the window's distance from the screen's corner, with
  // its right end off the screen when it is wider than the window. The window shows nothing yet: it
  // goes, and the box stands in the middle of the screen.
  if (gWindow) SDL_HideWindow(gWindow);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quernwick: the game files cannot be used", text.c_str(),
                           nullptr);
  gBoxParent = 0;
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
}

void HandleHotKey(const SDL_Event& e, bool* quitDialogOpen, Dialog* quitDialog, bool* screenshotPending) {
  const SDL_Keycode key = e.key.keysym.sym;
  const bool down = e.type == SDL_KEYDOWN;
  if (down && !e.key.repeat && key == SDLK_ESCAPE) {
    *quitDialogOpen = true;
    quitDialog->Show();
  } else if (!down && key == SDLK_F5) {
    *screenshotPending = true;
  } else if (down && !e.key.repeat && key == SDLK_F6) {
    ToggleRecording(gRenderer);
  } else if (down && !e.key.repeat && key == SDLK_F11) {
    ToggleFullscreen(gWindow, IsFullscreen());
  } else if (!down && key == SDLK_f && (e.key.keysym.mod & KMOD_CTRL)) {
    ToggleFullscreen(gWindow, IsFullscreen());
  }
}

void RunMainLoop(AspectPresenter& presenter) {
  bool quit = false;
  bool quitDialogOpen = false;
  bool screenshotPending = false;
  Dialog* quitDialog = QuitConfirmDialog(&quitDialogOpen, &quit);
  uint64_t lastTicks = GetRealTicks();
  State& state = GetState();
  // The controller's Escape (B) that a scene leaves unused opens the quit dialog as the key does.
  struct UnusedKeys {
    explicit UnusedKeys(std::function<void(const SDL_Event&)> handler) {
      GameCursor::SetUnusedKeyHandler(std::move(handler));
    }
    ~UnusedKeys() { GameCursor::SetUnusedKeyHandler(nullptr); }
  } unusedKeys([&](const SDL_Event& e) { HandleHotKey(e, &quitDialogOpen, quitDialog, &screenshotPending); });

  for (int frame = 0; !quit; ++frame) {
    if (gMainLoopFrameHook) gMainLoopFrameHook(frame);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Drops stay enabled after the setup screen, but nothing in the game takes them; their names
      // are ours to free.
      if (e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) {
        SDL_free(e.drop.file);
        continue;
      }
      if (DebugUiWantsInput() && e.type != SDL_QUIT) continue;
      if (GetLogicalHeight() != 200) MapMouseEvent(e, SDL_Rect{0, 0, 320, 240});
      Gamepad::HandleDeviceEvent(e);
      if (IsPauseToggleEvent(e)) {
        const bool keyPress = e.type == SDL_KEYDOWN && !e.key.repeat;
        if (keyPress || e.type == SDL_CONTROLLERBUTTONDOWN) TogglePause();
        continue;
      }
      if (IsPaused() && e.type != SDL_QUIT) continue;
      if (e.type != SDL_QUIT && QuitDialogTakesEvent(quitDialog, quitDialogOpen, e)) {
        if (e.type == SDL_MOUSEMOTION) GameCursor::UpdateInputMode(e);
        continue;
      }
      int consumed = 0;
      if (Scene* scene = state.GetCurrentScene()) consumed = scene->HandleEvent(e);
      switch (e.type) {
        case SDL_QUIT:
          quit = true;
          SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Quitting");
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (!consumed) HandleHotKey(e, &quitDialogOpen, quitDialog, &screenshotPending);
          break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          GameCursor::UpdateInputMode(e);
          break;
        default:
          break;
      }
    }

    const uint64_t now = GetRealTicks();
    const uint64_t dt = now - lastTicks;
    lastTicks = now;
    Gamepad::Poll();
    if (!IsPaused() && !quitDialogOpen) {
      GameCursor::UpdateGamepad(state.GetCurrentScene(), static_cast<unsigned long>(dt));
    } else if (!IsPaused()) {
      // A controller player must be able to answer the dialog too.
      GameCursor::UpdateGamepadInDialog(quitDialog, static_cast<unsigned long>(dt));
    }
    // The gamepad cursor may have clicked into another scene; this frame draws the one current now.
    Scene* scene = state.GetCurrentScene();

    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);

    const bool frozen = IsPaused() || quitDialogOpen;
    state.SetFrameDelta(frozen ? 0 : dt);
    if (!frozen) {
      if (scene) scene->Update(dt);
      if (gAssumeFocus || (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_INPUT_FOCUS))
        state.Update(std::min<uint64_t>(dt, 250));
      if (AudioManager* audio = state.GetAssetManager().GetAudioManager()) audio->Update();
    }

    presenter.BeginFrame(gRenderer);
    if (scene) scene->RenderFrame();
    if (IsPaused()) DrawPauseBanner();
    if (quitDialogOpen) quitDialog->Draw();
    // Over the quit dialog the pointer shows, as the controller works the dialog.
    if (GameCursor::IsGamepadMode() && !quitDialogOpen && OnScreenKeyboard::IsWanted()) {
      OnScreenKeyboard::Draw();
    } else {
      GameCursor::Draw();
    }
    if (screenshotPending) {
      screenshotPending = false;
      TakeScreenshot();
    }
    CaptureFrame(gRenderer);
    presenter.EndFrame(gRenderer);
    if (DebugUiIsActive()) DebugUiRender(BuildDebugPanels(static_cast<unsigned long>(dt)));
    SDL_RenderPresent(gRenderer);

    if (dt <= 15) SDL_Delay(static_cast<Uint32>(16 - dt));
  }
}

}  // namespace

void TakeTestSeedFromEnvironment() {
  if (const std::optional<uint32_t> seed = ParseEngineSeed(std::getenv("QW_TEST_SEED"))) {
    FixEngineSeedsForTest(*seed);
    FixClockSeedsForTest(*seed);
  }
}

void SetMainLoopFrameHook(std::function<void(int frame)> hook) {
  gMainLoopFrameHook = std::move(hook);
}

void SetMainLoopAssumesFocus(bool on) {
  gAssumeFocus = on;
}

int RunQuernwick(int argc, char** argv) {
  const ParsedCommandLine cmd = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
  for (const std::string& warning : cmd.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  if (cmd.exitNow) {
    std::fputs(cmd.output.c_str(), stdout);
    return 0;
  }
  const StartupOptions& opt = cmd.options;

  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Debug mode: %s", opt.debug ? "ENABLED" : "DISABLED");
  SDL_SetHint("SDL_ENABLE_SCREEN_KEYBOARD", "0");
  // Until SDL has put its handlers in place a termination signal would end the program at once, with
  // nothing saved; held back until then, it arrives as a quit event that start-up and the main loop
  // obey. Unblocked outright, as a launcher may hand its own blocked set down.
  sigset_t termination;
  sigemptyset(&termination);
  sigaddset(&termination, SIGTERM);
  sigaddset(&termination, SIGINT);
  pthread_sigmask(SIG_BLOCK, &termination, nullptr);
  const int sdlStarted = SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  pthread_sigmask(SIG_UNBLOCK, &termination, nullptr);
  if (sdlStarted != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "error initializing SDL: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // None of the game's sound needs it: without a sound device (no sound server, a remote session, a
  // container) the game plays silently.
  std::string noSound;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) noSound = SDL_GetError();
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION,
                     opt.debug ? SDL_LOG_PRIORITY_VERBOSE : SDL_LOG_PRIORITY_WARN);

  int scale = opt.scale;
  if (scale == 0) scale = GetConfiguredWindowScale();
  if (scale < 1) scale = 4;
  SetWindowScale(scale);
  scale = GetWindowScale();
  const bool fullscreen = opt.fullscreen >= 0 ? opt.fullscreen == 1 : GetConfiguredFullscreen();

  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Creating window: %dx%d (%dx)", 320 * scale, 200 * scale, scale);
  gWindow = SDL_CreateWindow("Quernwick 0.7.0", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                             200 * scale, opt.debug ? SDL_WINDOW_RESIZABLE : 0);
  if (!gWindow) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "error creating window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (scale == 1) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Using software renderer for original size mode");
  }
  gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!gRenderer) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "error creating renderer: %s\n", SDL_GetError());
    ShutdownSdl(false);
    return 1;
  }
  SetWindowIcon(gWindow);
  SDL_RenderSetIntegerScale(gRenderer, SDL_TRUE);
  if (fullscreen) SetFullscreen(true);

  if (noSound.empty() && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) == -1) noSound = SDL_GetError();
  const bool audioOpen = noSound.empty();
  if (!audioOpen) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "No sound device (%s): the game plays without sound",
                noSound.c_str());
  }
  AudioManager::SetOutputFailed(!audioOpen);

  Gamepad::Open();
  SetScreenDeviceHandler([](const SDL_Event& e) { Gamepad::HandleDeviceEvent(e); });
  SDL_StopTextInput();
  if (IsSteamDeck()) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Steam Deck detected - optimizing for handheld experience");
    GameCursor::SetGamepadMode(true);
  } else {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Running on desktop/laptop system");
  }

  bool showSetup = opt.showSetup;
  std::filesystem::path dataDir;
  if (!showSetup) {
    try {
      dataDir = AssetManager::FindGameDataDirectory();
    } catch (const AssetLoadError&) {
      showSetup = true;
    }
  }
  if (showSetup) {
    dataDir = RunConfigScreen(gRenderer);
    if (dataDir.empty()) {
      ShutdownSdl(audioOpen);
      return 0;
    }
    AssetManager::SaveGamePath(dataDir);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Game data: %s (config screen)", dataDir.string().c_str());
  }

  std::vector<GameChoice> choices;
  for (int game = 0; game < 2; ++game) {
    if (AssetManager::HasAmigaGameFiles(dataDir, game)) choices.push_back({game, false});
    if (AssetManager::HasDosGameFiles(dataDir, game)) choices.push_back({game, true});
  }
  // A game whose start is refused for the files of the game it borrows pictures from is not offered,
  // nor is that game beside it, whose own start fails on the same files: the refusal of the game that
  // borrows says more (what is wrong, and how to play without them). With nothing left to offer, the
  // start below ends with that refusal.
  const std::optional<AssetManager::RefusingLender> refusal[2] = {
      AssetManager::FindRefusingLender(dataDir, 0), AssetManager::FindRefusingLender(dataDir, 1)};
  const auto refusesOther = [&](int game) {
    const std::optional<AssetManager::RefusingLender>& other = refusal[1 - game];
    return other && other->game == game && AssetManager::HasAmigaGameFiles(dataDir, 1 - game);
  };
  choices.erase(std::remove_if(choices.begin(), choices.end(),
                               [&](const GameChoice& c) { return refusal[c.game] || refusesOther(c.game); }),
                choices.end());
  GameChoice choice{opt.game, opt.dos};
  if (!opt.gameGiven && !opt.selfTest && choices.size() >= 2) {
    if (!RunGamePicker(gRenderer, choices, &choice)) {
      ShutdownSdl(audioOpen);
      return 0;
    }
  } else if (choice.game == 0 && (!AssetManager::HasAmigaGameFiles(dataDir, 0) || refusesOther(0)) &&
             AssetManager::HasAmigaGameFiles(dataDir, 1) &&
             !(opt.gameGiven && AssetManager::HasAmigaGameFileNames(dataDir, 0))) {
    // Asked for by name, the first game is loaded even from damaged or half-copied files, so that the
    // player learns what is wrong with them instead of getting the other game.
    choice.game = 1;
    if (opt.gameGiven) {
      const GameDef& first = GetGameDef(0);
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s is not in %s (%s and %s, or %s): playing %s instead",
                  first.title, dataDir.string().c_str(), kDiskImageNames[first.disk1],
                  kDiskImageNames[first.disk2], first.zip, GetGameDef(1).title);
    }
  }
  // A game copied half is not offered; a player who meant to play it would otherwise learn nothing.
  // When the game played borrows its pictures, its start fails on them, and the report says so.
  const bool lenderRefuses = refusal[choice.game].has_value();
  for (int game = 0; game < 2; ++game) {
    const std::optional<AssetManager::HalfCopiedGame> half = AssetManager::FindHalfCopiedGame(dataDir, game);
    if (game == choice.game || !half || lenderRefuses) continue;
    const char* title = GetGameDef(game).title;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                "%s is not offered: %s lies in %s without %s (copy it there to play %s)", title,
                half->present.c_str(), dataDir.string().c_str(), half->missing.c_str(), title);
  }
  const bool dos = choice.dos && AssetManager::HasDosGameFiles(dataDir, choice.game);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Playing %s, %s version", GetGameDef(choice.game).title,
              dos ? "DOS" : "Amiga");
  LoadAspectSetting(dos);

  if (opt.debug) DebugUiInit(gWindow, gRenderer);

  try {
    // From here the game draws its own pointer; the setup screen and the picker above showed the system's.
    SDL_ShowCursor(SDL_DISABLE);
    State& state = GetState();
    state.Init(opt.debug, dataDir, opt.mute, choice.game, dos);
    GameCursor::LoadTextures(state.GetAssetManager().GetCursorBitmaps());
    GameCursor::SetType(1);
    state.SetScene(state.GetAssetManager().SkipIntro() || opt.selfTest ? SCENE_NAME_ENTRY : SCENE_INTRO);
    // For the test that drives a race through the window with the keys alone: straight into a $50
    // drag race. Through the diner a race waits on an opponent who comes and accepts by chance, which
    // a test outside the process cannot steer. The current car gets a 3-speed manual box (the
    // synthetic cars are automatics), so each press of Space shows as a gear on the HUD line, and the
    // cockpit shows the tachometer that tells when to shift.
    if (const char* start = std::getenv("QW_TEST_START_RACE"); start && std::string(start) == "drag-manual") {
      if (const std::shared_ptr<Car>& car = state.GetCurrentCarRef())
        car->SetGearbox(MakeTransmissionPart(TRANSMISSION_3SPEED_CHRYSLER));
      state.SetPendingRace(RACE_DRAG, 50, false);
      state.SetScene(SCENE_DRIVING);
    }
    if (opt.selfTest) {
      const bool passed = RunSaveSelfTest();
      ShutdownSdl(audioOpen);
      return passed ? 0 : 1;
    }
  } catch (const std::exception& ex) {
    // Below the log's warning priority: the report says it to the player, once.
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to initialize game state: %s", ex.what());
    ReportStartFailure(dataDir, ex.what());
    ShutdownSdl(audioOpen);
    return 1;
  }

  if (!DebugUiIsActive()) {
    SDL_RenderSetLogicalSize(gRenderer, 320, GetLogicalHeight());
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Using upscaled window - logical size set to %dx%d", 320,
                GetLogicalHeight());
  } else {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Debug UI active - logical scaling left off, dockspace owns layout");
  }

  AspectPresenter presenter;
  int exitCode = 0;
  try {
    RunMainLoop(presenter);
  } catch (const std::exception& ex) {
    // Play must not end without the settings saved and SDL released in order.
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Game stopped by an error: %s", ex.what());
    exitCode = 1;
  }

  ShutdownRecording();
  GetState().GetAssetManager().SaveSettings();
  DebugUiShutdown();
  presenter.Release();
  ShutdownSdl(audioOpen);
  return exitCode;
}
