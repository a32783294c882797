#pragma once

#include <stdexcept>
#include <string>

// Thrown for game data without which the game cannot start (missing directory, image or file).
class AssetLoadError : public std::runtime_error {
 public:
  explicit AssetLoadError(const std::string& what) : std::runtime_error(what) {}
};
