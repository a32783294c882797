#include <cstdint>
#include <cstdlib>
#include <optional>

#include "data/formats/engine_seed.h"
#include "main/app.h"

int main(int argc, char** argv) {
  // The tests that start the program hand it the seed they run from, so that its draws of chance
  // repeat as theirs do.
  if (const std::optional<uint32_t> seed = ParseEngineSeed(std::getenv("QW_TEST_SEED")))
    FixEngineSeedsForTest(*seed);
  return RunQuernwick(argc, argv);
}
