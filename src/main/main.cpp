/*
 * Takes any test seed from the environment, then runs the game.
 */
#include "main/app.h"

int main(int argc, char** argv) {
  TakeTestSeedFromEnvironment();
  return RunQuernwick(argc, argv);
}
