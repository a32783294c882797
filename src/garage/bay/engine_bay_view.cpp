#include "garage/bay/engine_bay_view.h"

#include <utility>

#include "ui/zone.h"

EngineBayView::EngineBayView(Car& car, State& state, std::function<void()> onClose) {
  (void)car;
  (void)state;
  DialogConfig config;
  config.rect = {24, 0, 200, 189};
  config.fillColor = {0, 0, 0, 255};
  config.outlineColor = {0, 0, 0, 0};
  config.zones.push_back(Zone("close", "", SDL_Rect{0, 0, 320, 200}, true));
  config.onZoneClick = [onClose](Zone&) {
    if (onClose) onClose();
  };
  config.onClose = std::move(onClose);
  dialog.reset(new Dialog(config));
}

EngineBayView::~EngineBayView() = default;
