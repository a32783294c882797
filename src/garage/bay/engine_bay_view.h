#pragma once

#include <functional>
#include <memory>

#include "ui/dialog.h"

class AssetManager;
class Car;
class State;

// The still picture of a car's engine bay that the diner shows when the hood is popped: the engine,
// manifold and carburettors fitted to the car, drawn with the garage bay's pictures and layouts of
// the running game, with nothing to work on. A left click anywhere, Escape or a press outside the
// picture calls onClose (when set); calling it again for the same click is harmless to the view.
class EngineBayView {
 public:
  EngineBayView(Car& car, State& state, std::function<void()> onClose);
  ~EngineBayView();
  EngineBayView(const EngineBayView&) = delete;
  EngineBayView& operator=(const EngineBayView&) = delete;

  Dialog* GetDialog() const { return dialog.get(); }

  std::unique_ptr<Dialog, DialogDeleter> dialog;
};

// The view's dialog configuration. Without an asset manager only the backdrop area and the close
// zone are set; a picture the asset manager cannot give is left out with its drawable.
DialogConfig BuildEngineBayViewConfig(const Car& car, AssetManager* assets, std::function<void()> onClose);
