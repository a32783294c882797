/*
 * Decides whether the program runs on the handheld by testing, in order, five environment
 * variables, the first line of the product-name file and the joystick names, and returns true at
 * the first match. The no-argument form wires the probe to getenv, the sysfs DMI file and SDL's
 * joystick list.
 */
#include "main/steam_deck.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {
bool Equals(const char* v, const char* want) {
  // An unset variable (null) never matches.
  return v && std::strcmp(v, want) == 0;
}
bool Contains(const char* v, const char* want) {
  return v && std::strstr(v, want) != nullptr;
}
}  // namespace

bool IsSteamDeck(const SteamDeckProbe& p) {
  if (Equals(p.env("STEAM_DECK"), "1")) return true;
  if (Equals(p.env("HARDWARE"), "steamdeck")) return true;
  if (Equals(p.env("PLATFORM"), "steamdeck")) return true;
  if (Contains(p.env("DEVICE_MODEL"), "steamdeck")) return true;
  if (Contains(p.env("HTTP_USER_AGENT"), "SteamDeck")) return true;
  // A missing or unreadable file fails the stream test and the check falls through.
  std::ifstream product(p.productNamePath);
  std::string line;
  if (product && std::getline(product, line) && line.find("Steam Deck") != std::string::npos) return true;
  // An empty function object skips the joystick check.
  if (p.joystickNames) {
    for (const std::string& name : p.joystickNames()) {
      if (name.find("Steam Deck") != std::string::npos) return true;
    }
  }
  return false;
}

bool IsSteamDeck() {
  SteamDeckProbe probe;
  probe.env = [](const char* name) -> const char* { return std::getenv(name); };
  probe.productNamePath = "/sys/devices/virtual/dmi/id/product_name";
  probe.joystickNames = [] {
    std::vector<std::string> names;
    // Without the game-controller subsystem the list is empty, so only the earlier sources decide.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return names;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (const char* n = SDL_JoystickNameForIndex(i)) names.emplace_back(n);
    }
    return names;
  };
  return IsSteamDeck(probe);
}
