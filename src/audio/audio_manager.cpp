/*
 * Routes the game's sounds to one of several emulated hardware sources, chosen separately for
 * effects, the engine tone and music. Effects on the Amiga source are cut from the ADF's wave
 * files by Initialize and queued as converted PCM on a one-shot SDL device. The PC speaker, AdLib
 * and C64 sources go to players that are built lazily through factories_ the first time they are
 * needed, and each is given the current gain and settings when it is built. The engine state
 * (loopRunning_, enginePeriod_ or engineRpm_, engineMotion_) is kept so that a change of engine
 * source can restart the new player in the same state. Music plays from one chosen source at a
 * time, and Update must be called regularly so that a finished song is followed by a random
 * different one.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <initializer_list>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "audio/adlib_engine.h"
#include "audio/adlib_music.h"
#include "audio/adlib_sfx.h"
#include "audio/amiga_music.h"
#include "audio/audio_capture.h"
#include "audio/c64_engine.h"
#include "audio/c64_music.h"
#include "audio/c64_sfx.h"
#include "audio/chips/adlib_bank.h"
#include "audio/chips/d64_reader.h"
#include "audio/chips/oneshot_convert.h"
#include "audio/chips/pcspk_divisors.h"
#include "audio/engine_sound.h"
#include "audio/pc_speaker_music.h"
#include "audio/pc_speaker_sfx.h"
#include "data/formats/adf_image.h"
#include "data/formats/engine_seed.h"

namespace {

// The sound files of the first Amiga disk.
constexpr char kEffectWaveName[] = "hml0.wave";
constexpr char kToneWaveName[] = "hml1.wave";
// LoadAmigaMusic passes these to AmigaMusic::Load in exactly this order (notes, wave1, wave0,
// instruments, envelopes), and its log line names them in the same order.
constexpr const char* kAmigaMusicFiles[5] = {"mhm.note", "hml1.wave", "hml0.wave", "hml.ins", "hml.env"};
// The C64 disk's songs in order, its win piece, and the program the C64 effects and engine run.
constexpr std::pair<const char*, const char*> kC64Songs[3] = {
    {"seqbeg", "Intro"}, {"seqgar1", "Song 1"}, {"seqgar2", "Song 2"}};
constexpr char kC64WinPiece[] = "wseq.o";
// The same file as Song 1: LoadC64Music extracts it a second time and keeps the bytes as
// c64Program_, which the C64 effect and engine players open.
constexpr char kC64ProgramName[] = "seqgar1";

// Whether start-up found SDL's sound output failing (AudioManager::SetOutputFailed).
bool gOutputFailed = false;

// The one-shot device's rate, set in Initialize. kMusicRate is the rate the Amiga and PC speaker
// music players are opened at.
constexpr int kOutputRate = 22050;
constexpr int kMusicRate = 44100;
// Effects queued on the one-shot device play one after another; a burst that would leave more than
// half a second waiting drops the newest instead of growing the queue. A siren alone fills that
// half second, so the crash or breakdown that ends a race waits behind it instead: those come once
// a race, and their own bound of four seconds only stops a flood. The sounds of a script (the
// intro's) are few and come once, so none of them is dropped: each waits its turn.
constexpr Uint32 kOneShotQueueLimit = kOneShotRate * 4 / 2;
// The queue limits count bytes, because SDL_GetQueuedAudioSize reports bytes. One stereo 16-bit
// frame is 4 bytes, so kOneShotRate * 4 is one second of audio and this limit is four seconds.
constexpr Uint32 kRaceEndQueueLimit = kOneShotRate * 4 * 4;
// SDL_GetQueuedAudioSize can never exceed this value, so PlayAmigaSample never drops a scripted
// sound.
constexpr Uint32 kScriptedQueueLimit = std::numeric_limits<Uint32>::max();

bool EndsRace(int id) {
  return id == SFX_CRASH || id == SFX_BREAKDOWN;
}

// The scripted flag is checked first, so a scripted crash or breakdown gets no bound at all rather
// than the race-end bound.
Uint32 OneShotQueueLimit(int id, bool scripted) {
  if (scripted) return kScriptedQueueLimit;
  return EndsRace(id) ? kRaceEndQueueLimit : kOneShotQueueLimit;
}

// SDL_PRINTF_VARARG_FUNC lets the compiler check each Info call's arguments against its format
// string.
void Info(const char* format, ...) SDL_PRINTF_VARARG_FUNC(1);
void Info(const char* format, ...) {
  va_list args;
  va_start(args, format);
  SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO, format, args);
  va_end(args);
}

// Any value it does not match is logged as "amiga". SetSfxSource calls this only after checking
// the source's range.
const char* EffectsSourceLogName(int source) {
  switch (source) {
    case EFFECTS_SOURCE_PC_SPEAKER:
      return "pc speaker";
    case EFFECTS_SOURCE_ADLIB:
      return "adlib";
    case EFFECTS_SOURCE_C64:
      return "c64";
    default:
      return "amiga";
  }
}

// Same fallback as above: every unmatched value is logged as "amiga".
const char* EngineSourceLogName(int source) {
  switch (source) {
    case ENGINE_SOURCE_ADLIB:
      return "adlib";
    case ENGINE_SOURCE_PC_SPEAKER:
      return "pc speaker";
    case ENGINE_SOURCE_C64:
      return "c64";
    default:
      return "amiga";
  }
}

// A uniform draw among the songs other than `current` (count >= 2).
int PickOtherSong(int count, int current) {
  // The engine is function-local and static, so it keeps its state across calls. The comma
  // expression in the next line's static initializer makes SeedLongLivedEngine run only on the
  // first call.
  static std::mt19937 engine;
  static const bool seeded = (SeedLongLivedEngine(engine, "songs"), true);
  (void)seeded;
  std::uniform_int_distribution<int> pick(0, count - 1);
  // Redraws until the pick differs from current. The count must be at least 2: with one song every
  // draw equals current. Example: count 3 and current 1; a draw of 1 is rejected, and 0 and 2 each
  // end up with probability 1/2.
  int next = pick(engine);
  while (next == current) next = pick(engine);
  return next;
}

// One song of the first game's tune segments: the intro segment before each of the others in a
// random order. Rests-only segments are left out.
PcSpeakerSong BuildShuffledSong(const std::vector<PcSpeakerSong>& segments) {
  int intro = -1;
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const PcSpeakerSong& s = segments[i];
    // The intro segment is recognized by its first note's duration and pitch as given here. If
    // several segments match, the last one wins.
    if (!s.empty() && s[0].duration == 5 && s[0].pitch == 1140) intro = i;
  }
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const PcSpeakerSong& s = segments[i];
    // An empty segment does not count as rests-only, so it stays a candidate.
    const bool restsOnly =
        !s.empty() && std::all_of(s.begin(), s.end(), [](const HmNote& n) { return n.pitch == 0; });
    if (i != intro && !restsOnly) candidates.push_back(i);
  }
  PcSpeakerSong song;
  // When every segment is the intro or rests only, the segments are joined unchanged in their
  // original order.
  if (candidates.empty()) {
    for (const PcSpeakerSong& s : segments) song.insert(song.end(), s.begin(), s.end());
    return song;
  }
  // A fresh seed on every call, so each load shuffles the segments differently.
  std::mt19937 engine{NewEngineSeed()};
  std::shuffle(candidates.begin(), candidates.end(), engine);
  for (int c : candidates) {
    // The intro is repeated before every candidate. Example: intro A, segments B and C and a
    // rests-only R; a shuffle to C, B gives A C A B. With no intro found (intro is -1), the result
    // is just the shuffled candidates.
    if (intro >= 0) song.insert(song.end(), segments[intro].begin(), segments[intro].end());
    song.insert(song.end(), segments[c].begin(), segments[c].end());
  }
  return song;
}

// Only cuts that carry a log format are reported; each gets its length and logArg as unsigned
// arguments.
void LogCuts(const std::vector<AmigaSampleCut>& cuts) {
  for (const AmigaSampleCut& cut : cuts) {
    if (cut.log) Info(cut.log, static_cast<unsigned>(cut.length), static_cast<unsigned>(cut.logArg));
  }
}

}  // namespace

// Each factory builds one player type. AudioManager calls them only when that player is first
// needed, and other factories can be passed to the constructor in place of these.
SoundPlayerFactories DefaultSoundPlayerFactories() {
  SoundPlayerFactories f;
  f.engineSound = [] { return std::make_unique<EngineSound>(); };
  f.amigaMusic = [] { return std::make_unique<AmigaMusic>(); };
  f.adlibMusic = [] { return std::make_unique<AdlibMusic>(); };
  f.c64Music = [] { return std::make_unique<C64Music>(); };
  f.pcSpeakerMusic = [] { return std::make_unique<PCSpeaker>(); };
  f.pcSpeakerSfx = [] { return std::make_unique<PcSpeakerSfx>(); };
  f.adlibSfx = [] { return std::make_unique<AdlibSfx>(); };
  f.adlibEngine = [] { return std::make_unique<AdlibEngine>(); };
  f.c64Sfx = [] { return std::make_unique<C64Sfx>(); };
  f.c64Engine = [] { return std::make_unique<C64Engine>(); };
  return f;
}

// A file-level flag, shared by every AudioManager. When it is set before Initialize, Initialize
// returns false without touching SDL.
void AudioManager::SetOutputFailed(bool failed) {
  gOutputFailed = failed;
}

bool AudioManager::OutputFailed() {
  return gOutputFailed;
}

// Only stores the factories. Nothing is opened until Initialize and the Load calls run.
AudioManager::AudioManager(SoundPlayerFactories factories) : factories_(std::move(factories)) {}

AudioManager::~AudioManager() {
  // Shutdown null-checks and resets every member it touches, so running it again after an explicit
  // Shutdown does nothing more.
  Shutdown();
}

// --- Life cycle ---

bool AudioManager::Initialize(const char* adf, size_t adfSize) {
  Info("AudioManager: Initializing...");
  // On any early return here, no samples are loaded and no one-shot device exists, so effects take
  // the "not loaded" path in PlayAmigaSample.
  if (gOutputFailed) {
    Info("AudioManager: no sound device, no sound players");
    return false;
  }
  // Initializes SDL's audio subsystem only if it is not initialized yet, so an earlier SDL_Init is
  // reused.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Info("Failed to initialize SDL audio: %s", SDL_GetError());
    return false;
  }
  // Without an ADF buffer no samples are cut. The engine sound is then dropped below, and every
  // Amiga effect is reported once as not loaded.
  if (adf && adfSize > 0) {
    if (!LoadSampleFile(adf, adfSize, kEffectWaveName)) {
      Info("Warning: Failed to load hml0.wave (engine loop and effects)");
    }
    if (!LoadSampleFile(adf, adfSize, kToneWaveName)) {
      Info("Warning: Failed to load hml1.wave (music samples)");
    }
  }
  engineSound_ = factories_.engineSound();
  // The engine loop is a sample cut from hml0.wave, so the engine sound exists only if that file
  // loaded.
  const Sample* loop = FindSample(SFX_ENGINE_LOOP);
  if (loop && !loop->data.empty()) {
    if (engineSound_->Initialize(*loop)) {
      Info("Engine sound initialized successfully from ADF data");
    } else {
      Info("Warning: Failed to initialize engine sound");
      engineSound_.reset();
    }
  } else {
    Info("Warning: No engine sample data found in ADF");
    engineSound_.reset();
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 4096;
  // No callback and a null obtained spec with no allowed changes: SDL converts this spec to the
  // hardware's, and PlayAmigaSample feeds the device through SDL_QueueAudio.
  oneShotDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (oneShotDevice_ != 0) {
    Info("AudioManager: One-shot audio device opened successfully");
    // The device is unpaused at once, so queued data starts playing as soon as it arrives.
    SDL_PauseAudioDevice(oneShotDevice_, 0);
  } else {
    Info("Warning: Failed to open audio device for one-shots: %s", SDL_GetError());
  }
  Info("AudioManager: Loaded %zu audio samples", samples_.size());
  // Returns true even when samples or the one-shot device failed; those failures show only in the
  // log and as silent sounds.
  return true;
}

void AudioManager::Shutdown() {
  // Each music player is stopped and closed before its pointer is reset.
  for (MusicPlayer* music : std::initializer_list<MusicPlayer*>{pcSpeakerMusic_.get(), amigaMusic_.get(),
                                                                adlibMusic_.get(), c64Music_.get()}) {
    if (!music) continue;
    music->Stop();
    music->Close();
  }
  pcSpeakerMusic_.reset();
  amigaMusic_.reset();
  adlibMusic_.reset();
  c64Music_.reset();
  if (engineSound_) {
    engineSound_->Close();
    engineSound_.reset();
  }
  if (oneShotDevice_ != 0) {
    SDL_CloseAudioDevice(oneShotDevice_);
    oneShotDevice_ = 0;
  }
  // Clearing the samples means a later Initialize cuts them again from its own buffer.
  samples_.clear();
}

// --- Samples ---

bool AudioManager::LoadSampleFile(const char* adf, size_t adfSize, const char* name) {
  Info("AudioManager: Loading %s from ADF buffer", name);
  AdfFileData* file = extract_adf_file_from_buffer(adf, adfSize, name);
  if (!file) {
    Info("AudioManager: Failed to extract %s from ADF", name);
    return false;
  }
  const char* bytes = reinterpret_cast<const char*>(file->data);
  // Any name other than the effect wave is treated as the tone wave.
  if (std::string(name) == kEffectWaveName) {
    ExtractEffectSamples(bytes, file->size);
  } else {
    ExtractToneSamples(bytes, file->size);
  }
  // The extracted file is released only on the success path, after the cutter has run.
  free_adf_file(file);
  return true;
}

void AudioManager::ExtractEffectSamples(const char* bytes, size_t size) {
  Info("AudioManager: Extracting samples from hml0.wave (%zu bytes)", size);
  // The cuts are written into samples_ under their ids. A cut whose id is already present may
  // replace the earlier entry, depending on CutAmigaSamples.
  LogCuts(CutAmigaSamples(reinterpret_cast<const uint8_t*>(bytes), size, EffectSampleCuts(), samples_));
  // Only logs: bytes past the first 12000 are reported, and nothing is cut from them here.
  if (size > 12000) Info("  - Additional sound effects: %zu bytes (offsets TBD)", size - 12000);
}

void AudioManager::ExtractToneSamples(const char* bytes, size_t size) {
  Info("AudioManager: Extracting samples from hml1.wave (%zu bytes)", size);
  LogCuts(CutAmigaSamples(reinterpret_cast<const uint8_t*>(bytes), size, ToneSampleCuts(), samples_));
}

const AudioManager::Sample* AudioManager::FindSample(int id) const {
  const auto it = samples_.find(id);
  // The pointer refers to a node of the std::map, so it stays valid until that entry is erased or
  // samples_ is cleared (Shutdown).
  return it == samples_.end() ? nullptr : &it->second;
}

// --- Effects ---

void AudioManager::PlaySound(int id, int rate, float volume) {
  PlayEffect(id, rate, volume, false);
}

void AudioManager::PlayScriptedSound(int id, int rate, float volume) {
  PlayEffect(id, rate, volume, true);
}

void AudioManager::PlayEffect(int id, int rate, float volume, bool scripted) {
  // The limit is chosen up front but only matters on the Amiga sample path; the other sources have
  // no queue.
  const Uint32 queueLimit = OneShotQueueLimit(id, scripted);
  // The Amiga source never falls through: each id either plays a sample, plays an alias of the car
  // bash, or stays silent.
  if (sfxSource_ == EFFECTS_SOURCE_AMIGA) {
    // Three sounds of the table are the car bash at another rate and volume; the tire change and
    // the refusal have no Amiga sound.
    switch (id) {
      case SFX_PAINT:
        return PlayAmigaSample(SFX_CAR_BASH, 6753, 0.40625f, queueLimit);
      case SFX_BREAKDOWN:
        return PlayAmigaSample(SFX_CAR_BASH, 27534, 1.0f, queueLimit);
      case SFX_STICKER:
        return PlayAmigaSample(SFX_CAR_BASH, 10847, 0.3125f, queueLimit);
      case SFX_TIRE_OFF:
      case SFX_TIRE_ON:
      case SFX_TIRE_SEATED:
      case SFX_REJECT:
        return;
      default:
        return PlayAmigaSample(id, rate, volume, queueLimit);
    }
  }
  const Sample* sample = FindSample(id);
  // d is the sample's length in seconds, which the other sources use to match the length of a
  // looping effect. It stays at 0.5 when the sample is missing. Example: 4410 entries at rate 8820
  // give d = 0.5.
  double d = 0.5;
  if (sample && !sample->data.empty()) {
    const int r = rate > 0 ? rate : sample->rate;
    d = static_cast<double>(sample->data.size()) / std::max(r, 1);
  }
  // PC speaker and AdLib fall back to the Amiga sample when they return false, which happens for
  // ids they do not know or when their player cannot be opened.
  if (sfxSource_ == EFFECTS_SOURCE_PC_SPEAKER && PlayPcSpeakerSound(id, d)) return;
  if (sfxSource_ == EFFECTS_SOURCE_ADLIB && PlayAdlibSound(id, d)) return;
  // The C64 source never falls back. Ids it does not handle, and sirens while off the road, stay
  // silent.
  if (sfxSource_ == EFFECTS_SOURCE_C64) {
    PlayC64Sound(id, d);
    return;
  }
  PlayAmigaSample(id, rate, volume, queueLimit);
}

// Returns true for every id it takes charge of, including the silent ones further down, so that
// PlayEffect does not play the Amiga sample in their place.
bool AudioManager::PlayPcSpeakerSound(int id, double d) {
  PcSpeakerSfx* pc = GetPcSpeakerSfx();
  if (!pc) return false;
  switch (id) {
    case SFX_ENGINE_START:
      pc->PlayLoop(1, 1.0);
      return true;
    case SFX_TIRE_SCREECH:
      pc->PlayScreech(d);
      return true;
    case SFX_CRASH:
      pc->Play(pcspk::kEffectCrash);
      return true;
    case SFX_COP_SIREN:
      pc->PlaySiren(d);
      return true;
    case SFX_CAR_BASH:
      // The car bash's PC speaker sound depends on RpmLoopRunning() at the moment of the call.
      pc->Play(RpmLoopRunning() ? pcspk::kEffectImpact : pcspk::kEffectClatter);
      return true;
    case SFX_CAR_JACK:
      pc->Play(pcspk::kEffectCarJack);
      return true;
    case SFX_WRENCH:
      pc->Play(pcspk::kEffectWrench);
      return true;
    case SFX_PART_MOUNT:
      pc->PlayLoop(2, 1.0);
      return true;
    case SFX_IMPACT:
      pc->Play(pcspk::kEffectImpact);
      return true;
    case SFX_PAINT:
      // The second game uses a different length for the paint loop, and below, different loop
      // indices for the tire sounds.
      pc->PlayLoop(3, secondGame_ ? 0.04119405086566844 : 2.0);
      return true;
    case SFX_TIRE_OFF:
      pc->PlayLoop(secondGame_ ? 5 : 2, 0.8);
      return true;
    case SFX_TIRE_ON:
      pc->PlayLoop(4, 0.8);
      return true;
    case SFX_TIRE_SEATED:
      pc->PlayLoop(secondGame_ ? 1 : 0, 0.8);
      return true;
    case SFX_REJECT:
      pc->Play(pcspk::kEffectReject);
      return true;
    case SFX_BREAKDOWN:
      pc->Play(pcspk::kEffectClatter);
      return true;
    // These ids are silent on the PC speaker but still count as handled.
    case 2:
    case 4:
    case SFX_ENGINE_BAY_DRONE:
    case SFX_STICKER:
      return true;
    default:
      return false;
  }
}

// The switch runs before the player is fetched, so an unknown id returns false without trying to
// open the AdLib player.
bool AudioManager::PlayAdlibSound(int id, double d) {
  // Effect number and length of each handled id; -1 for silent ones.
  int effect = -1;
  double seconds = 0;
  switch (id) {
    case SFX_TIRE_SCREECH:
      effect = 9, seconds = d;
      break;
    case SFX_CRASH:
      effect = 0;
      break;
    case SFX_COP_SIREN:
      effect = 8, seconds = d;
      break;
    case SFX_CAR_BASH:
      effect = RpmLoopRunning() ? 1 : 2;
      break;
    case SFX_CAR_JACK:
      effect = 4;
      break;
    case SFX_WRENCH:
      effect = 3;
      break;
    case SFX_PART_MOUNT:
      effect = 6, seconds = 1.0;
      break;
    case SFX_IMPACT:
      effect = 1;
      break;
    case SFX_PAINT:
      effect = 5, seconds = 2.0;
      break;
    case SFX_TIRE_OFF:
      effect = 11, seconds = 0.8;
      break;
    case SFX_TIRE_ON:
      effect = 10, seconds = 0.8;
      break;
    case SFX_TIRE_SEATED:
      effect = 12, seconds = 0.8;
      break;
    case SFX_REJECT:
      effect = 13;
      break;
    case SFX_BREAKDOWN:
      effect = 14;
      break;
    case SFX_ENGINE_START:
    case 2:
    case 4:
    case SFX_ENGINE_BAY_DRONE:
    case SFX_STICKER:
      // The listed ids leave effect at -1: they are handled, but nothing is played.
      break;
    default:
      return false;
  }
  AdlibSfx* adlib = GetAdlibSfx();
  // With no patches loaded (GetAdlibSfx fails), even handled ids return false, and PlayEffect
  // plays the Amiga sample instead.
  if (!adlib) return false;
  if (effect >= 0) adlib->PlayEffect(effect, seconds);
  return true;
}

// PlayEffect ignores this return value: a C64 miss is simply silence.
bool AudioManager::PlayC64Sound(int id, double d) {
  int routine = -1;
  double seconds = 0;
  switch (id) {
    case SFX_CRASH:
      routine = 9;
      break;
    case SFX_COP_SIREN:
      // The C64 game plays no siren while the car is off the road.
      if (offRoad_) return false;
      routine = 8, seconds = d;
      break;
    case SFX_CAR_BASH:
      routine = RpmLoopRunning() ? 17 : 3;
      break;
    case SFX_PART_MOUNT:
      routine = 6;
      break;
    case SFX_PAINT:
      // Painting has a fixed length on the C64 rather than the sample-based d.
      routine = 4, seconds = 4.48;
      break;
    default:
      return false;
  }
  C64Sfx* c64 = GetC64Sfx();
  if (!c64) return false;
  c64->Play(routine, seconds);
  return true;
}

void AudioManager::PlayAmigaSample(int id, int rate, float volume, Uint32 queueLimit) {
  // Function-local statics are shared by every AudioManager, so each missing id is reported only
  // once per process.
  static std::set<int> reported;
  static bool noDeviceReported = false;
  const Sample* sample = FindSample(id);
  if (!sample || sample->data.empty()) {
    if (reported.insert(id).second) Info("AudioManager::PlaySound - sample %d not loaded", id);
    return;
  }
  if (oneShotDevice_ == 0) {
    if (!noDeviceReported) Info("AudioManager::PlaySound - no audio device, one-shots are silent");
    noDeviceReported = true;
    return;
  }
  // The check looks only at what is already queued, so one sound may push the queue past the
  // limit. Example: with the half-second limit and 0.4 s queued, a one-second siren is accepted,
  // giving 1.4 s queued, and every following effect is dropped until the queue drains below the
  // limit.
  if (SDL_GetQueuedAudioSize(oneShotDevice_) > queueLimit) {
    Info("AudioManager::PlaySound - one-shot queue full, sample %d dropped", id);
    return;
  }
  const int r = rate > 0 ? rate : sample->rate;
  std::vector<int16_t> out;
  // Gain is applied at conversion time, so sounds already queued keep the gain they had when
  // SetSfxVolume changes it.
  ConvertOneShot(sample->data.data(), sample->data.size(), r, SfxGain() * volume, out);
  const int bytes = static_cast<int>(out.size() * sizeof(int16_t));
  // An empty conversion queues nothing and writes nothing to the capture.
  if (bytes <= 0) return;
  if (SDL_QueueAudio(oneShotDevice_, out.data(), static_cast<Uint32>(bytes)) != 0) {
    Info("AudioManager::PlaySound - Failed to queue audio: %s", SDL_GetError());
    return;
  }
  // The capture is written only after queuing succeeds, so the capture file holds exactly what the
  // device was given.
  AudioCaptureWrite("samples", kOneShotRate, 2, out.data(), bytes);
}

PcSpeakerSfx* AudioManager::GetPcSpeakerSfx() {
  // A player is built once and cached. If Open fails, nothing is cached, so the next call tries
  // again.
  if (pcSpeakerSfx_) return pcSpeakerSfx_.get();
  std::unique_ptr<PcSpeakerSfx> pc = factories_.pcSpeakerSfx();
  if (!pc->Open()) return nullptr;
  // Settings that changed before the player existed are copied into it here, because the setters
  // only update a player that already exists.
  pc->SetVolume(SfxGain());
  pc->SetLoops(pcSpeakerLoops_);
  pc->SetSecondGame(secondGame_);
  pc->SetMufflerRemoved(mufflerRemoved_);
  pcSpeakerSfx_ = std::move(pc);
  return pcSpeakerSfx_.get();
}

AdlibSfx* AudioManager::GetAdlibSfx() {
  if (adlibSfx_) return adlibSfx_.get();
  // The patches come from LoadAdlibMusic. Without them, AdLib effects cannot be opened.
  if (adlibPatches_.empty()) return nullptr;
  std::unique_ptr<AdlibSfx> adlib = factories_.adlibSfx();
  if (!adlib->Open(adlibPatches_)) return nullptr;
  adlib->SetVolume(SfxGain());
  adlibSfx_ = std::move(adlib);
  return adlibSfx_.get();
}

C64Sfx* AudioManager::GetC64Sfx() {
  if (c64Sfx_) return c64Sfx_.get();
  // c64Program_ is set only by a successful LoadC64Music.
  if (c64Program_.empty()) return nullptr;
  std::unique_ptr<C64Sfx> c64 = factories_.c64Sfx();
  if (!c64->Open(c64Program_)) return nullptr;
  c64->SetVolume(SfxGain());
  c64Sfx_ = std::move(c64);
  return c64Sfx_.get();
}

void AudioManager::SetSfxSource(int source) {
  // The range check relies on the effect source constants running from AMIGA to C64 without gaps.
  if (source < EFFECTS_SOURCE_AMIGA || source > EFFECTS_SOURCE_C64) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Unknown effects source %d, keeping the current one", source);
    return;
  }
  // AdLib and C64 are opened before the switch, so the source changes only to a working player.
  // The PC speaker is not checked here; PlayEffect falls back to samples if it fails later.
  if (source == EFFECTS_SOURCE_ADLIB && !GetAdlibSfx()) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                "AdLib effects unavailable (no MHM.SND), keeping the current ones");
    return;
  }
  if (source == EFFECTS_SOURCE_C64 && !GetC64Sfx()) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                "C64 effects unavailable (no HOLLOWM1.D64), keeping the current ones");
    return;
  }
  sfxSource_ = source;
  Info("AudioManager: effects source is %s", EffectsSourceLogName(source));
}

// --- Volumes, mute, pause ---

void AudioManager::SetSfxVolume(int v) {
  // Clamped to 0..10. The new gain goes to every effect and engine player that exists now; Amiga
  // notes get it at each PlayAmigaNote.
  sfxVolume_ = std::clamp(v, 0, 10);
  const float gain = SfxGain();
  if (engineSound_) engineSound_->SetVolume(gain);
  for (DevicePlayer* player : std::initializer_list<DevicePlayer*>{
           adlibEngine_.get(), c64Engine_.get(), pcSpeakerSfx_.get(), adlibSfx_.get(), c64Sfx_.get()}) {
    if (player) player->SetVolume(gain);
  }
}

float AudioManager::MusicGain() const {
  // Example: volume 7, not muted, gives 0.7.
  return musicMuted_ ? 0.0f : static_cast<float>(musicVolume_) / 10.0f;
}

uint16_t AudioManager::PcSpeakerAmplitude() const {
  // Example: volume 10 gives amplitude 8000; muted gives 0.
  return static_cast<uint16_t>(musicMuted_ ? 0 : musicVolume_ * 800);
}

void AudioManager::ApplyMusicVolume() {
  // Uses PlayingSource, so an Amiga win piece playing in place of another source gets the volume
  // change.
  switch (PlayingSource()) {
    case MUSIC_SOURCE_PC_SPEAKER:
      if (pcSpeakerMusic_) pcSpeakerMusic_->SetAmplitude(PcSpeakerAmplitude());
      break;
    case MUSIC_SOURCE_AMIGA:
      if (amigaMusic_) amigaMusic_->SetVolume(MusicGain());
      break;
    case MUSIC_SOURCE_ADLIB:
    case MUSIC_SOURCE_C64:
      // Here PlayingSource is AdLib or C64, which means amigaWinPiece_ is false and musicSource_
      // equals it.
      if (SongListPlayer* songs = musicSource_ == MUSIC_SOURCE_ADLIB
                                      ? static_cast<SongListPlayer*>(adlibMusic_.get())
                                      : c64Music_.get()) {
        songs->SetVolume(MusicGain());
      }
      break;
    default:
      break;
  }
}

void AudioManager::SetMusicVolume(int v) {
  musicVolume_ = std::clamp(v, 0, 10);
  // While muted, the volume is only stored; SetMusicMuted(false) applies it.
  if (!musicMuted_) ApplyMusicVolume();
}

void AudioManager::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  if (!muted) {
    ApplyMusicVolume();
    return;
  }
  // Muting silences every loaded music player, not just the current one, so no other player is
  // left audible.
  if (pcSpeakerMusic_) pcSpeakerMusic_->SetAmplitude(0);
  if (amigaMusic_) amigaMusic_->SetVolume(0.0f);
  for (SongListPlayer* songs : std::initializer_list<SongListPlayer*>{adlibMusic_.get(), c64Music_.get()}) {
    if (songs) songs->SetVolume(0.0f);
  }
}

void AudioManager::PauseAll() {
  // Repeated calls do nothing until ResumeAll, so the recorded state is never overwritten.
  if (pausedAll_) return;
  pausedAll_ = true;
  // Records whether this call paused the music, so ResumeAll does not resume music the player had
  // already paused. An Amiga win piece counts as music here.
  musicPausedByPauseAll_ = (HasCurrentMusic() || amigaWinPiece_) && !IsMusicPaused();
  if (musicPausedByPauseAll_) PauseMusic();
  const SDL_AudioDeviceID devices[] = {
      oneShotDevice_,
      engineSound_ ? engineSound_->GetDevice() : 0,
  };
  const DevicePlayer* players[] = {adlibEngine_.get(), c64Engine_.get(), pcSpeakerSfx_.get(), adlibSfx_.get(),
                                   c64Sfx_.get()};
  pausedDevices_.clear();
  auto pause = [this](SDL_AudioDeviceID id) {
    // Only devices that are playing are paused and recorded, so ResumeAll leaves devices that were
    // already paused as they were.
    if (id != 0 && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
      SDL_PauseAudioDevice(id, 1);
      pausedDevices_.push_back(id);
    }
  };
  for (SDL_AudioDeviceID id : devices) pause(id);
  for (const DevicePlayer* player : players) pause(player ? player->GetDevice() : 0);
}

void AudioManager::ResumeAll() {
  if (!pausedAll_) return;
  pausedAll_ = false;
  if (musicPausedByPauseAll_) ResumeMusic();
  // Unpauses exactly the devices PauseAll paused, then forgets them.
  for (SDL_AudioDeviceID id : pausedDevices_) SDL_PauseAudioDevice(id, 0);
  pausedDevices_.clear();
}

// --- Engine tone ---

int AudioManager::StartLoop(int type, float volume) {
  // A plain loop start restores the scene's engine period, unlike the bay start in StartBayEngine.
  return StartEngineLoop(type, volume, true);
}

int AudioManager::StartEngineLoop(int type, float volume, bool scenePeriod) {
  // For these sources only type 0 exists. loopRunning_ is set even when the player is missing, so
  // RpmLoopRunning and a later source switch still treat the engine as running.
  if (type == 0 && engineSource_ == ENGINE_SOURCE_PC_SPEAKER) {
    loopRunning_ = true;
    if (PcSpeakerSfx* pc = GetPcSpeakerSfx()) {
      // In period mode the PC speaker tone comes from the last motion offset (SetEngineMotion);
      // otherwise it comes from the stored rpm.
      if (enginePeriod_ > 0) {
        SetEngineMotion(engineMotion_);
      } else {
        pc->SetEngineRpm(engineRpm_);
      }
      pc->StartEngine();
    }
    return 0;
  }
  if (type == 0 && engineSource_ == ENGINE_SOURCE_ADLIB) {
    loopRunning_ = true;
    if (adlibEngine_) {
      // Started first, then given the current rpm or motion frequency.
      adlibEngine_->Start();
      if (enginePeriod_ > 0) {
        SetEngineMotion(engineMotion_);
      } else {
        adlibEngine_->SetRpm(engineRpm_);
      }
    }
    return 0;
  }
  if (type == 0 && engineSource_ == ENGINE_SOURCE_C64) {
    loopRunning_ = true;
    if (c64Engine_) {
      // In period mode the C64 tone waits for the car's first motion.
      c64EngineDeferred_ = enginePeriod_ > 0;
      if (!c64EngineDeferred_) {
        c64MotionStarted_ = false;
        c64Engine_->Start();
        c64Engine_->SetRpm(engineRpm_);
      }
    }
    return 0;
  }
  // Only type 0 on the Amiga engine sample reaches the code below; everything else returns -1.
  if (type != 0 || !engineSound_) {
    Info("AudioManager::StartLoop(%d) - not yet implemented for this type", type);
    return -1;
  }
  loopRunning_ = true;
  // The engine loop sample is set again on every start.
  if (const Sample* loop = FindSample(SFX_ENGINE_LOOP)) engineSound_->SetSample(*loop);
  // The bay passes scenePeriod false, so the stored scene period does not undo the bay's own
  // detuned periods.
  if (scenePeriod && enginePeriod_ > 0) engineSound_->SetPeriod(enginePeriod_, engineVolume_);
  engineSound_->SetVolume(SfxGain() * volume);
  engineSound_->Start();
  Info("AudioManager::StartLoop - Engine sound started at volume %.2f", static_cast<double>(volume));
  return 0;
}

void AudioManager::StopLoop(int type) {
  // Only type 0 has a loop to stop.
  if (type != 0) return;
  loopRunning_ = false;
  // Leaving the road here stops the C64 off-road routine along with the engine.
  SetOffRoad(false);
  if (adlibEngine_) adlibEngine_->Stop();
  c64EngineDeferred_ = false;
  // A drive-out routine that has started plays on.
  if (c64Engine_ && !c64MotionStarted_) c64Engine_->Stop();
  if (engineSound_) engineSound_->Stop();
  if (pcSpeakerSfx_) pcSpeakerSfx_->StopEngine();
  Info("AudioManager::StopLoop - Engine sound stopped");
}

// Switches to rpm mode: enginePeriod_ 0 is what StartEngineLoop and SetEngineSource check to
// choose rpm over period.
void AudioManager::SetEngineRpm(int16_t rpm) {
  engineRpm_ = rpm;
  enginePeriod_ = 0;
  switch (engineSource_) {
    case ENGINE_SOURCE_ADLIB:
      if (adlibEngine_) adlibEngine_->SetRpm(rpm);
      break;
    case ENGINE_SOURCE_PC_SPEAKER:
      if (pcSpeakerSfx_) pcSpeakerSfx_->SetEngineRpm(rpm);
      break;
    case ENGINE_SOURCE_C64:
      if (!c64Engine_) break;
      // An rpm update ends period mode, so a deferred C64 tone or a running drive-out routine is
      // replaced by the plain engine tone.
      if (loopRunning_ && (c64EngineDeferred_ || c64MotionStarted_)) {
        c64EngineDeferred_ = false;
        c64MotionStarted_ = false;
        c64Engine_->Start();
      }
      c64Engine_->SetRpm(rpm);
      break;
    default:
      if (engineSound_) engineSound_->SetRpm(rpm);
      break;
  }
}

void AudioManager::SetEnginePeriod(int16_t period, int volume) {
  // The rpm is derived as well, so a later switch to an rpm-driven source starts at a matching
  // pitch.
  engineRpm_ = static_cast<int16_t>(PeriodToRpm(period));
  enginePeriod_ = period;
  engineVolume_ = volume;
  switch (engineSource_) {
    // The C64 tone ignores periods; it responds only to motion and rpm.
    case ENGINE_SOURCE_C64:
      break;
    case ENGINE_SOURCE_ADLIB:
    case ENGINE_SOURCE_PC_SPEAKER:
      SetEngineMotion(engineMotion_);
      break;
    default:
      if (engineSound_) engineSound_->SetPeriod(period, volume);
      break;
  }
}

void AudioManager::SetEngineMotion(int offset) {
  engineMotion_ = offset;
  // The first motion after a deferred C64 start picks the drive-out routine: offsets beyond ±19
  // choose one form, smaller ones the other. Later motion leaves the C64 tone as it is.
  if (engineSource_ == ENGINE_SOURCE_C64 && c64Engine_ && c64EngineDeferred_) {
    c64EngineDeferred_ = false;
    c64MotionStarted_ = true;
    c64Engine_->StartMotion(offset > 19 || offset < -19);
    return;
  }
  const uint16_t v = pcspk::MotionDivisor(offset);
  if (engineSource_ == ENGINE_SOURCE_PC_SPEAKER && pcSpeakerSfx_) {
    // The subtraction wraps in uint16, giving 60000 - v modulo 65536. Example: v = 1000 gives a
    // divisor of 59000.
    pcSpeakerSfx_->SetEngineDivisor(static_cast<uint16_t>(-5536 - v));
  }
  if (engineSource_ == ENGINE_SOURCE_ADLIB && adlibEngine_) adlibEngine_->SetMotionFrequency(v);
}

void AudioManager::SetOffRoad(bool on) {
  // Only a change acts, so repeated calls with the same value restart nothing.
  if (on == offRoad_) return;
  offRoad_ = on;
  // The flag is stored for every source, because PlayC64Sound checks it even after a later switch
  // to the C64.
  if (sfxSource_ != EFFECTS_SOURCE_C64) return;
  if (C64Sfx* c64 = GetC64Sfx()) {
    if (on) {
      // Routine 18 is played with a length of 0; leaving the road stops it.
      c64->Play(18, 0);
    } else {
      c64->Stop();
    }
  }
}

void AudioManager::SetMufflerRemoved(bool removed) {
  // Stored so that players built later start with it (GetPcSpeakerSfx, SetEngineSource).
  mufflerRemoved_ = removed;
  if (pcSpeakerSfx_) pcSpeakerSfx_->SetMufflerRemoved(removed);
  if (adlibEngine_) adlibEngine_->SetMufflerRemoved(removed);
}

void AudioManager::SetEngineSource(int source) {
  // Selecting the current source does nothing, so a running tone is not restarted.
  if (source == engineSource_) return;
  if (source < ENGINE_SOURCE_AMIGA || source > ENGINE_SOURCE_C64) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Unknown engine sound source %d, keeping the current one",
                source);
    return;
  }
  // The new player is built and opened before anything stops. On failure the current source keeps
  // playing unchanged.
  if (source == ENGINE_SOURCE_ADLIB && !adlibEngine_) {
    std::unique_ptr<AdlibEngine> adlib = factories_.adlibEngine();
    adlib->SetMufflerRemoved(mufflerRemoved_);
    adlib->SetVolume(SfxGain());
    if (!adlib->Open()) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "AdLib engine sound unavailable, keeping the current one");
      return;
    }
    adlibEngine_ = std::move(adlib);
  }
  if (source == ENGINE_SOURCE_PC_SPEAKER && !GetPcSpeakerSfx()) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "PC speaker engine sound unavailable, keeping the current one");
    return;
  }
  if (source == ENGINE_SOURCE_C64 && !c64Engine_) {
    std::unique_ptr<C64Engine> c64 = factories_.c64Engine();
    if (c64Program_.empty() || !c64->Open(c64Program_)) {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                  "C64 engine sound unavailable (no HOLLOWM1.D64), keeping the current one");
      return;
    }
    c64->SetVolume(SfxGain());
    c64Engine_ = std::move(c64);
  }
  // Every engine player is stopped, not just the old one. The new one is started only if the loop
  // was running.
  const bool wasRunning = loopRunning_;
  if (adlibEngine_) adlibEngine_->Stop();
  if (engineSound_) engineSound_->Stop();
  if (pcSpeakerSfx_) pcSpeakerSfx_->StopEngine();
  if (c64Engine_) c64Engine_->Stop();
  engineSource_ = source;
  if (wasRunning) {
    switch (source) {
      case ENGINE_SOURCE_ADLIB:
        // These pointers cannot be null: the checks above either built the player or returned.
        adlibEngine_->Start();
        break;
      case ENGINE_SOURCE_PC_SPEAKER:
        pcSpeakerSfx_->StartEngine();
        break;
      case ENGINE_SOURCE_C64:
        if (enginePeriod_ > 0) {
          // In period mode the C64 tone waits for motion, as in StartEngineLoop.
          c64EngineDeferred_ = true;
        } else {
          c64Engine_->Start();
        }
        break;
      default:
        if (engineSound_) engineSound_->Start();
        break;
    }
    // Replays the last period or rpm so the new source continues at the same pitch. For the C64,
    // SetEnginePeriod changes nothing, and motion starts the deferred tone.
    if (enginePeriod_ > 0) {
      SetEnginePeriod(enginePeriod_, engineVolume_);
    } else {
      SetEngineRpm(engineRpm_);
    }
  }
  Info("AudioManager: engine sound source is %s", EngineSourceLogName(source));
}

void AudioManager::StartBayEngine(int offset) {
  if (engineSource_ == ENGINE_SOURCE_C64 && c64Engine_) {
    loopRunning_ = true;
    c64MotionStarted_ = false;
    c64Engine_->StartBayIdle(offset);
    return;
  }
  // The PC speaker only gets its bay tone here; loopRunning_ is not set.
  if (engineSource_ == ENGINE_SOURCE_PC_SPEAKER) {
    SetBayEngineTune(offset);
    return;
  }
  // Every other source, AdLib included, idles in the bay on the Amiga engine sample when
  // engineSound_ exists. Example: a BayIdleVolume of 32 gives 0.5 times the effects gain.
  if (engineSound_) {
    SetBayEngineTune(offset);
    // The period a car's drive-in left behind would put both heads back in step; the bay idles on
    // its own detuned pair from the first sample.
    StartEngineLoop(0, static_cast<float>(BayIdleVolume(offset)) / 64.0f, false);
  }
}

void AudioManager::SetBayEngineTune(int offset) {
  if (engineSource_ == ENGINE_SOURCE_C64 && c64Engine_) {
    c64Engine_->SetBayIdle(offset);
    return;
  }
  if (engineSource_ == ENGINE_SOURCE_PC_SPEAKER) {
    // The PC speaker's bay offset is clamped to -8..8 before the divisor is looked up.
    if (PcSpeakerSfx* pc = GetPcSpeakerSfx()) pc->SetBayTone(pcspk::BayDivisor(std::clamp(offset, -8, 8)));
    return;
  }
  if (engineSound_) {
    engineSound_->SetPeriods(static_cast<int16_t>(BayPeriodLeft(offset)),
                             static_cast<int16_t>(BayPeriodRight(offset)));
    engineSound_->SetVolume(static_cast<float>(BayIdleVolume(offset)) / 64.0f * SfxGain());
  }
}

void AudioManager::PulseBayEngine(int offset, bool phase) {
  // Only the PC speaker uses the phase; it picks one of two divisors each pulse.
  if (engineSource_ == ENGINE_SOURCE_PC_SPEAKER) {
    if (PcSpeakerSfx* pc = GetPcSpeakerSfx()) pc->SetBayTone(pcspk::PulsedBayDivisor(offset, phase));
    return;
  }
  if (engineSource_ == ENGINE_SOURCE_ADLIB) {
    if (AdlibSfx* adlib = GetAdlibSfx()) {
      // bayToneActive_ makes the AdLib bay tone start once; later pulses only retune it.
      if (!bayToneActive_) {
        bayToneActive_ = true;
        adlib->StartBayTone();
      }
      adlib->SetBayTone(offset);
    }
    return;
  }
  // On the other sources the first pulse starts the bay engine and later ones only retune it.
  if (bayToneActive_) {
    SetBayEngineTune(offset);
  } else {
    bayToneActive_ = true;
    StartBayEngine(offset);
  }
}

void AudioManager::StopPulsedBayEngine() {
  if (engineSource_ == ENGINE_SOURCE_ADLIB) {
    if (AdlibSfx* adlib = GetAdlibSfx()) adlib->StopBayTone();
  }
  // Cleared so that the next pulse starts the bay tone again.
  bayToneActive_ = false;
  StopBayEngine();
}

void AudioManager::StopBayEngine() {
  // A bay tone of 0 silences the PC speaker's bay tone. StopLoop then stops every engine player.
  if (pcSpeakerSfx_) pcSpeakerSfx_->SetBayTone(0);
  StopLoop(0);
}

void AudioManager::StartEngineSampleLoop(int periodLeft, int periodRight, float volume) {
  // Always uses the Amiga engine sample, whatever engineSource_ is, and does nothing without it.
  if (!engineSound_) return;
  loopRunning_ = true;
  if (const Sample* loop = FindSample(SFX_ENGINE_LOOP)) engineSound_->SetSample(*loop);
  engineSound_->SetPeriods(static_cast<int16_t>(periodLeft), static_cast<int16_t>(periodRight));
  engineSound_->SetVolume(SfxGain() * volume);
  engineSound_->Start();
}

void AudioManager::StartTireChangeHum() {
  // Two close periods on the two sides, at a fixed volume.
  StartEngineSampleLoop(3550, 3650, 0.4375f);
}

void AudioManager::StopTireChangeHum() {
  StopLoop(0);
}

void AudioManager::StartPumpSound() {
  // The C64 source has no pump sound of its own and uses the engine-sample loop like the Amiga.
  if (sfxSource_ == EFFECTS_SOURCE_ADLIB) {
    if (AdlibSfx* adlib = GetAdlibSfx()) adlib->PlayEffect(7, 0);
  } else if (sfxSource_ == EFFECTS_SOURCE_PC_SPEAKER) {
    if (PcSpeakerSfx* pc = GetPcSpeakerSfx()) pc->PlayLoop(0, 0);
  } else {
    StartEngineSampleLoop(2850, 1850, 0.390625f);
  }
}

void AudioManager::StopPumpSound() {
  // Stops every form the pump may have taken, whichever source started it.
  if (pcSpeakerSfx_) pcSpeakerSfx_->StopLoop();
  if (adlibSfx_) adlibSfx_->StopEffect(7);
  StopLoop(0);
}

void AudioManager::PlayAmigaNote(int voice, int instrument, int period, int volume) {
  if (!amigaMusic_) return;
  // The notes have their own gain: the music's volume, muted or not, stays as it is.
  amigaMusic_->SetNoteVolume(SfxGain());
  amigaMusic_->PlayNote(voice, instrument, period, volume);
}

void AudioManager::PlayAmigaChime(int voiceA, int period, int voiceB) {
  // Two voices play instrument 6 one period apart, so the chime's two notes are slightly detuned.
  PlayAmigaNote(voiceA, 6, period, 50);
  PlayAmigaNote(voiceB, 6, period + 1, 50);
}

// --- Music ---

void AudioManager::LoadAmigaMusic(const char* adf, size_t adfSize, bool secondGame) {
  Info("AmigaMusic: init from %zu byte ADF buffer", adfSize);
  std::array<AdfFileData*, 5> files{};
  bool all = true;
  for (size_t i = 0; i < files.size(); ++i) {
    // With a null buffer every entry stays null, and the load reports each file as missing.
    files[i] = adf ? extract_adf_file_from_buffer(adf, adfSize, kAmigaMusicFiles[i]) : nullptr;
    if (files[i]) {
      Info("AmigaMusic: loaded %s (%zu bytes)", kAmigaMusicFiles[i], files[i]->size);
    } else {
      Info("AmigaMusic: %s not found in ADF", kAmigaMusicFiles[i]);
      all = false;
    }
  }
  // Any one missing file means no Amiga music is built.
  if (!all) {
    Info("AmigaMusic: required files missing (note=%d wave1=%d wave0=%d ins=%d env=%d)", files[0] != nullptr,
         files[1] != nullptr, files[2] != nullptr, files[3] != nullptr, files[4] != nullptr);
  } else {
    amigaMusic_ = factories_.amigaMusic();
    // Open must succeed before Load, and a failure of either discards the player.
    if (amigaMusic_->Open(kMusicRate) &&
        amigaMusic_->Load(files[0]->data, files[0]->size, files[1]->data, files[1]->size, files[2]->data,
                          files[2]->size, files[3]->data, files[3]->size, files[4]->data, files[4]->size,
                          secondGame)) {
      Info("AmigaMusic: initialized successfully");
    } else {
      Info("AmigaMusic: Load() failed, no Amiga music");
      amigaMusic_.reset();
    }
  }
  // Runs on every path, after Load has used the buffers.
  for (AdfFileData* f : files) free_adf_file(f);
}

void AudioManager::LoadPcSpeakerMusic(const char* exe, size_t size) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(exe);
  std::vector<PcSpeakerSong> segments;
  // A null or unrecognized buffer leaves the PC speaker songs and loops as they were.
  if (!exe || !ReadHm1PcSpeakerSegments(bytes, size, segments)) {
    Info("AudioManager: DOS EXE buffer not recognized as HM.EXE, no PC speaker music");
    return;
  }
  SetPcSpeakerLoops(ReadHm1PcSpeakerLoops(bytes, size));
  std::vector<PcSpeakerSong> songs;
  // When the segments cannot be split into songs, a single shuffled song titled "Music" is built
  // instead.
  if (BuildHm1PcSpeakerSongs(segments, songs)) {
    pcSpeakerSongs_ = std::move(songs);
    pcSpeakerTitles_.clear();
    for (size_t i = 0; i < pcSpeakerSongs_.size(); ++i)
      pcSpeakerTitles_.push_back("Song " + std::to_string(i + 1));
    Info("AudioManager: PC speaker: %zu songs loaded", pcSpeakerSongs_.size());
  } else {
    Info("AudioManager: unexpected segment count (%zu), using fallback", segments.size());
    pcSpeakerSongs_ = {BuildShuffledSong(segments)};
    pcSpeakerTitles_ = {"Music"};
  }
  StartPcSpeakerMusic();
}

void AudioManager::SetPcSpeakerLoops(std::vector<pcspk::LoopSong> loops) {
  pcSpeakerLoops_ = std::move(loops);
  if (pcSpeakerSfx_) pcSpeakerSfx_->SetLoops(pcSpeakerLoops_);
}

void AudioManager::SetPcSpeakerSongs(std::vector<PcSpeakerSong> songs, std::vector<std::string> titles) {
  pcSpeakerSongs_ = std::move(songs);
  pcSpeakerTitles_ = std::move(titles);
  // Titles are resized to match the songs: extra titles are dropped, and missing ones become empty
  // strings.
  pcSpeakerTitles_.resize(pcSpeakerSongs_.size());
  StartPcSpeakerMusic();
}

void AudioManager::StartPcSpeakerMusic() {
  // The index is reset before the empty check, so even an empty list leaves index 0.
  pcSpeakerSong_ = 0;
  if (pcSpeakerSongs_.empty()) return;
  if (!pcSpeakerMusic_) {
    std::unique_ptr<PCSpeaker> player = factories_.pcSpeakerMusic();
    // On Open failure the songs are cleared, so HasPcSpeakerMusic stays false and the song
    // commands skip the PC speaker.
    if (!player->Open(kMusicRate)) {
      Info("AudioManager: PCSpeaker audio init failed");
      pcSpeakerSongs_.clear();
      pcSpeakerTitles_.clear();
      return;
    }
    // Built silent; SetMusicSource applies the real amplitude when this source plays.
    player->SetAmplitude(0);
    pcSpeakerMusic_ = std::move(player);
  }
  pcSpeakerMusic_->SetSong(pcSpeakerSongs_[0]);
  Info("AudioManager: PC speaker music loaded (%zu songs)", pcSpeakerSongs_.size());
}

bool AudioManager::LoadAdlibMusic(const uint8_t* bank, size_t size) {
  if (!bank || size == 0) return false;
  std::unique_ptr<AdlibMusic> player = factories_.adlibMusic();
  if (!player->LoadBank(bank, size)) {
    Info("AdlibMusic: MHM.SND not recognized, no AdLib music");
    return false;
  }
  if (!player->Open()) {
    Info("AdlibMusic: audio init failed");
    return false;
  }
  // Silent until SetMusicSource selects AdLib and applies MusicGain.
  player->SetVolume(0.0f);
  adlibMusic_ = std::move(player);
  std::vector<hm2mus::Patch> patches;
  // The patches are parsed separately for the AdLib effects. If parsing fails, music still works
  // but GetAdlibSfx returns null.
  if (hm2mus::ParseBank(bank, size, patches)) adlibPatches_ = std::move(patches);
  return true;
}

bool AudioManager::AddAdlibSong(const std::string& title, const uint8_t* data, size_t size) {
  // Songs can only be added after a successful LoadAdlibMusic.
  if (!adlibMusic_ || !data || size == 0) return false;
  const bool ok = adlibMusic_->AddSong(title, data, size);
  Info(ok ? "AdlibMusic: loaded %s" : "AdlibMusic: %s did not parse, skipped", title.c_str());
  return ok;
}

bool AudioManager::SetAdlibWinPiece(const std::string& title, const uint8_t* data, size_t size) {
  if (!adlibMusic_ || !data || size == 0) return false;
  const bool ok = adlibMusic_->SetWinPiece(title, data, size);
  Info(ok ? "AdlibMusic: loaded %s as the win piece" : "AdlibMusic: victory song %s did not parse, skipped",
       title.c_str());
  return ok;
}

bool AudioManager::LoadC64Music(const std::vector<uint8_t>& d64) {
  std::unique_ptr<C64Music> player = factories_.c64Music();
  // A missing or unparsable song is skipped; the others still load.
  for (const auto& song : kC64Songs) {
    if (!player->AddSong(song.second, ExtractD64File(d64.data(), d64.size(), song.first))) {
      Info("C64Music: %s missing or not recognized, skipped", song.first);
    }
  }
  if (!player->SetWinPiece("Victory", ExtractD64File(d64.data(), d64.size(), kC64WinPiece))) {
    Info("C64Music: wseq.o missing or not recognized, no win piece");
  }
  // At least one song is required, and the player must open.
  if (player->SongCount() < 1 || !player->Open()) {
    Info("C64Music: no C64 music");
    return false;
  }
  // The program is kept only when music loads, so C64 effects and engine sound depend on that
  // success.
  c64Program_ = ExtractD64File(d64.data(), d64.size(), kC64ProgramName);
  player->SetVolume(0.0f);
  c64Music_ = std::move(player);
  Info("C64Music: %d songs loaded", c64Music_->SongCount());
  return true;
}

bool AudioManager::HasAmigaMusic() const {
  return amigaMusic_ != nullptr;
}

bool AudioManager::HasAdlibMusic() const {
  // A bank with no songs does not count as AdLib music.
  return adlibMusic_ && adlibMusic_->SongCount() > 0;
}

bool AudioManager::HasC64Music() const {
  return c64Music_ && c64Music_->SongCount() > 0;
}

bool AudioManager::HasPcSpeakerMusic() const {
  return pcSpeakerMusic_ != nullptr;
}

bool AudioManager::HasCurrentMusic() const {
  switch (musicSource_) {
    case MUSIC_SOURCE_PC_SPEAKER:
      return HasPcSpeakerMusic();
    case MUSIC_SOURCE_AMIGA:
      return HasAmigaMusic();
    case MUSIC_SOURCE_ADLIB:
      return HasAdlibMusic();
    case MUSIC_SOURCE_C64:
      return HasC64Music();
    default:
      return false;
  }
}

void AudioManager::StopAllMusic() {
  // Stopping all music also ends any win piece.
  winPiecePlaying_ = false;
  amigaWinPiece_ = false;
  for (MusicPlayer* music : std::initializer_list<MusicPlayer*>{pcSpeakerMusic_.get(), amigaMusic_.get(),
                                                                adlibMusic_.get(), c64Music_.get()}) {
    if (music) music->Stop();
  }
}

AudioManager::MusicSource AudioManager::PlayingSource() const {
  // While the Amiga win piece plays, the Amiga counts as the playing source, while musicSource_
  // keeps the chosen one.
  return amigaWinPiece_ ? MUSIC_SOURCE_AMIGA : musicSource_;
}

MusicPlayer* AudioManager::CurrentMusicPlayer() const {
  switch (PlayingSource()) {
    case MUSIC_SOURCE_PC_SPEAKER:
      return pcSpeakerMusic_.get();
    case MUSIC_SOURCE_AMIGA:
      return amigaMusic_.get();
    case MUSIC_SOURCE_ADLIB:
      return adlibMusic_.get();
    case MUSIC_SOURCE_C64:
      return c64Music_.get();
    default:
      return nullptr;
  }
}

SongListPlayer* AudioManager::CurrentSongList() const {
  // Uses musicSource_, not PlayingSource, so during an Amiga win piece this still returns the
  // chosen source's player.
  if (musicSource_ == MUSIC_SOURCE_ADLIB) return adlibMusic_.get();
  if (musicSource_ == MUSIC_SOURCE_C64) return c64Music_.get();
  return nullptr;
}

void AudioManager::SetMusicSource(MusicSource source, bool play) {
  // Everything stops even when play is false, so choosing a source without playing it leaves
  // silence.
  StopAllMusic();
  musicSource_ = source;
  if (!play) return;
  switch (source) {
    case MUSIC_SOURCE_PC_SPEAKER:
      if (pcSpeakerMusic_) {
        pcSpeakerMusic_->SetAmplitude(PcSpeakerAmplitude());
        pcSpeakerMusic_->Play();
      }
      break;
    case MUSIC_SOURCE_AMIGA:
      if (amigaMusic_) {
        amigaMusic_->SetVolume(MusicGain());
        amigaMusic_->Play();
      }
      break;
    case MUSIC_SOURCE_ADLIB:
    case MUSIC_SOURCE_C64:
      // HasCurrentMusic guarantees a song list with songs before CurrentSongList is used.
      if (HasCurrentMusic()) {
        CurrentSongList()->SetVolume(MusicGain());
        CurrentSongList()->Play();
      }
      break;
    default:
      break;
  }
}

void AudioManager::RestartMusic() {
  SetMusicSource(musicSource_, true);
}

void AudioManager::StopMusic() {
  StopAllMusic();
}

void AudioManager::PlayWinPiece() {
  // Set even when nothing ends up playing.
  winPiecePlaying_ = true;
  SongListPlayer* songs = CurrentSongList();
  // An AdLib or C64 song list with its own win piece plays that.
  if (songs && songs->HasWinPiece()) {
    songs->SetVolume(MusicGain());
    songs->PlayWinPiece();
    return;
  }
  if (!amigaMusic_) return;
  // Elsewhere the win piece is the Amiga's. It plays in place of the chosen source, which stays
  // stored: the settings keep it, and the next RestartMusic returns to it.
  amigaWinPiece_ = true;
  if (pcSpeakerMusic_) pcSpeakerMusic_->Stop();
  if (adlibMusic_) adlibMusic_->Stop();
  if (c64Music_) c64Music_->Stop();
  amigaMusic_->SetVolume(MusicGain());
  // The Amiga win piece is played with fixed arguments.
  amigaMusic_->PlaySong(3, 42000, {0, 5, 1, 2}, {64, 22, 64, 64});
}

void AudioManager::EndAmigaWinPiece() {
  // Does nothing unless the Amiga win piece is playing, so the chosen source's music is left
  // alone.
  if (!amigaWinPiece_) return;
  amigaWinPiece_ = false;
  winPiecePlaying_ = false;
  if (amigaMusic_) amigaMusic_->Stop();
}

void AudioManager::NextSong() {
  EndAmigaWinPiece();
  if (musicSource_ == MUSIC_SOURCE_PC_SPEAKER && pcSpeakerMusic_ && !pcSpeakerSongs_.empty()) {
    // Wraps around. Example: with 3 songs, index 2 goes to 0.
    pcSpeakerSong_ = (pcSpeakerSong_ + 1) % static_cast<int>(pcSpeakerSongs_.size());
    pcSpeakerMusic_->SetSong(pcSpeakerSongs_[pcSpeakerSong_]);
    pcSpeakerMusic_->Play();
  } else if (SongListPlayer* songs = CurrentSongList(); songs && songs->SongCount() > 0) {
    songs->SelectSong(songs->CurrentSong() + 1);
    songs->Play();
  }
}

void AudioManager::PreviousSong() {
  EndAmigaWinPiece();
  if (musicSource_ == MUSIC_SOURCE_PC_SPEAKER && pcSpeakerMusic_ && !pcSpeakerSongs_.empty()) {
    const int count = static_cast<int>(pcSpeakerSongs_.size());
    // Adding count before the modulo keeps the index non-negative. Example: index 0 of 3 goes to
    // 2.
    pcSpeakerSong_ = (pcSpeakerSong_ + count - 1) % count;
    pcSpeakerMusic_->SetSong(pcSpeakerSongs_[pcSpeakerSong_]);
    pcSpeakerMusic_->Play();
  } else if (SongListPlayer* songs = CurrentSongList(); songs && songs->SongCount() > 0) {
    songs->SelectSong(songs->CurrentSong() - 1);
    songs->Play();
  }
}

void AudioManager::PauseMusic() {
  if (MusicPlayer* music = CurrentMusicPlayer()) music->Pause();
}

void AudioManager::ResumeMusic() {
  if (MusicPlayer* music = CurrentMusicPlayer()) music->Resume();
}

bool AudioManager::IsMusicPaused() const {
  const MusicPlayer* music = CurrentMusicPlayer();
  return music && music->IsPaused();
}

std::string AudioManager::GetSongTitle() const {
  switch (PlayingSource()) {
    case MUSIC_SOURCE_PC_SPEAKER:
      // An index past the titles gives an empty title.
      return pcSpeakerSong_ < static_cast<int>(pcSpeakerTitles_.size()) ? pcSpeakerTitles_[pcSpeakerSong_]
                                                                        : std::string();
    case MUSIC_SOURCE_AMIGA:
      return "Amiga Music";
    case MUSIC_SOURCE_ADLIB:
    case MUSIC_SOURCE_C64:
      return CurrentSongList() ? CurrentSongList()->SongTitle() : std::string();
    default:
      return std::string();
  }
}

int AudioManager::GetSongIndex() const {
  switch (PlayingSource()) {
    case MUSIC_SOURCE_PC_SPEAKER:
      return pcSpeakerSong_;
    case MUSIC_SOURCE_ADLIB:
    case MUSIC_SOURCE_C64:
      return CurrentSongList() ? CurrentSongList()->CurrentSong() : 0;
    default:
      return 0;
  }
}

int AudioManager::GetSongCount() const {
  switch (PlayingSource()) {
    case MUSIC_SOURCE_PC_SPEAKER:
      return static_cast<int>(pcSpeakerSongs_.size());
    case MUSIC_SOURCE_AMIGA:
      // The Amiga music counts as a single song when it is loaded.
      return amigaMusic_ ? 1 : 0;
    case MUSIC_SOURCE_ADLIB:
    case MUSIC_SOURCE_C64:
      return CurrentSongList() ? CurrentSongList()->SongCount() : 0;
    default:
      return 0;
  }
}

void AudioManager::Update() {
  // The Amiga music chooses its songs itself.
  if (amigaWinPiece_) return;
  if (musicSource_ == MUSIC_SOURCE_PC_SPEAKER && pcSpeakerMusic_) {
    const int count = static_cast<int>(pcSpeakerSongs_.size());
    // Finished songs are checked only with two or more songs, since PickOtherSong needs them. A
    // single song is left to its player.
    if (count >= 2 && pcSpeakerMusic_->TakeFinished()) {
      pcSpeakerSong_ = PickOtherSong(count, pcSpeakerSong_);
      pcSpeakerMusic_->SetSong(pcSpeakerSongs_[pcSpeakerSong_]);
    }
  } else if (SongListPlayer* songs = CurrentSongList()) {
    const int count = songs->SongCount();
    // The next song is a random one other than the current, never the same one twice in a row.
    if (count >= 2 && songs->TakeFinished()) songs->SelectSong(PickOtherSong(count, songs->CurrentSong()));
  }
}
