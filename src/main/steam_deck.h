#pragma once

#include <functional>
#include <string>
#include <vector>

// Whether the program runs on a Steam Deck: environment variables, the DMI product name, then the
// names of the attached joysticks. Case-sensitive; call after SDL has started.
bool IsSteamDeck();

// The same test over injected sources, for tests: env returns nullptr for a missing variable.
struct SteamDeckProbe {
  std::function<const char*(const char*)> env;
  std::string productNamePath;
  std::function<std::vector<std::string>()> joystickNames;
};
bool IsSteamDeck(const SteamDeckProbe& probe);
