/*
 * Turns typed save names into file names, comparison keys and numbered save paths. Every test is
 * on single ASCII bytes, so other bytes are either dropped or left as they are.
 */
#include "game/save_names.h"

#include "career/save_record.h"

std::string SaveFileBase(const std::string& name) {
  std::string base;
  for (const char c : name) {
    // Bytes of 128 and above fall outside these ranges and are dropped: "My Car #1!" becomes
    // "My_Car_1".
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '-' || c == '_') {
      base += c;
    } else if (c == ' ') {
      base += '_';
    }
  }
  return base.empty() ? "save" : base;
}

std::filesystem::path GameSaveFolder(const std::filesystem::path& savesDir, int game) {
  return savesDir / GameTag(game);
}

std::string TrimSaveName(const std::string& typed) {
  const size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // For "  ab c  ", first is 2 and the last non-space is at 5, giving "ab c".
  return typed.substr(first, typed.find_last_not_of(' ') - first + 1);
}

std::string TrimTrailingSpaces(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

std::string NormaliseSaveName(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return TrimSaveName(lower);
}

std::string NameOrFallback(const std::string& fallback, const std::string& name) {
  const std::string trimmed = TrimTrailingSpaces(name);
  return trimmed.empty() ? fallback : trimmed;
}

void AppendTypedText(std::string& name, const char* text, size_t maxLength) {
  // The loop stops at the first NUL or once name holds maxLength bytes; a name that is already
  // that long is left unchanged.
  for (const char* c = text; *c != '\0' && name.size() < maxLength; ++c) {
    if (IsTypedByte(static_cast<unsigned char>(*c))) name += *c;
  }
}

std::filesystem::path NumberedSavePath(const std::filesystem::path& folder, const std::string& base,
                                       int number) {
  // Numbers 1 and below both give base.toml; 3 gives base-3.toml.
  return folder / (number <= 1 ? base + ".toml" : base + "-" + std::to_string(number) + ".toml");
}
