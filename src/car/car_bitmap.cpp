/*
 * Builds and draws a car from layered pictures. These are the body in its paint ramp, an optional
 * chopped-roof overlay, bumper overlays, the hood, gas cap, hubs, wheels, shadow, driver face and
 * sticker. Load fetches every picture and the model's layout table, whose entries are pixel
 * offsets from the body's top-left corner. PlaceParts and UpdateLayout recompute each part's place
 * from the body's rectangle whenever the body moves or changes. Roof, bumper and paint changes
 * rebuild the body picture and stamp overlays onto it. A fresh body copy loses earlier stamps, so
 * each rebuild reapplies the ones that still hold.
 */
#include "car/car_bitmap.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "car/car_pictures.h"
#include "career/car_set_def.h"
#include "career/paint_ramps.h"
#include "data/asset_manager.h"
#include "data/custom_sticker.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/art_source.h"
#include "data/formats/car_sprites.h"
#include "data/formats/dos_asset_maps.h"
#include "gfx/sdl_globals.h"

namespace {

// The wheels step one frame per this many ms of game time in the garage's drive-in.
constexpr uint64_t kWheelStepMs = 54;
// The wheel size used for layout when no wheel frames are loaded.
constexpr int kDefaultWheelSize = 31;
constexpr float kStickerWipeSeconds = 0.5f;
constexpr int kBrushWidth = 5;
constexpr int kBrushHeight = 25;
// The first game's DOS library picture of a car's shadow.
constexpr int kDosShadowPicture = 181;

// The DOS library pictures of the stock stickers 0..7.
constexpr int kDosStickerPictures[8] = {193, 192, 191, 190, 189, 188, 186, 187};

// For each column of the surface, the first row from the top holding a pixel with non-zero alpha, or
// the surface's height when the column has none. Any pixel format: a colour-keyed or paletted picture
// (a face from the drivers folder) counts its key colour as transparent.
std::vector<int> TopOpaqueRows(SDL_Surface* surface) {
  if (!surface || surface->w < 1 || surface->h < 1) return {};
  // Converting to ARGB8888 lets one test on the top byte read alpha whatever the source format;
  // the copy is freed below.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return {};
  // Columns start at the height, meaning no opaque pixel. Rows are scanned from the bottom up, so
  // the last hit in each column is its topmost opaque row.
  std::vector<int> tops(static_cast<size_t>(argb->w), argb->h);
  SDL_LockSurface(argb);
  for (int y = argb->h - 1; y >= 0; --y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      if (row[x] >> 24) tops[static_cast<size_t>(x)] = y;
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return tops;
}

int FloorDiv2(int v) {
  // Rounds toward minus infinity: 5 gives 2 and -5 gives -3, where a plain -5 / 2 would give -2.
  return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

}  // namespace

CarBitmap::CarBitmap(const SceneContext& context, std::shared_ptr<Car> car, const DriverProfile* driver,
                     int paint)
    : context_(context), shadow_(car ? car->GetModelRef().bodyWidth : 0), paint_(paint) {
  Load(std::move(car), driver, paint);
}

Bitmap* CarBitmap::Sprite(int sprite, const std::vector<uint16_t>& ramp) const {
  if (!car_) return nullptr;
  // The ramp recolours the sprite to the paint; without a car there is no sprite.
  return CarModelPictures(context_.assets, car_->GetModelRef()).GetSprite(sprite, ramp);
}

void CarBitmap::ReplaceBody(const Bitmap& picture) {
  // The body keeps its place and its visibility across the swap; only the picture changes.
  const SDL_Rect old = body_.GetRect();
  const bool visible = body_.IsVisible();
  body_ = picture;
  body_.SetPosition(old.x, old.y);
  body_.SetVisible(visible);
}

void CarBitmap::Load(std::shared_ptr<Car> car, const DriverProfile* driver, int paint) {
  car_ = std::move(car);
  paint_ = paint;
  // Without a car a default model supplies the layout, and each later step that needs the car
  // skips.
  const CarModel model = car_ ? car_->GetModel() : CarModel();
  layout_ = model.layout;
  const std::vector<uint16_t> ramp = GetPaintRamp(paint);

  if (Bitmap* picture = Sprite(model.bodySprite, ramp)) {
    ReplaceBody(*picture);
    body_.SetVisible(true);
  }
  // The chopped body is positioned from the body's rectangle, so it has to load after the body
  // picture.
  if (model.choppedSprite >= 0) LoadChoppedBody(model, ramp);
  if (model.rearBumperSprite >= 0 || model.frontBumperSprite >= 0) LoadBumpers(model, ramp);

  shadow_.SetSize(model.bodyWidth, 4);
  shadow_.SetVisible(true);
  LoadDriverFace(driver);

  const CarModelPictures pictures(context_.assets, model);
  if (Bitmap* hub = car_ ? pictures.GetHubSprite(ramp) : nullptr) {
    hubA_ = *hub;
    hubB_ = *hub;
    hubA_.SetVisible(!model.usesSetArt);
    hubB_.SetVisible(!model.usesSetArt);
  }
  if (car_) pictures.LoadWheels(car_->GetTireClass(), wheels_);
  Bitmap* hood = Sprite(model.hoodSprite, ramp);
  if (hood) hood_ = *hood;
  hood_.SetVisible(hood != nullptr);
  LoadGasCap(model, ramp);
  LoadDecal(model);

  // These run only once every picture is in place, so the parts are positioned against the final
  // body and layout.
  PointAtCurrentBody();
  UpdateLayout();
  PlaceParts();
}

void CarBitmap::LoadChoppedBody(const CarModel& model, const std::vector<uint16_t>& ramp) {
  Bitmap* picture = Sprite(model.choppedSprite, ramp);
  if (!picture) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to load chopped body asset");
    return;
  }
  const SDL_Rect b = body_.GetRect();
  choppedBody_ = *picture;
  // The overlay sits layout_[4] pixels to the right of the body's left edge, on the same row.
  choppedBody_.SetPosition(b.x + layout_[4], b.y);
  roofChopped_ = car_->IsRoofChopped();
  choppedBody_.SetVisible(roofChopped_);
  // The overlay's transparent pixels cut the body's own roof away.
  if (roofChopped_) body_.ApplyBumperOverlay(&choppedBody_, layout_[4], 0);
  const SDL_Rect c = choppedBody_.GetRect();
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "Loaded chopped body: %dx%d at (%d,%d) [offset=%d], visible=%d",
               c.w, c.h, c.x, c.y, layout_[4], roofChopped_ ? 1 : 0);
}

void CarBitmap::LoadBumpers(const CarModel& model, const std::vector<uint16_t>& ramp) {
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "Loading bumper overlays for car %d: rear=%d, front=%d",
               model.modelId, model.rearBumperSprite, model.frontBumperSprite);
  if (model.rearBumperSprite < 0) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car has no rear bumper to strip");
  } else if (Bitmap* rear = Sprite(model.rearBumperSprite, ramp)) {
    rearBumperOverlay_ = *rear;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loaded rear bumper overlay: %dx%d", rear->GetRect().w,
                rear->GetRect().h);
  }
  if (model.frontBumperSprite >= 0) {
    if (Bitmap* front = Sprite(model.frontBumperSprite, ramp)) {
      frontBumperOverlay_ = *front;
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loaded front bumper overlay: %dx%d", front->GetRect().w,
                  front->GetRect().h);
    }
  }
  // The car keeps one stripped state for both bumpers.
  const bool stripped = car_->IsFrontBumperStripped() && car_->IsRearBumperStripped();
  frontBumperStripped_ = stripped;
  rearBumperStripped_ = stripped;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Car bumpers stripped status on load: %s",
              stripped ? "YES" : "NO");
  // Stamping happens only when the model has the bumper and its overlay loaded; the flags stay set
  // even if it does not.
  if (frontBumperStripped_ && model.frontBumperSprite >= 0 && frontBumperOverlay_.GetSurface()) {
    StampFrontBumper(body_);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Applied front bumper overlay on load");
  }
  if (rearBumperStripped_ && model.rearBumperSprite >= 0 && rearBumperOverlay_.GetSurface()) {
    StampRearBumper(body_);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Applied rear bumper overlay on load");
  }
}

void CarBitmap::LoadDriverFace(const DriverProfile* driver) {
  if (!driver) return;
  if (!driver->customFacePath.empty()) {
    // A custom face file replaces the opponent face.
    driverFace_.LoadBitmap(driver->customFacePath);
    driverFace_.SetVisible(true);
    return;
  }
  if (Bitmap* face = GetOpponentFaceBitmap(context_.assets, *driver)) {
    driverFace_ = *face;
    driverFace_.SetVisible(true);
  }
}

void CarBitmap::LoadGasCap(const CarModel& model, const std::vector<uint16_t>& ramp) {
  if (!car_ || !context_.assets) return;
  const CarModelPictures pictures(context_.assets, model);
  const int game = pictures.SetGame();
  // The gas cap's library picture differs between the two games.
  const int lib = game == 0 ? 308 : 123;
  const CarSetDef* set = FindCarSetDef(model.carSet);
  Bitmap* cap = nullptr;
  // Set art, or DOS art for a set marked dosArt 1, goes through the DOS asset map. Mapped values
  // of 1000 and above name set sprites offset by 1000; any lower value leaves no cap.
  if (model.usesSetArt || (IsDosArt() && set && set->dosArt == 1)) {
    const int dos = game == 0 ? MapHm1AssetToDos(lib) : MapHm2AssetToDos(lib);
    if (dos >= 1000) cap = pictures.GetSetSprite(dos - 1000, ramp);
  } else {
    cap = context_.assets->GetPaletteVariant(context_.assets->GetLibP(game), Asset{0, 1, lib, game}, ramp);
  }
  if (cap) gasCap_ = *cap;
  // The cap is loaded hidden.
  gasCap_.SetVisible(false);
}

void CarBitmap::LoadDecal(const CarModel& model) {
  customDecal_.SetVisible(false);
  if (!car_) return;
  const int sticker = car_->GetDecal();
  AssetManager* assets = context_.assets;
  const CarModelPictures pictures(assets, model);
  // Sticker 18 is a custom file named by the car. It shows only when it loads and fits within
  // kCustomStickerMaxWidth by kCustomStickerMaxHeight.
  if (sticker == 18) {
    decal_.SetVisible(false);
    if (car_->GetCustomDecalPath().empty() || !assets) return;
    const std::optional<std::filesystem::path> file =
        ResolveCustomSticker(assets->GetDataPath(), car_->GetCustomDecalPath());
    if (!file) return;
    customDecal_.LoadBitmap(file->string());
    const SDL_Rect size = customDecal_.GetRect();
    customDecal_.SetVisible(customDecal_.GetSurface() != nullptr && size.w <= kCustomStickerMaxWidth &&
                            size.h <= kCustomStickerMaxHeight);
    return;
  }
  // Stickers 8..15 select the asset manager's DOS decals 0..7 and draw through customDecal_.
  if (sticker >= 8 && sticker <= 15) {
    decal_.SetVisible(false);
    Bitmap* dos = assets ? assets->GetDosDecal(sticker - 8) : nullptr;
    if (dos && dos->GetSurface()) {
      customDecal_.LoadFromSurface(dos->GetSurface());
      customDecal_.SetVisible(true);
    }
    return;
  }
  // Stock stickers 0..7 come from separate DOS pictures for first-game set art or first-game DOS
  // art, and not from the sheet.
  const bool dosStickers = (model.usesSetArt && pictures.SetGame() == 0) || IsFirstGameDosArt();
  if (sticker >= 0 && sticker <= 7 && dosStickers) {
    decal_.SetVisible(false);
    const int picture = kDosStickerPictures[sticker];
    Bitmap* dos = model.usesSetArt ? pictures.GetSetSprite(picture, {})
                                   : (assets ? assets->GetDosPaletteVariant(picture, {}, false) : nullptr);
    if (dos && dos->GetSurface()) {
      customDecal_.LoadFromSurface(dos->GetSurface());
      customDecal_.SetVisible(true);
    }
    return;
  }
  // Sticker 17 hides both sticker layers.
  if (sticker == 17) {
    decal_.SetVisible(false);
    return;
  }
  auto* sheet = dynamic_cast<AnimatedBitmap*>(assets ? assets->GetCarDecals() : nullptr);
  if (sheet) {
    decal_ = *sheet;
    decal_.SetVisible(true);
  }
  // Only 0..7 name a cell of the sheet; 16 is "no sticker".
  if (sticker >= 0 && sticker <= 7) {
    // SelectCell gets sticker / 4 and sticker % 4: sticker 6 gives 1 and 2.
    decal_.SelectCell(sticker / 4, sticker % 4);
  } else {
    decal_.SetVisible(false);
  }
}

void CarBitmap::StampFrontBumper(Bitmap& target) {
  // The front overlay lands at layout_[8], layout_[9] in the target's own coordinates.
  target.ApplyBumperOverlay(&frontBumperOverlay_, layout_[8], layout_[9]);
}

void CarBitmap::StampRearBumper(Bitmap& target) {
  // The rear overlay lands at the left edge, layout_[7] rows down.
  target.ApplyBumperOverlay(&rearBumperOverlay_, 0, layout_[7]);
}

void CarBitmap::SetPosition(int x, int y) {
  body_.SetPosition(x, y);
  // The chopped overlay follows the body at its layout_[4] offset, as in LoadChoppedBody.
  choppedBody_.SetPosition(x + layout_[4], y);
  PlaceParts();
}

void CarBitmap::PlaceParts() {
  const SDL_Rect b = body_.GetRect();
  // The drop keeps the face's pixels under the body outline, and the nudge offsets are added on
  // top.
  driverFace_.SetPosition(b.x + layout_[2] + faceOffsetX_, b.y + GetDriverFaceDrop() + faceOffsetY_);
  decal_.SetPosition(b.x + layout_[10], b.y + layout_[11]);
  customDecal_.SetPosition(b.x + layout_[10], b.y + layout_[11]);
  hood_.SetPosition(b.x + layout_[5], b.y + layout_[6]);
  gasCap_.SetPosition(b.x + layout_[13], b.y + layout_[14]);
  hubA_.SetPosition(b.x + layout_[0], b.y + layout_[12]);
  hubB_.SetPosition(b.x + layout_[1], b.y + layout_[12]);
  UpdateLayout();
}

void CarBitmap::UpdateLayout() {
  const SDL_Rect b = body_.GetRect();
  // wheelDrop_ lowers both wheels together from the layout's wheel row.
  const int wheelTop = b.y + layout_[12] + wheelDrop_;
  const int w = wheels_.HasFrames() ? wheels_.GetFrameWidth() : kDefaultWheelSize;
  const int h = wheels_.HasFrames() ? wheels_.GetFrameHeight() : kDefaultWheelSize;
  wheelRectA_ = {b.x + layout_[0], wheelTop, w, h};
  wheelRectB_ = {b.x + layout_[1], wheelTop, w, h};
  // The plain shadow sits three rows above the wheels' bottom edge.
  shadow_.SetPosition(b.x, wheelTop + h - 3);
  if (dosShadow_ && body_.GetSurface()) {
    // The DOS shadow starts under the body's leftmost pixel, six rows above its bottom.
    const std::vector<int> tops = TopOpaqueRows(body_.GetSurface());
    int column = 0;
    // The first column with any opaque pixel is the body's leftmost; a body with none keeps column
    // 0.
    for (size_t x = 0; x < tops.size(); ++x) {
      if (tops[x] < body_.GetSurface()->h) {
        column = static_cast<int>(x);
        break;
      }
    }
    shadow_.SetPosition(b.x + column, b.y + body_.GetSurface()->h - 6);
  }
  gasCap_.SetPosition(b.x + layout_[13], b.y + layout_[14]);
}

int CarBitmap::GetDriverFaceDrop() const {
  SDL_Surface* face = driverFace_.GetSurface();
  SDL_Surface* body = body_.GetSurface();
  // By default the face's bottom row lands at layout_[3].
  int drop = layout_[3] - (face ? face->h : 0);
  if (!face || !body) return drop;
  const std::vector<int> bodyTops = TopOpaqueRows(body);
  const std::vector<int> faceTops = TopOpaqueRows(face);
  for (size_t i = 0; i < faceTops.size(); ++i) {
    // Face column i lies over body column i + layout_[2]. Columns past the body, or columns with
    // no opaque face pixel, are skipped. Example: body top 12 and face top 3 in one column need a
    // drop of at least 9.
    const size_t column = i + layout_[2];
    if (column >= bodyTops.size() || faceTops[i] >= face->h) continue;
    // No face pixel may stand above the body's outline in its column.
    drop = std::max(drop, bodyTops[column] - faceTops[i]);
  }
  return drop;
}

std::pair<int, int> CarBitmap::GetDriverFaceOffset() const {
  return {layout_[2] + faceOffsetX_, GetDriverFaceDrop() + faceOffsetY_};
}

void CarBitmap::NudgeDriverFace(int dx, int dy) {
  faceOffsetX_ += dx;
  faceOffsetY_ += dy;
  PlaceParts();
}

void CarBitmap::SetWheelFrame(int tick) {
  // The wheel frame advances every second tick; FloorDiv2 keeps the step even across negative
  // ticks.
  wheels_.SetFrame(FloorDiv2(tick));
}

void CarBitmap::AnimateWheels(int x, int y, bool spinning, bool reverse) {
  if (!wheels_.HasFrames()) return;
  if (spinning) {
    const uint64_t now = context_.Now();
    // now > lastWheelStep_ keeps a clock that went backwards from wrapping the unsigned difference
    // into a huge step.
    if (now > lastWheelStep_ && now - lastWheelStep_ > kWheelStepMs) {
      const int count = wheels_.GetFrameCount();
      // Reverse adds count - 1 to stay non-negative: frame 0 of 8 goes to 7.
      wheelAnimFrame_ = reverse ? (count + wheelAnimFrame_ - 1) % count : (wheelAnimFrame_ + 1) % count;
      lastWheelStep_ = now;
    }
    wheels_.SetFrame(wheelAnimFrame_);
  } else {
    // Standing wheels show frame 0, while wheelAnimFrame_ is kept for the next spin.
    wheels_.SetFrame(0);
  }
  wheels_.DrawAt(x, y);
}

void CarBitmap::ReloadWheels(int tireClass) {
  if (!car_) return;
  CarModelPictures(context_.assets, car_->GetModelRef()).LoadWheels(tireClass, wheels_);
  UpdateLayout();
}

void CarBitmap::ShowHubs(bool show) {
  hubA_.SetVisible(show);
  hubB_.SetVisible(show);
}

void CarBitmap::OffsetShadow(int dy) {
  const SDL_Rect r = shadow_.GetRect();
  shadow_.SetPosition(r.x, r.y + dy);
}

void CarBitmap::SetWheelDrop(int drop) {
  wheelDrop_ = drop;
  UpdateLayout();
}

void CarBitmap::UseDosShadow() {
  // Only first-game DOS art has a DOS shadow; with any other art this turns it off.
  dosShadow_ = IsFirstGameDosArt();
  UpdateLayout();
}

void CarBitmap::MoveBody(int x, int y) {
  // Moves the body currentBody_ points at; UpdateLayout then places the wheels, shadow and cap
  // from body_'s rectangle.
  currentBody_->SetPosition(x, y);
  UpdateLayout();
}

void CarBitmap::ToggleChoppedBody() {
  // Flips the flag only; unlike ChopRoof and RestoreRoof, it leaves the car's state and the body's
  // stamps alone.
  roofChopped_ = !roofChopped_;
  const SDL_Rect b = body_.GetRect();
  currentBody_->SetPosition(b.x, b.y);
  currentBody_->SetVisible(true);
}

void CarBitmap::Draw() {
  // Parts draw back to front, so the body covers the face below its outline and the overlays go on
  // top of the body.
  driverFace_.Draw();
  if (shadow_.IsVisible()) {
    // The DOS shadow picture is drawn at its own size at the shadow's place; without it, the plain
    // shadow rectangle is drawn.
    Bitmap* dos = dosShadow_ && context_.assets
                      ? context_.assets->GetDosPaletteVariant(kDosShadowPicture, {}, false)
                      : nullptr;
    if (dos && dos->GetSurface()) {
      const SDL_Rect s = shadow_.GetRect();
      const SDL_Rect dst{s.x, s.y, dos->GetSurface()->w, dos->GetSurface()->h};
      dos->DrawRegion(dos->GetSurfaceRect(), &dst);
    } else {
      shadow_.Draw();
    }
  }
  if (hubA_.IsVisible()) {
    hubA_.Draw();
    hubB_.Draw();
  }
  if (wheelsVisible_) {
    wheels_.DrawAt(wheelRectB_.x, wheelRectB_.y);
    wheels_.DrawAt(wheelRectA_.x, wheelRectA_.y);
  }
  body_.Draw();
  if (roofChopped_) choppedBody_.Draw();
  gasCap_.Draw();
  // Only a big V8 shows through the hood.
  if (car_ && car_->GetEngineType() % 3 == 2) hood_.Draw();
  // While the wipe runs, the sticker is drawn only by DrawStickerWipe.
  if (stickerWipeActive_) {
    DrawStickerWipe();
  } else {
    decal_.Draw();
    customDecal_.Draw();
  }
}

// --- Body changes ---

void CarBitmap::ChopRoof() {
  if (!car_ || roofChopped_) return;
  // The roof state changes on the car only when the model has a chopped sprite.
  if (!HasChoppedRoofSprite(car_->GetModelRef().modelId)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "This car cannot have its roof chopped");
    return;
  }
  roofChopped_ = true;
  car_->SetRoofChopped(true);
  if (choppedBody_.GetSurface()) body_.ApplyBumperOverlay(&choppedBody_, layout_[4], 0);
  choppedBody_.SetVisible(true);
  PlaceParts();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
              "Roof chopped - masked original roof and showing chopped overlay");
}

void CarBitmap::RestoreRoof() {
  if (!car_ || !roofChopped_) return;
  roofChopped_ = false;
  car_->SetRoofChopped(false);
  // Undoing the cut needs a fresh body picture, and the stripped bumpers are stamped back onto it
  // because the fresh copy has them.
  if (Bitmap* picture = Sprite(car_->GetModelRef().bodySprite, GetPaintRamp(paint_))) {
    ReplaceBody(*picture);
    if (frontBumperStripped_ && frontBumperOverlay_.GetSurface()) StampFrontBumper(body_);
    if (rearBumperStripped_ && rearBumperOverlay_.GetSurface()) StampRearBumper(body_);
  }
  choppedBody_.SetVisible(false);
  PlaceParts();
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Roof restored - reloaded original body and reapplied bumpers");
}

void CarBitmap::StripFrontBumper() {
  frontBumperStripped_ = true;
  // The flag is set even without a car or an overlay, so a later repaint stamps the bumper once an
  // overlay exists.
  if (!car_ || !frontBumperOverlay_.GetSurface()) return;
  StampFrontBumper(body_);
  // The car keeps one flag for both bumpers.
  car_->SetBumpersStripped(true);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Front bumper stripped");
}

void CarBitmap::StripRearBumper() {
  rearBumperStripped_ = true;
  if (car_ && rearBumperOverlay_.GetSurface()) {
    StampRearBumper(body_);
    car_->SetBumpersStripped(true);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Rear bumper stripped");
  } else if (!rearBumperOverlay_.GetSurface()) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Cannot strip rear bumper: No rear bumper overlay loaded (car may not have one)");
  }
}

void CarBitmap::ReloadBody() {
  if (car_) {
    if (Bitmap* picture = Sprite(car_->GetModelRef().bodySprite, GetPaintRamp(paint_))) {
      ReplaceBody(*picture);
      // A fresh body loses the roof cut, so it is applied again; RestoreFrontBumper and
      // RestoreRearBumper restamp the bumpers.
      if (roofChopped_ && choppedBody_.GetSurface()) body_.ApplyBumperOverlay(&choppedBody_, layout_[4], 0);
    }
  }
  PointAtCurrentBody();
}

void CarBitmap::RestoreFrontBumper() {
  frontBumperStripped_ = false;
  if (!car_) return;
  ReloadBody();
  // The car's shared bumper flag clears only once neither bumper is stripped.
  if (!rearBumperStripped_) car_->SetBumpersStripped(false);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Front bumper restored");
  // The other bumper, if still stripped, is stamped again on the fresh body.
  if (rearBumperStripped_ && rearBumperOverlay_.GetSurface()) StampRearBumper(body_);
  UpdateLayout();
}

void CarBitmap::RestoreRearBumper() {
  rearBumperStripped_ = false;
  if (!car_) return;
  ReloadBody();
  if (!frontBumperStripped_) car_->SetBumpersStripped(false);
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Rear bumper restored");
  if (frontBumperStripped_ && frontBumperOverlay_.GetSurface()) StampFrontBumper(body_);
  UpdateLayout();
}

void CarBitmap::Repaint(int paint) {
  paint_ = paint;
  if (!car_) return;
  const std::vector<uint16_t> ramp = GetPaintRamp(paint);
  const CarModel& model = car_->GetModelRef();
  // The rectangle is read before the swap; the chopped overlay is placed from it.
  const SDL_Rect b = body_.GetRect();
  if (Bitmap* picture = Sprite(model.bodySprite, ramp)) ReplaceBody(*picture);
  if (model.choppedSprite >= 0) {
    if (Bitmap* chopped = Sprite(model.choppedSprite, ramp)) {
      choppedBody_ = *chopped;
      choppedBody_.SetPosition(b.x + layout_[4], b.y);
      choppedBody_.SetVisible(roofChopped_);
      if (roofChopped_) body_.ApplyBumperOverlay(&choppedBody_, layout_[4], 0);
    }
  }
  if (model.rearBumperSprite >= 0) {
    if (Bitmap* rear = Sprite(model.rearBumperSprite, ramp)) rearBumperOverlay_ = *rear;
  }
  if (model.frontBumperSprite >= 0) {
    if (Bitmap* front = Sprite(model.frontBumperSprite, ramp)) frontBumperOverlay_ = *front;
  }
  // A stripped bumper stays stripped on the chopped roof's picture too.
  if (frontBumperStripped_ && frontBumperOverlay_.GetSurface()) {
    StampFrontBumper(body_);
    if (roofChopped_) StampFrontBumper(choppedBody_);
  }
  if (rearBumperStripped_ && rearBumperOverlay_.GetSurface()) {
    StampRearBumper(body_);
    if (roofChopped_) StampRearBumper(choppedBody_);
  }
  if (Bitmap* hood = Sprite(model.hoodSprite, ramp)) {
    hood_ = *hood;
    hood_.SetVisible(true);
  }
  if (Bitmap* hub = CarModelPictures(context_.assets, model).GetHubSprite(ramp)) {
    // Hub visibility survives the swap, so hubs hidden for set art or by ShowHubs stay hidden.
    const bool a = hubA_.IsVisible();
    const bool bVisible = hubB_.IsVisible();
    hubA_ = *hub;
    hubB_ = *hub;
    hubA_.SetVisible(a);
    hubB_.SetVisible(bVisible);
  }
  PointAtCurrentBody();
  UpdateLayout();
  PlaceParts();
}

// --- Sticker wipe ---

void CarBitmap::StartStickerWipe() {
  const std::vector<uint16_t> ramp = GetPaintRamp(paint_);
  // The brush uses ramp entries 0 and 8; a shorter ramp leaves the wipe off.
  if (ramp.size() <= 8) return;
  SDL_Surface* brush =
      SDL_CreateRGBSurface(0, kBrushWidth, kBrushHeight, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
  if (!brush) return;
  // Five one-pixel columns: paint shade 8, two fixed greys, shade 0, then shade 8 again.
  const Uint32 columns[kBrushWidth] = {MapRgb12(brush->format, ramp[8]),
                                       SDL_MapRGBA(brush->format, 166, 178, 176, 255),
                                       SDL_MapRGBA(brush->format, 144, 144, 145, 255),
                                       MapRgb12(brush->format, ramp[0]), MapRgb12(brush->format, ramp[8])};
  for (int x = 0; x < kBrushWidth; ++x) {
    SDL_Rect column{x, 0, 1, kBrushHeight};
    SDL_FillRect(brush, &column, columns[x]);
  }
  stickerBrush_.LoadFromSurface(brush);
  SDL_FreeSurface(brush);
  stickerBrush_.SetSize(kBrushWidth, kBrushHeight);
  stickerWipeActive_ = true;
  stickerWipeProgress_ = 0.0f;
}

void CarBitmap::UpdateStickerWipe(float dtSeconds) {
  if (!stickerWipeActive_) return;
  // Progress runs from 0 to 1 over kStickerWipeSeconds: a 16 ms frame adds 0.032.
  stickerWipeProgress_ += dtSeconds / kStickerWipeSeconds;
  if (stickerWipeProgress_ >= 1.0f) {
    stickerWipeActive_ = false;
    stickerWipeProgress_ = 0.0f;
  }
}

void CarBitmap::DrawStickerWipe() {
  const SDL_Rect b = body_.GetRect();
  const int x0 = b.x + layout_[10];
  const int y0 = b.y + layout_[11];
  // The stock sheet takes precedence while it is visible, and its current cell gives the source
  // rectangle.
  const bool stock = decal_.IsVisible();
  const Bitmap* shownDecal =
      stock ? static_cast<const Bitmap*>(&decal_) : (customDecal_.IsVisible() ? &customDecal_ : nullptr);
  if (!shownDecal) return;
  const int width = shownDecal->GetRect().w;
  const int height = shownDecal->GetRect().h;
  if (width <= 0 || height <= 0) return;
  // Example: a 40-pixel sticker at progress 0.3 shows 12 columns and puts the brush at column 12.
  const int shown = std::min(static_cast<int>(static_cast<float>(width) * stickerWipeProgress_), width);
  if (shown > 0) {
    const SDL_Rect dst{x0, y0, shown, height};
    if (stock) {
      const SDL_Rect cell = decal_.GetCurrentFrameRect();
      decal_.DrawRegion(SDL_Rect{cell.x, cell.y, shown, cell.h}, &dst);
    } else {
      customDecal_.DrawRegion(SDL_Rect{0, 0, shown, height}, &dst);
    }
  }
  // Once the whole sticker shows, the brush is no longer drawn.
  if (shown < width) {
    stickerBrush_.SetPosition(x0 + shown, y0);
    stickerBrush_.Draw();
  }
}

// --- Paint utilities ---

SDL_Surface* MakePaintSwatch(int paint, int w, int h) {
  if (w < 1 || h < 1) return nullptr;
  SDL_Surface* swatch = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!swatch) return nullptr;
  SDL_FillRect(swatch, nullptr, SDL_MapRGBA(swatch->format, 255, 255, 255, 255));
  const std::vector<uint16_t> ramp = GetPaintRamp(paint);
  // Columns 1..w-2 hold shades 1..8 from left to right inside a one-pixel white border. Example: w
  // 18 runs i from 0 to 15 with shade i * 8 / 16 + 1, so i 0 is shade 1 and i 15 is shade 8.
  for (int i = 0; i <= w - 3; ++i) {
    const int shade = std::min(i * 8 / (w - 2) + 1, 8);
    // A shade the ramp lacks leaves its column white.
    if (static_cast<size_t>(shade) >= ramp.size()) continue;
    const HmLibColor c = AmigaColorToLibColor(ramp[static_cast<size_t>(shade)]);
    SDL_Rect column{i + 1, 1, 1, h - 2};
    SDL_FillRect(swatch, &column, SDL_MapRGBA(swatch->format, c.r, c.g, c.b, 255));
  }
  return swatch;
}

uint32_t MapRgb12(const SDL_PixelFormat* format, uint16_t rgb12) {
  // Each 4-bit channel scales to 8 bits by 17, so 0xF becomes 255 and 0x8 becomes 136.
  const auto channel = [rgb12](int shift) { return static_cast<Uint8>(((rgb12 >> shift) & 0xF) * 17); };
  return SDL_MapRGBA(format, channel(8), channel(4), channel(0), 255);
}
