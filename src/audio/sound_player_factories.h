#pragma once

#include <functional>
#include <memory>

class AdlibEngine;
class AdlibMusic;
class AdlibSfx;
class AmigaMusic;
class C64Engine;
class C64Music;
class C64Sfx;
class EngineSound;
class PCSpeaker;
class PcSpeakerSfx;

// How the sound facade makes each of its players. The program uses the real ones; a test hands
// over makers of recorders.
struct SoundPlayerFactories {
  std::function<std::unique_ptr<EngineSound>()> engineSound;
  std::function<std::unique_ptr<AmigaMusic>()> amigaMusic;
  std::function<std::unique_ptr<AdlibMusic>()> adlibMusic;
  std::function<std::unique_ptr<C64Music>()> c64Music;
  std::function<std::unique_ptr<PCSpeaker>()> pcSpeakerMusic;
  std::function<std::unique_ptr<PcSpeakerSfx>()> pcSpeakerSfx;
  std::function<std::unique_ptr<AdlibSfx>()> adlibSfx;
  std::function<std::unique_ptr<AdlibEngine>()> adlibEngine;
  std::function<std::unique_ptr<C64Sfx>()> c64Sfx;
  std::function<std::unique_ptr<C64Engine>()> c64Engine;
};

SoundPlayerFactories DefaultSoundPlayerFactories();
