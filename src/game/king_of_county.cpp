/*
 * Builds the hall-of-fame scene. Init loads the saved table and, when enterScore is set, inserts
 * the current career by its score. It then lays out one row of name, score and unit labels per
 * kept entry. When the career earned a row, that row's name is edited with a blinking cursor;
 * Enter ends the edit, and the table is saved only then. ShowName and GetShownName index rows and
 * shownNames, so both rely on Init having run BuildRows first. Once editing is over, any key or
 * click goes to the game-over menu. The free helpers keep the ordering, name length and width
 * rules apart from the scene.
 */
#include "game/king_of_county.h"

#include <algorithm>

#include "core/scene_ids.h"
#include "core/state.h"
#include "data/asset_manager.h"
#include "data/formats/art_source.h"
#include "data/formats/dos_lib.h"
#include "game/save_names.h"
#include "gfx/sfont.h"

namespace {

// The first game's DOS palette registers of the hall-of-fame picture, in the unpacked executable.
constexpr int kDosPaletteSegment = 0x3E96;
constexpr int kDosPaletteOffset = 0x462;
constexpr int kDosPicture = 4;

// Adapts the font's width function to the TextWidthFn that AppendHallName takes. The lambda
// captures the font pointer by value.
TextWidthFn FontWidth(SFont_Font* font) {
  return [font](const std::string& text) { return SFont_TextWidth(font, text.c_str()); };
}

}  // namespace

int InsertHallEntry(std::vector<HallEntry>& entries, const HallEntry& entry) {
  // lower_bound with e.score < score finds the first entry whose score is not below the new one,
  // so the new entry goes before any equal scores. Example: with scores {10, 20, 20, 30}, a new 20
  // lands at index 1.
  const auto at = std::lower_bound(entries.begin(), entries.end(), entry.score,
                                   [](const HallEntry& e, int32_t score) { return e.score < score; });
  int index = static_cast<int>(at - entries.begin());
  entries.insert(at, entry);
  // If the entry lands at index kHallRows or later, it is cut off at once and -1 is returned. This
  // happens to a score above every entry of a full table.
  if (entries.size() > kHallRows) entries.resize(kHallRows);
  return index >= static_cast<int>(kHallRows) ? -1 : index;
}

std::string AppendHallName(std::string name, const char* text, const TextWidthFn& width) {
  for (const char* c = text; *c != '\0'; ++c) {
    // Each byte is tested on its own, so a rejected byte does not stop later ones. A narrower
    // character can still fit after a wider one failed.
    const std::string candidate = name + *c;
    if (IsTypedByte(static_cast<unsigned char>(*c)) && candidate.size() <= KingOfCounty::kMaxNameLength &&
        width(candidate + "_") <= KingOfCounty::kMaxNameWidth) {
      name = candidate;
    }
  }
  return name;
}

std::string FitHallRowName(std::string name, int scoreWidth, const TextWidthFn& width) {
  while (name.size() >= 2 && width(name) + 45 >= 177 - scoreWidth) name.pop_back();
  return name;
}

KingOfCounty::KingOfCounty(bool enterScore) : Scene(Asset{0, 1, 296, 0}, 0), enterScore(enterScore) {}

KingOfCounty::~KingOfCounty() = default;

void KingOfCounty::Init(bool debug) {
  Scene::Init(debug);
  AssetManager* assets = GetContext().assets;
  // Only the first game's DOS art gets this picture, built with the palette read from the
  // executable. backgroundBitmap points into dosPicture, which owns it, so it lives as long as the
  // scene. When the picture cannot be made, the scene's own background stays.
  if (assets && GetContext().Art() == ART_DOS_FIRST) {
    const std::vector<uint8_t> registers = assets->ReadDosExeBlock(kDosPaletteSegment, kDosPaletteOffset, 16);
    dosPicture = assets->MakeDosLib1Bitmap(kDosPicture, MakeEgaPalette(registers));
    if (dosPicture) {
      dosPicture->SetPosition(0, 0);
      dosPicture->SetVisible(true);
      backgroundBitmap = dosPicture.get();
    }
  }
  State& state = GetState();
  // The table is reloaded on every Init, so a new visit sees what the last one saved.
  entries = state.LoadHallDat();
  if (enterScore) {
    const int score = state.GetHallOfFameScore();
    // The name is cut to the typing limit, so the prefilled edit follows the same rule as typed
    // text.
    const std::string playerName = state.GetPlayerName().substr(0, kMaxNameLength);
    playerIndex = InsertHallEntry(entries, HallEntry{playerName, score});
    // A career that does not qualify starts no edit, and the table is not saved.
    if (playerIndex < 0) {
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "KingOfCounty: player score=%d did not qualify for top 10",
                  score);
    } else {
      editing = true;
      name = playerName;
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "KingOfCounty: player score=%d inserted at index=%d", score,
                  playerIndex);
    }
  }
  // Rows are built after the insertion, so the player's row exists for ShowName. shownText is
  // cleared so the first Render writes the cursor text.
  BuildRows();
  shownText.clear();
}

void KingOfCounty::BuildRows() {
  AssetManager* assets = GetContext().assets;
  SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
  const ArtSource art = GetContext().Art();
  const int colour = art == ART_DOS_FIRST ? 0xFFFFFF : 0x222222;
  rows.clear();
  shownNames.clear();
  const size_t count = std::min(kHallRows, entries.size());
  for (size_t i = 0; i < count; ++i) {
    // Rows are 11 pixels apart: on the Amiga, row 0 is at y 58 and row 3 at y 91.
    const int y = (art != ART_AMIGA ? 59 : 58) + 11 * static_cast<int>(i);
    const std::string score = std::to_string(entries[i].score);
    const int scoreWidth = SFont_TextWidth(font, score.c_str());
    // The name gives way to the score on screen; the table keeps it whole.
    std::string shown = entries[i].name;
    while (shown.size() >= 2 && SFont_TextWidth(font, shown.c_str()) + 45 >= 177 - scoreWidth)
      shown.pop_back();
    auto row = std::make_unique<Row>();
    row->name.Init(font, 46, y, colour);
    row->name.SetText(shown, false, 0);
    // The score's left edge is 185 minus its width, so every score ends at x 185.
    row->score.Init(font, 185 - scoreWidth, y, colour);
    row->score.SetText(score, false, 0);
    row->unit.Init(font, 191, y, colour);
    row->unit.SetText("hr", false, 0);
    rows.push_back(std::move(row));
    // shownNames runs parallel to rows, index for index.
    shownNames.push_back(shown);
  }
}

std::string KingOfCounty::GetShownName(int row) const {
  return row >= 0 && row < static_cast<int>(shownNames.size()) ? shownNames[row] : std::string();
}

void KingOfCounty::ShowName(const std::string& text) {
  // Without a player row (-1, or rows not yet built) nothing is shown.
  if (playerIndex < 0 || playerIndex >= static_cast<int>(rows.size())) return;
  rows[playerIndex]->name.SetText(text, false, 0);
  shownNames[playerIndex] = text;
}

void KingOfCounty::OnSceneEnter() {
  Scene::OnSceneEnter();
  // The blink phase restarts on entry, so the cursor is visible first.
  blinkStart = GetContext().Now();
  if (editing) SDL_StartTextInput();
}

void KingOfCounty::OnSceneLeave() {
  SDL_StopTextInput();
  Scene::OnSceneLeave();
}

void KingOfCounty::Render() {
  Scene::Render();
  if (editing) {
    const uint64_t now = GetContext().Now();
    // Example: 1200 ms after blinkStart, blinks is 2 and the cursor is shown; at 700 ms, blinks is
    // 1 and it is hidden. A clock reading earlier than blinkStart counts as 0.
    const uint64_t blinks = now >= blinkStart ? (now - blinkStart) / kBlinkMs : 0;
    const std::string text = blinks % 2 == 0 ? name + "_" : name;
    // The label is set again only when the text changes, not on every frame.
    if (text != shownText) {
      shownText = text;
      ShowName(text);
    }
  }
  // The rows are drawn after Scene::Render, on top of the background.
  for (const std::unique_ptr<Row>& row : rows) {
    row->name.Draw();
    row->score.Draw();
    row->unit.Draw();
  }
}

int KingOfCounty::HandleEvent(SDL_Event& e) {
  if (!editing) {
    // Outside editing, any key press or mouse press leaves the scene; other events go to the base
    // scene.
    if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN) {
      if (GetContext().setScene) GetContext().setScene(SCENE_GAME_OVER_MENU);
      return 1;
    }
    return Scene::HandleEvent(e);
  }
  if (e.type == SDL_TEXTINPUT) {
    AssetManager* assets = GetContext().assets;
    SFont_Font* font = assets ? assets->GetMainFont() : nullptr;
    name = AppendHallName(name, e.text.text, FontWidth(font));
    // Typing restarts the blink, so the cursor shows right after a keystroke.
    blinkStart = GetContext().Now();
  } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
    if (!name.empty()) {
      name.pop_back();
      blinkStart = GetContext().Now();
    }
  } else if (e.type == SDL_KEYDOWN &&
             (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
    FinishEntry();
  }
  // While the name is edited nothing else acts, Escape included.
  return 1;
}

void KingOfCounty::FinishEntry() {
  editing = false;
  SDL_StopTextInput();
  // Text input is stopped even when there is no player row to save.
  if (playerIndex < 0 || playerIndex >= static_cast<int>(entries.size())) return;
  // The file marks an unused row by an empty name: an entry saved without one would lose its place.
  if (name.empty()) name = GetState().GetPlayerName().substr(0, kMaxNameLength);
  entries[playerIndex].name = name;
  // The name is shown without a cursor. editing is now false, so Render no longer replaces it.
  GetState().SaveHallDat(entries);
  ShowName(name);
}
