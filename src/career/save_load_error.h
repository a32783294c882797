#pragma once

#include <stdexcept>
#include <string>

// A save file that cannot be read or is refused; the message says why.
class SaveLoadError : public std::runtime_error {
 public:
  explicit SaveLoadError(const std::string& message) : std::runtime_error(message) {}
};
