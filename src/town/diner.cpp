/*
 * The drive-in scene runs on a per-frame Render that advances its own clock, moves the opponent's
 * car, keeps the car's click zones in step, draws figures, car, menus and bubbles, and then acts
 * on the Challenge's ready and done flags. A visit starts when OnFadeDone stamps the time; Render
 * waits two seconds and then StartAnimateCar takes the career's next opponent, reuses or builds
 * its drawing from a small cache, and places the zones. A parked car that sits idle for three
 * seconds, with no challenge or hood view open, plays the engine-start sample and then leaves.
 * OnSceneLeave clears every piece of this state, so the next visit starts again from the
 * two-second wait. The flags carBitmap, moving, exitingCar and engineStartWait are shared with the
 * car scene's animation, and CanInteract reads all of them.
 */
#include "town/diner.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "audio/sound_service.h"
#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "core/game_cursor.h"
#include "core/scene_ids.h"
#include "core/scene_layout.h"
#include "core/scene_layout_texts.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/car_sprites.h"
#include "data/formats/game_text.h"
#include "garage/bay/engine_bay_view.h"
#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"
#include "ui/bubble.h"
#include "ui/hud.h"
#include "ui/list_dialog.h"

namespace {

// Game 1 gets one background picture and every other game gets the other; the constructor passes
// 0, and Init replaces the background with the running game's picture.
Asset DinerBackground(int game) {
  return game == 1 ? Asset{0, 1, 120, 1} : Asset{0, 1, 305, 0};
}

// The game-text id shown in the bubble when no opponent is known yet.
constexpr int kNobodyToCallText = 42;
// Render needs more than 1999 ms after the stamp, so the first opponent appears 2000 ms or more
// after the fade-in.
constexpr uint64_t kFirstArrivalMs = 1999;
// How long the hood view stays open before Render closes it by itself; the DOS version keeps it
// open about twice as long.
constexpr float kHoodSecondsAmiga = 5.0f;
constexpr float kHoodSecondsDos = 10.98901f;
// DOS only: career ticks charged each time the hood is popped.
constexpr int kHoodTicks = 150;
// Career ticks charged every time the call list opens.
constexpr int kCallListTicks = 150;
// How long a parked car may stand idle before it leaves without being asked.
constexpr double kManualExitSeconds = 3.0;
constexpr float kEngineLoopVolume = 0.8f;
constexpr float kEngineStartVolume = 0.6f;
// The engine-start sample: 7827 samples at 11025 Hz.
constexpr unsigned kEngineStartSamples = 7827;
// The engine-start wait lasts 7827 / 11025 ≈ 0.71 seconds, so the car starts moving once the
// sample has played.
constexpr unsigned kEngineStartRate = 11025;

// The DOS pictures end the scene above the band at these rows.
constexpr int kDosLimitFirst = 157;
// PlaceDinerCarZones extends the challenge zone from the car's body top down to this row.
constexpr int kDosLimitSecond = 160;
const SDL_Rect kDosCallFirst{194, 73, 22, 46};
const SDL_Rect kDosCallSecond{296, 87, 25, 33};

const Asset kAmigaJailBars{0, 1, 368, 0};
const Asset kAmigaMaskPicture{1, 1, 334, 0};

const SDL_Color kListGrey{144, 144, 144, 255};
const SDL_Color kListWhite{255, 255, 255, 255};

}  // namespace

Diner::Diner() : CarScene(DinerBackground(0), 0) {}

// carBitmap points into the cache, so it is cleared before the drawings it points at are
// destroyed.
Diner::~Diner() {
  SetDialog(nullptr);
  carBitmap = nullptr;
  carBitmaps.clear();
}

// 0, the first game, when no asset manager is set.
int Diner::Game() const {
  const AssetManager* assets = GetContext().assets;
  return assets ? assets->GetGame() : 0;
}

bool Diner::IsDosVersion() const {
  const AssetManager* assets = GetContext().assets;
  return assets && assets->IsDos();
}

bool Diner::IsJailed() const {
  const Career* career = GetCareer();
  return career && career->IsJailed();
}

// Zones missing from the loaded layout come back with an empty id and get no handler. A click runs
// only once the fade is over, so clicks made during a fade do nothing.
void Diner::Attach(const std::string& id, void (Diner::*action)()) {
  Zone& zone = GetZone(id);
  if (zone.id.empty()) return;
  zone.onClick = [this, action] {
    if (fadeState == FADE_SHOWN) (this->*action)();
  };
}

void Diner::Init(bool debug) {
  background = DinerBackground(Game());
  CarScene::Init(debug);
  // Seeding the clock here makes the first Render's dt count from Init and not from zero.
  lastFrameSeconds = static_cast<double>(GetContext().Now()) / 1000.0;
  carBitmap = nullptr;
  const ArtSource art = Art();
  // The layout flag is true only when the art is the running game's own DOS art: ART_DOS_SECOND
  // for game 1 and ART_DOS_FIRST otherwise.
  zones =
      SceneLayout::Load(DinerLayoutFor(Game(), Game() == 1 ? art == ART_DOS_SECOND : art == ART_DOS_FIRST));
  Attach("goto_garage", &Diner::OnGotoGarage);
  Attach("call", &Diner::OnCall);
  Attach("pop_hood", &Diner::OnPopHood);
  Attach("challenge_opponent", &Diner::OnChallengeOpponent);

  challenge.SetContext(GetContext());
  AssetManager* assets = GetContext().assets;
  DinerFigures::Services services;
  services.assets = assets;
  services.art = GetContext().artSource;
  services.random = GetContext().random;
  services.jailed = [this] { return IsJailed(); };
  figures.SetServices(services);

  // Second game with second DOS art only: the sign picture is blitted into the background surface
  // at (288, 87) and the texture is refreshed. The strip, which copies from that surface, then
  // shows it too.
  if (Game() == 1 && art == ART_DOS_SECOND && assets && backgroundBitmap && backgroundBitmap->GetSurface()) {
    if (Bitmap* sign = assets->GetDosPaletteVariant(149, {}, false)) {
      if (sign->GetSurface()) {
        SDL_Rect at{288, 87, sign->GetSurface()->w, sign->GetSurface()->h};
        SDL_BlitSurface(sign->GetSurface(), nullptr, backgroundBitmap->GetSurface(), &at);
        backgroundBitmap->UpdateTexture();
      }
    }
  }
  BuildStrip();

  // The bubble goes into the list that Render draws every frame; OnCall makes it visible.
  nobodyBubble = std::make_unique<Bubble>(GameText::Get(kNobodyToCallText), 1, false);
  nobodyBubble->SetVisible(true);
  nobodyBubble->SetVisible(false);
  bubbles.clear();
  bubbles.push_back(nobodyBubble.get());

  // Game 1 gets bars only with the second DOS art, where they are built; any other art gets none.
  // The other game builds bars for DOS art and loads a picture for Amiga art. The masks take their
  // rows from the background (112 or 140), or come from a separate Amiga mask picture.
  jailBars = nullptr;
  if (Game() == 1) {
    if (art == ART_DOS_SECOND) {
      jailBars = BuildDosJailBars();
      figures.BuildDosWalker();
      if (backgroundBitmap) figures.BuildDosMask(backgroundBitmap, 112);
    }
  } else {
    figures.BuildFigures();
    jailBars =
        art == ART_DOS_FIRST ? BuildDosJailBars() : (assets ? assets->GetBitmap(kAmigaJailBars) : nullptr);
    if (art == ART_DOS_FIRST && backgroundBitmap) {
      figures.BuildDosMask(backgroundBitmap, 140);
    } else if (art == ART_AMIGA && assets && backgroundBitmap) {
      if (Bitmap* mask = assets->GetBitmap(kAmigaMaskPicture)) figures.BuildAmigaMask(backgroundBitmap, mask);
    }
  }
  // Only a Bitmap gets positioned; bars from either source cover the whole screen from the origin.
  if (Bitmap* bars = dynamic_cast<Bitmap*>(jailBars)) {
    bars->SetPosition(0, 0);
    bars->SetVisible(true);
  }
  if (hud) hud->SetVisible(true);
}

// The band's rows depend on game and art; for example, the first game on Amiga art copies rows 155
// to 164. The surface matches the band's size so DrawStrip can fill it.
void Diner::BuildStrip() {
  const bool second = Game() == 1;
  const ArtSource art = Art();
  if (second && art == ART_DOS_SECOND) {
    stripSource = {0, 161, 320, 8};
  } else if (second) {
    stripSource = {0, 162, 320, 28};
  } else if (art == ART_DOS_FIRST) {
    stripSource = {0, 156, 320, 8};
  } else {
    stripSource = {0, 155, 320, 10};
  }
  stripTarget = {0, 0, stripSource.w, stripSource.h};
  stripTexture.reset();
  stripSurface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, stripTarget.w, stripTarget.h, 32, SDL_PIXELFORMAT_ARGB8888));
  DrawStrip();
}

// This runs every frame from RenderCarOverlay. It copies the band out of the background again,
// makes a fresh texture, and draws it opaque at the spot it came from, over whatever the car drew
// there. It does nothing until the surface, the background and the renderer all exist.
void Diner::DrawStrip() {
  SDL_Surface* source = backgroundBitmap ? backgroundBitmap->GetSurface() : nullptr;
  if (!stripSurface || !source || !gRenderer) return;
  CopySurfacePixels(source, &stripSource, stripSurface.get());
  stripTexture.reset(SDL_CreateTextureFromSurface(gRenderer, stripSurface.get()));
  if (!stripTexture) return;
  SDL_SetTextureBlendMode(stripTexture.get(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(gRenderer, stripTexture.get(), nullptr, &stripSource);
}

// Builds a transparent 320×190 picture. It holds the top edge (rows 0 to 4), the bottom part from
// row 154, five bars at x = 40, 96, 152, 208 and 264, and the side pieces at x 0 and 288, all 149
// rows tall from row 5. With no surface or no asset manager, the picture stays empty or unfilled.
IDrawable* Diner::BuildDosJailBars() {
  AssetManager* assets = GetContext().assets;
  ownedJailBars = std::make_unique<Bitmap>(320, 190, 32);
  if (!ownedJailBars->GetSurface() || !assets) return ownedJailBars.get();
  SDL_Surface* target = ownedJailBars->GetSurface();
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
  const bool second = Game() == 1;
  Bitmap* sides = assets->GetDosPaletteVariant(second ? 153 : 255, {}, false);
  Bitmap* ends = assets->GetDosPaletteVariant(second ? 154 : 256, {}, false);
  Bitmap* bars = assets->GetDosPaletteVariant(second ? 155 : 257, {}, false);
  const auto copy = [target](Bitmap* picture, SDL_Rect from, int x, int y) {
    if (!picture || !picture->GetSurface()) return;
    SDL_Rect to{x, y, from.w, from.h};
    SDL_BlitSurface(picture->GetSurface(), &from, target, &to);
  };
  copy(ends, {0, 0, 320, 5}, 0, 0);
  copy(ends, {0, 5, 320, 36}, 0, 154);
  for (int x = 40; x <= 264; x += 56) copy(bars, {0, 0, 16, 149}, x, 5);
  copy(sides, {0, 0, 32, 149}, 0, 5);
  copy(sides, {32, 0, 32, 149}, 288, 5);
  ownedJailBars->UpdateTexture();
  return ownedJailBars.get();
}

// --- Frames and drawing ---

void Diner::Render() {
  // The HUD is hidden while the player is jailed and shown again once they are not.
  if (hud) hud->SetVisible(!IsJailed());
  frameSeconds = static_cast<double>(GetContext().Now()) / 1000.0;
  // Clamped so a clock that steps backwards gives a zero frame and never a negative one.
  const double dt = std::max(0.0, frameSeconds - lastFrameSeconds);
  lastFrameSeconds = frameSeconds;
  UpdateCarAnimation(dt);

  // Hood and challenge zones stay off until the car is parked and settled. With DOS art, the phone
  // gets back its full layout rect for that time; PlaceCarZones trims it once the car has parked.
  const bool interact = CanInteract();
  SetZoneEnabled("pop_hood", interact);
  SetZoneEnabled("challenge_opponent", interact);
  if (Art() != ART_AMIGA && !interact) SetZoneRect("call", DosCallRect());
  figures.Update(dt);
  // In the second game the car's shadow is turned off every frame.
  if (Game() == 1 && carBitmap) carBitmap->ShowShadow(false);
  if (IsHoodViewOpen()) {
    hoodSeconds += static_cast<float>(dt);
    if (hoodSeconds >= (IsDosVersion() ? kHoodSecondsDos : kHoodSecondsAmiga)) CloseHoodView();
  }

  Scene::Render();
  // During the wait no car, menu or challenge is drawn or updated. The test now > arrivalStamp
  // keeps the unsigned subtraction from wrapping; for example, with a stamp of 10000 the opponent
  // comes at 12000.
  if (waitingFirstArrival) {
    // The first opponent comes two seconds after the fade-in has ended.
    const uint64_t now = GetContext().Now();
    if (fadeState == FADE_SHOWN && now > arrivalStamp && now - arrivalStamp > kFirstArrivalMs) {
      waitingFirstArrival = false;
      Career* career = GetCareer();
      StartAnimateCar(career ? career->GetCurrentCarRef() : nullptr, nullptr, MODE_VISITOR);
    }
    figures.DrawWalker();
    figures.DrawMask();
    figures.DrawStanding();
    for (Bubble* b : bubbles) b->Draw();
    return;
  }

  figures.DrawWalker();
  figures.DrawMask();
  figures.DrawStanding();
  if (carBitmap) carBitmap->Draw();
  // The scene's dialog is held back while the hood view is open, because RenderCarOverlay draws
  // the view instead.
  if (dialog && dialog->IsShown() && !IsHoodViewOpen()) dialog->Draw();
  for (Bubble* b : bubbles) b->Draw();

  // The challenge is updated after drawing. A ready race resets it and switches to the driving
  // scene; the challenge has already written the race to the career. A finished exchange without a
  // race sends the opponent away.
  challenge.Update(static_cast<float>(dt));
  if (challenge.IsRaceReady()) {
    challenge.Reset();
    StartFadeOut();
    if (GetContext().setScene) GetContext().setScene(SCENE_DRIVING);
    return;
  }
  if (challenge.IsDone()) {
    challenge.Reset();
    StartOpponentExit();
  }
  if (hud) hud->Draw();
}

void Diner::RenderCarOverlay() {
  // The lower band of the background covers the car's lower edge.
  DrawStrip();
  // Order matters: band over the car, then the base overlay, then the hood view, and the bars last
  // so they cover everything.
  CarScene::RenderCarOverlay();
  if (IsHoodViewOpen()) hoodView->GetDialog()->Draw();
  if (IsJailed() && jailBars) jailBars->Draw();
}

// --- Scene changes ---

void Diner::OnSceneEnter() {
  CarScene::OnSceneEnter();
  lastFrameSeconds = static_cast<double>(GetContext().Now()) / 1000.0;
}

void Diner::StartFadeOut() {
  // Every per-visit state is cleared before the fade starts, so nothing arrives or leaves during
  // the fade-out.
  OnSceneLeave();
  Scene::StartFadeOut();
}

void Diner::OnFadeDone() {
  CarScene::OnFadeDone();
  // On the first visit the fade's end starts the two-second wait. Later, with no car present or
  // coming or going, the next opponent is brought at once.
  if (waitingFirstArrival) {
    arrivalStamp = GetContext().Now();
  } else if (!moving && !exitingCar && !carBitmap) {
    Career* career = GetCareer();
    StartAnimateCar(career ? career->GetCurrentCarRef() : nullptr, nullptr, MODE_VISITOR);
  }
}

void Diner::OnSceneLeave() {
  waitingFirstArrival = true;
  moving = false;
  exitingCar = false;
  engineStartWait = -1;
  idleSeconds = 0;
  carBitmap = nullptr;
  carX = 0;
  carY = 0;
  opponent = nullptr;
  // The call list is detached only if it is the dialog on screen. The hood view is detached before
  // it is freed, so the scene never keeps a pointer to a destroyed dialog.
  if (callList && dialog == callList.get()) {
    callList->Hide();
    SetDialog(nullptr);
  }
  if (hoodView) {
    SetDialog(nullptr);
    hoodView.reset();
  }
  hoodPopped = false;
  hoodSeconds = 0;
  challenge.Reset();
  figures.Reset();
  CarScene::OnSceneLeave();
  // No visitor is due until the first one of the next visit: the car scene's own two-second
  // retry would otherwise bring one before the fade-in and the wait are over.
  mode = MODE_STAYS;
}

// --- Events ---

int Diner::HandleEvent(SDL_Event& e) {
  // While jailed every event is consumed, and any key press switches to the hall-of-fame scene and
  // then lifts the flag.
  if (IsJailed()) {
    if (e.type == SDL_KEYDOWN) {
      // The hall of fame is made while the flag still stands, so it takes no score.
      if (GetContext().setScene) GetContext().setScene(SCENE_KING_OF_COUNTY);
      if (Career* career = GetCareer()) career->SetJailed(false);
    }
    return 1;
  }
  if (challenge.HandleEvent(e)) {
    // In gamepad mode the cursor jumps to the nearest zone after a click that leaves a challenge
    // menu on screen.
    if (e.type == SDL_MOUSEBUTTONUP && challenge.GetShownDialog() && GameCursor::IsGamepadMode()) {
      GameCursor::SnapToNearestZone(this);
    }
    return 1;
  }
  const bool sceneDialog = dialog && dialog->IsShown();
  // While a challenge remark or timer runs with no scene dialog open, clicks are swallowed so the
  // zones underneath do not fire.
  if (challenge.IsBusy() && !sceneDialog && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)) {
    return 1;
  }
  if (debugDraw && e.type == SDL_KEYDOWN && HandleDebugKey(e.key.keysym.sym)) return 1;
  return CarScene::HandleEvent(e);
}

// p only toggles the pause. The arrows and r also pause the scene, and then move the drawing to
// the car's position plus the offset; for example, two right presses put it at carX + 2.
bool Diner::HandleDebugKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_p:
      debugFreeze = !debugFreeze;
      return true;
    case SDLK_r:
      debugNudge = {0, 0};
      break;
    case SDLK_LEFT:
      --debugNudge.x;
      break;
    case SDLK_RIGHT:
      ++debugNudge.x;
      break;
    case SDLK_UP:
      --debugNudge.y;
      break;
    case SDLK_DOWN:
      ++debugNudge.y;
      break;
    default:
      return false;
  }
  debugFreeze = true;
  if (carBitmap) carBitmap->SetPosition(carX + debugNudge.x, carY + debugNudge.y);
  return true;
}

std::vector<SDL_Rect> Diner::GetNavRects() {
  // A challenge menu with rects of its own takes the gamepad navigation; otherwise every enabled
  // zone except the background is a target.
  if (Dialog* shown = challenge.GetShownDialog()) {
    std::vector<SDL_Rect> rects = shown->GetNavRects();
    if (!rects.empty()) return rects;
  }
  std::vector<SDL_Rect> rects;
  for (const Zone& z : zones) {
    if (z.enabled && z.id != "background") rects.push_back(z.rect);
  }
  return rects;
}

void Diner::OnGotoGarage() {
  StartFadeOut();
  if (GetContext().setScene) GetContext().setScene(SCENE_GARAGE);
}

void Diner::OnCall() {
  const Career* career = GetCareer();
  // With no career or no known opponent, the nobody-to-call bubble is shown and the list is not
  // opened.
  if (!career || career->GetKnownOpponents().empty()) {
    if (nobodyBubble) nobodyBubble->SetVisible(true);
    return;
  }
  ShowCallListDialog();
}

void Diner::OnPopHood() {
  if (!CanInteract()) return;
  Career* career = GetCareer();
  const bool dos = IsDosVersion();
  // The hood opens once per visit (StartAnimateCar clears hoodPopped). A second try, or any try at
  // the King's car on DOS, gets a taunt. The view's own close callback can end it before the timer
  // does.
  if (hoodPopped || (dos && career && career->IsKing(opponent.get()))) {
    challenge.Taunt(dos);
    return;
  }
  hoodPopped = true;
  hoodSeconds = 0;
  if (dos && career) career->AddElapsedTicks(kHoodTicks);
  hoodView = std::make_unique<EngineBayView>(*opponent->car, GetState(), [this] { CloseHoodView(); });
  SetDialog(hoodView->GetDialog());
}

void Diner::OnChallengeOpponent() {
  if (!CanInteract()) return;
  const AssetManager* assets = GetContext().assets;
  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  const Career* career = GetCareer();
  // The King gets his own terms; any other opponent gets the race type menu.
  if (career && career->IsKing(opponent.get())) {
    challenge.OpenKing(font);
  } else {
    challenge.Open(font);
  }
  if (GameCursor::IsGamepadMode()) GameCursor::SnapToNearestZone(this);
}

bool Diner::CanInteract() const {
  // engineStartWait < 0 means no engine-start sound is under way.
  return carBitmap && opponent && !moving && !leaving && !exitingCar && engineStartWait < 0;
}

bool Diner::IsHoodViewOpen() const {
  return hoodView && hoodView->GetDialog() && hoodView->GetDialog()->IsShown();
}

// The view object is kept and hoodPopped stays set, so a second pop on the same visit taunts. The
// object is freed in OnSceneLeave.
void Diner::CloseHoodView() {
  if (!hoodView) return;
  if (Dialog* view = hoodView->GetDialog()) view->Hide();
  SetDialog(nullptr);
  hoodSeconds = 0;
}

// --- Arrivals and departures ---

std::string Diner::OpponentCaption(const Opponent& o) {
  // Example: a driver and a model give "Name    Model"; a driver without a car gives the name and
  // four blanks.
  return o.profile.name + "    " + (o.car ? o.car->GetModelRef().name : std::string());
}

// The cache is keyed by the car's shared_ptr, so the same car object gets the same drawing back,
// and the cache keeps the car alive. lastUse comes from a counter that goes up on every hit and
// every build. Eviction removes the smallest lastUse, but never the entry drawn as carBitmap. With
// six kept and a new car arriving, the oldest is dropped and the map holds six again. If only the
// current car is left to skip, the loop stops and the map may grow past the limit.
CarBitmap* Diner::DrawingFor(const std::shared_ptr<Car>& car, const Opponent& driver) {
  auto found = carBitmaps.find(car);
  if (found != carBitmaps.end()) {
    found->second.lastUse = ++carUseCount;
    return found->second.drawing.get();
  }
  while (carBitmaps.size() >= kCachedCarDrawings) {
    auto oldest = carBitmaps.end();
    for (auto it = carBitmaps.begin(); it != carBitmaps.end(); ++it) {
      if (it->second.drawing.get() == carBitmap) continue;
      if (oldest == carBitmaps.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == carBitmaps.end()) break;
    carBitmaps.erase(oldest);
  }
  CachedCar& entry = carBitmaps[car];
  entry.drawing = std::make_unique<CarBitmap>(GetContext(), car, &driver.profile, car->GetColor());
  entry.lastUse = ++carUseCount;
  return entry.drawing.get();
}

std::pair<int, int> Diner::GetCarParkPosition() {
  // A fallback spot is used when there is no opponent car to measure.
  if (!opponent || !opponent->car) return {80, 95};
  const CarModel& model = opponent->car->GetModelRef();
  return {GetCarPositionX(SCENE_DINER, model.bodyWidth),
          GetCarPositionY(SCENE_DINER, model.bodyHeight, Game())};
}

SDL_Rect Diner::DosCallRect() const {
  return Art() == ART_DOS_SECOND ? kDosCallSecond : kDosCallFirst;
}

// Example for DOS first art: park (80, 95), body box y 10, so the body top is 105. The challenge
// rect runs 157 − 105 = 52 rows. The phone rect (y 73, h 46) is cut to min(46, 105 − 73) = 32. The
// hood zone starts at whichever lies further right, the body's right edge or the hood's left edge,
// and ends at the hood's right edge.
DinerCarZones PlaceDinerCarZones(ArtSource art, std::pair<int, int> park, int hoodX, int hoodY,
                                 const ClickBox& body, const ClickBox& hood) {
  DinerCarZones z;
  // Amiga art keeps only this 64×26 box around the hood point; for example, park (80, 95) with
  // hood point (50, 20) gives {106, 111, 64, 26}.
  z.popHood = {park.first + hoodX - 24, park.second + hoodY - 4, 64, 26};
  if (art == ART_AMIGA) return z;
  z.movesCallAndChallenge = true;
  const int limit = art == ART_DOS_SECOND ? kDosLimitSecond : kDosLimitFirst;
  const int bodyTop = park.second + body.y;
  z.challenge = {park.first + body.x, bodyTop, body.w, limit - bodyTop};
  z.call = art == ART_DOS_SECOND ? kDosCallSecond : kDosCallFirst;
  // The phone ends above the parked car's body.
  z.call.h = std::min(z.call.h, bodyTop - z.call.y);
  const int left = std::max(park.first + body.x + body.w, park.first + hood.x);
  z.popHood = {left, park.second + hood.y, park.first + hood.x + hood.w - left, hood.h};
  return z;
}

void Diner::PlaceCarZones() {
  if (!opponent || !opponent->car) return;
  const CarModel& model = opponent->car->GetModelRef();
  Career* career = GetCareer();
  const CarMetadata_t meta =
      career ? career->GetCarModelRegistry().GetCarMetadata(model.modelId) : CarMetadata_t();
  const DinerCarZones z = PlaceDinerCarZones(Art(), GetCarParkPosition(), model.layout[5], model.layout[6],
                                             meta.clickBoxes[CLICK_ROOF], meta.clickBoxes[CLICK_ENGINE]);
  SetZoneRect("pop_hood", z.popHood);
  if (!z.movesCallAndChallenge) return;
  SetZoneRect("challenge_opponent", z.challenge);
  SetZoneRect("call", z.call);
}

void Diner::StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int mode) {
  (void)car;
  (void)driver;
  (void)mode;
  // A call while a car is moving in with its drawing does nothing.
  if (moving && carBitmap) return;
  Career* career = GetCareer();
  if (!career) return;
  if (std::mt19937* random = GetContext().random) career->PickNextOpponent(*random);
  opponent = career->NextOpponent();
  // An opponent without a car counts as no opponent, and no car arrives.
  if (!opponent || !opponent->car) {
    opponent = nullptr;
    return;
  }
  career->AddKnownOpponent(opponent.get());
  // Decided once per arrival; OnCarAnimationComplete reads it when the car reaches its spot.
  kingDrivesOff = career->IsKing(opponent.get()) && career->IsReputationLow();
  const std::string caption = OpponentCaption(*opponent);
  if (hud) hud->SetMessage(caption.c_str());
  SetZoneText("background", caption);
  carBitmap = DrawingFor(opponent->car, *opponent);
  PlaceCarZones();
  hoodPopped = false;
  exitingCar = false;
  idleSeconds = 0;
  engineStartWait = -1;
  engineSoundStarted = false;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
              "Diner::StartAnimateCar - Reset state: exitingCar=0, debugWaitTimer=0, engineSoundStarted=0");
  CarScene::StartAnimateCar(opponent->car, &opponent->profile, MODE_VISITOR);
}

void Diner::UpdateCarAnimation(double dt) {
  // In the debug pause, neither the base animation nor any timer here advances.
  if (debugFreeze) return;
  CarScene::UpdateCarAnimation(dt);
  // For a parked visitor, the engine-start wait counts up and then sets exitingCar. Otherwise the
  // idle time counts up, but goes back to zero while a challenge or the hood view holds the car,
  // so the three seconds count from when they close.
  if (mode == MODE_VISITOR && !moving && !exitingCar && carBitmap) {
    if (engineStartWait >= 0) {
      engineStartWait += dt;
      if (engineStartWait >= SamplesToSeconds(kEngineStartSamples, kEngineStartRate)) {
        engineStartWait = -1;
        exitingCar = true;
      }
    } else {
      idleSeconds += dt;
      if (!CanCarLeave()) {
        idleSeconds = 0;
      } else if (idleSeconds >= kManualExitSeconds) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                    "Diner::UpdateCarAnimation - Manual exit trigger after 3 seconds");
        StartOpponentExit();
      }
    }
  }
  // The engine loop starts once per exit. engineSoundStarted is cleared when the exit ends, so the
  // next exit starts it again.
  if (exitingCar && !engineSoundStarted && audio) {
    lastPeriod = -1;
    SetEngineRevs(false, false);
    audio->StartLoop(0, kEngineLoopVolume);
    engineSoundStarted = true;
  }
  if (!exitingCar && engineSoundStarted) {
    engineSoundStarted = false;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Diner::UpdateCarAnimation - Exit animation completed, resetting engine sound flag");
  }
  // These blocks only log changes of state and, once a second, the exit state.
  if (exitingCar != lastExitingCar) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Diner::UpdateCarAnimation - exitingCar changed: %d -> %d",
                lastExitingCar ? 1 : 0, exitingCar ? 1 : 0);
    lastExitingCar = exitingCar;
    exitLogSeconds = 0;
  }
  if (moving != lastMoving) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Diner::UpdateCarAnimation - animatingCar changed: %d -> %d",
                lastMoving ? 1 : 0, moving ? 1 : 0);
    lastMoving = moving;
  }
  if (exitingCar && carBitmap && !moving) {
    exitLogSeconds += dt;
    if (exitLogSeconds >= 1.0) {
      exitLogSeconds = 0;
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                  "Diner::UpdateCarAnimation - In exit state: exitingCar=%d, animatingCar=%d",
                  exitingCar ? 1 : 0, moving ? 1 : 0);
    }
  }
}

void Diner::StartOpponentExit() {
  // Ignored with no car, or when an exit or engine start is already under way. Setting
  // engineStartWait to 0 starts the wait that UpdateCarAnimation counts.
  if (!carBitmap || exitingCar || engineStartWait >= 0) return;
  if (audio) audio->PlaySound(SFX_ENGINE_START, 0, kEngineStartVolume);
  engineStartWait = 0;
  idleSeconds = 0;
}

void Diner::OnCarAnimationComplete() {
  SDL_LogInfo(
      SDL_LOG_CATEGORY_APPLICATION,
      "Diner::OnCarAnimationComplete - Opponent car reached idle position, stopping drive-in engine sound");
  // engineSoundStarted is set here so UpdateCarAnimation does not start the loop a second time.
  // StartCarExit skips the engine-start wait.
  if (kingDrivesOff) {
    // The King will not race a nobody: he does not even stop his engine.
    if (audio) {
      lastPeriod = -1;
      SetEngineRevs(false, false);
      audio->StartLoop(0, kEngineLoopVolume);
    }
    engineSoundStarted = true;
    StartCarExit();
    return;
  }
  if (audio) audio->StopLoop(0);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Diner::OnCarAnimationComplete - Drive-in engine sound stopped");
  // The frames of the drive-in gave the phone its whole rect back; the parked car takes its part.
  PlaceCarZones();
}

void Diner::OnCarExitComplete() {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
              "Diner::OnCarExitComplete - Opponent car exit animation completed");
  // The caption set by StartAnimateCar is cleared from the HUD and the background zone.
  if (hud) hud->SetMessage("");
  SetZoneText("background", "");
}

bool Diner::CanCarLeave() {
  return !challenge.IsBusy() && !IsHoodViewOpen();
}

// --- The call list ---

void Diner::ShowCallListDialog() {
  Career* career = GetCareer();
  if (!career) return;
  // Each opening refreshes whether the King is ready and charges 150 ticks, even if the list is
  // then closed with Forget it.
  career->RefreshKingReady();
  career->AddElapsedTicks(kCallListTicks);

  DialogConfig config;
  const AssetManager* assets = GetContext().assets;
  config.font = assets ? assets->GetMainFont() : nullptr;
  config.rect = {85, 37, 235, 158};
  config.fillColor = kListGrey;
  config.outlineColor = kListWhite;
  config.boxes = {{86, 38, 148, 88}, {86, 126, 148, 33}};
  config.lines = {{87, 49, 146, 1}};
  config.texts.push_back({{87, 40, 146, 10}, "Looking for", kListWhite, true});
  const auto button = [](SDL_Rect r, const char* label, int id, bool isDefault, bool isCancel) {
    ButtonConfig b;
    b.rect = r;
    b.label = label;
    b.id = id;
    b.isDefault = isDefault;
    b.isCancel = isCancel;
    b.textColor = {0, 0, 0, 255};
    b.fillColor = {144, 144, 144, 255};
    b.outlineColor = {0, 0, 0, 255};
    return b;
  };
  config.buttons.push_back(button({93, 140, 64, 14}, "Call", 0, true, false));
  config.buttons.push_back(button({162, 140, 64, 14}, "Forget it", 1, false, true));
  // The one-character texts are the main font's arrow glyphs.
  config.zones = {
      Zone("diner_call", "Call", {93, 140, 64, 14}, true),
      Zone("diner_forget_it", "Forget it", {162, 140, 64, 14}, true),
      Zone("diner_scroll_top", "\\", {236, 52, 15, 15}, true),
      Zone("diner_scroll_up", "[", {236, 68, 15, 15}, true),
      Zone("diner_scroll_down", "]", {236, 95, 15, 15}, true),
      Zone("diner_scroll_bottom", "^", {236, 111, 15, 15}, true),
  };
  config.onZoneHover = [this](Zone& zone) {
    if (hud) hud->SetMessage(zone.text.c_str());
  };
  config.onButtonPressed = [this](int id) { OnCallListButton(id); };

  ListDialogConfig list;
  list.items = career->GetKnownOpponents();
  list.onSelect = [this](int index) { CallList(index); };
  list.listRect = {95, 51, 138, 74};
  list.echoRect = {87, 129, 146, 11};
  list.topButtonRect = {236, 52, 15, 15};
  list.upButtonRect = {236, 68, 15, 15};
  list.downButtonRect = {236, 95, 15, 15};
  list.bottomButtonRect = {236, 111, 15, 15};

  // A list already on screen is detached before being replaced, so the scene never points at the
  // freed one.
  if (dialog == callList.get()) SetDialog(nullptr);
  callList.reset(new ListDialog(config, list));
  callList->Show();
  SetDialog(callList.get());
}

void Diner::CallList(int index) {
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Diner::CallList: Selected index=%d", index);
}

void Diner::OnCallListButton(int id) {
  if (!callList) return;
  // Button 1 closes the list; button 0 calls the selected opponent; any other id is ignored. A
  // selection outside the known names does nothing.
  if (id == 1) {
    callList->Hide();
    SetDialog(nullptr);
    return;
  }
  if (id != 0) return;
  const int index = callList->GetSelectedIndex();
  Career* career = GetCareer();
  if (index < 0 || !career) return;
  const std::vector<std::string>& known = career->GetKnownOpponents();
  if (index >= static_cast<int>(known.size())) return;
  std::shared_ptr<Opponent> called = career->GetRoster().FindOpponent(known[index]);
  // A name not on the roster is matched against the King's name.
  if (!called) {
    std::shared_ptr<Opponent> king = career->GetKing();
    if (king && king->profile.name == known[index]) called = king;
  }
  if (called) career->SetPendingOpponent(called);
  callList->Hide();
  SetDialog(nullptr);
  // The parked opponent makes room for the one called.
  if (carBitmap && !exitingCar) {
    exitingCar = true;
    idleSeconds = 0;
  }
}

// --- Debug ---

void Diner::UpdateDebugOverlay() {
  // Rows appear only in the debug view. Without a parked car with a drawing, only the scene-wide
  // rows and "none on screen" are shown.
  if (!debugDraw) return;
  CarScene::UpdateDebugOverlay();
  AddDebugRow("diner", waitingFirstArrival ? "waiting for the first opponent" : "open");
  AddDebugRow("car pos", std::to_string(carX) + ", " + std::to_string(carY));
  AddDebugRow("paused", debugFreeze ? "yes" : "no");
  if (!opponent || !opponent->car || !carBitmap) {
    AddDebugRow("opponent", "none on screen");
    return;
  }
  const Car& car = *opponent->car;
  const CarModel& model = car.GetModelRef();
  AddDebugRow("opponent", opponent->profile.name);
  AddDebugRow("driver", std::to_string(opponent->profile.stockIndex));
  AddDebugRow("model", model.name);
  AddDebugRow("color", std::to_string(car.GetColor()));
  AddDebugRow("roof chopped", car.IsRoofChopped() ? "yes" : "no");
  AddDebugRow("bumpers stripped", (car.IsFrontBumperStripped() && car.IsRearBumperStripped()) ? "yes" : "no");
  AddDebugRow("sprite offsets", std::to_string(debugNudge.x) + ", " + std::to_string(debugNudge.y));
  // Each row reads model layout slots by index; pair shows two slots as "x, y".
  const auto pair = [&model](int a, int b) {
    return std::to_string(model.layout[a]) + ", " + std::to_string(model.layout[b]);
  };
  // The scoop is the hood picture on the engine.
  AddDebugRow("air scoop", pair(5, 6));
  AddDebugRow("rear tire x", std::to_string(model.layout[0]));
  AddDebugRow("front tire x", std::to_string(model.layout[1]));
  AddDebugRow("tires y", std::to_string(model.layout[12]));
  AddDebugRow("chopped roof x", std::to_string(model.layout[4]));
  AddDebugRow("front bumper", pair(8, 9));
  AddDebugRow("decal", std::to_string(car.GetDecal()));
}

std::vector<DebugPanel> Diner::GetDebugPanels() {
  std::vector<DebugPanel> panels = CarScene::GetDebugPanels();
  DebugPanel panel;
  panel.title = "Diner";
  panel.lines = {"Jail is normally entered by losing a race to a cop",
                 "with less money than the fine. Untick to leave;",
                 "a key press in the game view ends the run instead."};
  // The button toggles the career's jail flag, which Render and HandleEvent test every frame.
  panel.buttons.push_back({"Jailed (bars, no interaction)", [this] {
                             if (Career* career = GetCareer()) career->SetJailed(!career->IsJailed());
                           }});
  panels.push_back(panel);
  return panels;
}
