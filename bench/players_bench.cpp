// Each sound player rendering a minute of the synthetic kit's sound in its device's buffer size, as
// its callback would: x_realtime is seconds of sound per second of one core. The last benchmark
// renders every player together (more than can ever sound at once: one music, one effects and one
// engine source) and reports the share of one core they take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/adlib_engine.h"
#include "audio/adlib_music.h"
#include "audio/adlib_sfx.h"
#include "audio/amiga_music.h"
#include "audio/c64_engine.h"
#include "audio/c64_music.h"
#include "audio/c64_sfx.h"
#include "audio/chips/pcspk_effects.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/chips/pcspk_music.h"
#include "audio/pc_speaker_music.h"
#include "audio/pc_speaker_sfx.h"
#include "support/pure/amiga_music_writer.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/pure/dos_exe_builder.h"
#include "support/pure/pcspk_table_writer.h"
#include "support/pure/synthetic_sound.h"

namespace {

// Every source renders this many seconds per call of RenderMinute.
constexpr int kSeconds = 60;

// One player ready to render: its rate, buffer, channels and a render call; `steer` runs between
// buffers as the main thread would.
struct Source {
  std::string name;
  int rate;
  // Frames per buffer, the size of one device callback.
  int frames;
  // Interleaved channels per frame; the buffer holds frames * channels samples.
  int channels;
  // The render lambdas capture raw player pointers, so they are valid only while owner holds the
  // player.
  std::function<void(int16_t*, int)> render;
  // Left null when nothing has to change between buffers; RenderMinute checks it before calling.
  std::function<void(int)> steer = nullptr;
  // Shares ownership of the player, so a copied or moved Source keeps its player alive for its
  // lambdas.
  std::shared_ptr<void> owner;
};

Source AmigaMusicSource() {
  auto music = std::make_shared<AmigaMusic>();
  const SyntheticAmigaMusic kit = MakeSyntheticAmigaMusic(false);
  const std::vector<uint8_t> w0 = MakeSyntheticEffectWave(), w1 = MakeSyntheticToneWave();
  music->Load(kit.notes.data(), kit.notes.size(), w1.data(), w1.size(), w0.data(), w0.size(),
              kit.instruments.data(), kit.instruments.size(), kit.envelopes.data(), kit.envelopes.size(),
              false);
  music->SetVolume(0.8f);
  music->PlaySong(0, AmigaMusic::kDefaultTimer, {0, 0, 0, 0}, {64, 64, 64, 64});
  return {"amiga_music", 44100, 1024, 1, [m = music.get()](int16_t* o, int n) { m->Render(o, n); },
          nullptr,       music};
}

Source AdlibMusicSource() {
  auto music = std::make_shared<AdlibMusic>();
  const std::vector<uint8_t> bank = MakeSyntheticAdlibBank(), song = MakeSyntheticAdlibSong(0);
  music->LoadBank(bank.data(), bank.size());
  music->OpenOffline();
  music->AddSong("Song", song.data(), song.size());
  music->SetVolume(0.8f);
  music->Play();
  return {"adlib_music", 49716, 1024, 2, [m = music.get()](int16_t* o, int n) { m->Render(o, n); },
          nullptr,       music};
}

Source AdlibSfxSource() {
  auto sfx = std::make_shared<AdlibSfx>();
  sfx->OpenOffline(SyntheticAdlibPatches());
  sfx->SetVolume(0.8f);
  // An effect every half second (a new one every 49 buffers), the pump held throughout.
  sfx->PlayEffect(7, 0);
  return {"adlib_sfx",
          49716,
          512,
          2,
          [s = sfx.get()](int16_t* o, int n) { s->Render(o, n); },
          [s = sfx.get()](int buffer) {
            // Every 49th buffer starts effect buffer / 49 % 15, cycling through 15 effects; 49 *
            // 512 / 49716 is about 0.5 s.
            if (buffer % 49 == 0) s->PlayEffect(buffer / 49 % 15, 0.4);
          },
          sfx};
}

Source AdlibEngineSource() {
  auto engine = std::make_shared<AdlibEngine>();
  engine->OpenOffline();
  engine->SetVolume(0.8f);
  engine->Start();
  return {"adlib_engine",
          49716,
          512,
          2,
          [e = engine.get()](int16_t* o, int n) { e->Render(o, n); },
          [e = engine.get()](int buffer) { e->SetRpm(1500 + buffer * 37 % 5500); },
          engine};
}

Source PcSpeakerSfxSource() {
  auto sfx = std::make_shared<PcSpeakerSfx>();
  sfx->OpenOffline(44100);
  DosExeBuilder exe;
  PlaceSyntheticPcSpeakerMusic(exe, 0);
  const std::vector<uint8_t> image = exe.BuildImage();
  sfx->SetLoops(ReadHm1PcSpeakerLoops(image.data(), image.size()));
  sfx->SetEngineRpm(3000);
  sfx->StartEngine();
  sfx->PlaySiren(kSeconds);
  return {"pc_speaker_sfx",
          44100,
          512,
          2,
          [s = sfx.get()](int16_t* o, int n) { s->Render(o, n); },
          [s = sfx.get()](int buffer) {
            s->SetEngineRpm(1500 + buffer * 37 % 5500);
            // Every 86 buffers, 86 * 512 / 44100 or about one second, starts the next of seven
            // effects in turn.
            if (buffer % 86 == 0) s->Play(static_cast<pcspk::Effect>(buffer / 86 % 7));
          },
          sfx};
}

Source PcSpeakerMusicSource() {
  auto speaker = std::make_shared<PCSpeaker>();
  DosExeBuilder exe;
  PlaceSyntheticPcSpeakerMusic(exe, 0);
  const std::vector<uint8_t> image = exe.BuildImage();
  std::vector<PcSpeakerSong> segments, songs;
  // The segments read from the built image are assembled into songs, of which the benchmark plays
  // the first.
  ReadHm1PcSpeakerSegments(image.data(), image.size(), segments);
  BuildHm1PcSpeakerSongs(segments, songs);
  speaker->SetSong(songs[0]);
  speaker->SetAmplitude(6400);
  speaker->Play();
  // The only mono source besides the Amiga music, so its buffer is frames long.
  return {"pc_speaker", 44100,  512, 1, [p = speaker.get()](int16_t* o, int n) { p->Render(o, n); },
          nullptr,      speaker};
}

// The C64 programs weigh like the game's: a few thousand instructions a frame.
std::vector<uint8_t> BusyProgram(const std::string& name) {
  c64test::TuneOptions o = SyntheticC64TuneOptions(name);
  // Three busy rounds give the C64 programs a realistic per-frame load.
  o.busy_rounds = 3;
  o.stop_frame = 0;
  return c64test::TuneProgram(o);
}

Source C64MusicSource() {
  auto music = std::make_shared<C64Music>();
  music->OpenOffline();
  music->AddSong("Song 1", BusyProgram("seqgar1"));
  music->SetVolume(0.8f);
  music->Play();
  return {"c64_music", 44100, 1024, 2, [m = music.get()](int16_t* o, int n) { m->Render(o, n); },
          nullptr,     music};
}

Source C64SfxSource() {
  auto sfx = std::make_shared<C64Sfx>();
  sfx->OpenOffline(BusyProgram("seqgar1"));
  sfx->SetVolume(0.8f);
  return {"c64_sfx",
          44100,
          512,
          2,
          [s = sfx.get()](int16_t* o, int n) { s->Render(o, n); },
          [s = sfx.get()](int buffer) {
            // Every 86 buffers, about once a second, the same effect 9 is played again.
            if (buffer % 86 == 0) s->Play(9, 0.5);
          },
          sfx};
}

Source C64EngineSource() {
  auto engine = std::make_shared<C64Engine>();
  engine->OpenOffline(BusyProgram("seqgar1"));
  engine->SetVolume(0.8f);
  engine->Start();
  return {"c64_engine",
          44100,
          512,
          2,
          [e = engine.get()](int16_t* o, int n) { e->Render(o, n); },
          [e = engine.get()](int buffer) { e->SetRpm(1500 + buffer * 37 % 5500); },
          engine};
}

// Renders a minute of `source`; returns a checksum.
int64_t RenderMinute(Source& source, std::vector<int16_t>& buffer) {
  int64_t checksum = 0;
  // For example 60 * 44100 = 2,646,000 frames; at 512 frames that is 5,168 buffers, because the
  // loop renders whole buffers and the last one runs past the total.
  const int total = kSeconds * source.rate;
  for (int done = 0, b = 0; done < total; done += source.frames, ++b) {
    // Steering comes before each render, as the main thread would act between two callbacks, and b
    // restarts at 0 on every call.
    if (source.steer) source.steer(b);
    source.render(buffer.data(), source.frames);
    // One sample per buffer is enough to keep each render observable.
    checksum += buffer[0];
  }
  return checksum;
}

void BM_Player(benchmark::State& state, Source (*make)()) {
  Source source = make();
  // Each Source is made once and reused, so a player continues from its state at the end of the
  // previous minute.
  std::vector<int16_t> buffer(static_cast<size_t>(source.frames * source.channels));
  int64_t checksum = 0;
  for (auto _ : state) checksum += RenderMinute(source, buffer);
  benchmark::DoNotOptimize(checksum);
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
// BENCHMARK_CAPTURE passes the factory to BM_Player and appends the given name to the benchmark
// name.
BENCHMARK_CAPTURE(BM_Player, amiga_music, AmigaMusicSource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, adlib_music, AdlibMusicSource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, adlib_sfx, AdlibSfxSource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, adlib_engine, AdlibEngineSource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, pc_speaker_sfx, PcSpeakerSfxSource)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, pc_speaker_music, PcSpeakerMusicSource)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, c64_music, C64MusicSource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, c64_sfx, C64SfxSource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Player, c64_engine, C64EngineSource)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every player for a minute, one after another on one core: core_percent is the share of one core
// that all of them together would take in real time.
void BM_AllPlayersTogether(benchmark::State& state) {
  std::vector<Source> sources = {AmigaMusicSource(),  AdlibMusicSource(),   AdlibSfxSource(),
                                 AdlibEngineSource(), PcSpeakerSfxSource(), PcSpeakerMusicSource(),
                                 C64MusicSource(),    C64SfxSource(),       C64EngineSource()};
  // 2048 samples fit the largest buffer: adlib_music needs 1024 frames * 2 channels = 2048, and
  // the others need 1024.
  std::vector<int16_t> buffer(2048);
  int64_t checksum = 0;
  double seconds = 0;
  for (auto _ : state) {
    // Each iteration is timed on its own steady clock so the summed seconds cover only the
    // rendering.
    const auto start = std::chrono::steady_clock::now();
    for (Source& s : sources) checksum += RenderMinute(s, buffer);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  benchmark::DoNotOptimize(checksum);
  // Mean seconds per iteration over the 60 seconds rendered; for example 1.2 s per iteration gives
  // 2 percent of one core.
  state.counters["core_percent"] = seconds / static_cast<double>(state.iterations()) / kSeconds * 100.0;
}
// Two fixed iterations, since each one renders nine minutes of sound.
BENCHMARK(BM_AllPlayersTogether)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
