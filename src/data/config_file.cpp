#include "data/config_file.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <system_error>

#include "data/safe_write.h"

namespace fs = std::filesystem;

namespace {

// The last failure of each kind already reported. The same failure again is only noted at info
// priority, so a player hears of it once; a success in between clears it.
std::string gReadFailure;
std::string gWriteFailure;

// Logs `failure` at `priority` when it is new, else `again` at info priority.
void ReportOnce(std::string* last, SDL_LogPriority priority, const std::string& failure, const char* again) {
  if (*last != failure) {
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s", failure.c_str());
  } else {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", again);
  }
  *last = failure;
}

// The whole file into *text; false with the system's reason in *error when it is there but cannot
// be read. A missing file reads as empty.
bool ReadFileText(const fs::path& file, std::string* text, std::string* error) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    if (errno == ENOENT) return true;
    *error = std::strerror(errno);
    return false;
  }
  char block[4096];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text->append(block, n);
  const bool ok = !std::ferror(f);
  if (!ok) *error = std::strerror(errno);
  std::fclose(f);
  return ok;
}

}  // namespace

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
  std::string text;
  std::string error;
  if (!ReadFileText(file, &text, &error)) {
    ReportOnce(&gReadFailure, SDL_LOG_PRIORITY_WARN,
               "Config " + file.string() + " cannot be read (" + error +
                   "): the settings start from their defaults and are not saved",
               "Config still cannot be read");
    return config;
  }
  gReadFailure.clear();
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // A file edited on Windows ends its lines with "\r\n"; the carriage return is no part of a value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
    ReportOnce(&gWriteFailure, SDL_LOG_PRIORITY_ERROR,
               "Config could not be saved to " + written.file.string() + ": " + written.error,
               "Config still not saved");
    return false;
  }
  gWriteFailure.clear();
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
