#pragma once

#include <filesystem>
#include <vector>

class AudioManager;

// The player's settings of the running game, kept in the configuration file: option flags, race
// speed, record scale, car sets and, with sound, volumes and sound sources.
class GameSettings {
 public:
  GameSettings();

  // Reads the settings of game (0 or 1) in its DOS or Amiga version from the configuration file; with
  // audio, also its volumes and sound sources. A bad value skips its own key only.
  void Load(int game, bool dos, AudioManager* audio);
  // Writes them back, keeping every other key of the file.
  void Save(int game, bool dos, AudioManager* audio) const;

  // The saved game_path when that path exists, else empty.
  static std::filesystem::path LoadSavedGamePath();
  static void SaveGamePath(const std::filesystem::path& dir);

  int GetRaceSpeed() const;
  // Clamped to 6..15 by the race code.
  void SetRaceSpeed(int speed);
  int GetRecordScale() const { return recordScale_; }
  // Car sets by index into GetCarSetDefs(); out-of-range indices read as off and are not stored.
  int GetCarSetCount() const { return static_cast<int>(carSets_.size()); }
  bool IsCarSetEnabled(int index) const;
  void SetCarSetEnabled(int index, bool on);
  bool SkipIntro() const { return skipIntro_; }
  bool& SkipIntro() { return skipIntro_; }

  // Option flags; their configuration keys bear the same names.
  bool debug_show_zone_overlays = false;
  bool hill_occlusion = false;
  bool extra_animations = false;
  bool better_clickboxes = false;
  bool analog_steering = false;
  bool uncap_top_speed = false;
  bool hm2_fix_bugs = false;
  bool smooth_racing = false;

 private:
  // A flag of the file: its key and where it is held.
  struct Flag {
    const char* key;
    bool GameSettings::*value;
  };
  static const std::vector<Flag>& Flags();

  // The player's choice of one car set.
  struct CarSetChoice {
    bool enabled = false;
  };

  bool skipIntro_ = false;
  int recordScale_ = 2;
  std::vector<CarSetChoice> carSets_;
};
