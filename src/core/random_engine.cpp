#include "core/random_engine.h"

std::mt19937& GetRandomEngine() {
  static std::mt19937 engine([] {
    std::random_device device("default");
    return device();
  }());
  return engine;
}

void ReseedRandomEngineForTest(uint32_t seed) {
  GetRandomEngine().seed(seed);
}
