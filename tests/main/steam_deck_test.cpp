/*
 * Checks IsSteamDeck against faked sources: environment variables, a product-name file and
 * joystick names, with one source set per case. Each form that signals a Steam Deck is shown to
 * match on its own, and near misses are shown not to.
 */
#include "main/steam_deck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The inputs of one probe. Members left empty stand for an unset environment, no file or no
// joysticks.
struct Probe {
  std::map<std::string, std::string> env;
  std::string productLine;  // empty: no file
  std::vector<std::string> joysticks;

  bool Run() const {
    const std::string path = (std::filesystem::temp_directory_path() / "qw_product_name").string();
    // A file left over from another case would answer for this one, so it is removed both before
    // and after each run.
    std::remove(path.c_str());
    if (!productLine.empty()) std::ofstream(path) << productLine << "\nsecond line\n";
    SteamDeckProbe p;
    // Unset names give null, as getenv does.
    p.env = [this](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    p.productNamePath = path;
    p.joystickNames = [this] { return joysticks; };
    const bool r = IsSteamDeck(p);
    std::remove(path.c_str());
    return r;
  }
};

Probe Env(const std::string& name, const std::string& value) {
  Probe p;
  p.env[name] = value;
  return p;
}
Probe Product(const std::string& line) {
  Probe p;
  p.productLine = line;
  return p;
}
Probe Joysticks(std::vector<std::string> names) {
  Probe p;
  p.joysticks = std::move(names);
  return p;
}

// The near misses show that case matters: SteamDeck in HARDWARE does not match, and neither does a
// lower-case user agent.
TEST(SteamDeckTest, EachSourceMatchesOnlyItsOwnForm) {
  const std::pair<Probe, bool> cases[] = {
      {Probe(), false},
      {Env("STEAM_DECK", "1"), true},
      {Env("STEAM_DECK", "0"), false},
      {Env("HARDWARE", "steamdeck"), true},
      {Env("HARDWARE", "SteamDeck"), false},
      {Env("PLATFORM", "steamdeck"), true},
      {Env("DEVICE_MODEL", "valve-steamdeck-oled"), true},
      {Env("HTTP_USER_AGENT", "Mozilla SteamDeck/1"), true},
      {Env("HTTP_USER_AGENT", "mozilla steamdeck"), false},
      {Product("Steam Deck"), true},
      {Product("Jupiter"), false},
      {Joysticks({"Xbox Controller", "Steam Deck Controller"}), true},
      {Joysticks({"Xbox Controller"}), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].first.Run(), cases[i].second) << "case " << i;
  }
}

}  // namespace
