#pragma once

// The one mouse pointer. Stand-in: the real cursor comes with the window code.
class GameCursor {
 public:
  static void SetType(int type) { (void)type; }
  static void SetVisible(bool visible) { (void)visible; }
};
