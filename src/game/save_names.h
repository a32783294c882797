#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The file base of a save name: ASCII letters, digits, '-' and '_' stay, a space becomes '_', every
// other byte goes; "save" when nothing is left.
std::string SaveFileBase(const std::string& name);
// The folder of the game's saves inside the saves folder.
std::filesystem::path GameSaveFolder(const std::filesystem::path& savesDir, int game);
// The typed name without leading and trailing spaces.
std::string TrimSaveName(const std::string& typed);
// The text without its trailing spaces. Only ' ' counts as a space in these helpers.
std::string TrimTrailingSpaces(const std::string& text);
// TrimSaveName of the text in ASCII lower case: two names that differ only so name the same save.
std::string NormaliseSaveName(const std::string& text);
// The name without its trailing spaces, or the fallback when nothing is left.
std::string NameOrFallback(const std::string& fallback, const std::string& name);

// Typed text as the name screens take it: its bytes 32..126 in order, appended while the name is
// shorter than maxLength; every other byte (control characters, 127, each byte of a multi-byte
// character) is dropped.
void AppendTypedText(std::string& name, const char* text, size_t maxLength);
// The byte is one a typed name may hold.
inline bool IsTypedByte(unsigned char byte) {
  return byte >= 32 && byte <= 126;
}

// A new save takes base.toml, else base-2.toml up to base-99.toml, the first of them not there.
constexpr int kLastSaveNumber = 99;
std::filesystem::path NumberedSavePath(const std::filesystem::path& folder, const std::string& base,
                                       int number);
