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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/chips/adlib_bank.h"
#include "audio/chips/adlib_effects.h"
#include "audio/chips/adlib_song.h"
#include "audio/chips/amiga_samples.h"
#include "audio/chips/engine_loop.h"
#include "audio/chips/oneshot_convert.h"
#include "audio/chips/opl3.h"
#include "data/formats/adf_image.h"
#include "support/pure/adlib_bank_writer.h"
#include "support/pure/adlib_song_writer.h"

namespace {

using hm2mus::RegWrite;

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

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
    const unsigned long time = std::strtoul(t.c_str(), nullptr, 0);
    const unsigned long reg = std::strtoul(r.c_str(), nullptr, 0);
    const unsigned long value = std::strtoul(v.c_str(), nullptr, 0);
    if (reg > 0x1FF || value > 0xFF || (!out.empty() && time < out.back().time)) {
      std::cerr << path << ":" << number << ": register, value or time out of order\n";
      return false;
    }
    out.push_back({static_cast<uint32_t>(time), static_cast<uint16_t>(reg), static_cast<uint8_t>(value)});
  }
  return true;
}

void PutLE(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file of interleaved samples.
bool WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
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
  for (int16_t v : samples) PutLE(out, static_cast<uint16_t>(v), 2);
  return static_cast<bool>(out);
}

std::vector<int16_t> RenderAdlib(const std::vector<RegWrite>& writes, uint32_t frames) {
  std::vector<int16_t> samples;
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
  if (argc > index) return hm2mus::SecondsToSamples(std::atof(argv[index]));
  return (writes.empty() ? 0 : writes.back().time) + kYmfRate;
}

bool LoadBank(const char* path, std::vector<hm2mus::Patch>& patches) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes) || !hm2mus::ParseBank(bytes.data(), bytes.size(), patches)) {
    std::cerr << "cannot read the bank " << path << "\n";
    return false;
  }
  return true;
}

std::vector<RegWrite> DemoSong() {
  std::vector<hm2mus::Patch> patches = {MakeTestPatch("lead", 4), MakeTestPatch("bass", 9),
                                        MakeTestPatch("drum", 2)};
  patches[0].ops[1].total_level = 0;
  patches[1].ops[1].total_level = 0;
  std::vector<hm2mus::MusEvent> events = {{0, 0xC0, 0, 0}, {0, 0xC1, 1, 0}, {0, 0xC6, 2, 0}, {0, 0xC7, 2, 0}};
  const int melody[] = {60, 64, 67, 72, 67, 64, 60, 55};
  for (uint32_t beat = 0; beat < 32; ++beat) {
    const uint32_t t = beat * 240;
    events.push_back({t, 0x90, static_cast<uint8_t>(melody[beat % 8]), 110});
    events.push_back({t, static_cast<uint8_t>(beat % 2 ? 0x97 : 0x96), 40, 120});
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

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    const int values = name == "--periods" ? 2 : 1;
    if (name.rfind("--", 0) != 0 || i + values >= argc) return false;
    for (int v = 1; v <= values; ++v) options[name].push_back(argv[i + v]);
    i += values;
  }
  return true;
}

double Number(const Options& options, const char* name, double fallback) {
  const auto it = options.find(name);
  return it == options.end() ? fallback : std::atof(it->second[0].c_str());
}

// The sample table cut from --wave or --adf.
bool LoadSamples(const Options& options, bool toneFile, std::map<int, AmigaSample>& table) {
  std::vector<uint8_t> bytes;
  if (options.count("--wave")) {
    if (!ReadFile(options.at("--wave")[0], bytes)) return false;
  } else if (options.count("--adf")) {
    std::vector<uint8_t> image;
    if (!ReadFile(options.at("--adf")[0], image)) return false;
    AdfFileData* file =
        extract_adf_file_from_buffer(image.data(), image.size(), toneFile ? "hml1.wave" : "hml0.wave");
    if (!file) return false;
    bytes.assign(file->data, file->data + file->size);
    free_adf_file(file);
  } else {
    return false;
  }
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
  const auto frames = static_cast<size_t>(Number(options, "--seconds", 3.0) * kOneShotRate);
  out.resize(frames * 2);
  loop.Render(out.data(), frames, 2, kOneShotRate);
  return 0;
}

int RenderSample(const Options& options, std::vector<int16_t>& out) {
  const int id = static_cast<int>(Number(options, "--id", -1));
  const bool toneFile = id >= 13 && id <= 17;
  std::map<int, AmigaSample> table;
  if (!LoadSamples(options, toneFile, table) || !table.count(id) || table.at(id).data.empty()) {
    std::cerr << "sample " << id << " is not in the wave file\n";
    return 1;
  }
  const AmigaSample& s = table.at(id);
  const int rate = static_cast<int>(Number(options, "--rate", s.rate));
  ConvertOneShot(s.data.data(), s.data.size(), rate, static_cast<float>(Number(options, "--volume", 1.0)),
                 out);
  return 0;
}

int Usage() {
  std::cerr << "usage: render-audio engine (--wave HML0 | --adf DISK1) [--rpm N | --period P [--level L] |\n"
               "                    --periods L R] [--volume V] [--seconds S] --out OUT.wav\n"
               "       render-audio sample (--wave FILE | --adf DISK1) --id N [--rate R] [--volume V] --out "
               "OUT.wav\n"
               "       render-audio script SCRIPT OUT.wav [SECONDS]\n"
               "       render-audio song BANK SONG OUT.wav [SECONDS]\n"
               "       render-audio effect BANK EFFECT OUT.wav [SECONDS] [VARIANT]\n"
               "       render-audio demo OUT.wav\n";
  return 2;
}

// The Amiga modes: render, then write at 22050 Hz stereo.
int RunAmiga(const std::string& mode, int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options) || !options.count("--out")) return Usage();
  std::vector<int16_t> out;
  const int rc = mode == "engine" ? RenderEngine(options, out) : RenderSample(options, out);
  if (rc != 0) return rc;
  const std::string path = options.at("--out")[0];
  if (!WriteWav(path, kOneShotRate, 2, out)) {
    std::cerr << "cannot write " << path << "\n";
    return 1;
  }
  std::cout << out.size() / 2 << " frames at " << kOneShotRate << " Hz to " << path << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  if (mode == "engine" || mode == "sample") return RunAmiga(mode, argc, argv);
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
  if (!WriteWav(out_path, kYmfRate, 2, RenderAdlib(writes, frames))) {
    std::cerr << "cannot write " << out_path << "\n";
    return 1;
  }
  std::cout << writes.size() << " writes, " << frames << " frames at " << kYmfRate << " Hz to " << out_path
            << "\n";
  return 0;
}
