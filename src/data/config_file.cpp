#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "audio/audio_manager.h"
#include "car/car_set_def.h"
#include "data/asset_manager.h"
#include "data/safe_write.h"
#include "data/sound_source_settings.h"
#include "race/sim/race_options.h"

namespace fs = std::filesystem;

namespace {

using ConfigMap = std::map<std::string, std::string>;

// std::stoi's reading (leading blanks, a sign, trailing text ignored), but a value it refuses skips
// only its own key: the other settings still load, so the next save does not reset them.
bool ReadInt(const ConfigMap& config, const char* key, int* out) {
  const auto it = config.find(key);
  if (it == config.end()) return false;
  try {
    *out = std::stoi(it->second);
    return true;
  } catch (const std::logic_error&) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Config: ignoring bad value for %s: '%s'", key,
                it->second.c_str());
    return false;
  }
}

void ReadFlag(const ConfigMap& config, const char* key, bool* flag) {
  int value = 0;
  if (ReadInt(config, key, &value)) *flag = value != 0;
}

const char* Bit(bool on) {
  return on ? "1" : "0";
}

}  // namespace

fs::path AssetManager::GetConfigDirectory() {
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

fs::path AssetManager::GetConfigFilePath() {
  const fs::path dir = GetConfigDirectory();
  return dir.empty() ? fs::path() : dir / "config.txt";
}

fs::path AssetManager::GetSavesDirectory() {
  const fs::path dir = GetConfigDirectory();
  return dir.empty() ? fs::path() : dir / "saves";
}

std::map<std::string, std::string> AssetManager::ReadConfigFile() {
  ConfigMap config;
  const fs::path file = GetConfigFilePath();
  if (file.empty()) return config;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) config[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return config;
}

bool AssetManager::WriteConfigFile(const std::map<std::string, std::string>& config) {
  const fs::path path = GetConfigFilePath();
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

std::string AssetManager::GetConfigValue(const std::string& key) {
  const ConfigMap config = ReadConfigFile();
  const auto it = config.find(key);
  return it == config.end() ? std::string() : it->second;
}

void AssetManager::SetConfigValue(const std::string& key, const std::string& value) {
  ConfigMap config = ReadConfigFile();
  config[key] = value;
  WriteConfigFile(config);
}

fs::path AssetManager::LoadSavedGamePath() {
  const std::string value = GetConfigValue("game_path");
  if (value.empty()) return {};
  std::error_code ec;
  return fs::exists(value, ec) ? fs::path(value) : fs::path();
}

void AssetManager::SaveGamePath(const fs::path& dir) {
  SetConfigValue("game_path", dir.string());
}

size_t AssetManager::CarSetDefCount() {
  return GetCarSetDefs().size();
}

bool AssetManager::IsCarSetEnabled(int index) const {
  return index >= 0 && index < GetCarSetCount() && carSets_[index].enabled;
}

void AssetManager::SetCarSetEnabled(int index, bool on) {
  if (index >= 0 && index < GetCarSetCount()) carSets_[index].enabled = on;
}

void AssetManager::SetUpForTest(int game, bool dos, AudioManager* audio) {
  game_ = game;
  dos_ = dos;
  delete audio_;
  audio_ = audio;
}

int AssetManager::GetRaceSpeed() const {
  return hmrace::GetRaceSpeed();
}

void AssetManager::SetRaceSpeed(int speed) {
  hmrace::SetRaceSpeed(speed);
}

void AssetManager::LoadSettings() {
  const ConfigMap config = ReadConfigFile();
  if (config.empty()) {
    ApplyAudioSources(audio_, config, game_, dos_, skipIntro_);
    return;
  }
  ReadFlag(config, "debug_show_zone_overlays", &debug_show_zone_overlays);
  ReadFlag(config, "hill_occlusion", &hill_occlusion);
  ReadFlag(config, "skip_intro", &skipIntro_);
  ReadFlag(config, "extra_animations", &extra_animations);
  ReadFlag(config, "better_clickboxes", &better_clickboxes);
  ReadFlag(config, "analog_steering", &analog_steering);
  ReadFlag(config, "uncap_top_speed", &uncap_top_speed);
  hmrace::SetUncapTopSpeed(uncap_top_speed);
  ReadFlag(config, "hm2_fix_bugs", &hm2_fix_bugs);
  hmrace::SetHm2FixBugs(hm2_fix_bugs);
  ReadFlag(config, "smooth_racing", &smooth_racing);
  int value = 0;
  if (ReadInt(config, "record_scale", &value)) recordScale_ = std::clamp(value, 1, 4);
  if (ReadInt(config, "race_speed", &value)) SetRaceSpeed(value);

  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (int i = 0; i < static_cast<int>(defs.size()) && i < GetCarSetCount(); ++i) {
    if (defs[i].IsBuiltInFor(game_)) continue;
    if (ReadInt(config, ("car_set_" + defs[i].key).c_str(), &value)) carSets_[i].enabled = value != 0;
  }

  if (!audio_) return;
  if (ReadInt(config, "sfx_volume", &value)) audio_->SetSfxVolume(value);
  if (ReadInt(config, "music_volume", &value)) audio_->SetMusicVolume(value);
  if (ReadInt(config, "music_muted", &value)) audio_->SetMusicMuted(value != 0);
  ApplyAudioSources(audio_, config, game_, dos_, skipIntro_);
}

void AssetManager::SaveSettings() {
  ConfigMap config = ReadConfigFile();
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (int i = 0; i < static_cast<int>(defs.size()) && i < GetCarSetCount(); ++i) {
    if (!defs[i].IsBuiltInFor(game_)) config["car_set_" + defs[i].key] = Bit(carSets_[i].enabled);
  }
  if (audio_) {
    config["sfx_volume"] = std::to_string(audio_->GetSfxVolume());
    config["music_volume"] = std::to_string(audio_->GetMusicVolume());
    config["music_muted"] = Bit(audio_->IsMusicMuted());
    // Older versions kept one unprefixed set of sources for every game.
    config.erase("music_source");
    config.erase("engine_source");
    config.erase("sfx_source");
    config[AudioSourceKey(game_, dos_, "music_source")] = MusicSourceName(audio_->GetMusicSource());
    config[AudioSourceKey(game_, dos_, "engine_source")] = EngineSourceName(audio_->GetEngineSource());
    config[AudioSourceKey(game_, dos_, "sfx_source")] = EffectsSourceName(audio_->GetSfxSource());
  }
  config["debug_show_zone_overlays"] = Bit(debug_show_zone_overlays);
  config["hill_occlusion"] = Bit(hill_occlusion);
  config["extra_animations"] = Bit(extra_animations);
  config["better_clickboxes"] = Bit(better_clickboxes);
  config["skip_intro"] = Bit(skipIntro_);
  config["analog_steering"] = Bit(analog_steering);
  config["uncap_top_speed"] = Bit(uncap_top_speed);
  config["hm2_fix_bugs"] = Bit(hm2_fix_bugs);
  config["smooth_racing"] = Bit(smooth_racing);
  config["race_speed"] = std::to_string(GetRaceSpeed());
  WriteConfigFile(config);
}
