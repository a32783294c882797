#pragma once

#include "core/scene.h"
#include "core/scene_ids.h"

// The newspaper. Stand-in: a plain scene that counts its issues; its front page leads back to the
// garage.
class Newspaper : public Scene {
 public:
  void Init(bool debug) override {
    Scene::Init(debug);
    zones = {Zone("back_to_garage", "Go to the garage", SDL_Rect{0, 66, 320, 125}, true)};
    zones.back().onClick = [this] {
      if (GetContext().setScene) GetContext().setScene(SCENE_GARAGE);
    };
  }
  // Chooses and loads the issue to show; run before every visit.
  void ChooseIssue() { ++issuesChosen_; }
  int GetIssuesChosen() const { return issuesChosen_; }

 private:
  int issuesChosen_ = 0;
};
