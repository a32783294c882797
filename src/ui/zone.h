#pragma once

#include <SDL.h>

#include <functional>
#include <string>

// A named clickable rectangle of a scene, in 320x200 scene coordinates.
class Zone {
 public:
  Zone() = default;
  // Enabled or not as given; onClick starts empty.
  Zone(std::string id, std::string text, SDL_Rect rect, bool enabled);

  // True for an enabled zone whose rectangle holds the point; right and bottom edges are outside.
  bool Contains(int x, int y) const;

  const std::string& GetId() const { return id; }
  const std::string& GetText() const { return text; }
  void SetText(const std::string& t) { text = t; }
  const SDL_Rect& GetRect() const { return rect; }
  void SetRect(const SDL_Rect& r) { rect = r; }
  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool on) { enabled = on; }

  std::string id;
  std::string text;
  SDL_Rect rect{0, 0, 0, 0};
  bool enabled = true;
  // Run when the zone is clicked; the scenes assign it directly.
  std::function<void()> onClick;
};
