#pragma once

#include "core/scene.h"

// The newspaper. Stand-in: a plain scene that counts its issues.
class Newspaper : public Scene {
 public:
  // Chooses and loads the issue to show; run before every visit.
  void ChooseIssue() { ++issuesChosen_; }
  int GetIssuesChosen() const { return issuesChosen_; }

 private:
  int issuesChosen_ = 0;
};
