// Renders the game's sound players offline to 16-bit WAV files at each player's own rate, so that a
// sound can be listened to and measured (for example with sox) without a device:
//   render-audio engine (--wave HML0 | --adf DISK1) [--rpm N | --period P [--level L] | --periods L R]
//                [--volume V] [--seconds S] --out OUT.wav     the Amiga engine loop, 22050 Hz stereo
//   render-audio sample (--wave FILE | --adf DISK1) --id N [--rate R] [--volume V] --out OUT.wav
//                                                     one Amiga effect as the one-shot path plays it
//   render-audio script SCRIPT OUT.wav [SECONDS]      AdLib register writes, "time register value"
//                                                     lines (time in samples; decimal or 0x hex;
//                                                     # starts a comment), at 49716 Hz
//   render-audio song BANK SONG OUT.wav [SECONDS]     an AdLib song compiled at 480 ticks a second
//   render-audio effect BANK EFFECT OUT.wav [SECONDS] [VARIANT]
//   render-audio demo OUT.wav                         a synthetic AdLib bank and song of our own
// --wave takes a raw wave file (hml0.wave; hml1.wave for the ids 13 to 17), --adf the first Amiga
// disk image that holds both, such as make-test-gamedata writes.
//
// The players, each rendered as its device's callback would, from the files make-test-gamedata writes
// (DISK1 the first Amiga disk image, HM.EXE a DOS executable as shipped (packed or not), the second
// game's loose MHM.SND and MHM*.MUS, HOLLOWM1.D64). Every mode takes [--seconds S] (default 4)
// [--volume V] (0..1, default 0.8) --out OUT.wav and writes at the player's own rate:
//   render-audio amiga-music --adf DISK1 [--second] [--song N | --win] [--seed N]
//                                 44100 Hz mono; without --song a random one of the first three
//   render-audio adlib-music --bank MHM.SND --song MHM24.MUS [--win]
//                                 49716 Hz stereo; --win plays the file as the win piece
//   render-audio adlib-sfx --bank MHM.SND (--effect N [--length S] [--seed N] | --bay OFFSET)
//   render-audio adlib-engine (--rpm N | --motion V) [--muffler]
//   render-audio pcspk-sfx [--exe HM.EXE] [--second] (--effect N [--seed N] | --loop N [--length S] |
//                          --siren | --screech | --engine RPM [--muffler] | --bay DIVISOR)
//                                 44100 Hz stereo; loops come from the executable
//   render-audio pcspk-music --exe HM.EXE [--second] [--song N]
//                                 44100 Hz mono
//   render-audio c64-music --d64 HOLLOWM1.D64 [--song N | --win]
//   render-audio c64-sfx --d64 HOLLOWM1.D64 --routine N [--length S]
//   render-audio c64-engine --d64 HOLLOWM1.D64 (--rpm N | --motion far|near | --bay OFFSET)
//                                 44100 Hz stereo
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/adlib_engine.h"
#include "audio/adlib_music.h"
#include "audio/adlib_sfx.h"
#include "audio/amiga_music.h"
#include "audio/c64_engine.h"
#include "audio/c64_music.h"
#include "audio/c64_sfx.h"
#include "audio/chips/adlib_bank.h"
#include "audio/chips/adlib_effects.h"
#include "audio/chips/adlib_song.h"
#include "audio/chips/amiga_samples.h"
#include "audio/chips/d64_reader.h"
#include "audio/chips/engine_loop.h"
#include "audio/chips/oneshot_convert.h"
#include "audio/chips/opl3.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/chips/pcspk_music.h"
#include "audio/pc_speaker_music.h"
#include "audio/pc_speaker_sfx.h"
#include "data/formats/adf_image.h"
#include "data/formats/exepack.h"
#include "support/pure/adlib_bank_writer.h"
#include "support/pure/adlib_song_writer.h"

namespace {

using hm2mus::RegWrite;

// Loads the file's bytes into out. Only a failed open returns false; an empty file returns true
// with out empty.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Reads "time register value" lines into out. Comments after '#' and blank lines are ignored, and
// a line missing its register or value fails with a file:line message. Fields are read with
// strtoul base 0, so a 0x prefix means hex and a leading 0 means octal.
bool ReadScript(const std::string& path, std::vector<RegWrite>& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string t, r, v;
    if (!(fields >> t)) continue;
    if (!(fields >> r >> v)) {
      std::cerr << path << ":" << number << ": expected time, register and value\n";
      return false;
    }
    // Text strtoul cannot read becomes 0, or is cut at the first bad character, without raising an
    // error.
    const unsigned long time = std::strtoul(t.c_str(), nullptr, 0);
    const unsigned long reg = std::strtoul(r.c_str(), nullptr, 0);
    const unsigned long value = std::strtoul(v.c_str(), nullptr, 0);
    // Rejects registers above 0x1FF, values above 0xFF and times that go backwards. Equal times
    // are kept in file order, which is the order RenderAdlib applies them.
    if (reg > 0x1FF || value > 0xFF || (!out.empty() && time < out.back().time)) {
      std::cerr << path << ":" << number << ": register, value or time out of order\n";
      return false;
    }
    out.push_back({static_cast<uint32_t>(time), static_cast<uint16_t>(reg), static_cast<uint8_t>(value)});
  }
  return true;
}

// Writes the low `bytes` bytes of value in little-endian order.
void PutLE(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file of interleaved samples.
bool WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
  // data_bytes counts every int16 sample across all channels. The block size is one frame, and the
  // byte rate is rate × block: mono at 44100 Hz gives block 2 and 88200 bytes a second; stereo at
  // 49716 Hz gives block 4 and 198864.
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
  const auto block = static_cast<uint32_t>(channels * 2);
  out.write("RIFF", 4);
  PutLE(out, 36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);
  PutLE(out, static_cast<uint32_t>(channels), 2);
  PutLE(out, static_cast<uint32_t>(rate), 4);
  PutLE(out, static_cast<uint32_t>(rate) * block, 4);
  PutLE(out, block, 2);
  PutLE(out, 16, 2);
  out.write("data", 4);
  PutLE(out, data_bytes, 4);
  // Each sample is stored as the two's-complement bit pattern of its uint16_t cast.
  for (int16_t v : samples) PutLE(out, static_cast<uint16_t>(v), 2);
  return static_cast<bool>(out);
}

// Runs a fresh chip from reset and returns interleaved left and right samples. Before each frame
// t, every write timed at or before t is applied, so writes at or past `frames` never sound.
std::vector<int16_t> RenderAdlib(const std::vector<RegWrite>& writes, uint32_t frames) {
  std::vector<int16_t> samples;
  // frames is widened to size_t before doubling, so the product is computed in size_t rather than
  // in 32 bits.
  samples.reserve(size_t{frames} * 2);
  auto chip = std::make_unique<YmfChip>();
  ymf_reset(chip.get(), kYmfRate);
  size_t next = 0;
  for (uint32_t t = 0; t < frames; ++t) {
    for (; next < writes.size() && writes[next].time <= t; ++next) {
      ymf_write(chip.get(), writes[next].reg, writes[next].value);
    }
    int16_t s[2];
    ymf_generate(chip.get(), s);
    samples.push_back(s[0]);
    samples.push_back(s[1]);
  }
  return samples;
}

// The length asked for, or the last write and one second of tail.
uint32_t Frames(const std::vector<RegWrite>& writes, int argc, char** argv, int index) {
  // argv[index] is the optional SECONDS argument. Without it, the length is one kYmfRate second
  // past the last write in the vector; a script whose last write is at frame 0 renders 49716
  // frames.
  if (argc > index) return hm2mus::SecondsToSamples(std::atof(argv[index]));
  return (writes.empty() ? 0 : writes.back().time) + kYmfRate;
}

// The error message is printed here, so callers just return 1.
bool LoadBank(const char* path, std::vector<hm2mus::Patch>& patches) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes) || !hm2mus::ParseBank(bytes.data(), bytes.size(), patches)) {
    std::cerr << "cannot read the bank " << path << "\n";
    return false;
  }
  return true;
}

// Writes a three-patch bank and a 32-beat song with the writers, parses both back and compiles
// them at 480 ticks a second. Beats are 240 ticks apart, two per second, and the last melody
// note-off falls at tick 7640.
std::vector<RegWrite> DemoSong() {
  std::vector<hm2mus::Patch> patches = {MakeTestPatch("lead", 4), MakeTestPatch("bass", 9),
                                        MakeTestPatch("drum", 2)};
  patches[0].ops[1].total_level = 0;
  patches[1].ops[1].total_level = 0;
  // Status bytes follow MIDI, with the low nibble as the channel. These four program changes give
  // channel 0 patch 0, channel 1 patch 1, and channels 6 and 7 the drum patch 2.
  std::vector<hm2mus::MusEvent> events = {{0, 0xC0, 0, 0}, {0, 0xC1, 1, 0}, {0, 0xC6, 2, 0}, {0, 0xC7, 2, 0}};
  const int melody[] = {60, 64, 67, 72, 67, 64, 60, 55};
  for (uint32_t beat = 0; beat < 32; ++beat) {
    const uint32_t t = beat * 240;
    events.push_back({t, 0x90, static_cast<uint8_t>(melody[beat % 8]), 110});
    events.push_back({t, static_cast<uint8_t>(beat % 2 ? 0x97 : 0x96), 40, 120});
    // The bass sounds on every fourth beat and steps 36, 41, 46, then repeats; beat 8 gives 36 + 2
    // × 5 = 46.
    if (beat % 4 == 0) events.push_back({t, 0x91, static_cast<uint8_t>(36 + (beat / 4) % 3 * 5), 100});
    events.push_back({t + 200, 0x80, static_cast<uint8_t>(melody[beat % 8]), 0});
  }
  const std::vector<uint8_t> bank = WriteAdlibBank(patches);
  const std::vector<uint8_t> song = WriteAdlibSong(events, true);
  std::vector<hm2mus::Patch> read_patches;
  std::vector<hm2mus::MusEvent> read_events;
  hm2mus::ParseBank(bank.data(), bank.size(), read_patches);
  hm2mus::ParseSong(song.data(), song.size(), read_events);
  return hm2mus::CompileSong(read_events, read_patches, 480);
}

// The Amiga modes' options, "--name value" pairs after the mode.
using Options = std::map<std::string, std::vector<std::string>>;

// Reads options from argv[2] onward. The five bare flags are stored with no values. Every other
// name must start with "--" and have its value or values present; otherwise parsing fails.
// --periods takes two values and the rest take one. A repeated option appends, and Number and Text
// read only the first value, so "--seconds 2 --seconds 5" renders 2 seconds.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--second" || name == "--win" || name == "--muffler" || name == "--siren" ||
        name == "--screech") {
      // operator[] creates the entry, which is all Has needs to see the flag.
      options[name];
      continue;
    }
    const int values = name == "--periods" ? 2 : 1;
    // i + values must stay below argc. For "--out" as the last argument, i + 1 == argc, so the
    // whole command falls back to usage.
    if (name.rfind("--", 0) != 0 || i + values >= argc) return false;
    for (int v = 1; v <= values; ++v) options[name].push_back(argv[i + v]);
    i += values;
  }
  return true;
}

// Returns fallback when the option is absent; otherwise it applies atof to the first value, which
// reads unparsable text as 0.
double Number(const Options& options, const char* name, double fallback) {
  const auto it = options.find(name);
  return it == options.end() ? fallback : std::atof(it->second[0].c_str());
}

// The sample table cut from --wave or --adf.
bool LoadSamples(const Options& options, bool toneFile, std::map<int, AmigaSample>& table) {
  std::vector<uint8_t> bytes;
  // --wave wins over --adf. With --wave the given file is cut with the tone or effect cut list
  // chosen by toneFile, so it has to be the matching file. With --adf the matching name is taken
  // from the disk image.
  if (options.count("--wave")) {
    if (!ReadFile(options.at("--wave")[0], bytes)) return false;
  } else if (options.count("--adf")) {
    std::vector<uint8_t> image;
    if (!ReadFile(options.at("--adf")[0], image)) return false;
    AdfFileData* file =
        extract_adf_file_from_buffer(image.data(), image.size(), toneFile ? "hml1.wave" : "hml0.wave");
    // A null result means the name is not on the disk. The extracted copy is released once its
    // bytes are copied.
    if (!file) return false;
    bytes.assign(file->data, file->data + file->size);
    free_adf_file(file);
  } else {
    return false;
  }
  // Entries land in table keyed by sample id. Callers check for the id they need, because this
  // function returns true whatever the cut produced.
  CutAmigaSamples(bytes.data(), bytes.size(), toneFile ? ToneSampleCuts() : EffectSampleCuts(), table);
  return true;
}

int RenderEngine(const Options& options, std::vector<int16_t>& out) {
  std::map<int, AmigaSample> table;
  if (!LoadSamples(options, false, table) || !table.count(0)) {
    std::cerr << "no engine loop in the wave file\n";
    return 1;
  }
  EngineLoop loop;
  loop.SetSample(table.at(0).data);
  loop.Start();
  if (options.count("--periods")) {
    loop.SetPeriods(std::atoi(options.at("--periods")[0].c_str()),
                    std::atoi(options.at("--periods")[1].c_str()));
  } else if (options.count("--period")) {
    loop.SetPeriod(static_cast<int>(Number(options, "--period", 594)),
                   static_cast<int>(Number(options, "--level", 0)));
  } else {
    loop.SetRpm(static_cast<int>(Number(options, "--rpm", 1500)));
  }
  loop.SetVolume(static_cast<float>(Number(options, "--volume", 1.0)));
  // Seconds times kOneShotRate, truncated. out holds two interleaved channels, so it gets twice as
  // many samples as frames.
  const auto frames = static_cast<size_t>(Number(options, "--seconds", 3.0) * kOneShotRate);
  out.resize(frames * 2);
  loop.Render(out.data(), frames, 2, kOneShotRate);
  return 0;
}

int RenderSample(const Options& options, std::vector<int16_t>& out) {
  // Without --id the id is -1, which then fails the table lookup below.
  const int id = static_cast<int>(Number(options, "--id", -1));
  // Ids 13 to 17 are cut from the tone file hml1.wave; every other id comes from the effect file
  // hml0.wave.
  const bool toneFile = id >= 13 && id <= 17;
  std::map<int, AmigaSample> table;
  if (!LoadSamples(options, toneFile, table) || !table.count(id) || table.at(id).data.empty()) {
    std::cerr << "sample " << id << " is not in the wave file\n";
    return 1;
  }
  const AmigaSample& s = table.at(id);
  // --rate defaults to the rate the cut table stored for this sample.
  const int rate = static_cast<int>(Number(options, "--rate", s.rate));
  // RunAmiga writes whatever ConvertOneShot leaves in out as two-channel audio at kOneShotRate.
  ConvertOneShot(s.data.data(), s.data.size(), rate, static_cast<float>(Number(options, "--volume", 1.0)),
                 out);
  return 0;
}

// --- The players ---

// What a player mode made: interleaved samples, their rate and channel count, and a note for the
// summary line.
struct Rendered {
  // Interleaved samples, channels per frame; RenderBuffers sizes this to frames × channels.
  std::vector<int16_t> samples;
  // pcspk-sfx, pcspk-music and the three C64 modes never set rate, so their files are written at
  // this 44100 Hz. Those modes take only their render length from the player's own rate.
  int rate = 44100;
  // Only amiga-music and pcspk-music switch to mono.
  int channels = 2;
  // Appended to the summary line after a colon when not empty.
  std::string note;
};

// Presence only, so it also works for the bare flags that carry no value.
bool Has(const Options& options, const char* name) {
  return options.count(name) > 0;
}

// Returns the first value, or an empty string when the option is absent.
std::string Text(const Options& options, const char* name) {
  const auto it = options.find(name);
  return it == options.end() ? std::string() : it->second[0];
}

bool ReadOption(const Options& options, const char* name, std::vector<uint8_t>& out) {
  // A missing option, an unreadable file and an empty file all fail with the same message. When
  // the option is missing, Text gives an empty string, so the message ends after the option name.
  if (!Has(options, name) || !ReadFile(Text(options, name), out) || out.empty()) {
    std::cerr << "cannot read " << name << " " << Text(options, name) << "\n";
    return false;
  }
  return true;
}

size_t Frames(const Options& options, int rate) {
  // Negative --seconds is clamped to 0. For example, 2.5 seconds at 49716 Hz gives 124290 frames.
  return static_cast<size_t>(std::max(0.0, Number(options, "--seconds", 4.0)) * rate);
}

float Volume(const Options& options) {
  return static_cast<float>(Number(options, "--volume", 0.8));
}

// Renders `frames` frames in device-sized buffers; `after` runs after each buffer with the frames
// done so far.
template <typename RenderFn>
void RenderBuffers(Rendered& r, size_t frames, int buffer, RenderFn render,
                   const std::function<void(size_t)>& after = nullptr) {
  // The buffer is zero-filled to its full size first, so each render call writes in place at frame
  // offset done × channels.
  r.samples.assign(frames * static_cast<size_t>(r.channels), 0);
  for (size_t done = 0; done < frames;) {
    // Each call covers at most `buffer` frames, and the last one covers whatever is left. For
    // example, 100000 frames in 1024-frame buffers are 97 full calls and one of 672; zero frames
    // make no calls at all.
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(buffer), frames - done));
    render(r.samples.data() + done * static_cast<size_t>(r.channels), n);
    done += static_cast<size_t>(n);
    // `after` gets the running total of frames. A flag it polls is therefore seen only at the end
    // of a buffer.
    if (after) after(done);
  }
}

// The first sample index at which a finished flag rose, for the summary.
std::string FinishedNote(long long at) {
  // Because finished flags are polled after each buffer, the frame reported is the end of the
  // buffer in which the flag was first seen, not the exact sample.
  return at < 0 ? "never finished" : "finished at frame " + std::to_string(at);
}

// Needs all five music files from the disk image and fails on the first one missing. They are
// passed to Load in the order of names, and --second is passed as Load's last argument.
int RenderAmigaMusic(const Options& options, Rendered& r) {
  std::vector<uint8_t> image;
  if (!ReadOption(options, "--adf", image)) return 1;
  const char* names[5] = {"mhm.note", "hml1.wave", "hml0.wave", "hml.ins", "hml.env"};
  std::vector<uint8_t> files[5];
  for (int i = 0; i < 5; ++i) {
    AdfFileData* f = extract_adf_file_from_buffer(image.data(), image.size(), names[i]);
    if (!f) {
      std::cerr << names[i] << " is not on the disk\n";
      return 1;
    }
    files[i].assign(f->data, f->data + f->size);
    free_adf_file(f);
  }
  AmigaMusic music;
  // The player is seeded before Load and Play, so a fixed --seed repeats the same run.
  music.SeedRandom(static_cast<uint32_t>(Number(options, "--seed", 1)));
  if (!music.Load(files[0].data(), files[0].size(), files[1].data(), files[1].size(), files[2].data(),
                  files[2].size(), files[3].data(), files[3].size(), files[4].data(), files[4].size(),
                  Has(options, "--second"))) {
    std::cerr << "the Amiga music files do not parse\n";
    return 1;
  }
  music.SetVolume(Volume(options));
  if (Has(options, "--win")) {
    // --win takes precedence over --song; the win piece plays song 3 with its own timer and
    // per-channel settings.
    music.PlaySong(3, 42000, {0, 5, 1, 2}, {64, 22, 64, 64});
  } else if (Has(options, "--song")) {
    music.PlaySong(static_cast<int>(Number(options, "--song", 0)), AmigaMusic::kDefaultTimer, {0, 0, 0, 0},
                   {64, 64, 64, 64});
  } else {
    music.Play();
  }
  r.rate = music.OutputRate();
  r.channels = 1;
  // The note is built before rendering, so it shows the song index Play or PlaySong selected.
  r.note = "song " + std::to_string(music.SongIndex()) + " of " + std::to_string(music.SongCount());
  // Output is mono at the player's own OutputRate, rendered 1024 frames at a time.
  RenderBuffers(r, Frames(options, r.rate), 1024, [&music](int16_t* out, int n) { music.Render(out, n); });
  // IsPlaying is checked only after the last buffer.
  if (!music.IsPlaying()) r.note += ", the sequencer stopped";
  return 0;
}

// Loads the bank and the song and plays the song either as a normal song or, with --win, as the
// win piece. After each buffer it polls for the finish and records the first time it is seen.
int RenderAdlibMusic(const Options& options, Rendered& r) {
  std::vector<uint8_t> bank, song;
  if (!ReadOption(options, "--bank", bank) || !ReadOption(options, "--song", song)) return 1;
  AdlibMusic music;
  const bool win = Has(options, "--win");
  // Short-circuit order: a bank that does not load skips OpenOffline and the song entirely, and
  // every failure gives the same message.
  if (!music.LoadBank(bank.data(), bank.size()) || !music.OpenOffline() ||
      !(win ? music.SetWinPiece("Victory", song.data(), song.size())
            : music.AddSong("Song", song.data(), song.size()))) {
    std::cerr << "the bank or the song does not parse\n";
    return 1;
  }
  music.SetVolume(Volume(options));
  if (win) {
    music.PlayWinPiece();
  } else {
    music.Play();
  }
  r.rate = static_cast<int>(kYmfRate);
  long long finished = -1;
  RenderBuffers(
      r, Frames(options, r.rate), 1024, [&music](int16_t* out, int n) { music.Render(out, n); },
      [&music, &finished](size_t done) {
        // The finished < 0 test keeps the first sighting. TakeFinished is still called after every
        // later buffer.
        if (music.TakeFinished() && finished < 0) finished = static_cast<long long>(done);
      });
  // The note describes Songs()[0]: its write count, its end in frames and when the finish flag was
  // seen.
  r.note = std::to_string(music.Songs()[0].writes.size()) + " writes, a song of " +
           std::to_string(music.Songs()[0].end) + " frames, " + FinishedNote(finished);
  return 0;
}

// Both failures print their own message, so the caller only returns 1.
bool LoadPatches(const Options& options, std::vector<hm2mus::Patch>& patches) {
  std::vector<uint8_t> bank;
  if (!ReadOption(options, "--bank", bank)) return false;
  if (!hm2mus::ParseBank(bank.data(), bank.size(), patches)) {
    std::cerr << "the bank does not parse\n";
    return false;
  }
  return true;
}

// --bay takes precedence over --effect. With neither, it returns 2, which RunPlayer turns into the
// usage text.
int RenderAdlibSfx(const Options& options, Rendered& r) {
  std::vector<hm2mus::Patch> patches;
  if (!LoadPatches(options, patches)) return 1;
  AdlibSfx sfx;
  sfx.OpenOffline(patches);
  sfx.SetVolume(Volume(options));
  sfx.SeedRandom(static_cast<uint32_t>(Number(options, "--seed", 1)));
  // The bay tone is started before its value is set.
  if (Has(options, "--bay")) {
    sfx.StartBayTone();
    sfx.SetBayTone(static_cast<int>(Number(options, "--bay", 0)));
  } else if (Has(options, "--effect")) {
    sfx.PlayEffect(static_cast<int>(Number(options, "--effect", 0)), Number(options, "--length", 0));
  } else {
    return 2;
  }
  r.rate = static_cast<int>(kYmfRate);
  // The queue size is read before rendering, so it counts what the start call queued.
  r.note = std::to_string(sfx.Queue().size()) + " writes queued";
  RenderBuffers(r, Frames(options, r.rate), 512, [&sfx](int16_t* out, int n) { sfx.Render(out, n); });
  return 0;
}

// The muffler setting is applied before Start. --motion takes precedence over --rpm, which
// defaults to 1500.
int RenderAdlibEngine(const Options& options, Rendered& r) {
  AdlibEngine engine;
  engine.OpenOffline();
  engine.SetVolume(Volume(options));
  engine.SetMufflerRemoved(Has(options, "--muffler"));
  engine.Start();
  if (Has(options, "--motion")) {
    engine.SetMotionFrequency(static_cast<int>(Number(options, "--motion", 0)));
  } else {
    engine.SetRpm(static_cast<int>(Number(options, "--rpm", 1500)));
  }
  r.rate = static_cast<int>(kYmfRate);
  RenderBuffers(r, Frames(options, r.rate), 512, [&engine](int16_t* out, int n) { engine.Render(out, n); });
  return 0;
}

// The unpacked image of --exe (as it lies when it is not packed).
bool LoadExe(const Options& options, std::vector<uint8_t>& image) {
  std::vector<uint8_t> bytes;
  if (!ReadOption(options, "--exe", bytes)) return false;
  // If unpacking fails, the file is used as read, so an executable that is not packed still works.
  exepack::UnpackResult unpacked = exepack::Unpack(bytes.data(), bytes.size());
  image = unpacked.ok() ? std::move(unpacked.image) : std::move(bytes);
  return true;
}

// Loops are read from the executable only when --exe is given, with the reader for the game chosen
// by --second. The first matching option wins, in the order effect, loop, siren, screech, engine,
// bay; with none it returns 2, which becomes the usage text.
int RenderPcSpeakerSfx(const Options& options, Rendered& r) {
  PcSpeakerSfx sfx;
  sfx.OpenOffline(44100);
  sfx.SetVolume(Volume(options));
  const bool second = Has(options, "--second");
  sfx.SetSecondGame(second);
  sfx.SetMufflerRemoved(Has(options, "--muffler"));
  sfx.SeedRandom(static_cast<uint32_t>(Number(options, "--seed", 1)));
  if (Has(options, "--exe")) {
    std::vector<uint8_t> exe;
    if (!LoadExe(options, exe)) return 1;
    sfx.SetLoops(second ? ReadHm2PcSpeakerLoops(exe.data(), exe.size())
                        : ReadHm1PcSpeakerLoops(exe.data(), exe.size()));
  }
  // The siren and screech play for --seconds, the same length that is rendered.
  const double seconds = Number(options, "--seconds", 4.0);
  if (Has(options, "--effect")) {
    // The integer is cast straight to pcspk::Effect.
    sfx.Play(static_cast<pcspk::Effect>(static_cast<int>(Number(options, "--effect", 0))));
  } else if (Has(options, "--loop")) {
    sfx.PlayLoop(static_cast<int>(Number(options, "--loop", 0)), Number(options, "--length", 0));
  } else if (Has(options, "--siren")) {
    sfx.PlaySiren(seconds);
  } else if (Has(options, "--screech")) {
    sfx.PlayScreech(seconds);
  } else if (Has(options, "--engine")) {
    // The engine RPM is set before the engine starts.
    sfx.SetEngineRpm(static_cast<int>(Number(options, "--engine", 1500)));
    sfx.StartEngine();
  } else if (Has(options, "--bay")) {
    sfx.SetBayTone(static_cast<uint16_t>(Number(options, "--bay", 0)));
  } else {
    return 2;
  }
  // The frame count uses sfx.Rate(), but the file is written at the Rendered default of 44100 Hz.
  RenderBuffers(r, Frames(options, sfx.Rate()), 512, [&sfx](int16_t* out, int n) { sfx.Render(out, n); });
  return 0;
}

int RenderPcSpeakerMusic(const Options& options, Rendered& r) {
  std::vector<uint8_t> exe;
  if (!LoadExe(options, exe)) return 1;
  std::vector<PcSpeakerSong> songs;
  if (Has(options, "--second")) {
    // The second game reads whole songs, and a failed read empties the list. The first game builds
    // songs from segments only when the segments read.
    if (!ReadHm2PcSpeakerSongs(exe.data(), exe.size(), songs)) songs.clear();
  } else {
    std::vector<PcSpeakerSong> segments;
    if (ReadHm1PcSpeakerSegments(exe.data(), exe.size(), segments)) BuildHm1PcSpeakerSongs(segments, songs);
  }
  const int index = static_cast<int>(Number(options, "--song", 0));
  // A failed read leaves no songs, so every index fails here with "(0 songs)".
  if (index < 0 || index >= static_cast<int>(songs.size())) {
    std::cerr << "no song " << index << " (" << songs.size() << " songs)\n";
    return 1;
  }
  PCSpeaker speaker;
  // The amplitude is volume × 8000, so the default 0.8 gives 6400 and 1.0 gives 8000.
  speaker.SetAmplitude(static_cast<uint16_t>(Volume(options) * 10 * 800));
  speaker.SetSong(songs[static_cast<size_t>(index)]);
  speaker.Play();
  r.channels = 1;
  long long finished = -1;
  RenderBuffers(
      r, Frames(options, speaker.Rate()), 512, [&speaker](int16_t* out, int n) { speaker.Render(out, n); },
      [&speaker, &finished](size_t done) {
        if (speaker.TakeFinished() && finished < 0) finished = static_cast<long long>(done);
      });
  r.note = "song " + std::to_string(index) + " of " + std::to_string(songs.size()) + ", " +
           std::to_string(songs[static_cast<size_t>(index)].size()) + " notes, " + FinishedNote(finished);
  return 0;
}

bool LoadC64(const Options& options, const char* name, std::vector<uint8_t>& program) {
  std::vector<uint8_t> d64;
  if (!ReadOption(options, "--d64", d64)) return false;
  // An empty result counts as missing, whether the file is absent or simply empty.
  program = ExtractD64File(d64.data(), d64.size(), name);
  if (program.empty()) std::cerr << name << " is not on the disk\n";
  return !program.empty();
}

int RenderC64Music(const Options& options, Rendered& r) {
  C64Music music;
  music.OpenOffline();
  // All three songs must load and be added, or the mode fails with 1.
  const char* songs[3] = {"seqbeg", "seqgar1", "seqgar2"};
  for (const char* name : songs) {
    std::vector<uint8_t> program;
    if (!LoadC64(options, name, program) || !music.AddSong(name, program)) return 1;
  }
  std::vector<uint8_t> win;
  // The win piece is optional. If it is missing, LoadC64 prints its message and rendering goes on
  // without it.
  if (LoadC64(options, "wseq.o", win)) music.SetWinPiece("Victory", win);
  music.SetVolume(Volume(options));
  if (Has(options, "--win")) {
    music.PlayWinPiece();
  } else {
    // The song is selected before Play. --song defaults to 0.
    music.SelectSong(static_cast<int>(Number(options, "--song", 0)));
    music.Play();
  }
  r.note = music.SongTitle();
  long long finished = -1;
  RenderBuffers(
      r, Frames(options, C64Music::kRate), 1024, [&music](int16_t* out, int n) { music.Render(out, n); },
      [&music, &finished](size_t done) {
        if (music.TakeFinished() && finished < 0) finished = static_cast<long long>(done);
      });
  r.note += ", " + FinishedNote(finished);
  return 0;
}

// The effect routines are run from the seqgar1 program. --routine defaults to 9 and --length to 0.
int RenderC64Sfx(const Options& options, Rendered& r) {
  std::vector<uint8_t> program;
  if (!LoadC64(options, "seqgar1", program)) return 1;
  C64Sfx sfx;
  if (!sfx.OpenOffline(program)) return 1;
  sfx.SetVolume(Volume(options));
  sfx.Play(static_cast<int>(Number(options, "--routine", 9)), Number(options, "--length", 0));
  RenderBuffers(r, Frames(options, C64Music::kRate), 512,
                [&sfx](int16_t* out, int n) { sfx.Render(out, n); });
  return 0;
}

int RenderC64Engine(const Options& options, Rendered& r) {
  std::vector<uint8_t> program;
  if (!LoadC64(options, "seqgar1", program)) return 1;
  C64Engine engine;
  if (!engine.OpenOffline(program)) return 1;
  engine.SetVolume(Volume(options));
  if (Has(options, "--motion")) {
    // Only the value "far" passes true; any other value passes false.
    engine.StartMotion(Text(options, "--motion") == "far");
  } else if (Has(options, "--bay")) {
    engine.StartBayIdle(static_cast<int>(Number(options, "--bay", 0)));
  } else {
    engine.Start();
    // The RPM is set after Start, in the default path taken when neither --motion nor --bay is
    // given.
    engine.SetRpm(static_cast<int>(Number(options, "--rpm", 1500)));
  }
  RenderBuffers(r, Frames(options, C64Music::kRate), 512,
                [&engine](int16_t* out, int n) { engine.Render(out, n); });
  return 0;
}

using PlayerMode = int (*)(const Options&, Rendered&);

const std::map<std::string, PlayerMode>& PlayerModes() {
  // Built once, on the first call; modes are looked up by their exact name.
  static const std::map<std::string, PlayerMode> modes = {
      {"amiga-music", RenderAmigaMusic}, {"adlib-music", RenderAdlibMusic},
      {"adlib-sfx", RenderAdlibSfx},     {"adlib-engine", RenderAdlibEngine},
      {"pcspk-sfx", RenderPcSpeakerSfx}, {"pcspk-music", RenderPcSpeakerMusic},
      {"c64-music", RenderC64Music},     {"c64-sfx", RenderC64Sfx},
      {"c64-engine", RenderC64Engine}};
  return modes;
}

int Usage() {
  std::cerr << "usage: render-audio engine (--wave HML0 | --adf DISK1) [--rpm N | --period P [--level L] |\n"
               "                    --periods L R] [--volume V] [--seconds S] --out OUT.wav\n"
               "       render-audio sample (--wave FILE | --adf DISK1) --id N [--rate R] [--volume V] --out "
               "OUT.wav\n"
               "       render-audio script SCRIPT OUT.wav [SECONDS]\n"
               "       render-audio song BANK SONG OUT.wav [SECONDS]\n"
               "       render-audio effect BANK EFFECT OUT.wav [SECONDS] [VARIANT]\n"
               "       render-audio demo OUT.wav\n"
               "       render-audio MODE [options] [--seconds S] [--volume V] --out OUT.wav, MODE one of\n"
               "         amiga-music adlib-music adlib-sfx adlib-engine pcspk-sfx pcspk-music c64-music\n"
               "         c64-sfx c64-engine (their options are at the top of render_audio.cpp)\n";
  return 2;
}

// The Amiga modes: render, then write at 22050 Hz stereo.
int RunAmiga(const std::string& mode, int argc, char** argv) {
  Options options;
  // --out must be present before anything is rendered.
  if (!ParseOptions(argc, argv, options) || !options.count("--out")) return Usage();
  std::vector<int16_t> out;
  // Any mode name other than "engine" renders a one-shot sample. A nonzero result is 1 and is
  // returned as it is.
  const int rc = mode == "engine" ? RenderEngine(options, out) : RenderSample(options, out);
  if (rc != 0) return rc;
  const std::string path = options.at("--out")[0];
  if (!WriteWav(path, kOneShotRate, 2, out)) {
    std::cerr << "cannot write " << path << "\n";
    return 1;
  }
  // Frames are counted as out.size() / 2 because the output is stereo.
  std::cout << out.size() / 2 << " frames at " << kOneShotRate << " Hz to " << path << "\n";
  return 0;
}

// A player mode: render, then write at the player's rate.
int RunPlayer(PlayerMode mode, int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options) || !options.count("--out")) return Usage();
  Rendered r;
  const int rc = mode(options, r);
  // 2 means the mode found no option telling it what to play.
  if (rc == 2) return Usage();
  if (rc != 0) return rc;
  const std::string path = options.at("--out")[0];
  if (!WriteWav(path, r.rate, r.channels, r.samples)) {
    std::cerr << "cannot write " << path << "\n";
    return 1;
  }
  // The summary gives frames, rate and channel count, then the mode's note when it has one.
  std::cout << r.samples.size() / static_cast<size_t>(r.channels) << " frames at " << r.rate << " Hz, "
            << r.channels << (r.channels == 1 ? " channel" : " channels") << " to " << path
            << (r.note.empty() ? "" : ": " + r.note) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every mode needs at least a mode name and one more argument.
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  if (mode == "engine" || mode == "sample") return RunAmiga(mode, argc, argv);
  // Mode names that are neither "engine", "sample" nor a player mode fall through to the AdLib
  // register modes, which are parsed from positional arguments rather than options.
  if (const auto it = PlayerModes().find(mode); it != PlayerModes().end())
    return RunPlayer(it->second, argc, argv);
  std::vector<RegWrite> writes;
  std::string out_path;
  uint32_t frames = 0;
  if (mode == "script" && argc >= 4) {
    if (!ReadScript(argv[2], writes)) return 1;
    out_path = argv[3];
    frames = Frames(writes, argc, argv, 4);
  } else if (mode == "song" && argc >= 5) {
    std::vector<hm2mus::Patch> patches;
    std::vector<uint8_t> bytes;
    std::vector<hm2mus::MusEvent> events;
    if (!LoadBank(argv[2], patches)) return 1;
    if (!ReadFile(argv[3], bytes) || !hm2mus::ParseSong(bytes.data(), bytes.size(), events)) {
      std::cerr << "cannot read the song " << argv[3] << "\n";
      return 1;
    }
    writes = hm2mus::CompileSong(events, patches, 480);
    out_path = argv[4];
    frames = Frames(writes, argc, argv, 5);
  } else if (mode == "effect" && argc >= 5) {
    std::vector<hm2mus::Patch> patches;
    if (!LoadBank(argv[2], patches)) return 1;
    // For "effect" the seconds value sets the effect's length in CompileEffect. Frames is called
    // with argc 0, so the render always runs to one second past the last write.
    const double seconds = argc > 5 ? std::atof(argv[5]) : 1.0;
    const int variant = argc > 6 ? std::atoi(argv[6]) : 0;
    writes = hm2mus::CompileEffect(std::atoi(argv[3]), patches, variant, seconds);
    out_path = argv[4];
    frames = Frames(writes, 0, argv, 0);
  } else if (mode == "demo") {
    writes = DemoSong();
    out_path = argv[2];
    frames = Frames(writes, 0, argv, 0);
  } else {
    return Usage();
  }
  // Rendered at kYmfRate in stereo; the samples are built in memory and then written in one pass.
  if (!WriteWav(out_path, kYmfRate, 2, RenderAdlib(writes, frames))) {
    std::cerr << "cannot write " << out_path << "\n";
    return 1;
  }
  std::cout << writes.size() << " writes, " << frames << " frames at " << kYmfRate << " Hz to " << out_path
            << "\n";
  return 0;
}
