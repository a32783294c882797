// Renders AdLib sound offline to a 16-bit stereo WAV file at the chip's 49716 Hz, so that it can be
// listened to and measured (for example with sox):
//   render-adlib script SCRIPT OUT.wav [SECONDS]      lines of "time register value" (time in
//                                                     samples; decimal or 0x hex; # starts a comment)
//   render-adlib song BANK SONG OUT.wav [SECONDS]     a song file compiled at 480 ticks a second
//   render-adlib effect BANK EFFECT OUT.wav [SECONDS] [VARIANT]
//   render-adlib demo OUT.wav                         a synthetic bank and song of our own
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/chips/adlib_bank.h"
#include "audio/chips/adlib_effects.h"
#include "audio/chips/adlib_song.h"
#include "audio/chips/opl3.h"
#include "support/pure/adlib_bank_writer.h"
#include "support/pure/adlib_song_writer.h"

namespace {

using hm2mus::RegWrite;

// Reads the whole file into out as raw bytes, replacing what was there. It returns false only when
// the file cannot be opened, so an empty file gives true and an empty vector.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Parses a register script into out in file order. Text after the first '#' is dropped and blank
// lines are skipped. A line with a time but no register or value stops the parse with an error
// naming the file and line number. All three fields go through strtoul with base 0, so "0x1B0" is
// hex, "010" octal and "12" decimal.
bool ReadScript(const std::string& path, std::vector<RegWrite>& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // When there is no '#', find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string t, r, v;
    if (!(fields >> t)) continue;
    if (!(fields >> r >> v)) {
      std::cerr << path << ":" << number << ": expected time, register and value\n";
      return false;
    }
    // strtoul stops at the first character it cannot read, so "12ms" reads as 12 and a field with
    // no digits reads as 0, neither raising an error.
    const unsigned long time = std::strtoul(t.c_str(), nullptr, 0);
    const unsigned long reg = std::strtoul(r.c_str(), nullptr, 0);
    const unsigned long value = std::strtoul(v.c_str(), nullptr, 0);
    // Registers must fit in nine bits (0x000 to 0x1FF) and values in one byte. Times may repeat
    // but never decrease, so Render can apply the writes with one forward pass; writes sharing a
    // time keep their file order.
    if (reg > 0x1FF || value > 0xFF || (!out.empty() && time < out.back().time)) {
      std::cerr << path << ":" << number << ": register, value or time out of order\n";
      return false;
    }
    out.push_back({static_cast<uint32_t>(time), static_cast<uint16_t>(reg), static_cast<uint8_t>(value)});
  }
  return true;
}

// Emits the low `bytes` bytes of value, least significant first, as RIFF headers and PCM data
// require.
void PutLE(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes a 44-byte PCM WAV header for two 16-bit channels, then the samples. Each frame takes 4
// bytes, so one second at 49716 Hz gives 198864 data bytes and a RIFF size of 198900.
bool Render(const std::vector<RegWrite>& writes, uint32_t frames, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const uint32_t data_bytes = frames * 4;
  out.write("RIFF", 4);
  PutLE(out, 36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);
  PutLE(out, 2, 2);
  PutLE(out, kYmfRate, 4);
  PutLE(out, kYmfRate * 4, 4);
  PutLE(out, 4, 2);
  PutLE(out, 16, 2);
  out.write("data", 4);
  PutLE(out, data_bytes, 4);
  auto chip = std::make_unique<YmfChip>();
  ymf_reset(chip.get(), kYmfRate);
  size_t next = 0;
  for (uint32_t t = 0; t < frames; ++t) {
    // Before each frame, every write timed at or before that frame is applied, so a write at time
    // t is heard from frame t on. Writes timed at or after `frames` are never applied.
    for (; next < writes.size() && writes[next].time <= t; ++next) {
      ymf_write(chip.get(), writes[next].reg, writes[next].value);
    }
    int16_t s[2];
    ymf_generate(chip.get(), s);
    // The signed sample is cast to uint16_t so that its two's-complement bit pattern is stored; -1
    // is written as 0xFFFF.
    PutLE(out, static_cast<uint16_t>(s[0]), 2);
    PutLE(out, static_cast<uint16_t>(s[1]), 2);
  }
  // The stream's state after the last sample reports any failed write as false.
  return static_cast<bool>(out);
}

// The length asked for, or the last write and one second of tail.
uint32_t Frames(const std::vector<RegWrite>& writes, int argc, char** argv, int index) {
  // A SECONDS argument at argv[index] wins. Otherwise the length is the time of the last write in
  // the vector plus kYmfRate frames, which is one second of tail. A last write at frame 100000
  // gives 149716 frames; with no writes the file is exactly one second long.
  if (argc > index) return hm2mus::SecondsToSamples(std::atof(argv[index]));
  return (writes.empty() ? 0 : writes.back().time) + kYmfRate;
}

// Prints its own error, so callers only need to return 1 on false.
bool LoadBank(const char* path, std::vector<hm2mus::Patch>& patches) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes) || !hm2mus::ParseBank(bytes.data(), bytes.size(), patches)) {
    std::cerr << "cannot read the bank " << path << "\n";
    return false;
  }
  return true;
}

// Builds a small bank and song in memory with the writers, reads them back with the parsers and
// compiles the result, so the demo exercises writing, parsing and compiling together. Beats are
// 240 ticks apart at 480 ticks a second, two beats per second. The last note-off comes at 31 × 240
// + 200 = 7640 ticks, just under 16 seconds.
std::vector<RegWrite> DemoSong() {
  std::vector<hm2mus::Patch> patches = {MakeTestPatch("lead", 4), MakeTestPatch("bass", 9),
                                        MakeTestPatch("drum", 2)};
  // On OPL chips a total level of 0 means no attenuation, so operator 1 of the lead and bass
  // patches plays at full output.
  patches[0].ops[1].total_level = 0;
  patches[1].ops[1].total_level = 0;
  std::vector<hm2mus::MusEvent> events = {{0, 0xC0, 0, 0}, {0, 0xC1, 1, 0}, {0, 0xC6, 2, 0}, {0, 0xC7, 2, 0}};
  const int melody[] = {60, 64, 67, 72, 67, 64, 60, 55};
  for (uint32_t beat = 0; beat < 32; ++beat) {
    const uint32_t t = beat * 240;
    events.push_back({t, 0x90, static_cast<uint8_t>(melody[beat % 8]), 110});
    // The drum note 40 alternates between channel 6 on even beats and channel 7 on odd beats.
    events.push_back({t, static_cast<uint8_t>(beat % 2 ? 0x97 : 0x96), 40, 120});
    // The bass plays every fourth beat and cycles through 36, 41 and 46. For example, beat 4 gives
    // 36 + 1 × 5 = 41, and beat 12 wraps back to 36.
    if (beat % 4 == 0) events.push_back({t, 0x91, static_cast<uint8_t>(36 + (beat / 4) % 3 * 5), 100});
    // Only the melody gets a note-off, 200 ticks after its note-on. The drum and bass notes are
    // never switched off here.
    events.push_back({t + 200, 0x80, static_cast<uint8_t>(melody[beat % 8]), 0});
  }
  const std::vector<uint8_t> bank = WriteAdlibBank(patches);
  const std::vector<uint8_t> song = WriteAdlibSong(events, true);
  std::vector<hm2mus::Patch> read_patches;
  std::vector<hm2mus::MusEvent> read_events;
  // The parse results are not checked, because the input came from the writers just above.
  hm2mus::ParseBank(bank.data(), bank.size(), read_patches);
  hm2mus::ParseSong(song.data(), song.size(), read_events);
  return hm2mus::CompileSong(read_events, read_patches, 480);
}

int Usage() {
  std::cerr << "usage: render-adlib script SCRIPT OUT.wav [SECONDS]\n"
               "       render-adlib song BANK SONG OUT.wav [SECONDS]\n"
               "       render-adlib effect BANK EFFECT OUT.wav [SECONDS] [VARIANT]\n"
               "       render-adlib demo OUT.wav\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Every mode needs at least a mode name and one path. Usage errors exit with 2, and read or
  // write failures exit with 1.
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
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
    // In this mode the seconds value is the effect length handed to CompileEffect. The render
    // length then comes from Frames with argc 0, so it is always the last write plus one second.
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
  if (!Render(writes, frames, out_path)) {
    std::cerr << "cannot write " << out_path << "\n";
    return 1;
  }
  // The summary line reports the write count, the frame count, the rate and the output path.
  std::cout << writes.size() << " writes, " << frames << " frames at " << kYmfRate << " Hz to " << out_path
            << "\n";
  return 0;
}
