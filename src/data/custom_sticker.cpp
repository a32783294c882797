/*
 * Checks player sticker names and files before a path is handed out. Names must be plain PNG file
 * names, and stored values are first cut to their last path part. ResolveCustomSticker then
 * requires, in order, a valid name, a regular file in the stickers folder, a size within the byte
 * limit and a PNG header whose width and height fit. It logs the first check that fails.
 */
#include "data/custom_sticker.h"

#include <SDL.h>

#include <array>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

bool IsCustomStickerName(const std::string& name) {
  // At least five characters, so a bare ".png" is refused while "a.png" passes.
  if (name.size() <= 4 || name == "." || name == "..") return false;
  for (const char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Colons shut out drive letters, and any byte below 32 or equal to 127 is a control character.
    if (ch == '/' || ch == '\\' || ch == ':' || c < 32 || c == 127) return false;
  }
  // The extension match is exact: ".png" and ".PNG" pass, ".Png" does not.
  const std::string ext = name.substr(name.size() - 4);
  return ext == ".png" || ext == ".PNG";
}

std::string CustomStickerNameOf(const std::string& stored) {
  // Both separators count, so C:\cars\red.png from an older save becomes red.png.
  const size_t cut = stored.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
  return IsCustomStickerName(name) ? name : std::string();
}

std::optional<std::pair<int, int>> ReadPngSize(const fs::path& file) {
  static constexpr std::array<unsigned char, 16> kHead = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> b{};
  // A file shorter than the 24 bytes holding the header and both sizes fails the read and gives
  // none.
  if (!in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size())))
    return std::nullopt;
  // The PNG signature must be followed by the IHDR chunk's length and type, which the PNG standard
  // puts first.
  for (size_t i = 0; i < kHead.size(); ++i) {
    if (b[i] != kHead[i]) return std::nullopt;
  }
  // PNG stores numbers big-endian; width and height are the fields at offsets 16 and 20.
  const auto be32 = [&b](size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
  };
  const uint32_t w = be32(16);
  const uint32_t h = be32(20);
  // The format allows 2^31 - 1 at most.
  if (w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

std::optional<fs::path> ResolveCustomSticker(const fs::path& dataPath, const std::string& name) {
  if (!IsCustomStickerName(name)) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Custom sticker '%s' refused: not a PNG file name",
                name.c_str());
    return std::nullopt;
  }
  const fs::path file = dataPath / kCustomStickerFolder / name;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || ec) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Custom sticker %s refused: no such file",
                file.string().c_str());
    return std::nullopt;
  }
  const uintmax_t bytes = fs::file_size(file, ec);
  if (ec || bytes > kCustomStickerMaxBytes) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Custom sticker %s refused: file too large",
                file.string().c_str());
    return std::nullopt;
  }
  const std::optional<std::pair<int, int>> size = ReadPngSize(file);
  if (!size || size->first > kCustomStickerMaxWidth || size->second > kCustomStickerMaxHeight) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Custom sticker %s refused: not a PNG of at most %dx%d",
                file.string().c_str(), kCustomStickerMaxWidth, kCustomStickerMaxHeight);
    return std::nullopt;
  }
  return file;
}
