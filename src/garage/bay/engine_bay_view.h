#pragma once

#include <functional>
#include <memory>

#include "ui/dialog.h"

class Car;
class State;

// Stand-in: the read-only view of a car's engine bay that the diner shows when the hood is popped;
// for now an empty black dialog over the screen. A left click on it, Escape or a press outside it
// calls onClose.
class EngineBayView {
 public:
  EngineBayView(Car& car, State& state, std::function<void()> onClose);
  ~EngineBayView();
  EngineBayView(const EngineBayView&) = delete;
  EngineBayView& operator=(const EngineBayView&) = delete;

  Dialog* GetDialog() const { return dialog.get(); }

  std::unique_ptr<Dialog, DialogDeleter> dialog;
};
