// The garage's car information box and calendar.
#include "garage/car_info.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "car/car_bitmap.h"
#include "career/calendar.h"
#include "career/car.h"
#include "career/career.h"
#include "data/asset_manager.h"
#include "data/formats/car_sprites.h"
#include "garage/garage.h"
#include "gfx/sfont.h"

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// Makes 0..3 have a name; any other value, negative ones included, gives "Unknown".
const char* MakeName(int make) {
  static const char* const kNames[] = {"Chrysler", "Ford", "GM", "Custom"};
  return make >= 0 && make <= 3 ? kNames[make] : "Unknown";
}

// Each phrase starts with a space so it can follow the make name; kinds outside 0..8 get a plain
// phrase.
const char* ManifoldText(int kind) {
  static const char* const kTexts[] = {
      " 2-brl manifold.",        " 4-brl manifold.",  " dual-quad manifold.",
      " triple 2-brl manifold.", " racing manifold.", " tunnel ram.",
      " dual tunnel ram.",       " fuel injection.",  " supercharger.",
  };
  return kind >= 0 && kind <= 8 ? kTexts[kind] : " manifold.";
}

const char* CarburetorName(int kind) {
  static const char* const kNames[] = {"2-brl carb. Fits all models.", "4-brl carb. Fits all models.",
                                       "4-brl racing carb. Fits all models."};
  return kind >= 0 && kind <= 2 ? kNames[kind] : "carburetor. Fits all models.";
}

// Codes outside 0..12 get an automatic name built around the make name.
std::string TransmissionName(int code, const char* make) {
  static const char* const kNames[] = {
      "Auto Trnsmsn GM.",        "Auto Trnsmsn Ford.",      "Auto Trnsmsn Chrysler.", "Trnsmsn 3-spd GM.",
      "Trnsmsn 3-spd Ford.",     "Trnsmsn 3-spd Chrysler.", "Trnsmsn 4-spd GM.",      "Trnsmsn 4-spd Ford.",
      "Trnsmsn 4-spd Chrysler.", "Trnsmsn 4-spd Fits all.", "Racing 4-spd GM.",       "Racing 4-spd Ford.",
      "Racing 4-spd Chrysler.",
  };
  if (code >= 0 && code <= 12) return kNames[code];
  return std::string("Auto Trnsmsn ") + make + ".";
}

const char* TireName(int tireClass) {
  static const char* const kNames[] = {"Stock tires.", "Brand name tires.", "Racing slicks."};
  return tireClass >= 0 && tireClass <= 2 ? kNames[tireClass] : "Tires.";
}

// Lays out the rows of the box, each row moving y down by the row height.
class InfoRows {
 public:
  // The rows share the public y. Plain, Indented and WithWear each add one row and move y down by
  // height; Skip leaves a blank row.
  InfoRows(DialogConfig& config, SFont_Font* font, SDL_Rect box, int left, int rightEdge, int indent,
           int height)
      : c_(config),
        font_(font),
        box_(box),
        left_(left),
        right_(rightEdge),
        indent_(indent),
        height_(height) {}

  void Plain(const std::string& text) { Add({left_, y, box_.w - 16, 10}, text); }
  void Indented(const std::string& text) { Add({left_ + indent_, y, box_.w - 26, 10}, text); }
  void WithWear(const std::string& text, int wear) {
    const std::string worn = CarInfoWearText(wear);
    // Without a font the width is 0, so the wear text gets a zero-width rect at the right edge.
    const int width = font_ ? SFont_TextWidth(font_, worn.c_str()) : 0;
    DialogTextConfig t;
    // The text is right-aligned; for example right edge 271 with width 50 starts at x 221.
    t.rect = SDL_Rect{right_ - width, y, width, 10};
    t.text = worn;
    t.color = kWhite;
    c_.texts.push_back(t);
    // The wear text is pushed before Plain moves y, so it shares the name's row.
    Plain(text);
  }
  void Skip() { y += height_; }

  int y = 0;

 private:
  void Add(SDL_Rect rect, const std::string& text) {
    DialogTextConfig t;
    t.rect = rect;
    t.text = text;
    t.color = kWhite;
    c_.texts.push_back(t);
    y += height_;
  }

  // This holds a reference, so the config must outlive the rows object.
  DialogConfig& c_;
  SFont_Font* font_;
  SDL_Rect box_;
  int left_;
  int right_;
  int indent_;
  int height_;
};

void AddFirstGameRows(InfoRows& rows, const Car& car, const char* make, int makeId, bool dosFirst) {
  if (car.IsEngineFitted()) {
    const EnginePart fitted = car.GetEngine();
    // When the spec engine class is 0 or more, the displacement comes from a fresh part of the
    // car's engine type and make rather than from the fitted engine.
    const int cubicInches = car.GetSpecEngineClass() >= 0
                                ? EnginePart(car.GetEngineType(), 0, 0, makeId, 290).cubicInches
                                : fitted.cubicInches;
    const int type = car.GetEngineType();
    // Types 0, 3 and 6 read V-6; every other type reads V-8.
    const char* word = type == 0 || type == 3 || type == 6 ? "V-6" : "V-8";
    char text[64];
    std::snprintf(text, sizeof text, "%s %s engine. %d cu.in.", make, word, cubicInches);
    rows.WithWear(text, fitted.wear);
  }
  if (car.IsManifoldFitted()) rows.Indented(std::string("  ") + make + ManifoldText(car.GetManifold().kind));
  // With DOS first-game art each filled slot gets its own row; otherwise a single row covers every
  // carburettor.
  if (dosFirst) {
    for (int slot = 0; slot < 3; ++slot) {
      if (car.HasCarburetor(slot))
        rows.Indented(std::string("  ") + CarburetorName(car.GetCarburetorAt(slot).kind));
    }
  } else if (const int n = car.CountCarburetors(); n > 0) {
    // Several carburettors: the count in front and the plural on the part's word.
    std::string name = CarburetorName(car.GetCarburetor().kind);
    if (n > 1) {
      const size_t dot = name.find('.');
      // The plural goes before the first dot; for example two kind 1 carburettors read "2 - 4-brl
      // carbs. Fits all models."
      name = std::to_string(n) + " - " + name.substr(0, dot) + "s" + name.substr(dot);
    }
    rows.Indented("  " + name);
  }
  if (car.IsGearboxFitted())
    rows.WithWear(TransmissionName(car.GetGearbox().code, make), car.GetGearbox().wear);
  rows.WithWear(TireName(car.GetTireClass()), car.GetTires().wear);
}

// Names come from the ad lookup. An unset lookup or an empty name skips the row, so without a
// lookup no part rows appear.
void AddSecondGameRows(InfoRows& rows, const Car& car, int make, const PartAdNameLookup& ads) {
  const auto ad = [&](int category, int adMake, int kind) {
    return ads ? ads(category, adMake, kind) : std::string();
  };
  const auto adRow = [&](int category, int adMake, int kind, const int* wear) {
    const std::string name = ad(category, adMake, kind);
    if (name.empty()) return;
    if (wear) {
      // The wear is passed by pointer; null marks the parts that show no wear column.
      rows.WithWear(name, *wear);
    } else {
      rows.Plain(name);
    }
  };
  const auto indentedRow = [&](int category, int adMake, int kind) {
    const std::string name = ad(category, adMake, kind);
    if (!name.empty()) rows.Indented(name);
  };
  if (car.IsEngineFitted()) {
    const int wear = car.GetEngine().wear;
    adRow(PART_ENGINE, make, car.GetEngineType(), &wear);
  }
  if (car.IsManifoldFitted()) indentedRow(PART_MANIFOLD, make, car.GetManifoldKind());
  for (int slot = 0; slot < 3; ++slot) {
    // Carburettors, tires, muffler and differential are looked up with MAKE_ANY; engine, manifold,
    // gearbox and exhaust use the car's make.
    if (car.HasCarburetor(slot)) indentedRow(PART_CARBURETOR, MAKE_ANY, car.GetCarburetorAt(slot).kind);
  }
  if (car.IsGearboxFitted()) {
    const int wear = car.GetGearbox().wear;
    adRow(PART_TRANSMISSION, make, car.GetGearbox().kind, &wear);
  }
  const int tireWear = car.GetTires().wear;
  adRow(PART_TIRES, MAKE_ANY, car.GetTireClass(), &tireWear);
  adRow(PART_EXHAUST, make, car.GetExhaust(), nullptr);
  adRow(PART_MUFFLER, MAKE_ANY, car.GetMuffler(), nullptr);
  adRow(PART_DIFFERENTIAL, MAKE_ANY, car.GetDifferential(), nullptr);
}

}  // namespace

std::string CarInfoWearText(int wear) {
  const int percent = WearPercent(wear);
  // A wear percent of 0 or less reads "(new)"; for example 37 reads "(37% worn)".
  if (percent <= 0) return "(new)";
  char text[24];
  std::snprintf(text, sizeof text, "(%d%% worn)", percent);
  return text;
}

DialogConfig BuildCarInfoConfig(const Car* car, int game, ArtSource art, SFont_Font* font,
                                const PartAdNameLookup& ads) {
  const bool dosSecond = art == ART_DOS_SECOND;
  // DOS second-game art uses a fixed box with 10-row lines. Other art uses a smaller box with the
  // font's line height, or 10 without a font.
  SDL_Rect box = dosSecond ? SDL_Rect{32, 25, 256, 140} : SDL_Rect{37, 27, 246, 116};
  const int height = dosSecond ? 10 : (font ? SFont_TextHeight(font) : 10);
  const int left = dosSecond ? 32 : box.x + 8;
  const int right = dosSecond ? 272 : box.x + box.w - 12;
  // The indent is 5 with DOS second-game art, 8 for the second game with other art, and 10 for the
  // first game.
  const int indent = dosSecond ? 5 : (game == 1 ? 8 : 10);

  DialogConfig c;
  c.font = font;
  c.fillColor = SDL_Color{0, 208, 0, 255};
  c.outlineColor = SDL_Color{0, 111, 239, 255};
  c.colorScheme = -1;
  DialogTextConfig title;
  title.rect = SDL_Rect{box.x + 3, dosSecond ? box.y : box.y + 3, box.w - 6, 10};
  title.text = "Car parts";
  title.color = kWhite;
  title.centered = true;
  c.texts.push_back(title);
  // The separator is a one-pixel line under the title.
  SDL_Rect line = dosSecond ? SDL_Rect{32, 34, 256, 1} : SDL_Rect{box.x + 3, box.y + 14, box.w - 6, 1};

  InfoRows rows(c, font, box, left, right, indent, height);
  rows.y = box.y + 20;
  if (car) {
    int make = car->GetModelRef().make;
    // An unspecified make is taken from the body sprite, so the name and the ad lookups get a real
    // make.
    if (make == MAKE_ANY) make = GetMakeForBodySprite(car->GetModelRef().bodySprite);
    const char* makeName = MakeName(make);
    // The second game starts its rows higher, and outside DOS art raises the separator by 2.
    if (game == 1) {
      rows.y = dosSecond ? 36 : box.y + 14;
      if (!dosSecond) line.y -= 2;
      AddSecondGameRows(rows, *car, make, ads);
    } else {
      AddFirstGameRows(rows, *car, makeName, make, art == ART_DOS_FIRST);
    }
    rows.Skip();
    char text[64];
    // Tenths are cut to whole gallons; for example 125 reads 12.
    std::snprintf(text, sizeof text, "Fuel     %d gallons.", car->GetFuelTenths() / 10);
    rows.Plain(text);
    // Only the first game leaves a blank row between fuel and speed.
    if (game != 1) rows.Skip();
    std::snprintf(text, sizeof text, "Max speed %d mph.", car->GetScore());
    rows.Plain(text);
    // Only second-game Amiga art and DOS first-game art let the box grow to fit the rows. For
    // example top 27 with rows ending at 160 gives a height of 139, replacing 116.
    const bool grows = (game == 1 && art == ART_AMIGA) || art == ART_DOS_FIRST;
    if (grows) box.h = std::max(box.h, rows.y - box.y + 6);
  }
  // The DOS second-game box widens by 3 on each side only after the rows are placed, so the text
  // does not move.
  if (dosSecond) box = SDL_Rect{box.x - 3, box.y - 3, box.w + 6, box.h + 6};
  c.rect = box;
  c.boxes.push_back(box);
  c.lines.push_back(line);
  return c;
}

int CalendarPictureFor(int month) {
  // Months up to 7 use one picture and later months the other.
  return month <= 7 ? 320 : 319;
}

CalendarMark CalendarHighlightAt(int clock, ArtSource art) {
  const GameDate date = DateOfClock(clock);
  if (art == ART_DOS_SECOND) {
    static constexpr int kWeekOffset[4] = {0, 5, 9, 14};
    static constexpr int kTopY[4] = {14, 107, 15, 105};
    // The day plus 22 gives a weekday column of 18 pixels from x 33 and a week row of 7 pixels.
    // For example day 0 in month 6 gives d 22, so x 1 * 18 + 33 = 51 and y (3 - 0) * 7 + 14 = 35.
    // The month is clamped to the four pages.
    const int d = DayOfClock(clock) + 22;
    const int m = std::clamp(date.month - 6, 0, 3);
    return CalendarMark{(d % 7) * 18 + 33, (d / 7 - kWeekOffset[m]) * 7 + kTopY[m]};
  }
  const CellPosition cell = CalendarCellPosition(date.month, date.day);
  // Other art uses the calendar's cell position, moved 2 right for DOS first-game art.
  return CalendarMark{cell.x + (art == ART_DOS_FIRST ? 2 : 0), cell.y};
}

// --- The garage's two dialogs ---

void Garage::ShowCarInfoDialog() {
  // The car may be null; the box then holds only the title and the separator.
  const std::shared_ptr<Car> car = CurrentCar();
  DialogConfig c = BuildCarInfoConfig(car.get(), Game(), GetContext().Art(), Font(), PartAdNames());
  // The check covers a dialog that is already reset when onClose runs; the active dialog is
  // cleared either way.
  c.onClose = [this] {
    if (carInfoDialog) carInfoDialog->Hide();
    SetDialog(nullptr);
  };
  // Resetting replaces any earlier box. SetDialog gets a pointer that carInfoDialog owns.
  carInfoDialog.reset(new Dialog(c));
  SetDialog(carInfoDialog.get());
}

void Garage::ShowCalendarDialog() {
  Career* career = GetCareer();
  AssetManager* assets = GetContext().assets;
  // Without a career the clock is 0, the first day.
  const int clock = career ? static_cast<int>(career->GetElapsedTicks()) : 0;
  const GameDate date = DateOfClock(clock);
  Bitmap* calendar = assets ? assets->GetBitmap(Asset{0, 1, CalendarPictureFor(date.month), 0}) : nullptr;
  // Without the page picture nothing is shown and the current dialog stays as it was.
  if (!calendar) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Failed to load calendar bitmap");
    return;
  }
  const SDL_Rect size = calendar->GetSurfaceRect();
  DialogConfig c;
  c.font = Font();
  c.rect = SDL_Rect{80, 4, size.w, size.h};
  c.fillColor = SDL_Color{0, 0, 0, 0};
  c.outlineColor = SDL_Color{0, 0, 0, 0};
  DialogDrawable page;
  page.drawable = calendar;
  page.rect = c.rect;
  c.drawables["calendar"] = page;
  // assets is non-null here, because the page picture came from it.
  if (Bitmap* mark = assets->GetBitmap(Asset{0, 1, 279, 0})) {
    const CalendarMark at = CalendarHighlightAt(clock, GetContext().Art());
    const SDL_Rect markSize = mark->GetSurfaceRect();
    DialogDrawable highlight;
    highlight.drawable = mark;
    // The highlight is offset from the same (80, 4) origin as the page, and its z of 1 keeps it
    // above the page.
    highlight.rect = SDL_Rect{80 + at.x, 4 + at.y, markSize.w, markSize.h};
    highlight.z = 1;
    c.drawables["date_highlight"] = highlight;
  }
  c.onClose = [this] {
    if (calendarDialog) calendarDialog->Hide();
    SetDialog(nullptr);
  };
  calendarDialog.reset(new Dialog(c));
  SetDialog(calendarDialog.get());
}
