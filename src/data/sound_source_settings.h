#pragma once

#include <map>
#include <string>

#include "audio/sound_sources.h"

class AudioManager;

// The three sound sources (music, engine, effects) of each game version, as configuration texts.
// Every version keeps its own keys: "hm1_amiga.music_source", "hm2_dos.sfx_source" and so on.

// The version's key for name ("music_source", "engine_source" or "sfx_source").
std::string AudioSourceKey(int game, bool dos, const char* name);

// Sets the running version's three sources from config; absent keys give the defaults. The music
// starts at once only when startMusic is set.
void ApplyAudioSources(AudioManager* audio, const std::map<std::string, std::string>& config, int game,
                       bool dos, bool startMusic);

// The named music player when it exists, else DefaultMusicSource.
MusicSource ParseMusicSource(const std::string& text, AudioManager* audio, int game, bool dos);
// "adlib" 1, "pcspeaker" 2, "c64" 3, anything else 0 (amiga).
int ParseEngineSource(const std::string& text);
// "pcspeaker" 1, "adlib" 2, "c64" 3, anything else 0 (amiga).
int ParseEffectsSource(const std::string& text);
std::string MusicSourceName(int source);
std::string EngineSourceName(int source);
std::string EffectsSourceName(int source);
// The version's own music when its player exists, else any player that has songs, else none.
MusicSource DefaultMusicSource(AudioManager* audio, int game, bool dos);
// "amiga" in the Amiga versions; "adlib" in the second game's DOS version with its instrument bank,
// else "pcspeaker".
std::string DefaultSoundSourceName(AudioManager* audio, int game, bool dos);
