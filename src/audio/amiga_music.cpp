/*
 * Plays the Amiga music from five data files: Load parses them outside the lock and swaps them in
 * under it, and PrepareRandomSong or PlaySong rewinds the four voices to a song's start offsets.
 * Render, called by the device callback or directly offline, counts output samples against a
 * timer-derived tick length. It runs SequencerTick on every tickDivider_-th tick while a song
 * plays, and EnvelopeTick on every tick. The sequencer turns byte codes below 100 into notes
 * through NoteOn and Trigger, which point a voice at wave data. Higher codes go to Command, which
 * changes marks, tempo, transposition and volume.
 */
#include "audio/amiga_music.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_capture.h"
#include "audio/audio_device.h"
#include "data/formats/engine_seed.h"

namespace {

// The Amiga's colour clock, and its CIA timer clock that paces the sequencer.
constexpr double kColourClock = 3579545.0;
// Divided by the timer value in SamplesPerTick to give sequencer ticks per second.
constexpr double kTimerClock = 709379.0;

}  // namespace

AmigaMusic::AmigaMusic() : random_(NewEngineSeed()) {}

AmigaMusic::~AmigaMusic() {
  Close();
}

bool AmigaMusic::Open(int rate) {
  // A second Open keeps the existing device and its rate.
  if (device_ != 0) return true;
  outputRate_ = rate;
  SDL_AudioSpec obtained{};
  device_ = OpenPlayerDevice(rate, 1, 1024, &AmigaMusic::Callback, this, &obtained);
  if (device_ == 0) return false;
  // The granted rate replaces the requested one, because both Trigger's step and SamplesPerTick
  // divide by outputRate_.
  outputRate_ = obtained.freq;
  PausePlayerDevice(device_, false);
  return true;
}

void AmigaMusic::Close() {
  playing_.store(false);
  loaded_.store(false);
  ClosePlayerDevice(device_);
  device_ = 0;
}

bool AmigaMusic::Load(const uint8_t* note, size_t noteSize, const uint8_t* wave1, size_t wave1Size,
                      const uint8_t* wave0, size_t wave0Size, const uint8_t* ins, size_t insSize,
                      const uint8_t* env, size_t envSize, bool secondGame) {
  // Every input is checked and parsed before anything is replaced, so a failed Load leaves the old
  // song data playable.
  if (!note || !wave1 || !wave0 || !ins || !env || noteSize == 0 || wave1Size == 0 || wave0Size == 0 ||
      insSize == 0 || envSize == 0) {
    return false;
  }
  std::vector<AmigaSongStarts> songs;
  std::vector<InstrumentDef> instruments;
  std::vector<EnvelopeDef> envelopes;
  if (!ParseAmigaNoteData(note, noteSize, songs) ||
      !ParseAmigaInstruments(ins, insSize, secondGame, instruments) ||
      !ParseAmigaEnvelopes(env, envSize, envelopes)) {
    return false;
  }
  DeviceLock lock(device_);
  noteData_.assign(note, note + noteSize);
  instruments_ = std::move(instruments);
  envelopes_ = std::move(envelopes);
  songs_ = std::move(songs);
  wave1_.assign(reinterpret_cast<const int8_t*>(wave1), reinterpret_cast<const int8_t*>(wave1) + wave1Size);
  wave0_.assign(reinterpret_cast<const int8_t*>(wave0), reinterpret_cast<const int8_t*>(wave0) + wave0Size);
  // The voices pointed into the old wave files.
  voices_.fill(ChannelState{});
  playing_.store(false);
  // loaded_ is true only when the note data held at least one song.
  loaded_.store(PrepareRandomSong());
  return loaded_.load();
}

void AmigaMusic::Play() {
  if (!loaded_.load()) return;
  DeviceLock lock(device_);
  PrepareRandomSong();
  playing_.store(true);
}

void AmigaMusic::PlaySong(int song, int timer, const std::array<int, 4>& instruments,
                          const std::array<int, 4>& volumes) {
  if (!loaded_.load()) return;
  DeviceLock lock(device_);
  // PrepareRandomSong first resets tempo, divider, transposition and envelope scale; an
  // out-of-range song therefore leaves a random song prepared but not playing.
  if (!PrepareRandomSong() || song < 0 || song >= static_cast<int>(songs_.size())) return;
  songIndex_ = song;
  timer_ = std::clamp(timer, 1000, 65535);
  // ResetVoices sets every volume to 64; the caller's volumes and instruments overwrite that
  // below.
  ResetVoices(song);
  for (size_t v = 0; v < voices_.size(); ++v) {
    voices_[v].volume = std::clamp(volumes[v], 0, 64);
    voices_[v].instrument = instruments[v];
  }
  playing_.store(true);
}

void AmigaMusic::PlayNote(int voice, int instrument, int period, int volume) {
  if (!loaded_.load() || voice < 0 || voice > 3) return;
  DeviceLock lock(device_);
  ChannelState& ch = voices_[static_cast<size_t>(voice)];
  ch.instrument = instrument;
  ch.volume = std::clamp(volume, 0, 64);
  // Scale 15 keeps the volume unchanged (volume * 15 / 15). `note` is set after Trigger so Render
  // mixes this voice at the note gain; NoteOn clears it again.
  Trigger(voice, period, 15);
  ch.note = true;
}

void AmigaMusic::Stop() {
  DeviceLock lock(device_);
  playing_.store(false);
  paused_.store(false);
  // Deactivating every voice makes Render's anyActive false, so output goes silent at the next
  // callback.
  for (ChannelState& ch : voices_) ch.active = false;
}

void AmigaMusic::SetVolume(float volume) {
  masterVolume_.store(std::clamp(volume, 0.0f, 1.0f));
}

void AmigaMusic::SetNoteVolume(float volume) {
  noteVolume_.store(std::clamp(volume, 0.0f, 1.0f));
}

double AmigaMusic::SamplesPerTick(int rate, int timer) {
  // Worked example: timer 35000 at 44100 Hz gives 709379 / 35000 ≈ 20.27 ticks a second, so about
  // 2175.85 samples per tick; the idle timer 43000 gives about 2673.18.
  return rate / std::max(1.0, kTimerClock / std::max(1, timer));
}

bool AmigaMusic::PrepareRandomSong() {
  if (songs_.empty()) return false;
  // Only the first three songs at most are picked, and songLimit_ also bounds NextSong's cycle.
  songLimit_ = std::min(3, static_cast<int>(songs_.size()));
  songIndex_ = std::uniform_int_distribution<int>(0, songLimit_ - 1)(random_);
  transpose_ = 84;
  tickDivider_ = 2;
  timer_ = kDefaultTimer;
  envelopeScale_ = 9;
  tickCounter_ = 0;
  tickAccumulator_ = 0;
  ResetVoices(songIndex_);
  return true;
}

void AmigaMusic::ResetVoices(int song) {
  for (size_t v = 0; v < voices_.size(); ++v) {
    ChannelState& ch = voices_[v];
    ch = ChannelState{};
    ch.volume = 64;
    ch.envelope.volume = 64;
    ch.envelope.scale = 15;
    ch.readPosition = songs_[static_cast<size_t>(song)][v];
    ch.repeatCounters.fill(-1);
  }
}

void AmigaMusic::Render(int16_t* out, int frames) {
  const bool playing = playing_.load();
  const bool anyActive =
      std::any_of(voices_.begin(), voices_.end(), [](const ChannelState& ch) { return ch.active; });
  // Single notes keep sounding without a song, because an active voice alone avoids this early
  // silence.
  if (!loaded_.load() || paused_.load() || (!playing && !anyActive)) {
    std::fill(out, out + std::max(frames, 0), int16_t{0});
    return;
  }
  const float music = masterVolume_.load();
  const float notes = noteVolume_.load();
  // Without a song the idle timer still paces ticks, so single notes' envelopes advance.
  double perTick = SamplesPerTick(outputRate_, playing_.load() ? timer_ : kIdleTimer);
  for (int i = 0; i < frames; ++i) {
    tickAccumulator_ += 1;
    // perTick is recomputed after each tick because a sequencer command may have changed timer_
    // mid-buffer.
    while (tickAccumulator_ >= perTick) {
      tickAccumulator_ -= perTick;
      // With divider 2 and timer 35000 at 44100 Hz, the sequencer steps about every 4351.7
      // samples, while envelopes tick twice as often.
      if (playing_.load() && tickCounter_ % static_cast<uint64_t>(std::max(1, tickDivider_)) == 0) {
        SequencerTick();
      }
      EnvelopeTick();
      ++tickCounter_;
      perTick = SamplesPerTick(outputRate_, playing_.load() ? timer_ : kIdleTimer);
    }
    float mixMusic = 0, mixNotes = 0;
    for (ChannelState& ch : voices_) {
      if (!ch.active || !ch.sample || ch.sampleLength <= 0) continue;
      const int at = static_cast<int>(ch.samplePosition);
      if (at < 0 || at >= ch.sampleLength) {
        ch.active = false;
        continue;
      }
      // Sample bytes span -128..127 and envelope level 64 is full scale.
      const float v = (ch.sample[at] / 128.0f) * (static_cast<float>(ch.envelope.level) / 64.0f);
      (ch.note ? mixNotes : mixMusic) += v;
      ch.samplePosition += ch.step;
      if (static_cast<int>(ch.samplePosition) >= ch.sampleLength) {
        if (ch.loop) {
          // fmod keeps the position inside the sample even when one step overshoots by more than a
          // whole loop.
          ch.samplePosition = std::fmod(ch.samplePosition, static_cast<double>(ch.sampleLength));
        } else {
          ch.active = false;
        }
      }
    }
    // Four voices can sum past full scale, hence the clamp before conversion.
    const float mixed = std::clamp(mixMusic * music + mixNotes * notes, -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(mixed * 32767.0f);
  }
}

void AmigaMusic::SequencerTick() {
  for (int v = 0; v < 4; ++v) {
    ChannelState& ch = voices_[static_cast<size_t>(v)];
    if (ch.wait > 0) {
      --ch.wait;
      continue;
    }
    // The event cap stops a voice whose jumps never reach a note from hanging the audio thread.
    for (int events = 0; events < kMaxEventsPerStep && playing_.load(); ++events) {
      if (ch.readPosition >= noteData_.size()) {
        playing_.store(false);
        break;
      }
      const uint8_t code = noteData_[ch.readPosition++];
      if (code < 100) {
        NoteOn(v, code);
        if (ch.readPosition >= noteData_.size()) {
          playing_.store(false);
          break;
        }
        // A note byte is followed by its duration; this tick counts as the first step, so duration
        // 3 gives wait 2.
        ch.wait = std::max(0, noteData_[ch.readPosition++] - 1);
        break;
      }
      if (!Command(v, code)) break;
    }
  }
}

bool AmigaMusic::Command(int voice, uint8_t code) {
  ChannelState& ch = voices_[static_cast<size_t>(voice)];
  // Two commands take no parameter.
  if (code == 0x95) {
    // 0x95 on voice 0 moves all voices to the next song; on another voice it restarts only that
    // voice's part of the current song.
    if (voice == 0) {
      NextSong();
    } else if (songIndex_ < songLimit_) {
      ch.readPosition = songs_[static_cast<size_t>(songIndex_)][static_cast<size_t>(voice)];
    }
    return true;
  }
  if (code == 0xA0) {
    playing_.store(false);
    return true;
  }
  // A parameter command at the very end of the data does nothing; the sequencer's next read finds
  // the end and stops the song.
  if (ch.readPosition >= noteData_.size()) return true;
  const int p = noteData_[ch.readPosition];
  auto skip = [&ch] { ++ch.readPosition; };
  // A jump to an unset mark just steps over the parameter byte.
  auto jump = [&ch, &skip](int k) {
    if (ch.markSet[static_cast<size_t>(k)]) {
      ch.readPosition = ch.loopMarks[static_cast<size_t>(k)];
    } else {
      skip();
    }
  };
  switch (code) {
    case 0x80:
      ch.instrument = p;
      skip();
      break;
    case 0x81:
      skip();
      if (p < 5) {
        // The mark is stored after the parameter, so a later jump resumes at the byte following
        // 0x81's parameter.
        ch.loopMarks[static_cast<size_t>(p)] = ch.readPosition;
        ch.markSet[static_cast<size_t>(p)] = true;
      }
      break;
    case 0x82:
    case 0x91:
      if (p < 5) {
        jump(p);
      } else {
        skip();
      }
      break;
    // Low nibble is the mark, high nibble the count; -1 means unarmed. For p = 0x31 the counter
    // goes -1→2, 2→1 and 1→0 with a jump each time, then 0→-1 and falls through, ready to repeat
    // again.
    case 0x83: {
      const int k = p & 15;
      if (k >= 5) {
        skip();
        break;
      }
      int16_t& counter = ch.repeatCounters[static_cast<size_t>(k)];
      if (counter > 0) {
        --counter;
        jump(k);
      } else if (counter == 0) {
        counter = -1;
        skip();
      } else {
        counter = static_cast<int16_t>((p >> 4) - 1);
        jump(k);
      }
      break;
    }
    case 0x84:
      tickDivider_ = std::max(1, tickDivider_ + p);
      skip();
      break;
    case 0x85:
      tickDivider_ = std::max(1, tickDivider_ - p);
      skip();
      break;
    case 0x86:
      transpose_ += p;
      skip();
      break;
    case 0x87:
      transpose_ -= p;
      skip();
      break;
    case 0x88:
      ch.volume = std::clamp(ch.volume + p, 0, 64);
      skip();
      break;
    case 0x89:
      ch.volume = std::clamp(ch.volume - p, 0, 64);
      skip();
      break;
    // A rest ends this voice's step for the current tick.
    case 0x90:
      ch.wait = std::max(0, p - 1);
      skip();
      return false;
    case 0x92:
      // Tempo commands work in steps of 1000 timer units, kept within 1000..65535.
      timer_ = std::clamp(timer_ + p * 1000, 1000, 65535);
      skip();
      break;
    case 0x93:
      timer_ = std::clamp(timer_ - p * 1000, 1000, 65535);
      skip();
      break;
    case 0x94:
      timer_ = std::clamp(p * 1000, 1000, 65535);
      skip();
      break;
    case 0x96:
      ch.volume = std::clamp(p, 0, 64);
      skip();
      break;
    case 0x97:
      tickDivider_ = std::max(1, p);
      skip();
      break;
    default:
      // A code without an effect of its own (0xFF, the voices' end marks, among them) swallows the
      // byte after it.
      skip();
      break;
  }
  return true;
}

void AmigaMusic::NextSong() {
  if (songLimit_ < 1) return;
  songIndex_ = (songIndex_ + 1) % songLimit_;
  for (size_t v = 0; v < voices_.size(); ++v) {
    voices_[v].readPosition = songs_[static_cast<size_t>(songIndex_)][v];
  }
}

void AmigaMusic::NoteOn(int voice, int note) {
  // The note is transposed (84 by default) before period lookup; sequencer notes use
  // envelopeScale_, which PrepareRandomSong sets to 9.
  Trigger(voice, AmigaNotePeriod(note + transpose_), envelopeScale_);
  ChannelState& ch = voices_[static_cast<size_t>(voice)];
  ch.note = false;
  // Every sequencer note starts from silence; its envelope raises it.
  ch.envelope.level = 0;
}

void AmigaMusic::Trigger(int voice, int period, int scale) {
  ChannelState& ch = voices_[static_cast<size_t>(voice)];
  if (ch.instrument < 0 || ch.instrument >= static_cast<int>(instruments_.size())) return;
  const InstrumentDef& ins = instruments_[static_cast<size_t>(ch.instrument)];
  // An instrument naming a wave other than 0 or 1 leaves the voice unchanged.
  if (ins.wave > 1) return;
  const std::vector<int8_t>& wave = ins.wave == 0 ? wave0_ : wave1_;
  if (ins.offset >= wave.size()) return;
  const int length = static_cast<int>(std::min<size_t>(ins.length, wave.size() - ins.offset));
  ch.sample = wave.data() + ins.offset;
  ch.sampleLength = length;
  ch.samplePosition = 0;
  // Worked example: period 428 at 44100 Hz gives 3579545 / 428 / 44100 ≈ 0.19 sample bytes per
  // output sample.
  ch.step = period > 0 ? kColourClock / period / outputRate_ : 0;
  ch.loop = ins.oneShot == 0;
  ch.active = length > 0;
  if (ins.envelope < envelopes_.size()) {
    ch.hasEnvelope = true;
    // Element 15 of the preceding envelope definition is passed as `before`; the first envelope
    // gets 0.
    const int before = ins.envelope == 0 ? 0 : envelopes_[ins.envelope - 1u][15];
    ch.envelope.Start(&envelopes_[ins.envelope], before, ch.volume, scale);
  } else {
    ch.hasEnvelope = false;
    // Without an envelope the level stays fixed: volume 64 at scale 9 gives 64 * 9 / 15 = 38.
    ch.envelope.level = ch.volume * scale / 15;
  }
}

void AmigaMusic::EnvelopeTick() {
  for (ChannelState& ch : voices_) {
    if (!ch.active || !ch.hasEnvelope) continue;
    ch.envelope.Tick();
    // An ended envelope silences the voice, even one that loops its sample.
    if (ch.envelope.Ended()) ch.active = false;
  }
}

void AmigaMusic::Callback(void* self, Uint8* stream, int len) {
  auto* music = static_cast<AmigaMusic*>(self);
  // `len` is in bytes and samples are 16-bit mono, so frames = len / 2; the capture receives the
  // same bytes.
  music->Render(reinterpret_cast<int16_t*>(stream), len / 2);
  AudioCaptureWrite("amiga_music", music->outputRate_, 1, stream, len);
}
