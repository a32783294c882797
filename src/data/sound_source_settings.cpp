/*
 * Maps each game version's music, engine and effects sources between configuration text and the
 * audio manager's numbers. ApplyAudioSources reads the version's three keys, built by
 * AudioSourceKey, and passes them through the Parse functions; the Name functions give back the
 * texts those functions accept. Engine and effects number the same texts differently ("adlib" is 1
 * for the engine but 2 for effects), so their Parse and Name pairs must not be swapped. A music
 * text counts only when the manager holds that music; otherwise DefaultMusicSource chooses.
 */
#include "data/sound_source_settings.h"

#include "audio/audio_manager.h"

std::string AudioSourceKey(int game, bool dos, const char* name) {
  // Any game other than 1 gives "hm1"; for example, game 1, dos true and "sfx_source" give
  // "hm2_dos.sfx_source".
  return std::string(game == 1 ? "hm2" : "hm1") + (dos ? "_dos." : "_amiga.") + name;
}

void ApplyAudioSources(AudioManager* audio, const std::map<std::string, std::string>& config, int game,
                       bool dos, bool startMusic) {
  if (!audio) return;
  // Used only when the engine or effects key is absent or empty; a present but unknown text still
  // parses to 0, the Amiga source.
  const std::string fallback = DefaultSoundSourceName(audio, game, dos);
  auto lookup = [&](const char* name) {
    const auto it = config.find(AudioSourceKey(game, dos, name));
    return it == config.end() ? std::string() : it->second;
  };
  const std::string engine = lookup("engine_source");
  const std::string sfx = lookup("sfx_source");
  // An absent key gives an empty text, which matches no name below, so the music comes from
  // DefaultMusicSource.
  audio->SetMusicSource(ParseMusicSource(lookup("music_source"), audio, game, dos), startMusic);
  audio->SetEngineSource(ParseEngineSource(engine.empty() ? fallback : engine));
  audio->SetSfxSource(ParseEffectsSource(sfx.empty() ? fallback : sfx));
}

MusicSource ParseMusicSource(const std::string& text, AudioManager* audio, int game, bool dos) {
  if (audio) {
    // Each name wins only when its music is loaded; "dos" with no PC-speaker music falls through
    // to the default.
    if (text == "amiga" && audio->HasAmigaMusic()) return AudioManager::MUSIC_SOURCE_AMIGA;
    if (text == "dos" && audio->HasPcSpeakerMusic()) return AudioManager::MUSIC_SOURCE_PC_SPEAKER;
    if (text == "adlib" && audio->HasAdlibMusic()) return AudioManager::MUSIC_SOURCE_ADLIB;
    if (text == "c64" && audio->HasC64Music()) return AudioManager::MUSIC_SOURCE_C64;
  }
  // A null manager also ends here, and DefaultMusicSource then gives MUSIC_SOURCE_NONE.
  return DefaultMusicSource(audio, game, dos);
}

int ParseEngineSource(const std::string& text) {
  if (text == "adlib") return 1;
  if (text == "pcspeaker") return 2;
  if (text == "c64") return 3;
  return 0;
}

int ParseEffectsSource(const std::string& text) {
  if (text == "pcspeaker") return 1;
  if (text == "adlib") return 2;
  if (text == "c64") return 3;
  return 0;
}

std::string MusicSourceName(int source) {
  switch (source) {
    case AudioManager::MUSIC_SOURCE_C64:
      return "c64";
    case AudioManager::MUSIC_SOURCE_ADLIB:
      return "adlib";
    case AudioManager::MUSIC_SOURCE_PC_SPEAKER:
      return "dos";
    case AudioManager::MUSIC_SOURCE_AMIGA:
      return "amiga";
    default:
      // ParseMusicSource accepts no "none", so this text read back gives the default music source.
      return "none";
  }
}

std::string EngineSourceName(int source) {
  switch (source) {
    case 3:
      return "c64";
    case 1:
      return "adlib";
    case 2:
      return "pcspeaker";
    default:
      // 0 and any unknown number give "amiga", which ParseEngineSource turns back into 0.
      return "amiga";
  }
}

std::string EffectsSourceName(int source) {
  switch (source) {
    case 1:
      return "pcspeaker";
    case 2:
      return "adlib";
    case 3:
      return "c64";
    default:
      return "amiga";
  }
}

MusicSource DefaultMusicSource(AudioManager* audio, int game, bool dos) {
  if (!audio) return AudioManager::MUSIC_SOURCE_NONE;
  // The order of preference is: the second game's DOS version takes AdLib; any DOS version takes
  // PC speaker; then Amiga; then whichever player has music. For example, the first game's DOS
  // version with only Amiga music gets MUSIC_SOURCE_AMIGA.
  if (dos && game == 1 && audio->HasAdlibMusic()) return AudioManager::MUSIC_SOURCE_ADLIB;
  if (dos && audio->HasPcSpeakerMusic()) return AudioManager::MUSIC_SOURCE_PC_SPEAKER;
  if (audio->HasAmigaMusic()) return AudioManager::MUSIC_SOURCE_AMIGA;
  if (audio->HasPcSpeakerMusic()) return AudioManager::MUSIC_SOURCE_PC_SPEAKER;
  if (audio->HasAdlibMusic()) return AudioManager::MUSIC_SOURCE_ADLIB;
  if (audio->HasC64Music()) return AudioManager::MUSIC_SOURCE_C64;
  return AudioManager::MUSIC_SOURCE_NONE;
}

std::string DefaultSoundSourceName(AudioManager* audio, int game, bool dos) {
  if (!dos) return "amiga";
  // Tests HasAdlibPatches, not HasAdlibMusic; a DOS version with a null manager gets "pcspeaker".
  return game == 1 && audio && audio->HasAdlibPatches() ? "adlib" : "pcspeaker";
}
