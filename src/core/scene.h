#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

class Dialog;

// Base of every screen. Only what the main loop calls exists so far.
class Scene {
 public:
  Scene() = default;
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  virtual void Init(bool debug) { (void)debug; }
  virtual void Update(uint64_t dtMs) { (void)dtMs; }
  virtual void OnSceneEnter() {}
  virtual void OnSceneLeave() {}
  virtual bool ShowsCursor() { return true; }
  virtual void Render() {}
  virtual void RenderOverlay() {}
  // Returns 1 when the scene consumed the event.
  virtual int HandleEvent(SDL_Event& e) {
    (void)e;
    return 0;
  }
  virtual std::vector<SDL_Rect> GetNavRects() { return {}; }
  virtual Dialog* GetDialog() { return nullptr; }

  // The frame the main loop draws once a frame: the scene, its overlay and its fade.
  void RenderFrame() {
    Render();
    RenderOverlay();
  }
};
