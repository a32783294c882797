#pragma once

#include <cstddef>

// The active opponents with their car specs. Stand-in: always empty.
class RacerPool {
 public:
  size_t size() const { return 0; }
  bool empty() const { return true; }
};
