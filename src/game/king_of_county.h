#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene.h"
#include "game/hall_dat.h"
#include "gfx/bitmap.h"
#include "ui/label.h"

// The hall of fame, made anew for every visit: the ten best careers, lowest score first. A career
// that earns a place is entered and its name edited there before the table is saved; afterwards a
// key or a click leads to the game-over menu.
class KingOfCounty : public Scene {
 public:
  // The three labels of a shown row: name, score, unit.
  struct Row {
    Label name;
    Label score;
    Label unit;
  };

  static constexpr size_t kMaxNameLength = 15;
  // The edited name with its cursor may be at most this wide.
  static constexpr int kMaxNameWidth = 107;
  static constexpr uint64_t kBlinkMs = 500;

  // enterScore: the current career is entered (a career that ends in jail is not).
  explicit KingOfCounty(bool enterScore);
  ~KingOfCounty() override;

  void Init(bool debug) override;
  void OnSceneEnter() override;
  void OnSceneLeave() override;
  void Render() override;
  int HandleEvent(SDL_Event& e) override;

  // Ends the editing and saves the table with the edited name, or the player's name when the
  // edited one is empty.
  void FinishEntry();

  bool MayEnterScore() const { return enterScore; }
  bool IsEditing() const { return editing; }
  int GetPlayerIndex() const { return playerIndex; }
  const std::string& GetName() const { return name; }
  const std::vector<HallEntry>& GetEntries() const { return entries; }
  const std::vector<std::unique_ptr<Row>>& GetRows() const { return rows; }
  // The text the row's name label shows.
  std::string GetShownName(int row) const;

 private:
  void BuildRows();
  void ShowName(const std::string& text);

  bool enterScore;
  int playerIndex = -1;
  std::vector<std::unique_ptr<Row>> rows;
  std::vector<HallEntry> entries;
  std::vector<std::string> shownNames;
  bool editing = false;
  std::string name;
  std::string shownText;
  uint64_t blinkStart = 0;
  std::unique_ptr<Bitmap> dosPicture;
};

// The width of a text in pixels, as the font draws it.
using TextWidthFn = std::function<int(const std::string&)>;

// The edited name after typing: each byte 32..126 is taken while the name stays at most
// KingOfCounty::kMaxNameLength characters and the name with its cursor "_" at most kMaxNameWidth
// pixels wide; any other byte is dropped.
std::string AppendHallName(std::string name, const char* text, const TextWidthFn& width);
// The name as a row shows it beside a score scoreWidth pixels wide: cut at the end while it has 2
// characters or more and reaches into the score's room.
std::string FitHallRowName(std::string name, int scoreWidth, const TextWidthFn& width);

// Puts the entry into the table ordered by rising score, before every entry of the same score, and
// keeps the first ten; its row, or -1 when it fell off the end.
int InsertHallEntry(std::vector<HallEntry>& entries, const HallEntry& entry);
