/*
 * Reads and writes the player's settings through ConfigFile's key/value map. Load reads the whole
 * map, parses each known key with ReadInt, and passes the results to this object, the race code
 * and the audio manager. Save rereads the map, overwrites only its own keys and writes the whole
 * map back, so keys it does not own survive. Flags() is the one table both directions walk, so a
 * flag listed there is loaded and saved alike. Car sets built into the game being handled are
 * skipped on both sides.
 */
#include "data/game_settings.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

#include "audio/audio_manager.h"
#include "career/car_set_def.h"
#include "data/config_file.h"
#include "data/sound_source_settings.h"
#include "race/sim/race_options.h"

namespace fs = std::filesystem;

namespace {

using ConfigMap = std::map<std::string, std::string>;

// std::stoi's reading (leading blanks, a sign, trailing text ignored), but a value it refuses skips
// only its own key: the other settings still load, so the next save does not reset them.
bool ReadInt(const ConfigMap& config, const char* key, int* out) {
  // A key absent from the file returns false without a warning, so the setting keeps its current
  // value.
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

// Booleans are stored as "1" or "0". Reading treats any nonzero integer as on, so a hand-written
// "2" loads as on and is saved back as "1".
const char* Bit(bool on) {
  return on ? "1" : "0";
}

}  // namespace

// One choice per car set definition, all off at first, so index i always matches
// GetCarSetDefs()[i].
GameSettings::GameSettings() : carSets_(GetCarSetDefs().size()) {}

// Built once on first call. The member pointers let Load and Save reach each field through
// this->*, including the private skipIntro_.
const std::vector<GameSettings::Flag>& GameSettings::Flags() {
  static const std::vector<Flag> flags = {
      {"debug_show_zone_overlays", &GameSettings::debug_show_zone_overlays},
      {"hill_occlusion", &GameSettings::hill_occlusion},
      {"skip_intro", &GameSettings::skipIntro_},
      {"extra_animations", &GameSettings::extra_animations},
      {"better_clickboxes", &GameSettings::better_clickboxes},
      {"analog_steering", &GameSettings::analog_steering},
      {"uncap_top_speed", &GameSettings::uncap_top_speed},
      {"hm2_fix_bugs", &GameSettings::hm2_fix_bugs},
      {"smooth_racing", &GameSettings::smooth_racing},
  };
  return flags;
}

fs::path GameSettings::LoadSavedGamePath() {
  const std::string value = ConfigFile::GetValue("game_path");
  if (value.empty()) return {};
  std::error_code ec;
  // The error_code overload does not throw: a path that cannot be checked counts as absent and
  // gives an empty path.
  return fs::exists(value, ec) ? fs::path(value) : fs::path();
}

void GameSettings::SaveGamePath(const fs::path& dir) {
  ConfigFile::SetValue("game_path", dir.string());
}

bool GameSettings::IsCarSetEnabled(int index) const {
  return index >= 0 && index < GetCarSetCount() && carSets_[index].enabled;
}

void GameSettings::SetCarSetEnabled(int index, bool on) {
  if (index >= 0 && index < GetCarSetCount()) carSets_[index].enabled = on;
}

// The race speed is held by the race code, not by this object, so Save writes whatever the race
// code holds at that moment.
int GameSettings::GetRaceSpeed() const {
  return hmrace::GetRaceSpeed();
}

void GameSettings::SetRaceSpeed(int speed) {
  hmrace::SetRaceSpeed(speed);
}

void GameSettings::Load(int game, bool dos, AudioManager* audio) {
  const ConfigMap config = ConfigFile::Read();
  // With an empty map only the audio sources are applied; every other setting keeps its current
  // value, and the race code's flags are not pushed.
  if (config.empty()) {
    ApplyAudioSources(audio, config, game, dos, skipIntro_);
    return;
  }
  int value = 0;
  for (const Flag& flag : Flags()) {
    // value is only written when ReadInt succeeds, so a flag missing or bad in the file keeps its
    // current value.
    if (ReadInt(config, flag.key, &value)) this->*flag.value = value != 0;
  }
  // These are pushed after the flag loop so that the race code gets the loaded values, or the
  // current ones when their keys were missing.
  hmrace::SetUncapTopSpeed(uncap_top_speed);
  hmrace::SetHm2FixBugs(hm2_fix_bugs);
  // Clamped on load: 0 becomes 1 and 7 becomes 4. Save does not write this key, so the file keeps
  // its own value.
  if (ReadInt(config, "record_scale", &value)) recordScale_ = std::clamp(value, 1, 4);
  if (ReadInt(config, "race_speed", &value)) SetRaceSpeed(value);

  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  // Bounded by both sizes. Sets built into this game have no key read, so their choice stays as it
  // was.
  for (int i = 0; i < static_cast<int>(defs.size()) && i < GetCarSetCount(); ++i) {
    if (defs[i].IsBuiltInFor(game)) continue;
    if (ReadInt(config, ("car_set_" + defs[i].key).c_str(), &value)) carSets_[i].enabled = value != 0;
  }

  // Without an audio manager the volumes and sound sources are not read at all.
  if (!audio) return;
  if (ReadInt(config, "sfx_volume", &value)) audio->SetSfxVolume(value);
  if (ReadInt(config, "music_volume", &value)) audio->SetMusicVolume(value);
  if (ReadInt(config, "music_muted", &value)) audio->SetMusicMuted(value != 0);
  ApplyAudioSources(audio, config, game, dos, skipIntro_);
}

void GameSettings::Save(int game, bool dos, AudioManager* audio) const {
  // The file is reread first so that keys this object does not write, such as game_path,
  // record_scale and other games' source keys, are kept.
  ConfigMap config = ConfigFile::Read();
  const std::vector<CarSetDef>& defs = GetCarSetDefs();
  for (int i = 0; i < static_cast<int>(defs.size()) && i < GetCarSetCount(); ++i) {
    // A set built into this game gets no key written, so any value the file already holds for it
    // is left unchanged.
    if (!defs[i].IsBuiltInFor(game)) config["car_set_" + defs[i].key] = Bit(carSets_[i].enabled);
  }
  if (audio) {
    config["sfx_volume"] = std::to_string(audio->GetSfxVolume());
    config["music_volume"] = std::to_string(audio->GetMusicVolume());
    config["music_muted"] = Bit(audio->IsMusicMuted());
    // Older versions kept one unprefixed set of sources for every game.
    config.erase("music_source");
    config.erase("engine_source");
    config.erase("sfx_source");
    config[AudioSourceKey(game, dos, "music_source")] = MusicSourceName(audio->GetMusicSource());
    config[AudioSourceKey(game, dos, "engine_source")] = EngineSourceName(audio->GetEngineSource());
    config[AudioSourceKey(game, dos, "sfx_source")] = EffectsSourceName(audio->GetSfxSource());
  }
  // Every flag is written on every save, including those still at their defaults.
  for (const Flag& flag : Flags()) config[flag.key] = Bit(this->*flag.value);
  config["race_speed"] = std::to_string(GetRaceSpeed());
  ConfigFile::Write(config);
}
