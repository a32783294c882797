/*
 * Runs the grudge-night event: Start charges the entry fee, seeds a random source and fills a
 * ten-slot field from at most nine roster opponents plus the player, and each press-then-release
 * calls Continue, which either queues a grudge race in the driving scene or goes back to the
 * garage. OnRunFinished takes each run's result, records the breakout run or a ladder run,
 * re-sorts or advances the field and pays the prize. progress_.Phase() decides what RefreshLabels
 * fills and what Render draws: phase 0 the field list, phase 1 the current partner with car and
 * face, and phase 2 the standings ladder. Render draws over the last race view and slides the box,
 * poster, car and face in a few pixels per frame before any text shows.
 */
#include "town/grudge_night.h"

#include <SDL.h>

#include <algorithm>

#include "car/car_bitmap.h"
#include "car/car_pictures.h"
#include "career/car.h"
#include "career/career.h"
#include "career/race_type.h"
#include "core/scene_ids.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/engine_seed.h"
#include "data/formats/exe_table_reader.h"
#include "data/formats/game_text.h"
#include "gfx/sdl_globals.h"
#include "race/racing.h"
#include "race/sim/race_random.h"
#include "race/view/driving.h"
#include "ui/bubble.h"
#include "ui/rectangle.h"

namespace {

// Test hook: when set, Start seeds from this value instead of the game clock; as a function-local
// static it exists from first use.
std::optional<uint32_t>& StartSeedForTest() {
  static std::optional<uint32_t> seed;
  return seed;
}

constexpr int kSecondGame = 1;
constexpr int kEntryFee = 30;
// Nine opponents plus the player fill the ten field slots.
constexpr int kMaxOpponents = 9;
// Byte offsets into the second game's executable data, read as C strings by ExeString.
constexpr size_t kStageTitleOffset = 264448;
constexpr size_t kBreakoutRunOffset = 264486;
constexpr size_t kStandingsOffset = 264526;
constexpr int kLabelColor = 0xE0E0E0;
// Pixels each slide offset shrinks per rendered frame; e.g. the poster starts 296 px off and lands
// after 148 frames.
constexpr int kSlideStep = 2;
// Starting offsets indexed by Slide: box, poster, car, face.
constexpr std::array<int, 4> kSlideStarts = {188, 296, 196, 102};
const Asset kPoster{0, 1, 297, 1};

enum Slide { SLIDE_BOX = 0, SLIDE_POSTER, SLIDE_CAR, SLIDE_FACE };

// The two grave accents before `word` become a line break.
std::string BreakAtGraves(const std::string& text, const std::string& word) {
  // Only the two accents are replaced, so `word` itself starts the new line.
  return ReplaceIfFits(text, text.find("``" + word), 2, "\n");
}

// The program's own keys: the quit question, the screenshot, the recording and full screen.
bool IsProgramKey(const SDL_Event& e) {
  // Only key events qualify; mouse and other events go on to the scene's own handling.
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const SDL_Keycode key = e.key.keysym.sym;
  if (key == SDLK_ESCAPE || key == SDLK_F5 || key == SDLK_F6 || key == SDLK_F11) return true;
  // Either Ctrl key counts, since the modifier is tested against KMOD_CTRL.
  return key == SDLK_f && (e.key.keysym.mod & KMOD_CTRL);
}

}  // namespace

GrudgeNight::GrudgeNight() = default;

GrudgeNight::~GrudgeNight() = default;

void GrudgeNight::Init(bool debug) {
  Scene::Init(debug);
  RectangleConfig box;
  box.rect = {48, 24, 216, 164};
  box.inset = 1;
  // The second game's DOS art gets a green box; every other art set gets a dark grey one.
  if (GetContext().Art() == ART_DOS_SECOND) {
    box.fill = {0, 170, 0, 255};
    box.outline = {85, 255, 85, 255};
  } else {
    box.fill = {24, 24, 28, 255};
    box.outline = {144, 144, 152, 255};
  }
  box_ = std::make_unique<Rectangle>(box);
  box_->SetVisible(true);
  SFont_Font* font = Assets() ? Assets()->GetMainFont() : nullptr;
  titleLabel_.Init(font, 56, 84, kLabelColor);
  secondLabel_.Init(font, 56, 150, kLabelColor);
  // Ten slots in two columns of five, 10 px apart: slots 0–4 at x 56, 5–9 at x 164; e.g. slot 7
  // sits at (164, 116). Field and ladder labels share these spots, and Render draws only one set
  // per phase.
  for (int i = 0; i < 10; ++i) {
    const int x = i < 5 ? 56 : 164;
    const int y = 96 + 10 * (i % 5);
    fieldLabels_[i].Init(font, x, y, kLabelColor);
    ladderLabels_[i].Init(font, x, y, kLabelColor);
  }
  opponentLabel_.Init(font, 56, 96, kLabelColor);
  carLabel_.Init(font, 56, 106, kLabelColor);
  // Needs the labels above initialised, since it sets their text.
  RefreshLabels();
}

void GrudgeNight::OnSceneEnter() {
  Scene::OnSceneEnter();
  SetCursorType(1);
  // A release with no press seen in this scene, such as the end of the click that opened it, does
  // not call Continue.
  pressed_ = false;
}

void GrudgeNight::SetStartSeedForTest(std::optional<uint32_t> seed) {
  StartSeedForTest() = seed;
}

// The message table is read once and kept; while the second game is not loaded it stays empty and
// the read is tried again on the next call. An index or line out of range yields an empty string.
std::string GrudgeNight::GameMessageLine(int index, int line) {
  AssetManager* assets = Assets();
  if (messages_.empty() && assets && assets->IsGameLoaded(kSecondGame)) {
    messages_ = ReadHm2ExeMessages(assets->GetExeData(kSecondGame));
  }
  if (index < 0 || index >= static_cast<int>(messages_.size())) return std::string();
  const std::vector<std::string>& m = messages_[index];
  if (line < 0 || line >= static_cast<int>(m.size())) return std::string();
  return m[line];
}

std::string GrudgeNight::ExeString(size_t offset) {
  AssetManager* assets = Assets();
  // Empty when the second game's data is not loaded, which blanks the label it feeds.
  if (!assets || !assets->IsGameLoaded(kSecondGame)) return std::string();
  return GameText::ReadCString(assets->GetExeData(kSecondGame), offset);
}

void GrudgeNight::Start() {
  // A fresh progress, bubble and car-drawing cache; nothing from an earlier night carries over.
  progress_ = GrudgeProgress();
  bubble_.reset();
  // From the game clock, not the wall's: a game driven on its own clock (a replay, a scripted run)
  // draws the same ladder again, and so does a program started from a test's seed.
  const std::optional<uint32_t>& fixed = StartSeedForTest();
  // The seed is ORed with 1, so it is always odd and never zero, whatever the clock or the test
  // gives.
  hmrace::SeedRandom(
      random_, (fixed ? *fixed : ClockSeed(static_cast<uint32_t>(GetContext().Now()), "grudge night")) | 1u);
  opponentCar_ = nullptr;
  opponentFace_ = nullptr;
  slides_ = {};
  carDrawings_.clear();
  opponentText_.clear();
  SetLabelShown(opponentLabel_, "");
  SetLabelShown(carLabel_, "");

  AssetManager* assets = Assets();
  // A failed load only logs; later string reads then return empty and the poster is skipped.
  if (assets && !assets->IsGameLoaded(kSecondGame)) {
    std::string error;
    if (!assets->LoadGame(kSecondGame, &error)) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Vodada Divad needs Hollowmere 2's lib.p: %s", error.c_str());
    }
  }
  Career* career = GetContext().career;
  // The garage lets the player in only with more than the fee; the night itself does not check.
  if (career) career->SetBankroll(career->GetBankroll() - kEntryFee);

  names_.clear();
  // Every slot is cleared first, so slots past the roster keep the default entry. Each opponent
  // enters with its roster index and a time from GrudgeBreakout of its car model and its driver's
  // first data byte, 0 without driver data.
  field_.fill(hmrace::GrudgeFieldEntry{});
  const OpponentRoster* roster = career ? &career->GetRoster() : nullptr;
  const int n = roster ? std::min(roster->GetOpponentCount(), kMaxOpponents) : 0;
  for (int i = 0; i < n; ++i) {
    const std::shared_ptr<Opponent> opponent = roster->GetOpponent(i);
    if (!opponent) continue;
    names_.push_back(opponent->profile.name);
    const HmDriverData* driver = roster->GetDriverData(opponent->profile.stockIndex);
    const int skill = driver ? driver->bytes[0] : 0;
    field_[i] = {i, 0, GrudgeBreakout(opponent->profile.carModelId, skill)};
  }
  // The player's name always comes last in names_, after however many opponents were added.
  names_.push_back(career ? career->GetPlayerName() : std::string());
  if (n == 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                "Vodada Divad: the roster has no opponents, so there is no field");
  }
  // Rows past names_ are blanked; e.g. with four opponents rows 1–5 show and 6–10 hide.
  for (int i = 0; i < 10; ++i) {
    SetLabelShown(fieldLabels_[i],
                  i < static_cast<int>(names_.size()) ? FormatFieldRow(i + 1, names_[i]) : "");
  }
  RefreshLabels();
}

void GrudgeNight::Continue() {
  // Phases 0 and 1 still have a run to race; any later phase leaves for the garage.
  const int phase = progress_.Phase();
  if (phase <= 1) {
    StartRun();
  } else if (GetContext().setScene) {
    GetContext().setScene(SCENE_GARAGE);
  }
}

void GrudgeNight::StartRun() {
  bubble_.reset();
  Career* career = GetContext().career;
  if (!career) return;
  // A negative stage is the breakout run, which has no partner, so the career's opponent is left
  // as it is.
  if (progress_.stage >= 0) {
    if (std::shared_ptr<Opponent> partner = PartnerOpponent(GrudgeFindPartner(field_.data(), 10))) {
      // The run is raced against the partner's car: he is the opponent now, not the diner's last one,
      // and is not left waiting to walk into the diner next.
      career->SetPendingOpponent(partner);
      career->NextOpponent();
    }
  }
  career->SetPendingRace(RACE_GRUDGE_NIGHT, 0, false);
  if (GetContext().setScene) GetContext().setScene(SCENE_DRIVING);
}

std::shared_ptr<Opponent> GrudgeNight::PartnerOpponent(int index) const {
  // Slots outside 0–9 or with a negative id (the player's slot is -1) give no opponent.
  if (index < 0 || index >= 10 || field_[index].id < 0) return nullptr;
  const Career* career = GetContext().career;
  return career ? career->GetRoster().GetOpponent(field_[index].id) : nullptr;
}

void GrudgeNight::OnRunFinished(bool won, bool fouled, int elapsed, int margin, bool laneFoul) {
  lastLosingMargin_ = margin;
  lastElapsed_ = elapsed;
  // Breakout run: once RecordBreakout leaves status 0, the player takes slot 9, which Start never
  // fills with an opponent, with the breakout time, and the field is re-sorted.
  if (progress_.stage < 0) {
    progress_.RecordBreakout(!fouled, elapsed);
    if (progress_.status == 0) {
      field_[9].id = -1;
      field_[9].time = progress_.breakout;
      GrudgeSortField(field_.data(), 10);
    }
  } else {
    const int stage = progress_.stage;
    const int partner = GrudgeFindPartner(field_.data(), 10);
    // With no partner found, 0 is passed as the partner's time.
    const bool result = progress_.RecordRun(won, partner >= 0 ? field_[partner].time : 0, elapsed, laneFoul);
    GrudgeAdvanceLadder(field_.data(), 10, stage, result, random_);
    progress_.place = GrudgePlayerPlace(field_.data(), 10);
  }
  Career* career = GetContext().career;
  // The prize is paid when the night reaches phase 2; place 0 is first and also counts a grudge
  // win.
  if (progress_.Phase() == 2 && career) {
    career->SetBankroll(career->GetBankroll() + progress_.Prize());
    if (progress_.place == 0) career->GetReputation().grudge_won += 1;
  }
  RefreshBubble();
  RefreshLabels();
}

std::string GrudgeNight::RoundResultText() {
  // Status 0 at stage 0 reports the breakout time instead of a stage result.
  if (progress_.status == 0 && progress_.stage == 0) {
    return FillTimeIntoText(GameMessageLine(102, 0), ". .", progress_.breakout);
  }
  switch (progress_.status) {
    case 0: {
      std::string text = FillTimeIntoText(GameMessageLine(103, 0), ". .", lastElapsed_);
      // The first three-space gap gets the stage number padded with spaces; e.g. stage 2 turns "
      // " into " 2 ".
      text = ReplaceIfFits(text, text.find("   "), 3, " " + std::to_string(progress_.stage) + " ");
      return text + "\n" + GameMessageLine(103, 1);
    }
    case 1:
      return FillTimeIntoText(GameMessageLine(105, 0), ".  ", lastLosingMargin_);
    case 2:
      return GameMessageLine(109, 0);
    case 3:
      return GameMessageLine(111, 0);
    case 4:
      return GameMessageLine(113, 0);
    case 5:
      return GameMessageLine(107, 0);
    // Unknown statuses give an empty text, which makes RefreshBubble drop the bubble.
    default:
      return std::string();
  }
}

void GrudgeNight::RefreshBubble() {
  const std::string text = RoundResultText();
  if (text.empty()) {
    bubble_.reset();
    return;
  }
  bubble_ = std::make_unique<Bubble>(text, 2, false);
  bubble_->SetVisible(true);
}

void GrudgeNight::SetLabelShown(Label& label, const std::string& text) {
  label.SetText(text, false, 0);
  // Hidden when empty, so blanking a label also stops it drawing.
  label.SetVisible(!text.empty());
}

void GrudgeNight::SetTitle(const std::string& text) {
  titleText_ = text;
  SetLabelShown(titleLabel_, text);
}

void GrudgeNight::SetSecond(const std::string& text) {
  secondText_ = text;
  SetLabelShown(secondLabel_, text);
}

void GrudgeNight::RefreshLabels() {
  switch (progress_.Phase()) {
    case 0:
      SetTitle("");
      SetSecond(ExeString(kBreakoutRunOffset));
      break;
    case 1:
      // The stage is shown one-based. ShowOpponent resets the slides, so every refresh in this
      // phase replays the slide-in.
      SetTitle(GrudgeStageTitle(ExeString(kStageTitleOffset), progress_.stage + 1));
      SetSecond("Your breakout is " + FormatTenths(progress_.breakout) + ".\nRun faster and you are out.");
      ShowOpponent();
      break;
    case 2: {
      SetTitle(ExeString(kStandingsOffset));
      std::string text;
      // Only places 0–2 get the prize line; '?' becomes the one-based place, e.g. place 1 writes
      // "2", and "$   " becomes the prize in dollars.
      if (progress_.place <= 2) {
        text = GameMessageLine(107, 1);
        text = ReplaceIfFits(text, text.find('?'), 1, std::to_string(progress_.place + 1));
        text = ReplaceIfFits(text, text.find("$   "), 4, "$" + std::to_string(progress_.Prize()));
        text = BreakAtGraves(text, "you");
      }
      SetSecond(text);
      RefreshLadderLabels();
      break;
    }
    default: {
      SetTitle(BreakAtGraves(GameMessageLine(111, 1), "for"));
      const int status = progress_.status;
      // Statuses 2, 3 and 4 pick their message; any other status leaves the second line blank.
      const int message = status == 3 ? 111 : status == 2 ? 109 : status == 4 ? 113 : -1;
      SetSecond(message < 0 ? std::string() : GameMessageLine(message, 0));
      break;
    }
  }
}

void GrudgeNight::ShowOpponent() {
  opponentCar_ = nullptr;
  opponentFace_ = nullptr;
  ResetSlides();
  const int index = GrudgeFindPartner(field_.data(), 10);
  const std::shared_ptr<Opponent> opponent = PartnerOpponent(index);
  if (!opponent) {
    opponentText_.clear();
    SetLabelShown(opponentLabel_, "");
    SetLabelShown(carLabel_, "");
    return;
  }
  // Shows the partner's time minus the player's breakout in signed tenths.
  opponentText_ =
      opponent->profile.name + " (" + FormatSignedTenths(field_[index].time - progress_.breakout) + ")";
  SetLabelShown(opponentLabel_, opponentText_);
  const std::shared_ptr<Car>& car = opponent->car;
  SetLabelShown(carLabel_, car ? car->GetModelRef().name : std::string());
  if (!car) return;
  // Drawings are cached per car in carDrawings_, so showing the same car again reuses its drawing
  // until Start clears the cache.
  std::unique_ptr<CarBitmap>& drawing = carDrawings_[car];
  if (!drawing) drawing = std::make_unique<CarBitmap>(GetContext(), car, &opponent->profile, car->GetColor());
  drawing->SetDriverVisible(false);
  opponentCar_ = drawing.get();
  opponentFace_ = GetOpponentFaceBitmap(Assets(), opponent->profile);
}

void GrudgeNight::RefreshLadderLabels() {
  for (Label& label : ladderLabels_) SetLabelShown(label, "");
  const Career* career = GetContext().career;
  for (const hmrace::GrudgeFieldEntry& e : field_) {
    // Each entry is written to the row of its level; id -2 and levels outside 0–9 are skipped, and
    // a later entry at the same level overwrites an earlier one.
    if (e.id == -2 || e.level < 0 || e.level > 9) continue;
    std::string name;
    if (e.id == -1) {
      name = (career ? career->GetPlayerName() : std::string()) + " *";
    } else if (career) {
      if (const std::shared_ptr<Opponent> o = career->GetRoster().GetOpponent(e.id)) name = o->profile.name;
    }
    if (!name.empty()) SetLabelShown(ladderLabels_[e.level], FormatFieldRow(e.level + 1, name));
  }
}

float GrudgeNight::OpponentCarScale() const {
  if (!opponentCar_ || !opponentCar_->GetCar()) return 1.0f;
  const CarModel& model = opponentCar_->GetCar()->GetModelRef();
  if (model.bodyWidth <= 0 || model.bodyHeight <= 0) return 1.0f;
  // Never above 1; shrinks the car so its body fits 200×66. E.g. a body 250 wide and 50 high gives
  // min(1, 0.8, 1.32) = 0.8.
  return std::min(
      {1.0f, 200.0f / static_cast<float>(model.bodyWidth), 66.0f / static_cast<float>(model.bodyHeight)});
}

// Returns false without a driving view, so Render falls back to the scene's own background. The
// texture is kept and rebuilt only when a different surface pointer comes back.
bool GrudgeNight::DrawLastRaceView() {
  Driving* driving = GetState().GetDriving();
  Racing* racing = driving ? driving->GetRacing() : nullptr;
  SDL_Surface* view = racing ? racing->GetViewSurface() : nullptr;
  if (!view || !gRenderer) return false;
  if (!raceViewTexture_ || raceViewSurface_ != view) {
    raceViewTexture_.reset(SDL_CreateTextureFromSurface(gRenderer, view));
    raceViewSurface_ = view;
  }
  if (!raceViewTexture_) return false;
  const SDL_Rect to{0, 0, view->w, view->h};
  SDL_RenderCopy(gRenderer, raceViewTexture_.get(), nullptr, &to);
  return true;
}

void GrudgeNight::ResetSlides() {
  slides_ = kSlideStarts;
}

bool GrudgeNight::IsSliding() const {
  return std::any_of(slides_.begin(), slides_.end(), [](int s) { return s > 0; });
}

// Shifts the viewport and saves the old one; a zero offset changes nothing. Each call must be
// paired with EndSlide given the same offset, which Render does by leaving slides_ untouched
// between the two.
bool GrudgeNight::BeginSlide(int offset, int dx, int dy) {
  if (offset <= 0 || !gRenderer) return false;
  SDL_RenderGetViewport(gRenderer, &savedViewport_);
  SDL_Rect moved = savedViewport_;
  moved.x += dx;
  moved.y += dy;
  SDL_RenderSetViewport(gRenderer, &moved);
  return true;
}

void GrudgeNight::EndSlide(int offset) {
  if (offset <= 0 || !gRenderer) return;
  SDL_RenderSetViewport(gRenderer, &savedViewport_);
}

void GrudgeNight::Render() {
  if (!DrawLastRaceView()) Scene::Render();
  const int phase = progress_.Phase();

  // The box slides down from above, the poster in from the right, the face up from below and the
  // car in from the left.
  BeginSlide(slides_[SLIDE_BOX], 0, -slides_[SLIDE_BOX]);
  if (box_) box_->Draw();
  EndSlide(slides_[SLIDE_BOX]);

  BeginSlide(slides_[SLIDE_POSTER], slides_[SLIDE_POSTER], 0);
  AssetManager* assets = Assets();
  if (assets && assets->IsGameLoaded(kSecondGame)) {
    if (Bitmap* poster = assets->GetBitmap(kPoster)) {
      poster->SetPosition(24, 30);
      poster->Draw();
    }
  }
  EndSlide(slides_[SLIDE_POSTER]);

  if (phase == 1 && opponentCar_ && gRenderer) {
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(gRenderer, &sx, &sy);
    const float s = OpponentCarScale();
    SDL_RenderSetScale(gRenderer, sx * s, sy * s);
    // Coordinates are divided by the scale because the renderer multiplies them by it; e.g. with s
    // 0.8, x 56/0.8 = 70 lands back at 56 on screen.
    opponentCar_->SetPosition(static_cast<int>(static_cast<float>(56 - slides_[SLIDE_CAR]) / s),
                              static_cast<int>(105.0f / s));
    opponentCar_->Draw();
    SDL_RenderSetScale(gRenderer, sx, sy);
  }
  if (phase == 1 && opponentFace_) {
    BeginSlide(slides_[SLIDE_FACE], 0, slides_[SLIDE_FACE]);
    opponentFace_->SetPosition(208, 82);
    opponentFace_->Draw();
    EndSlide(slides_[SLIDE_FACE]);
  }

  // While anything slides, offsets move 2 px toward 0 each frame and the frame ends before labels
  // and bubble, so text appears only once every piece has landed.
  if (IsSliding()) {
    for (int& s : slides_) s = std::max(0, s - kSlideStep);
    return;
  }
  titleLabel_.Draw();
  secondLabel_.Draw();
  if (phase == 0) {
    for (int i = 0; i < std::min(static_cast<int>(names_.size()), 10); ++i) fieldLabels_[i].Draw();
  } else if (phase == 1) {
    opponentLabel_.Draw();
    carLabel_.Draw();
  } else if (phase == 2) {
    for (Label& label : ladderLabels_) label.Draw();
  }
  if (bubble_) bubble_->Draw();
}

int GrudgeNight::HandleEvent(SDL_Event& e) {
  // The program's keys get 0 here, unlike the 1 returned for this scene's own input.
  if (IsProgramKey(e)) return 0;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
      // A press during the slide-in skips it and does not arm pressed_, so that click does not
      // also call Continue.
      if (IsSliding()) {
        slides_ = {};
      } else {
        pressed_ = true;
      }
      return 1;
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
      if (pressed_) {
        pressed_ = false;
        Continue();
      }
      return 1;
    default:
      return Scene::HandleEvent(e);
  }
}
