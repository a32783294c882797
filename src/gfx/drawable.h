#pragma once

// Anything a scene shows on its 320x200 picture: it draws itself on the program's one renderer and
// can be shown or hidden.
class IDrawable {
 public:
  IDrawable() = default;
  virtual ~IDrawable() = default;
  IDrawable(const IDrawable&) = default;
  IDrawable& operator=(const IDrawable&) = default;

  virtual void Draw() = 0;
  virtual void SetVisible(bool visible) = 0;
};
