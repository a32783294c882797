#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/label.h"

// The screen on which a career begins: the player types a name, switches the extra car sets on or
// off and starts with "OK" (or Return), or goes to the save list with "Old Game". The name and the
// choices stay for the next visit.
class NameEntry : public Scene {
 public:
  // One car set the player may switch on or off.
  struct SetRow {
    int index = 0;  // in GetCarSetDefs
    bool enabled = false;
    Label label;
    std::unique_ptr<Checkbox> checkbox;
  };

  static constexpr size_t kMaxNameLength = 16;

  NameEntry();
  ~NameEntry() override;

  void Init(bool debug) override;
  // Text input is on while the scene is shown.
  void OnSceneEnter() override;
  void OnSceneLeave() override;
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  // The buttons and the check boxes: the gamepad cursor's targets.
  std::vector<SDL_Rect> GetNavRects() override;

  // Stores the car-set choices and the name, gives the starting money, starts a new career and
  // opens the newspaper.
  void StartNewGame();

  const std::string& GetName() const { return name; }
  const std::vector<std::unique_ptr<SetRow>>& GetRows() const { return rows; }

 private:
  void RefreshNameLabel();
  void SwitchScene(int id);

  std::string name;
  Label nameLabel;
  std::unique_ptr<Button> oldGameButton;
  std::unique_ptr<Button> okButton;
  std::vector<std::unique_ptr<SetRow>> rows;
};

// The money a new career starts with: $1200 in the second game's DOS version, $750 in the others.
int StartingBankroll(int game, bool dos);
