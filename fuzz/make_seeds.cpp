// Writes the seed corpora of the fuzz targets from the synthetic writers of the tests: one folder per
// target under the given root, a few small well-formed inputs in each. Usage: qw-fuzz-seeds ROOT
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/chips/adlib_song.h"
#include "core/scene_layout_texts.h"
#include "data/formats/amiga_exe_font.h"
#include "data/formats/amiga_palette.h"
#include "data/formats/byte_reader.h"
#include "data/formats/exe_table_reader.h"
#include "data/formats/message_table.h"
#include "data/formats/pointer_image.h"
#include "data/formats/track_reader.h"
#include "game/hall_dat.h"
#include "race/sim/car_performance.h"
#include "race/sim/race_view_tables.h"
#include "sparse_image.h"
#include "support/pure/adf_writer.h"
#include "support/pure/adlib_bank_writer.h"
#include "support/pure/adlib_song_writer.h"
#include "support/pure/amiga_exe_builder.h"
#include "support/pure/amiga_music_writer.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/pure/c64_test_programs.h"
#include "support/pure/car_data_writer.h"
#include "support/pure/d64_writer.h"
#include "support/pure/dos_exe_builder.h"
#include "support/pure/dos_lib_builder.h"
#include "support/pure/exepack_packer.h"
#include "support/pure/intro_data_writer.h"
#include "support/pure/lib_p_builder.h"
#include "support/pure/zip_writer.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Root folder taken from the command line in main; each target's seeds go in a subfolder named
// after the target, so it must be set before the first Seed call.
fs::path gRoot;
// Count of files written, reported at the end; the zip is written without Seed and adds to it by
// hand.
int gWritten = 0;

// Creates the target's folder and its parents if needed, then writes the bytes under `name`,
// replacing any file of that name from an earlier run.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = gRoot / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ++gWritten;
}

// Copies the characters byte for byte with no terminating zero, so escapes such as "\xB8" stay
// single raw bytes.
Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// `selector` then up to `length` bytes of `image` from `offset` on: the form of the targets that lay
// their input at a table's offset.
Bytes Slice(uint8_t selector, const Bytes& image, size_t offset, size_t length) {
  // The selector comes first because the table-choosing targets read their first byte as the
  // choice (amiga_exe takes it modulo 9).
  Bytes out{selector};
  // An offset at or past the image's end gives a seed of the selector alone; otherwise the slice
  // is cut at the image's end, e.g. a 1000-byte image, offset 900 and length 1024 give 100 bytes.
  if (offset < image.size()) {
    const size_t n = std::min(length, image.size() - offset);
    out.insert(out.end(), image.begin() + static_cast<long>(offset),
               image.begin() + static_cast<long>(offset + n));
  }
  return out;
}

// Runs one writer; a writer that refuses its arguments costs its seeds, not the others.
void Try(const char* what, const std::function<void()>& write) {
  // Only std::exception is caught; the message goes to stderr and the run goes on, and seeds
  // written before the throw are kept.
  try {
    write();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qw-fuzz-seeds: %s: %s\n", what, e.what());
  }
}

// Three pattern pictures of different sizes; the same library goes into the lib_p seed, the ADF
// image and the zip.
Bytes LibP() {
  return BuildLibP(
      {MakePatternPicture(16, 4, 4, 1), MakePatternPicture(8, 3, 5, 2), MakePatternPicture(32, 2, 1, 3)});
}

// `second` picks the second game's directory layout; one picture is a pattern and the other a
// solid 8x3 block of index 1.
Bytes DosLib(bool second) {
  std::vector<DosLibPicture> pictures;
  pictures.push_back(MakeDosPicture(PatternIndices(16, 4, 4, 1), 16, 4, 1));
  pictures.push_back(MakeDosPicture(Bytes(8 * 3, 1), 8, 3, 2));
  return BuildDosLib(pictures, second);
}

// Rows differ by index, e.g. row 2 gets price 1200, body sprite 12 and the ad lines "FAST CAR" and
// "$502".
std::vector<SyntheticCarRow> Cars(int count) {
  std::vector<SyntheticCarRow> cars(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    cars[static_cast<size_t>(i)].price = static_cast<uint16_t>(1000 + 100 * i);
    cars[static_cast<size_t>(i)].bodySprite = 10 + i;
    cars[static_cast<size_t>(i)].adLines = {"FAST CAR", "$" + std::to_string(500 + i)};
  }
  return cars;
}

// Each table is set in its own Try so that a refused table costs only the seeds that need it; the
// built image is then cut at the offsets the targets lay their input at.
void AmigaExe(int game) {
  AmigaExeBuilder exe(game);
  const bool second = game == 1;
  Try("messages", [&] {
    exe.SetMessage(0, {"YOU WON 100 DOLLARS"});
    exe.SetMessage(5, {"FIRST LINE", "SECOND LINE"});
    exe.SetFixedString(0, "TIME %d:%02d.%d");
  });
  Try("pointer", [&] {
    exe.SetPointerImage(0, std::vector<std::pair<uint16_t, uint16_t>>(16, {0x8001, 0x7FFE}));
  });
  Try("font", [&] {
    std::vector<std::pair<uint16_t, uint16_t>> locations;
    std::vector<int16_t> advances;
    // 91 glyphs, each with a location pair whose first value is four more than the previous one's,
    // and an advance of 5.
    for (int c = 0; c < 91; ++c) {
      locations.emplace_back(static_cast<uint16_t>(c * 4), 4);
      advances.push_back(5);
    }
    exe.SetFont(Bytes(8 * 52, 0x5A), locations, advances);
  });
  Try("tracks", [&] {
    exe.SetTrackSegments(false, {{0, 160, 0, 320, 1, 0}, {160, 320, 320, 640, 0, 2}});
    exe.SetTrackSegments(true, {{0, 0, 0, 800, 0, 0}});
  });
  Try("race tables", [&] {
    exe.SetPhysicsTables(hmrace::GetPhysicsTables());
    exe.SetScoringTables(hmrace::GetScoringTables());
  });
  // The palettes, part table, hill steps and sine table exist only for the second game, matching
  // the second-only seeds below.
  if (second) {
    Try("palettes", [&] {
      exe.SetExePalettes(std::vector<std::vector<uint16_t>>(9, std::vector<uint16_t>(32, 0x0ABC)));
    });
    Try("parts", [&] {
      std::vector<Hm2PartEntry> parts(kHm2PartCount);
      for (int i = 0; i < kHm2PartCount; ++i) {
        parts[static_cast<size_t>(i)].values[0] = 100 + i;
        parts[static_cast<size_t>(i)].category = i % 8;
        parts[static_cast<size_t>(i)].name = "PART " + std::to_string(i);
      }
      exe.SetPartTable(parts);
    });
    Try("hills", [&] { exe.SetHillSteps(std::vector<int>(61, 2)); });
    Try("sine", [&] {
      Bytes quarter(91);
      // Rises linearly from 0 at index 0 to 255 at index 90; e.g. index 45 gives 45*255/90 = 127
      // after integer division.
      for (size_t i = 0; i < quarter.size(); ++i) quarter[i] = static_cast<uint8_t>(i * 255 / 90);
      exe.SetSineTable(quarter);
    });
  }
  Bytes image;
  // If Build throws, the image stays empty and this game gets no amiga_exe or race_tables seeds.
  Try("amiga exe", [&] { image = exe.Build(); });
  if (image.empty()) return;
  const std::string g = std::to_string(game);
  const MessageTableLayout& messages = second ? kHm2MessageTable : kHm1MessageTable;
  // Selector 0 or 1 picks the amiga_exe target's message case for this game.
  Seed("amiga_exe", "messages" + g, Slice(second ? 1 : 0, image, messages.pointerBase, 40000));
  Seed("amiga_exe", "font" + g,
       Slice(second ? 3 : 2, image, kAmigaFontDataOffset + (second ? kHm2AmigaFontShift : 0), 1024));
  // Selector 4 + game picks the pointer case of that game, 4 or 5.
  Seed("amiga_exe", "pointers" + g,
       Slice(static_cast<uint8_t>(4 + game), image,
             static_cast<size_t>(PointerImageTable[0].offset) + (second ? kHm2PointerImageShift : 0), 512));
  // Selector 8 is the target's default case, the tracks.
  Seed("amiga_exe", "tracks" + g, Slice(8, image, TrackReader::kDragTableOffset, 4096));
  if (second) {
    // Selector 6: the target lays this slice at the part table and copies it to the part names
    // too.
    Seed("amiga_exe", "parts", Slice(6, image, AmigaAddressToFileOffset(kHm2PartTableAddress), 2048));
    Seed("amiga_exe", "palettes", Slice(7, image, kHm2ExePaletteOffset, 1024));
  }
  // Each race_tables seed pairs a selector with a file offset per game; changing one without the
  // other gives a seed whose bytes come from elsewhere in the image.
  Seed("race_tables", "physics" + g,
       Slice(static_cast<uint8_t>(game), image, second ? 265452 : 182704, 1024));
  Seed("race_tables", "variants" + g,
       Slice(static_cast<uint8_t>(2 + game), image, second ? 261890 : 181170, 1024));
  Seed("race_tables", "roadside" + g,
       Slice(static_cast<uint8_t>(7 + game), image, second ? kHm2RoadsideOffset : kHm1RoadsideOffset, 1536));
  if (second) {
    Seed("race_tables", "aqueduct", Slice(4, image, 92528, 512));
    Seed("race_tables", "sky", Slice(5, image, 261336, 256));
    Seed("race_tables", "sine", Slice(9, image, 261208, 128));
  }
}

}  // namespace

// Exactly one argument, the root folder; anything else prints the usage and exits with 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qw-fuzz-seeds ROOT\n");
    return 2;
  }
  gRoot = argv[1];

  // One image each for OFS and FFS, with a file in a subdirectory, converted to the block form the
  // adf_image target rebuilds.
  Try("adf", [] {
    for (bool ffs : {false, true}) {
      AdfWriter::Options options;
      options.ffs = ffs;
      AdfWriter adf(options);
      adf.AddFile("lib.p", LibP());
      adf.AddFile("HM_Data", Bytes(700, 7));
      const uint32_t dir = adf.AddDirectory("s");
      adf.AddFile("inner", Bytes(10, 1), dir);
      Seed("adf_image", ffs ? "ffs" : "ofs", qwfuzz::ImageToBlocks(qwfuzz::kAdfLayout, adf.Build()));
    }
  });

  // WriteZip writes the file itself, so the count is raised here rather than by Seed.
  Try("zip", [] {
    const fs::path zip = gRoot / "zip_member" / "game.zip";
    fs::create_directories(zip.parent_path());
    WriteZip(
        zip,
        {{"lib.p", LibP(), true}, {"game/LIB1", DosLib(false), false}, {"HM.EXE", Bytes(64, 0x4D), true}});
    ++gWritten;
  });

  Try("mz", [] {
    DosExeBuilder exe;
    exe.Place(0, 0, Text("\xB8\x00\x4C\xCD\x21 code and data"));
    exe.Place(16, 0, Bytes(300, 0x90));
    Seed("mz_exepack", "image", exe.BuildImage());
    Seed("mz_exepack", "packed", exe.BuildPacked());
  });

  Try("lib.p", [] { Seed("lib_p", "three", LibP()); });
  Try("dos lib", [] {
    Seed("dos_lib", "first", DosLib(false));
    Seed("dos_lib", "second", DosLib(true));
  });

  AmigaExe(0);
  AmigaExe(1);

  // Selector 1 + game picks the dos_exe font case; the second game's seed puts six zero bytes
  // before the font block.
  Try("dos exe", [] {
    std::vector<DosFontRecord> font(91);
    for (size_t i = 0; i < font.size(); ++i)
      font[i] = {static_cast<uint8_t>(i % 9), {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};
    const Bytes block = BuildDosFontBlock(font);
    for (int game = 0; game < 2; ++game) {
      Bytes seed{static_cast<uint8_t>(1 + game)};
      if (game == 1) seed.insert(seed.end(), 6, 0);
      seed.insert(seed.end(), block.begin(), block.end());
      Seed("dos_exe", "font" + std::to_string(game), seed);
    }
    DosExeBuilder exe;
    exe.Place(0, 0, Bytes(64, 0x90));
    // Selector 0 runs the whole-image case of dos_exe.
    Bytes image{0};
    const Bytes built = exe.BuildImage();
    image.insert(image.end(), built.begin(), built.end());
    Seed("dos_exe", "image", image);
  });
  Try("dos shapes", [] {
    DosShape shape;
    const Hm2ShapeFiles files = BuildHm2Shapes({shape}, {});
    // Selector 3 lands in the shape-file case, whose next two bytes are the index length low byte
    // first, as the target reads them; an index over 65535 bytes would lose its high bits.
    Bytes seed{3, static_cast<uint8_t>(files.index.size()), static_cast<uint8_t>(files.index.size() >> 8)};
    seed.insert(seed.end(), files.index.begin(), files.index.end());
    seed.insert(seed.end(), files.shp.begin(), files.shp.end());
    Seed("dos_exe", "shapes", seed);
  });

  Try("car data", [] {
    // 26 cars for the first game's files and 22 for the second's.
    Bytes hm1 = BuildHm1DataFile(Cars(26));
    WriteDrivers(hm1, {{0, 8, 10, 342, "ACE"}, {1, 6, 12, 343, "BUZZ"}});
    WritePartClassifieds(hm1, false, {{"0100 CAM", {"HOT CAM", "$100"}}, {"0200 HEADS", {"$250"}}});
    Seed("car_data", "hm1", hm1);
    Bytes hm2 = BuildHm2DataFile(Cars(22));
    WriteDrivers(hm2, {{0, 8, 10, 342, "ACE"}});
    Seed("car_data", "hm2", hm2);
    Seed("car_data", "dos1", BuildDosDataFile(Cars(26)));
    Seed("car_data", "dos2", BuildHm2DosDataFile(Cars(22)));
  });

  // Two of the four names the d64 target extracts; the others exercise the not-found path.
  Try("d64", [] {
    D64Writer d64;
    d64.AddFile("seqbeg", Bytes(300, 0xEA));
    d64.AddFile("wseq.o", Bytes(20, 0x60));
    Seed("d64", "songs", qwfuzz::ImageToBlocks(qwfuzz::kD64Layout, d64.Image()));
  });

  Try("adlib", [] {
    const Bytes bank =
        WriteAdlibBank({MakeTestPatch("piano", 1), MakeTestPatch("bdrum", 2), MakeTestPatch("snare", 3)});
    const Bytes song =
        WriteAdlibSong({{0, 0xC0, 0, 0}, {0, 0x90, 60, 100}, {48, 0x80, 60, 0}, {96, 0xFF, 0x2F, 0}});
    // Bank length low byte first, as the adlib target reads it; the song is everything after the
    // bank.
    Bytes seed{static_cast<uint8_t>(bank.size()), static_cast<uint8_t>(bank.size() >> 8)};
    seed.insert(seed.end(), bank.begin(), bank.end());
    seed.insert(seed.end(), song.begin(), song.end());
    Seed("adlib", "bank_and_song", seed);
  });

  Try("samples", [] {
    Seed("amiga_samples", "effects", MakeSyntheticEffectWave());
    Seed("amiga_samples", "tones", MakeSyntheticToneWave());
  });

  Try("amiga music", [] {
    // The kit's instruments play from hml1.wave; a piece of hml0.wave is enough for the others.
    const Bytes effects = MakeSyntheticEffectWave();
    // Assumes the effect wave is at least 512 bytes.
    const Bytes wave0(effects.begin(), effects.begin() + 512);
    const Bytes wave1 = MakeSyntheticToneWave();
    // The kit's songs, and a song at the sequencer's fastest that loops through its marks and repeats.
    const Bytes fast =
        AmigaSongBytes({{{0x94, 1, 0x97, 1, 0x80, 2, 0x81, 1, 12, 1, 0x88, 4, 0x86, 1, 0x83, 0x31, 0x95},
                         {0x80, 1, 0x81, 0, 0, 2, 0x89, 8, 0x87, 1, 0x82, 0, 0x95},
                         {0x96, 30, 0x84, 1, 0x85, 1, 7, 1, 0x92, 2, 0x93, 1, 0x91, 0, 0xA0},
                         {0x90, 3, 0x95}}});
    for (bool second : {false, true}) {
      const SyntheticAmigaMusic kit = MakeSyntheticAmigaMusic(second);
      for (int song = 0; song < 5; ++song) {
        // Each of the kit's songs, then the fast one.
        const Bytes* notes = song < 4 ? &kit.notes : &fast;
        // Bit 0 is the game and bits 1-2 the song; song 4 becomes 0 after the mask, so the fast
        // notes play as the first song, e.g. second game, song 3 gives 1|6 = 7.
        Bytes seed{static_cast<uint8_t>(static_cast<int>(second) | (song & 3) << 1)};
        // Four lengths, high byte first unlike the adlib seed; hml1.wave has no length since it is
        // the rest of the input.
        for (const size_t n : {notes->size(), kit.instruments.size(), kit.envelopes.size(), wave0.size()}) {
          seed.push_back(static_cast<uint8_t>(n >> 8));
          seed.push_back(static_cast<uint8_t>(n));
        }
        for (const Bytes* file : {notes, &kit.instruments, &kit.envelopes, &wave0, &wave1})
          seed.insert(seed.end(), file->begin(), file->end());
        Seed("amiga_music", std::string(second ? "second" : "first") + "_song" + std::to_string(song), seed);
      }
    }
  });

  Try("c64 programs", [] {
    // Default options give a plain tune; the others stop at frame 30, or fault at frame 2 by
    // halting or hanging.
    c64test::TuneOptions tune;
    Seed("c64_program", "tune", c64test::TuneProgram(tune));
    tune.stop_frame = 30;
    tune.busy_rounds = 2;
    Seed("c64_program", "stops", c64test::TuneProgram(tune));
    c64test::TuneOptions halts;
    halts.fault = c64test::Fault::kHalt;
    halts.fault_frame = 2;
    Seed("c64_program", "halts", c64test::TuneProgram(halts));
    c64test::TuneOptions hangs;
    hangs.fault = c64test::Fault::kHang;
    hangs.fault_frame = 2;
    Seed("c64_program", "hangs", c64test::TuneProgram(hangs));
  });

  Try("ending", [] { Seed("hm2_end", "six_frames", BuildHm2End(SyntheticHm2End())); });

  Try("hall", [] {
    const std::string bytes = HallDatBytes({{"ACE", 1200}, {"BUZZ", 900}, {"", 0}});
    Seed("hall_dat", "three", Bytes(bytes.begin(), bytes.end()));
  });

  Try("sav", [] {
    // Header (name, money, one car), the car with one engine part, the trailer.
    Bytes sav(46, 0);
    // Bytes 0..4 take the first five characters of the literal.
    for (size_t i = 0; i < 5; ++i) sav[i] = static_cast<uint8_t>("HOTROD"[i]);
    sav[19] = 200;
    sav[35] = 1;
    Bytes car(52, 0);
    car[1] = 50;
    car[3] = 2;
    car[10] = 0x00;
    car[11] = 0xC0;
    car[12] = 0xFF;
    car[13] = 0xEE;
    sav.insert(sav.end(), car.begin(), car.end());
    Bytes part(10, 0);
    part[1] = 30;
    part[5] = 12;
    sav.insert(sav.end(), part.begin(), part.end());
    sav.insert(sav.end(), 190, 0);
    Seed("sav", "one_car", sav);
  });

  // A save as the program writes it, kept with the tests.
  Try("save toml", [] {
    // QW_SOURCE_DIR comes from the build; if the file cannot be opened the text is empty and an
    // empty seed is still written.
    std::ifstream in(fs::path(QW_SOURCE_DIR) / "tests/career/golden/save_record/small_career.toml",
                     std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Seed("save_toml", "small_career", Text(text));
    Seed("save_toml", "minimal", Text("version = 1\ngame = \"hm1\"\nbankroll = 500\n[[car]]\ncolor = 3\n"));
  });
  // Mixes CRLF and LF endings, a line with no '=' and a lone '='.
  Seed("config_file", "settings", Text("fullscreen=1\r\nvolume=80\ngame_dir=/tmp/games\nbroken line\n=\n"));
  Seed("scene_layout", "garage", Text(kGarageLayoutFirstAmiga));
  Seed("scene_layout", "diner", Text(kDinerLayoutSecondDos));

  // The count includes the zip written outside Seed.
  std::printf("qw-fuzz-seeds: %d seeds under %s\n", gWritten, gRoot.c_str());
  return 0;
}
