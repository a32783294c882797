// The garage's sticker shop: the game's decals, the DOS decals and the player's own PNG stickers.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "car/car_bitmap.h"
#include "career/car.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "data/custom_sticker.h"
#include "data/picture_folder.h"
#include "garage/garage.h"
#include "garage/stickers.h"
#include "ui/hud.h"

namespace fs = std::filesystem;

namespace {

// Bankroll charged per sticker; BuySticker refuses the sale when the bankroll is below it.
constexpr int kStickerPrice = 5;
// Ticks added to the career's elapsed time for each sticker applied.
constexpr int kStickerTicks = 300;
constexpr int kSfxSticker = 24;

constexpr SDL_Color kPanelFill{42, 42, 42, 255};
constexpr SDL_Color kPanelOutline{136, 136, 136, 255};

// Names for the sixteen decal numbers. Entries 0..7 name the stock decals; entries 8..15 name DOS
// decals 0..7, which BuySticker passes as decal numbers 8..15.
const char* const kStickerNames[16] = {
    "Hot Lips",  "Ranger",           "Not Bullet Proof",
    "Hot Rod",   "Destiny Can Wait", "Love Bandit",
    "Big Chief", "I'm Not A Cop",    "USA 1",
    "Eagle",     "Not 4 Sale",       "Veteran",
    "Hell",      "Hawaii",           "Banana Club",
    "Explosive",
};

// The first game's DOS library pictures of the stock decals 0..7.
constexpr int kDosStockPictures[8] = {193, 192, 191, 190, 189, 188, 186, 187};

// One of the four paging buttons at the dialog's right edge. id is what OnStickerButton receives,
// and zone is also the id of the hover zone that shows the glyph.
struct ScrollButton {
  const char* zone;
  const char* glyph;
  int id;
  SDL_Rect rect;
};
const ScrollButton kScrollButtons[] = {
    {"sticker_scroll_top", "\\", 1, {289, 11, 15, 15}},
    {"sticker_scroll_up", "[", 2, {289, 27, 15, 15}},
    {"sticker_scroll_down", "]", 3, {289, 50, 15, 15}},
    {"sticker_scroll_bottom", "^", 4, {289, 66, 15, 15}},
};

// The number after the prefix, or -1 when the id has another prefix or no plain number after it.
int IndexAfter(const std::string& id, const std::string& prefix) {
  // A prefix with nothing after it, or with more than three characters after it, is rejected.
  // Example: "decal_12" gives 12, while "decal_", "decal_1234" and "dos_3" (tried against
  // "decal_") give -1.
  if (id.compare(0, prefix.size(), prefix) != 0 || id.size() == prefix.size() ||
      id.size() > prefix.size() + 3)
    return -1;
  for (size_t i = prefix.size(); i < id.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(id[i]))) return -1;
  }
  // Every remaining character is a digit and there are at most three, so atoi reads the whole
  // number.
  return std::atoi(id.c_str() + prefix.size());
}

}  // namespace

// Turns a file name into a label: the extension is dropped, the rest is lower-cased and the first
// letter capitalised. Example: "MY_LOGO.png" becomes "My_logo"; an empty stem stays empty.
std::string CustomStickerDisplayName(const std::string& fileName) {
  std::string stem = fs::path(fileName).stem().string();
  for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!stem.empty()) stem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(stem[0])));
  return stem;
}

// Scales a w x h picture down, keeping its aspect ratio, only when it is wider or taller than a
// sticker cell. It then centres the result in the cell whose top left is (x, y). The float-to-int
// casts truncate, so a scaled side can come out a pixel short.
SDL_Rect FitStickerInCell(int w, int h, int x, int y) {
  if (w > kStickerCellW || h > kStickerCellH) {
    const float s = std::min(static_cast<float>(kStickerCellW) / static_cast<float>(w),
                             static_cast<float>(kStickerCellH) / static_cast<float>(h));
    w = static_cast<int>(static_cast<float>(w) * s);
    h = static_cast<int>(static_cast<float>(h) * s);
  }
  return SDL_Rect{x + (kStickerCellW - w) / 2, y + (kStickerCellH - h) / 2, w, h};
}

// Rebuilds both lists from scratch, so customStickers[k] and customStickerNames[k] describe the
// same file. Stops once kCustomStickerMaxCount pictures are kept, in the folder listing's order.
void Garage::LoadCustomStickers() {
  customStickers.clear();
  customStickerNames.clear();
  AssetManager* assets = GetContext().assets;
  if (!assets) return;
  const fs::path folder = assets->GetDataPath() / kCustomStickerFolder;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadCustomStickers: looking in %s", folder.string().c_str());
  const PictureFolder listing = ListPictureFolder(folder);
  if (!listing.found) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "LoadCustomStickers: directory not found");
    return;
  }
  for (const std::string& path : listing.files) {
    if (static_cast<int>(customStickers.size()) >= kCustomStickerMaxCount) break;
    // The header tells the size before anything is decoded: a huge picture is never unpacked.
    const std::optional<std::pair<int, int>> size = ReadPngSize(path);
    // When the header cannot be read, size is empty and the file still goes on to a full load and
    // the size check after it.
    if (size && (size->first > kCustomStickerMaxWidth || size->second > kCustomStickerMaxHeight)) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Skipping custom sticker %s: %dx%d exceeds 72x25 limit",
                  path.c_str(), size->first, size->second);
      continue;
    }
    const std::string name = fs::path(path).filename().string();
    auto picture = std::make_unique<Bitmap>();
    // The picture is loaded only when ResolveCustomSticker returns true. Otherwise the surface
    // stays null and the file is skipped as a failed load.
    if (ResolveCustomSticker(assets->GetDataPath(), name)) picture->LoadBitmap(path);
    SDL_Surface* s = picture->GetSurface();
    if (!s) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to load custom sticker: %s", path.c_str());
      continue;
    }
    if (s->w > kCustomStickerMaxWidth || s->h > kCustomStickerMaxHeight) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Skipping custom sticker %s: %dx%d exceeds 72x25 limit",
                  path.c_str(), s->w, s->h);
      continue;
    }
    customStickerNames.push_back(name);
    customStickers.push_back(std::move(picture));
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Loaded %zu custom stickers from data/stickers/",
              customStickers.size());
}

void Garage::ShowStickerDialog() {
  // Custom stickers are rescanned only when opening at page 0, so rebuilds for other pages keep
  // the indices in the zone ids valid. CloseStickerDialog resets the page to 0, so every fresh
  // opening rescans.
  if (stickerPage == 0) LoadCustomStickers();
  AssetManager* assets = GetContext().assets;
  Bitmap* sheet = assets ? assets->GetCarDecals() : nullptr;
  if (!sheet) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "ShowStickerDialog: DECALS bitmap not loaded");
    return;
  }
  // Flat order: stock decals 0..7, then DOS decals when present, then custom stickers.
  const int dosCount = assets->HasDosDecals() ? 8 : 0;
  const int count = 8 + dosCount + static_cast<int>(customStickers.size());
  // Two rows of four are visible, and stickerPage is the top row shown. Example: 8 + 8 + 3 = 19
  // stickers make 5 rows, so largestPage is 3 and shows rows 3 and 4; with 8 stickers it is 0.
  const int largestPage = std::max(0, (count + 3) / 4 - 2);
  stickerPage = std::clamp(stickerPage, 0, largestPage);

  DialogConfig c;
  c.font = Font();
  c.rect = SDL_Rect{23, 11, 281, 70};
  c.boxes.push_back(SDL_Rect{23, 11, 264, 70});
  c.fillColor = kPanelFill;
  c.outlineColor = kPanelOutline;
  for (int r = 0; r < 2; ++r) {
    for (int j = 0; j < 4; ++j) {
      const int i = (stickerPage + r) * 4 + j;
      if (i >= count) break;
      const SDL_Rect cell{25 + 66 * j, 13 + 33 * r, 66, 33};
      std::string id;
      std::string name;
      DialogDrawable d;
      if (i < 8) {
        id = "decal_" + std::to_string(i);
        name = kStickerNames[i];
        // The first game's DOS art has its own pictures for the stock decals. Other art cuts 55x25
        // cells from the sheet, four per row; for example, i = 5 gives {55, 25, 55, 25}.
        if (GetContext().Art() == ART_DOS_FIRST) {
          d.drawable = assets->GetDosPaletteVariant(kDosStockPictures[i], {}, false);
        } else {
          d.drawable = sheet;
          d.srcRect = SDL_Rect{(i % 4) * 55, (i / 4) * 25, 55, 25};
        }
      } else if (i < 8 + dosCount) {
        const int n = i - 8;
        id = "dos_" + std::to_string(n);
        name = kStickerNames[n + 8];
        d.drawable = assets->GetDosDecal(n);
        // A missing DOS decal leaves its cell empty and unclickable.
        if (!d.drawable) continue;
      } else {
        const int n = i - 8 - dosCount;
        id = "custom_" + std::to_string(n);
        name = CustomStickerDisplayName(customStickerNames[static_cast<size_t>(n)]);
        d.drawable = customStickers[static_cast<size_t>(n)].get();
      }
      // Only a Bitmap is drawn; a drawable of another type still gets a clickable zone but no
      // picture.
      if (const auto* picture = dynamic_cast<const Bitmap*>(d.drawable)) {
        const SDL_Rect size = d.srcRect.w > 0 ? d.srcRect : picture->GetSurfaceRect();
        d.rect = FitStickerInCell(size.w, size.h, cell.x, cell.y);
        c.drawables[id] = d;
      }
      c.zones.emplace_back(id, name, cell, true);
    }
  }
  for (const ScrollButton& s : kScrollButtons) {
    c.zones.emplace_back(s.zone, s.glyph, s.rect, true);
    ButtonConfig b;
    b.rect = s.rect;
    b.label = s.glyph;
    b.id = s.id;
    b.textColor = SDL_Color{255, 255, 255, 255};
    b.fillColor = kPanelFill;
    b.outlineColor = kPanelOutline;
    c.buttons.push_back(b);
  }
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  // largestPage is captured as it was computed for this build of the dialog.
  c.onButtonPressed = [this, largestPage](int id) { OnStickerButton(id, largestPage); };
  c.onZoneClick = [this](Zone& z) { OnStickerZone(z); };
  c.onClose = [this] { CloseStickerDialog(); };
  stickerDialog.reset(new Dialog(c));
  SetDialog(stickerDialog.get());
}

// Ids 1..4 jump to the top, step up, step down and jump to the bottom, bounded by 0 and
// largestPage. Only a real page change sets stickerDialogPending; the dialog is not rebuilt here.
void Garage::OnStickerButton(int id, int largestPage) {
  const int before = stickerPage;
  if (id == 1 && stickerPage > 0) stickerPage = 0;
  if (id == 2 && stickerPage > 0) --stickerPage;
  if (id == 3 && stickerPage < largestPage) ++stickerPage;
  if (id == 4 && stickerPage < largestPage) stickerPage = largestPage;
  if (stickerPage != before) stickerDialogPending = true;
}

void Garage::OnStickerZone(const Zone& zone) {
  const std::string& id = zone.GetId();
  // Zone ids are parsed back into BuySticker's numbering: stock decal n stays n, and DOS decal d
  // becomes d + 8.
  if (const int n = IndexAfter(id, "decal_"); n >= 0 && n < 8) return BuySticker(n, "");
  if (const int d = IndexAfter(id, "dos_"); d >= 0 && d < 8) return BuySticker(d + 8, "");
  const int c = IndexAfter(id, "custom_");
  // The index is checked against the current name list, so an id beyond it is ignored.
  if (c >= 0 && c < static_cast<int>(customStickerNames.size()))
    BuySticker(kCustomSticker, customStickerNames[static_cast<size_t>(c)]);
}

// The sale needs a car that can take a sticker, a career and enough bankroll; otherwise nothing
// changes. Stock and DOS decals pass an empty customName, which clears any custom decal path. The
// dialog closes either way.
void Garage::BuySticker(int decal, const std::string& customName) {
  const std::shared_ptr<Car> car = CurrentCar();
  Career* career = GetCareer();
  if (car && car->CanTakeSticker() && career && career->GetBankroll() >= kStickerPrice) {
    career->SetBankroll(career->GetBankroll() - kStickerPrice);
    career->AddElapsedTicks(kStickerTicks);
    car->SetDecal(decal);
    car->SetCustomDecalPath(customName);
    CarBitmap* view = GetCarBitmap(car);
    // The car's picture is reloaded with the new decal before the wipe starts.
    view->Load(car, nullptr, car->GetColor());
    view->StartStickerWipe();
    PlayEffect(kSfxSticker);
  }
  CloseStickerDialog();
}

// Resetting the page here makes the next ShowStickerDialog start at page 0 and rescan custom
// stickers.
void Garage::CloseStickerDialog() {
  stickerPage = 0;
  if (stickerDialog) stickerDialog->Hide();
  SetDialog(nullptr);
}
