#include "data/config_file.h"

#include <SDL.h>

#include <fstream>
#include <system_error>

#include "data/safe_write.h"

namespace fs = std::filesystem;

fs::path ConfigFile::GetDirectory() {
  if (char* base = SDL_GetBasePath()) {
    const fs::path baseDir = base;
    SDL_free(base);
    std::error_code ec;
    if (fs::exists(baseDir / "portable.txt", ec)) return baseDir;
  }
  if (char* pref = SDL_GetPrefPath("Tessvold", "quernwick")) {
    const fs::path prefDir = pref;
    SDL_free(pref);
    return prefDir;
  }
  return {};
}

fs::path ConfigFile::GetFilePath() {
  const fs::path dir = GetDirectory();
  return dir.empty() ? fs::path() : dir / "config.txt";
}

fs::path ConfigFile::GetSavesDirectory() {
  const fs::path dir = GetDirectory();
  return dir.empty() ? fs::path() : dir / "saves";
}

std::map<std::string, std::string> ConfigFile::Read() {
  std::map<std::string, std::string> config;
  const fs::path file = GetFilePath();
  if (file.empty()) return config;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) config[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return config;
}

bool ConfigFile::Write(const std::map<std::string, std::string>& config) {
  const fs::path path = GetFilePath();
  if (path.empty()) return true;
  std::string text;
  for (const auto& [key, value] : config) text += key + "=" + value + "\n";
  // A file that is there but cannot be read was read as empty: writing now would replace the user's
  // settings with defaults.
  const AtomicWriteResult written = WriteFileAtomically(path, text, UnreadableFile::kRefuse);
  if (!written.ok) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Config could not be saved to %s: %s", written.file.c_str(),
                 written.error.c_str());
    return false;
  }
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Config saved to %s", written.file.c_str());
  return true;
}

std::string ConfigFile::GetValue(const std::string& key) {
  const std::map<std::string, std::string> config = Read();
  const auto it = config.find(key);
  return it == config.end() ? std::string() : it->second;
}

void ConfigFile::SetValue(const std::string& key, const std::string& value) {
  std::map<std::string, std::string> config = Read();
  config[key] = value;
  Write(config);
}
