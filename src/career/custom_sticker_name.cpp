/*
 * Checks that a player sticker name is a bare ".png" or ".PNG" file name, and reduces a stored
 * path to its last component, giving an empty string when that component fails the check. A name
 * needs at least one character before the extension, so ".png" alone fails.
 */
#include "career/custom_sticker_name.h"

bool IsCustomStickerName(const std::string& name) {
  if (name.size() <= 4 || name == "." || name == "..") return false;
  for (const char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\' || ch == ':' || c < 32 || c == 127) return false;
  }
  const std::string ext = name.substr(name.size() - 4);
  return ext == ".png" || ext == ".PNG";
}

std::string CustomStickerNameOf(const std::string& stored) {
  const size_t cut = stored.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
  return IsCustomStickerName(name) ? name : std::string();
}
