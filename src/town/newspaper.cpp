/*
 * Runs the classifieds newspaper: a front page with an issue picture and the career date, then ad
 * pages that buy cars and parts. Page 0 is the front page. Pages 1 to partPages hold parts, and
 * the car pages follow. Every ad is drawn once into one tall surface. Each page copies a page-high
 * slice of that surface into a viewport placed between two edge strips. Init builds the front page
 * and then runs RebuildAds (LoadAds, InitPageAds, CreateAllAdsSurface, UpdatePageView). Update
 * reruns that chain whenever the career's classified generation changes. A click on an ad opens a
 * purchase dialog. Buying through it takes the price from the bankroll, advances the career clock
 * and adds the car or part to the career.
 */
#include "town/newspaper.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "car/car_pictures.h"
#include "car/car_shadow.h"
#include "career/calendar.h"
#include "career/car.h"
#include "career/career.h"
#include "career/paint_ramps.h"
#include "career/part.h"
#include "core/scene_ids.h"
#include "core/scene_layout.h"
#include "core/scene_layout_texts.h"
#include "data/asset_manager.h"
#include "data/formats/game_data_reader.h"
#include "data/formats/game_text.h"
#include "gfx/sfont.h"
#include "race/sim/car_performance.h"
#include "ui/bubble.h"
#include "ui/game_palette_color.h"
#include "ui/hud.h"

namespace {

// Left edge of the ad viewport on screen. It sits just right of the 64-pixel left edge strip drawn
// at x=0.
constexpr int kViewportX = 64;
// Index of the game text shown in the bubble when the player cannot afford a purchase.
constexpr int kShortOfMoneyText = 1;
// Ticks added to the career clock by each car purchase.
constexpr int kCarTicks = 600;
// Ticks added to the career clock by each part purchase.
constexpr int kPartTicks = 300;
// The first game's DOS data prices one car at $575 where its ad should say $475.
constexpr int kMispricedModel = 236;

const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kGrey{144, 144, 144, 255};
const SDL_Color kBlack{0, 0, 0, 255};

// Only the first match is replaced, and the text comes back unchanged when there is none. For
// example, "only $575, was $575" becomes "only $475, was $575".
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Every dialog button shares y=123 and a 66x16 size. Its id is the value the dialog's
// onButtonPressed callback receives.
ButtonConfig DialogButton(const char* label, int x, int id) {
  ButtonConfig b;
  b.rect = {x, 123, 66, 16};
  b.label = label;
  b.id = id;
  b.textColor = kBlack;
  b.fillColor = kGrey;
  b.outlineColor = kBlack;
  return b;
}

// The purchase question of both dialogs: the name, then the price.
DialogConfig PurchaseConfig(SFont_Font* font, const std::string& name, int price) {
  DialogConfig c;
  c.font = font;
  c.rect = {34, 97, 252, 46};
  c.fillColor = kGrey;
  c.outlineColor = kWhite;
  c.colorScheme = 1;
  c.boxes = {c.rect};
  // The two rows sit 10 pixels apart inside the box: the name on the first, the price question on
  // the second.
  c.texts = {{{38, 101, 248, 10}, name, kWhite, true},
             {{38, 111, 248, 10}, "You want to buy it for $" + std::to_string(price) + " ?", kWhite, true}};
  return c;
}

// A function-local static, so one title list is shared by every Newspaper and by LookupPartAdName.
std::vector<std::string>& PartAdTitleCache() {
  static std::vector<std::string> titles;
  return titles;
}

// The game the cached titles were read for. A mismatch forces a reread.
int& PartAdTitleCacheGame() {
  static int game = 0;
  return game;
}

}  // namespace

const PartAdSlot* GetPartAdSlots(const AssetManager& assets) {
  return PartAdSlotsFor(assets.GetGame());
}

int GetPartAdSlotCount(const AssetManager& assets) {
  return PartAdSlotCountFor(assets.GetGame());
}

// Reads the part classifieds from the data file only when the cache is empty or was filled for the
// other game. If a read yields no ads, the next call tries again. GetPartAdName uses the scene's
// own loaded ads instead.
std::string LookupPartAdName(AssetManager& assets, int category, int make, int kind) {
  std::vector<std::string>& titles = PartAdTitleCache();
  const int game = assets.GetGame();
  if (titles.empty() || PartAdTitleCacheGame() != game) {
    titles.clear();
    PartAdTitleCacheGame() = game;
    for (const PartMetadata_t& ad :
         GameDataReader().ReadPartClassifieds(assets.GetCurrentDataFile(), game == 1)) {
      titles.push_back(ad.header);
    }
  }
  return PartAdTitle(game, titles, category, make, kind);
}

// A layout id with no matching zone is skipped. Every attached action runs only once the scene has
// faded fully in, so clicks during a fade are ignored.
Newspaper::Newspaper() : Scene(Asset{0, 1, 5, 0}, 0) {
  zones = SceneLayout::Load(kNewspaperLayout);
  const auto attach = [this](const char* id, std::function<void()> action) {
    Zone* zone = FindZone(id);
    if (!zone) return;
    zone->onClick = [this, action] {
      if (fadeState == FADE_SHOWN) action();
    };
  };
  const auto toGarage = [this] {
    if (GetContext().setScene) GetContext().setScene(SCENE_GARAGE);
  };
  attach("auto_parts", [this] { GoToPage(1); });
  attach("used_cars", [this] { GoToPage(layout_.partPages + 1); });
  attach("back_to_garage", toGarage);
  attach("back_to_garage2", toGarage);
  attach("back_to_garage3", toGarage);
  // Wraps around. With 2 part pages and 3 car pages, "previous" on page 1 goes to page 5.
  attach("previous", [this] { GoToPage(page_ < 2 ? layout_.partPages + layout_.carPages : page_ - 1); });
  // Wraps the other way: "next" on page 5 of 5 goes back to page 1, never to the front page.
  attach("next", [this] { GoToPage(page_ < layout_.partPages + layout_.carPages ? page_ + 1 : 1); });
}

// Clears the scene's dialog before the dialogs owned by this object's members are destroyed.
Newspaper::~Newspaper() {
  SetDialog(nullptr);
}

// Returns 0 when the context has no asset manager.
int Newspaper::Game() const {
  const AssetManager* assets = GetContext().assets;
  return assets ? assets->GetGame() : 0;
}

// The same colour fills both the ad surface and the viewport, so the area below the last ad
// matches the paper.
SDL_Color Newspaper::PaperColor() const {
  return GetContext().Art() != ART_AMIGA ? SDL_Color{255, 255, 255, 255} : SDL_Color{240, 240, 240, 255};
}

// The background picture is chosen per game before Scene::Init loads it. The bubble exists before
// the ads are built, so a purchase can always report a shortfall.
void Newspaper::Init(bool debug) {
  const int game = Game();
  background = Asset{0, 1, game == 1 ? 32 : 5, game};
  Scene::Init(debug);
  bubble_ = std::make_unique<Bubble>(GameText::Get(kShortOfMoneyText), 0, false);
  bubbles = {bubble_.get()};
  BuildFrontPage();
  RebuildAds();
}

// Always returns to the front page. The day comes from the career clock, or is 0 without a career.
// Without a context generator, a default-seeded local mt19937 is used, so the issue choice is then
// repeatable.
void Newspaper::ChooseIssue() {
  page_ = 0;
  scrollOffset_ = 0;
  const Career* career = GetContext().career;
  const AssetManager* assets = GetContext().assets;
  const int day = DayOfClock(career ? static_cast<int>(career->GetElapsedTicks()) : 0);
  std::mt19937 fallback;
  std::mt19937& rng = GetContext().random ? *GetContext().random : fallback;
  ChooseNewspaperIssue(issue_, Game(), assets && assets->IsDos(), day, rng);
  ShowIssuePicture(NewspaperIssuePicture(Game(), issue_.issue));
  UpdatePageView();
}

// The picture is copied; an empty Bitmap stands in when it is missing. The extra picture at y=167
// is replaced only when its variant loads; otherwise the earlier one stays.
void Newspaper::ShowIssuePicture(int pictureId) {
  AssetManager* assets = GetContext().assets;
  Bitmap* picture = assets ? assets->GetBitmap(Asset{0, 1, pictureId, Game()}) : nullptr;
  issuePicture_ = picture ? *picture : Bitmap();
  issuePicture_.SetPosition(0, 136);
  issuePicture_.SetVisible(true);
  if (assets && GetContext().Art() == ART_DOS_SECOND) {
    if (Bitmap* extra = assets->GetDosPaletteVariant(188, {}, false)) {
      dosExtraPicture_ = *extra;
      dosExtraPicture_.SetPosition(0, 167);
      dosExtraPicture_.SetVisible(true);
    }
  }
}

// Both edge strips come from one picture. Its left 64 columns go to x=0, and the next 64 go to
// x=256. They stay hidden until an ad page is shown. The date label's position differs between DOS
// and Amiga art.
void Newspaper::BuildFrontPage() {
  AssetManager* assets = GetContext().assets;
  const int game = Game();
  Bitmap* edges = assets ? assets->GetBitmap(Asset{0, 1, game == 1 ? 102 : 177, game}) : nullptr;
  const auto edge = [edges](Bitmap& b, int cropX, int x) {
    b = edges ? *edges : Bitmap();
    b.Crop({cropX, 0, 64, kAdsPageHeight});
    b.SetSourceRect({0, 0, 64, kAdsPageHeight});
    b.SetPosition(x, 0);
    b.SetSize(64, kAdsPageHeight);
    b.SetVisible(false);
  };
  edge(leftEdge_, 0, 0);
  edge(rightEdge_, 64, 256);
  ShowIssuePicture(NewspaperIssuePicture(game, 0));
  const bool dosArt = GetContext().Art() != ART_AMIGA;
  dateLabel_.Init(assets ? assets->GetMainFont() : nullptr, dosArt ? 97 : 0, dosArt ? 121 : 120, 0x202020);
  const Career* career = GetContext().career;
  dateText_ = career ? career->GetDateText(game == 1 ? 1969 : 1963) : std::string();
  RefreshDateLabel();
}

// DOS art writes the date as it is. Amiga art pads it with two spaces on each side and passes the
// label's other arguments (true, 320).
void Newspaper::RefreshDateLabel() {
  if (GetContext().Art() != ART_AMIGA) {
    dateLabel_.SetText(dateText_, false, 0);
  } else {
    dateLabel_.SetText("  " + dateText_ + "  ", true, 320);
  }
}

// The order matters. The ads must be loaded before the surface is measured and drawn. The recorded
// generation stops Update from rebuilding again at once. The current page is then redrawn from the
// new surface.
void Newspaper::RebuildAds() {
  LoadAds();
  InitPageAds();
  CreateAllAdsSurface();
  const Career* career = GetContext().career;
  adsGeneration_ = career ? career->GetClassifiedGeneration() : 0;
  UpdatePageView();
}

// Car ads follow the career's merged tables in order. Part ads are read fresh from the current
// data file.
void Newspaper::LoadAds() {
  carAds_.clear();
  partAds_.clear();
  Career* career = GetContext().career;
  AssetManager* assets = GetContext().assets;
  if (career) {
    // Ad k must sell classified car k: the ads follow the rule the career makes those cars by.
    const MergedCarTables& tables = career->GetMergedTables();
    const bool firstDos = Game() == 0 && assets && assets->IsDos();
    // The loop stops at the shorter of the two tables.
    for (size_t i = 0; i < tables.specs.size() && i < tables.modelIds.size(); ++i) {
      const int id = tables.modelIds[i];
      if (id < 0) continue;
      CarMetadata_t meta = career->GetCarModelRegistry().GetCarMetadata(id);
      // Models whose first layout value is 0 get no ad.
      if (meta.layout[0] == 0) continue;
      // Only applies when the data still says 575. The first "$575" in the ad text is rewritten
      // too, so the text and the dialog price agree.
      if (firstDos && id == kMispricedModel && meta.ad.price == 575) {
        meta.ad.price = 475;
        meta.ad.text = ReplaceFirst(meta.ad.text, "$575", "$475");
      }
      carAds_.push_back(meta);
    }
  }
  if (!assets) return;
  const int expected = GetPartAdSlotCount(*assets);
  std::vector<PartMetadata_t> parts =
      GameDataReader().ReadPartClassifieds(assets->GetCurrentDataFile(), Game() == 1);
  // On a count mismatch, partAds_ stays empty. No part ads are shown then, and no index reaches
  // past the slot table.
  if (static_cast<int>(parts.size()) == expected) {
    partAds_ = std::move(parts);
  } else {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "WARNING: expected %d AUTO PARTS classifieds, got %d", expected,
                static_cast<int>(parts.size()));
  }
}

// The viewport bitmap is recreated on every rebuild. The click zone is added only once, because
// FindZone finds it on later rebuilds.
void Newspaper::InitPageAds() {
  viewport_ = Bitmap(kAdsWidth, kAdsPageHeight, 32);
  viewport_.SetPosition(kViewportX, 0);
  viewport_.SetVisible(false);
  if (FindZone("ads_area")) return;
  Zone zone("ads_area", "Click on an ad to view details", {kViewportX, 0, kAdsWidth, kAdsPageHeight}, true);
  // The click is turned into viewport coordinates, and clicks outside it are dropped. AdAtY is
  // given the top of the visible slice, so y is matched against positions on the tall surface.
  zone.onClick = [this] {
    if (fadeState != FADE_SHOWN) return;
    const int x = lastClickX_ - kViewportX;
    const int y = lastClickY_;
    if (x < 0 || x >= kAdsWidth || y < 0 || y >= kAdsPageHeight) return;
    const int at = AdAtY(layout_.positions, y, viewSource_.y);
    if (at >= 0) OnAdClicked(at);
  };
  zones.push_back(std::move(zone));
}

// layout_ is reset first. If the font or surface is missing, its height stays 0 and RenderViewport
// draws nothing.
void Newspaper::CreateAllAdsSurface() {
  layout_ = AdsLayout();
  allAdsSurface_ = Bitmap();
  const AssetManager* assets = GetContext().assets;
  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  if (!font) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "ERROR: GetMainFont() returned NULL");
    return;
  }
  std::vector<AdText> parts;
  for (const PartMetadata_t& ad : partAds_) parts.push_back({ad.header, ad.text});
  std::vector<AdText> cars;
  for (const CarMetadata_t& ad : carAds_) cars.push_back({ad.ad.header, ad.ad.text});
  // Measured first, so the picture is as tall as what is written into it.
  AdsLayout layout = LayoutAds(parts, cars, SFont_TextHeight(font),
                               [font](const std::string& s) { return SFont_TextWidth(font, s.c_str()); });
  // Kept at least 1 pixel tall, even when there are no ads to lay out.
  allAdsSurface_ = Bitmap(kAdsWidth, std::max(1, layout.height), 32);
  SDL_Surface* s = allAdsSurface_.GetSurface();
  if (!s) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "ERROR: Failed to create allAdsSurface - GetSurface() returned NULL");
    return;
  }
  layout_ = std::move(layout);
  const SDL_Color paper = PaperColor();
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, paper.r, paper.g, paper.b, 255));
  const Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
  for (int y : layout_.rules) {
    SDL_Rect rule{0, y, kAdsWidth, 1};
    SDL_FillRect(s, &rule, black);
  }
  for (const AdTextRow& t : layout_.texts) {
    // Headers are drawn at tint 32 and body text at 0, through the shared font surface's colour
    // mod.
    const Uint8 tint = t.header ? 32 : 0;
    SDL_SetSurfaceColorMod(font->Surface, tint, tint, tint);
    SFont_Write(s, font, t.x, t.y, t.text.c_str());
  }
  // Restores the font's colour mod, because other scenes draw with the same font.
  SDL_SetSurfaceColorMod(font->Surface, 255, 255, 255);
  allAdsSurface_.UpdateTexture();
}

// Every page change starts at the top of that page.
void Newspaper::GoToPage(int page) {
  page_ = page;
  scrollOffset_ = 0;
  UpdatePageView();
}

// The front page shows the issue picture, the date and its three zones. Ad pages show the edges,
// the viewport and the navigation zones.
void Newspaper::UpdatePageView() {
  const bool front = page_ == 0;
  issuePicture_.SetVisible(front);
  dateLabel_.SetVisible(front);
  dosExtraPicture_.SetVisible(front && GetContext().Art() == ART_DOS_SECOND);
  leftEdge_.SetVisible(!front);
  rightEdge_.SetVisible(!front);
  viewport_.SetVisible(!front);
  for (const char* id : {"auto_parts", "used_cars", "back_to_garage"}) SetZoneEnabled(id, front);
  for (const char* id : {"back_to_garage3", "previous", "next", "ads_area"}) SetZoneEnabled(id, !front);
  RenderViewport();
}

// AdsViewTop turns the page and scroll into a row of the tall surface. The viewport is filled with
// paper first, and then only the rows that exist are copied. For example, with a height of 500 and
// a top of 440, at most 60 rows are copied. viewSource_ is kept for click hit-tests and
// GetNavRects.
void Newspaper::RenderViewport() {
  SDL_Surface* all = allAdsSurface_.GetSurface();
  SDL_Surface* view = viewport_.GetSurface();
  if (layout_.height < 1 || !all || !view) return;
  const int y = AdsViewTop(page_, layout_.partPages, layout_.partsHeight, layout_.height, scrollOffset_);
  viewSource_ = {0, y, kAdsWidth, kAdsPageHeight};
  const SDL_Color paper = PaperColor();
  SDL_FillRect(view, nullptr, SDL_MapRGBA(view->format, paper.r, paper.g, paper.b, 255));
  if (y < layout_.height) {
    SDL_Rect part{0, y, kAdsWidth, std::min(kAdsPageHeight, layout_.height - y)};
    CopySurfacePixels(all, &part, view);
  }
  viewport_.UpdateTexture();
}

// Part ads open their dialog directly. A car ad also needs a non-null classified car at the same
// index; a sold car's slot is null. viewPaint_ is reset so this ad's view and purchase draw a
// fresh paint.
void Newspaper::OnAdClicked(int positionIndex) {
  if (positionIndex < 0 || positionIndex >= static_cast<int>(layout_.positions.size())) return;
  const AdPosition& at = layout_.positions[positionIndex];
  if (!at.isCar) {
    if (at.index < static_cast<int>(partAds_.size())) ShowPartPurchaseDialog(at.index);
    return;
  }
  if (at.index >= static_cast<int>(carAds_.size())) return;
  Career* career = GetContext().career;
  const size_t cars = career ? career->GetClassifiedCars().size() : 0;
  if (at.index >= static_cast<int>(cars)) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Newspaper: ad %d has no classified car (%zu ads, %zu cars)",
                at.index, carAds_.size(), cars);
    return;
  }
  if (!career->GetClassifiedCars()[at.index]) return;
  viewPaint_ = -1;
  ShowCarPurchaseDialog(at.index);
}

// An open dialog takes every event. The wheel scrolls 20 pixels per notch only on ad pages and
// only over the viewport. The pointer position comes from earlier motion events, since it is not
// read from the wheel event.
int Newspaper::HandleEvent(SDL_Event& e) {
  if (dialog && dialog->IsShown()) return Scene::HandleEvent(e);
  if (e.type == SDL_MOUSEWHEEL && page_ > 0) {
    const int mx = mouseX_;
    const int my = mouseY_;
    if (mx >= kViewportX && mx < kViewportX + kAdsWidth && my >= 0 && my < kAdsPageHeight) {
      if (e.wheel.y >= 1) {
        scrollOffset_ -= 20;
      } else if (e.wheel.y < 0) {
        scrollOffset_ += 20;
      }
      RenderViewport();
      return 1;
    }
  }
  if (e.type == SDL_MOUSEMOTION) {
    mouseX_ = e.motion.x;
    mouseY_ = e.motion.y;
  }
  // Stored before the base class dispatches the click, so the ads zone's onClick reads this
  // click's position.
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    lastClickX_ = e.button.x;
    lastClickY_ = e.button.y;
  }
  return Scene::HandleEvent(e);
}

// Returns the enabled zones except the ads area. On ad pages it adds each ad's visible part in
// screen coordinates. For example, an ad spanning 100 to 160 with the view top at 130 gives a rect
// at y=0 of height 30.
std::vector<SDL_Rect> Newspaper::GetNavRects() {
  std::vector<SDL_Rect> rects;
  for (const Zone& z : zones) {
    if (z.enabled && z.id != "ads_area") rects.push_back(z.rect);
  }
  if (page_ == 0) return rects;
  for (const AdPosition& p : layout_.positions) {
    const int top = std::max(p.top, viewSource_.y);
    const int bottom = std::min(p.bottom, viewSource_.y + kAdsPageHeight);
    if (top < bottom) rects.push_back({kViewportX, top - viewSource_.y, kAdsWidth, bottom - top});
  }
  return rects;
}

// The date label is rebuilt only when the date text changes.
void Newspaper::Update(uint64_t dtMs) {
  Scene::Update(dtMs);
  Career* career = GetContext().career;
  if (!career) return;
  if (adsGeneration_ != career->GetClassifiedGeneration()) RebuildAds();
  const std::string date = career->GetDateText(Game() == 1 ? 1969 : 1963);
  if (date != dateText_) {
    dateText_ = date;
    RefreshDateLabel();
  }
}

// Drawn in this order: the base scene, the front-page items, the edges and viewport, the dialog,
// and the bubbles last so they sit on top.
void Newspaper::Render() {
  // The front page is the background picture; the cache shares it, so it is hidden only while
  // this scene draws an ad page.
  const bool hideFront = page_ != 0 && backgroundBitmap && backgroundBitmap->IsVisible();
  if (hideFront) backgroundBitmap->SetVisible(false);
  Scene::Render();
  if (hideFront) backgroundBitmap->SetVisible(true);
  issuePicture_.Draw();
  dosExtraPicture_.Draw();
  dateLabel_.Draw();
  leftEdge_.Draw();
  viewport_.Draw();
  rightEdge_.Draw();
  if (dialog && dialog->IsShown()) dialog->Draw();
  for (Bubble* b : bubbles) {
    if (b) b->Draw();
  }
}

// Categories outside the range from PART_ENGINE to PART_TIRES give "". The titles come from the
// ads this scene has loaded.
std::string Newspaper::GetPartAdName(int category, int make, int kind) const {
  if (category < PART_ENGINE || category > PART_TIRES) return std::string();
  std::vector<std::string> titles;
  for (const PartMetadata_t& ad : partAds_) titles.push_back(ad.header);
  return PartAdTitle(Game(), titles, category, make, kind);
}

// --- Purchases ---

int Newspaper::RandomPaintIndex() {
  const AssetManager* assets = GetContext().assets;
  std::mt19937* random = GetContext().random;
  const uint32_t raw = random ? (*random)() : 0;
  return static_cast<int>(raw % (assets && assets->IsDos() ? 5 : 13));
}

void Newspaper::HideDialog(Dialog* d) {
  if (d) d->Hide();
  SetDialog(nullptr);
}

// The bubble shows how many dollars are missing.
void Newspaper::ShowShortOfMoney(int shortfall) {
  if (!bubble_) return;
  bubble_->SetText("  " + GameText::GetWithNumber(kShortOfMoneyText, shortfall));
  bubble_->SetVisible(true);
}

// The buttons are: 0 "See it", 1 "Yeah" (the default) and 2 "Forget it" (the cancel). The price is
// captured when the dialog opens.
void Newspaper::ShowCarPurchaseDialog(int k) {
  if (k < 0 || k >= static_cast<int>(carAds_.size())) return;
  const AssetManager* assets = GetContext().assets;
  const PartMetadata_t& ad = carAds_[k].ad;
  const int price = ad.price;
  DialogConfig c = PurchaseConfig(assets ? assets->GetMainFont() : nullptr,
                                  ad.header.empty() ? "Unknown Car" : ad.header, price);
  ButtonConfig see = DialogButton("See it", 50, 0);
  ButtonConfig yeah = DialogButton("Yeah", 127, 1);
  yeah.isDefault = true;
  ButtonConfig forget = DialogButton("Forget it", 206, 2);
  forget.isCancel = true;
  c.buttons = {see, yeah, forget};
  c.onButtonPressed = [this, k, price](int id) { BuyCar(k, price, id); };
  carPurchaseDialog_.reset(new Dialog(c));
  SetDialog(carPurchaseDialog_.get());
}

// Money is checked before the car's availability, so a shortfall bubble can appear for a car that
// is already sold. A purchase charges the price, advances the clock, makes the car owned and
// current, empties its classified slot so it cannot be bought again, and goes to the garage.
void Newspaper::BuyCar(int k, int price, int id) {
  if (id == 2) {
    HideDialog(carPurchaseDialog_.get());
    return;
  }
  if (id == 0) {
    ShowCarViewDialog(k);
    return;
  }
  if (id != 1) return;
  Career* career = GetContext().career;
  if (!career) return;
  const int bank = career->GetBankroll();
  if (bank < price) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Not enough money to buy car %d (need $%d, have $%d)", k, price,
                bank);
    HideDialog(carPurchaseDialog_.get());
    ShowShortOfMoney(price - bank);
    return;
  }
  std::vector<std::shared_ptr<Car>>& classified = career->GetClassifiedCars();
  if (k < 0 || k >= static_cast<int>(classified.size()) || !classified[k]) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car %d already sold", k);
    HideDialog(carPurchaseDialog_.get());
    return;
  }
  career->SetBankroll(bank - price);
  career->AddElapsedTicks(kCarTicks);
  std::shared_ptr<Car> car = classified[k];
  // A car seen in the view dialog keeps the paint it was shown in; an unseen one gets a random
  // paint.
  if (viewPaint_ == -1) car->SetColor(RandomPaintIndex());
  const AssetManager* assets = GetContext().assets;
  if (Game() == 1 && assets && assets->IsDos()) {
    std::mt19937* random = GetContext().random;
    // raw % 9 lies in 0 to 8, so the step is -5 to 3. For example, 7 gives 2.
    const int step = static_cast<int>((random ? (*random)() : 0) % 9) - 5;
    car->SetTuneOffset(hmrace::TuneOffsetFromStep(step));
  }
  career->AddOwnedCar(car);
  career->SetCurrentCar(car);
  classified[k].reset();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Bought car %d (%s) for $%d, bankroll now $%d, owned cars: %zu",
              k, car->GetModelRef().name.c_str(), price, career->GetBankroll(),
              career->GetOwnedCars().size());
  HideDialog(carPurchaseDialog_.get());
  if (GetContext().setScene) GetContext().setScene(SCENE_GARAGE);
}

// The paint is drawn once per ad click and kept for later views and the purchase. The purchase
// dialog is hidden while the car is shown. Closing this view reopens the purchase dialog for the
// same ad.
void Newspaper::ShowCarViewDialog(int k) {
  if (k < 0 || k >= static_cast<int>(carAds_.size())) return;
  if (carPurchaseDialog_) carPurchaseDialog_->Hide();
  Career* career = GetContext().career;
  if (!career || k >= static_cast<int>(career->GetClassifiedCars().size())) return;
  const std::shared_ptr<Car> car = career->GetClassifiedCars()[k];
  if (!car) return;
  if (viewPaint_ == -1) {
    viewPaint_ = RandomPaintIndex();
    car->SetColor(viewPaint_);
  }
  AssetManager* assets = GetContext().assets;
  const ArtSource art = GetContext().Art();
  const bool dosArt = art != ART_AMIGA;
  const CarModel model = car->GetModel();
  const CarModelPictures pictures(assets, model);
  Bitmap* body = pictures.GetSprite(model.bodySprite, GetPaintRamp(car->GetColor()));
  SDL_Rect wheelSrc{0, 0, 0, 0};
  SDL_Point wheelSize{0, 0};
  Bitmap* wheel = pictures.GetWheelFrame(car->GetTireClass(), 1, &wheelSrc, &wheelSize);

  DialogConfig c;
  c.font = assets ? assets->GetMainFont() : nullptr;
  c.rect = dosArt ? SDL_Rect{0, 65, 320, 70} : SDL_Rect{0, 63, 320, 82};
  const SDL_Color hudBack = hud ? hud->GetBackgroundColor() : kBlack;
  SDL_Color fill = hudBack;
  if (dosArt) {
    constexpr int kSecondDosPaintColors[] = {5, 8, 2, 2, 12, 8};
    const int paint = car->GetColor();
    // On second-game DOS art, paints 0 to 5 pick their fill from the table. Any other case uses
    // palette colour 3.
    fill = art == ART_DOS_SECOND && paint >= 0 && paint <= 5 ? GamePaletteColor(kSecondDosPaintColors[paint])
                                                             : GamePaletteColor(3);
  }
  c.fillColor = fill;
  c.outlineColor = fill;
  c.boxes = {c.rect};
  const int baseline = dosArt ? 134 : 135;
  if (dosArt) {
    // On DOS art, a 10-pixel band in the HUD colour sits under the title at y=135, drawn at the
    // lowest layer.
    viewBand_ = std::make_unique<Bitmap>(320, 10, 32);
    if (SDL_Surface* s = viewBand_->GetSurface()) {
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, hudBack.r, hudBack.g, hudBack.b, 255));
      viewBand_->UpdateTexture();
    }
    c.drawables["band"] = {viewBand_.get(), {0, 135, 320, 10}, -2, {0, 0, 0, 0}};
  }
  if (body && body->GetSurface()) {
    const int w = body->GetSurface()->w;
    const int h = body->GetSurface()->h;
    // DOS art centres the body and rounds x down to a multiple of 8: for w=100, (110+4)/8*8 = 112.
    // Amiga art uses 16-pixel columns: (100+12)/16 = 7, (20-7)/2 = 6, and 16*6+2 = 98.
    const int x = dosArt ? ((320 - w) / 2 + 4) / 8 * 8 : 16 * ((20 - (w + 12) / 16) / 2) + 2;
    const int y = dosArt ? baseline - h + 1 : baseline - h - 1;
    c.drawables["car_body"] = {body, {x, y, w, h}, 1, {0, 0, 0, 0}};
    int shadowY = baseline - 5;
    if (wheel) {
      // Both wheels share layout[12] as their y offset. Their x offsets are layout[0] for the rear
      // and layout[1] for the front.
      const int wy = y + model.layout[12];
      c.drawables["rear_wheel"] = {wheel, {x + model.layout[0], wy, wheelSize.x, wheelSize.y}, 0, wheelSrc};
      c.drawables["front_wheel"] = {wheel, {x + model.layout[1], wy, wheelSize.x, wheelSize.y}, 0, wheelSrc};
      // On DOS art, the shadow follows the wheel bottoms; otherwise it stays 5 pixels above the
      // baseline.
      if (dosArt) shadowY = wy + wheelSize.y - 3;
    }
    viewShadow_ = std::make_unique<CarShadow>(w);
    c.drawables["shadow"] = {viewShadow_.get(), {x, shadowY, w, 4}, -1, {0, 0, 0, 0}};
  }
  const PartMetadata_t& ad = carAds_[k].ad;
  c.texts = {{{0, 136, 320, 10}, ad.header, hud ? hud->GetTextColor() : kWhite, true}};
  c.onClose = [this, k] {
    HideDialog(carViewDialog_.get());
    ShowCarPurchaseDialog(k);
  };
  carViewDialog_.reset(new Dialog(c));
  SetDialog(carViewDialog_.get());
}

// The buttons are: 0 "Yeah" (the default) and 1 "Forget it" (the cancel).
void Newspaper::ShowPartPurchaseDialog(int k) {
  if (k < 0 || k >= static_cast<int>(partAds_.size())) return;
  const AssetManager* assets = GetContext().assets;
  const PartMetadata_t& ad = partAds_[k];
  const int price = ad.price;
  DialogConfig c = PurchaseConfig(assets ? assets->GetMainFont() : nullptr,
                                  ad.header.empty() ? "Unknown Part" : ad.header, price);
  ButtonConfig yeah = DialogButton("Yeah", 88, 0);
  yeah.isDefault = true;
  ButtonConfig forget = DialogButton("Forget it", 166, 1);
  forget.isCancel = true;
  c.buttons = {yeah, forget};
  c.onButtonPressed = [this, k, price](int id) { BuyPart(k, price, id); };
  partPurchaseDialog_.reset(new Dialog(c));
  SetDialog(partPurchaseDialog_.get());
}

// Only id 0 with both a career and assets can buy; any other path just closes the dialog. A
// shortfall closes it and shows the bubble instead.
void Newspaper::BuyPart(int k, int price, int id) {
  Career* career = GetContext().career;
  AssetManager* assets = GetContext().assets;
  if (id == 0 && career && assets) {
    const int bank = career->GetBankroll();
    if (bank < price) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Not enough money to buy part %d (need $%d, have $%d)", k,
                  price, bank);
      HideDialog(partPurchaseDialog_.get());
      ShowShortOfMoney(price - bank);
      return;
    }
    // The index must fit both the slot table and the loaded ads. If it does not, nothing is
    // charged and the dialog simply closes.
    if (k >= 0 && k < GetPartAdSlotCount(*assets) && k < static_cast<int>(partAds_.size())) {
      career->SetBankroll(bank - price);
      career->AddElapsedTicks(kPartTicks);
      const std::string name = partAds_[k].header.empty() ? "Unknown Part" : partAds_[k].header;
      const PartAdSlot& slot = GetPartAdSlots(*assets)[k];
      // Engines go to the spare engines. The other categories are built per kind and added through
      // the matching Career method.
      if (slot.category == PART_ENGINE) {
        EnginePart engine(slot.engineKind, 0, price, slot.make, slot.engineKind);
        engine.name = name;
        career->AddSpareEngine(engine);
      } else {
        Part part;
        void (Career::*add)(const Part&) = nullptr;
        switch (slot.category) {
          case PART_TRANSMISSION:
            part = MakeTransmissionPart(slot.transmissionKind);
            add = &Career::AddSpareTransmission;
            break;
          case PART_CARBURETOR:
            part = MakeCarburetorPart(slot.carburetorKind);
            add = &Career::AddSpareCarburetor;
            break;
          case PART_MANIFOLD:
            part = MakeManifoldPart(slot.manifoldKind, slot.make);
            add = &Career::AddSpareManifold;
            break;
          case PART_TIRES:
            part = Part(0, price, slot.make, TireCodeForKind(slot.tireKind), slot.tireKind);
            add = &Career::AddSpareTires;
            break;
          // Categories without an add method are pushed straight onto the career's spare list for
          // that category.
          default:
            part = Part(slot.category, slot.otherKind, slot.make);
            break;
        }
        // The ad's price is what the part cost, whatever the maker's list price.
        part.cost = price;
        part.name = name;
        if (add) {
          (career->*add)(part);
        } else {
          career->GetSpareList(static_cast<PartCategory>(slot.category)).push_back(part);
        }
      }
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Bought part %d (%s) for $%d, bankroll now $%d", k,
                  name.c_str(), price, career->GetBankroll());
    }
  }
  HideDialog(partPurchaseDialog_.get());
}
