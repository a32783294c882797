/*
 * Tests the writing side of GameDataReader for LIB P libraries: EncodeLibPRle as the inverse of
 * the decoder, RebuildLibP re-encoding a whole library with optional replacement planar data,
 * ColorsToPlanar and the palette swatch PNG for image exchange, and the file readers and text
 * dumps. Errors arrive either as std::runtime_error messages, which ErrorOf collects, or as empty
 * results with text on stdout or stderr. Files go to the temp directory under per-process names
 * and are removed after use.
 */
#include "data/formats/lib_p_writer.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "data/formats/game_data_reader.h"
#include "support/pure/lib_p_builder.h"

namespace {

// Returns the runtime_error message, or an empty string when f finishes; other exception types
// pass through.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

std::filesystem::path TempPath(const std::string& name) {
  // The process id keeps concurrent test processes from sharing a file.
  return std::filesystem::temp_directory_path() / ("qw_libp_" + std::to_string(::getpid()) + "_" + name);
}

TEST(LibPEncoder, RunsOfZeroAndFF) {
  GameDataReader r;
  // Three zeros become 0x00 with count 2, 0x41 stays literal, and a lone 0xFF becomes 0xFF with
  // count 0.
  EXPECT_EQ(r.EncodeLibPRle(MakeBitmapEntry(40, 1, 1), {0x00, 0x00, 0x00, 0x41, 0xFF}),
            (std::vector<uint8_t>{0x00, 0x02, 0x41, 0xFF, 0x00}));
  // 300 zeros split into a full run of 256 (0x00 0xFF) and a run of 44 (0x00 0x2B).
  EXPECT_EQ(r.EncodeLibPRle(MakeBitmapEntry(8, 300, 1), std::vector<uint8_t>(300, 0)),
            (std::vector<uint8_t>{0x00, 0xFF, 0x00, 0x2B}));
  // 8 / 8 × 2 × 1 needs 2 planar bytes, not 1.
  EXPECT_EQ(ErrorOf([&] { r.EncodeLibPRle(MakeBitmapEntry(8, 2, 1), {0x41}); }),
            "Planar data size does not match bitmap dimensions.");

  // Whatever the bytes, the decoder reads the encoder's output back exactly.
  std::vector<uint8_t> planar;
  for (int i = 0; i < 2000; ++i)
    planar.push_back(static_cast<uint8_t>(i % 7 == 0 ? 0x41 : i % 600 < 300 ? 0 : 0xFF));
  // 16 / 8 × 125 × 8 = 2000 bytes, matching the data.
  const BitmapEntry_t e = MakeBitmapEntry(16, 125, 8);
  EXPECT_EQ(r.DecodeLibPRle(LibPRleTable(), e, r.EncodeLibPRle(e, planar)), planar);
}

// A library whose packed blocks have gaps between them and use markers.
std::vector<uint8_t> GappyLibrary() {
  BitmapEntry_t a = MakeBitmapEntry(16, 2, 1);
  a.rleMarkers[0] = 0x81;
  // a's 3 packed bytes follow 3 gap bytes and expand to 16 / 8 × 2 = 4 bytes.
  a.offset = 3;
  a.sizePacked = 3;  // 81 41 81 -> 00 41 00, then filled up
  BitmapEntry_t b = MakeBitmapEntry(8, 1, 2);
  b.unknown1 = 9;
  // b's 2 literal bytes follow 4 more gap bytes; the 0xEE bytes belong to no entry.
  b.offset = 10;
  b.sizePacked = 2;
  std::vector<uint8_t> lib;
  AppendU16BE(lib, 2);
  AppendBitmapEntry(lib, a);
  AppendBitmapEntry(lib, b);
  const std::vector<uint8_t> data = {0xEE, 0xEE, 0xEE, 0x81, 0x41, 0x81, 0xEE, 0xEE, 0xEE, 0xEE, 0x42, 0x43};
  lib.insert(lib.end(), data.begin(), data.end());
  return lib;
}

TEST(LibPRebuild, WithoutReplacementsCompactsAndKeepsPictures) {
  GameDataReader r;
  const std::vector<uint8_t> lib = GappyLibrary();
  const std::vector<uint8_t> out = r.RebuildLibP(lib, {{5, {1, 2, 3}}});  // beyond the count: ignored
  const LibPDirectory before = r.ReadLibP(lib);
  const LibPDirectory after = r.ReadLibP(out);
  ASSERT_EQ(after.count, 2);
  // The gaps are dropped: the offsets become 0 and 3, and the file 2 + 56 + 5 = 63 bytes.
  EXPECT_EQ(static_cast<uint32_t>(after.entries[0].offset), 0u);
  EXPECT_EQ(static_cast<uint32_t>(after.entries[1].offset), 3u);
  EXPECT_EQ(out.size(), 2u + 2 * 28 + 5);
  // Markers and unknown1 carry over unchanged.
  EXPECT_EQ(static_cast<int>(after.entries[0].rleMarkers[0]), 0x81);
  EXPECT_EQ(static_cast<int>(after.entries[1].unknown1), 9);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(r.DecodeLibPPicture(out, i, after.count, after.entries[static_cast<size_t>(i)]),
              r.DecodeLibPPicture(lib, i, before.count, before.entries[static_cast<size_t>(i)]))
        << i;
}

TEST(LibPRebuild, ReplacementsAndErrors) {
  GameDataReader r;
  const std::vector<uint8_t> lib = GappyLibrary();
  const std::vector<uint8_t> replacement = {0x00, 0xFF, 0x81, 0x00};
  // Replacement planar data for entry 0, the 4 bytes its size needs.
  const std::vector<uint8_t> out = r.RebuildLibP(lib, {{0, replacement}});
  const LibPDirectory dir = r.ReadLibP(out);
  // Entry 0 is re-encoded without markers, so the 0x81 in its data now stays a literal.
  EXPECT_EQ(static_cast<int>(dir.entries[0].rleMarkers[0]), 0);
  EXPECT_EQ(r.DecodeLibPPicture(out, 0, dir.count, dir.entries[0]), replacement);
  EXPECT_EQ(r.DecodeLibPPicture(out, 1, dir.count, dir.entries[1]), (std::vector<uint8_t>{0x42, 0x43}));

  EXPECT_EQ(ErrorOf([&] {
              // Entry 1 needs 2 planar bytes, not 3.
              r.RebuildLibP(lib, {{1, {1, 2, 3}}});
            }),
            "Replacement planar data size does not match bitmap entry.");
  EXPECT_EQ(ErrorOf([&] {
              r.RebuildLibP({0, 0}, {});
            }),
            "Cannot rebuild empty or invalid Amiga bitmap library.");
  // A count of 2 with no directory bytes fails while reading, whereas count 0 above is refused
  // outright.
  EXPECT_EQ(ErrorOf([&] { r.RebuildLibP({0, 2}, {}); }), "Read beyond vector bounds");

  // 66048 literal bytes cannot be described by a 16-bit packed size.
  std::vector<uint8_t> bigLib;
  AppendU16BE(bigLib, 1);
  // 512 / 8 × 129 × 8 = 66048 bytes of 0x41, each one literal, which exceeds 65535.
  AppendBitmapEntry(bigLib, MakeBitmapEntry(512, 129, 8));
  EXPECT_EQ(ErrorOf([&] {
              r.RebuildLibP(bigLib, {{0, std::vector<uint8_t>(66048, 0x41)}});
            }),
            "Packed bitmap data is too large for Amiga bitmap record.");
}

TEST(LibPExchange, ColorsToPlanarRoundTripAndErrors) {
  GameDataReader r;
  // The palette must hold at least 32 colours, as the slices below take that many.
  const std::vector<HmLibColor> palette = r.MakeAmigaPalette(GetStockAmigaColors(4), false);
  const BitmapEntry_t e = MakeBitmapEntry(16, 3, 5);
  const std::vector<uint8_t> indices = PatternIndices(16, 3, 5, 2);
  std::vector<HmLibColor> pixels;
  for (uint8_t i : indices) pixels.push_back(palette[i]);
  // Table 3 repeats some colours (F0C, 666, 999); the first match is taken, so compare colours.
  std::string error = "untouched";
  // On success, the error string is left untouched.
  const std::vector<uint8_t> planar = r.ColorsToPlanar(pixels, palette, &error, e);
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(r.PlanarToColors(planar, palette, {}, 500, e, 0), pixels);

  // A transparent pixel is index 0 whatever its colour.
  std::vector<HmLibColor> clear(16 * 3, HmLibColor{0x12, 0x34, 0x56, 127});
  // Alpha 127 counts as transparent here; 16 / 8 × 3 × 5 = 30 zero bytes.
  EXPECT_EQ(r.ColorsToPlanar(clear, palette, nullptr, e), std::vector<uint8_t>(30, 0));

  std::vector<HmLibColor> stray = pixels;
  // Pixel 19 in a 16-wide picture is at x 3, y 1, as the message reports.
  stray[16 + 3] = HmLibColor{1, 2, 3, 255};
  const struct {
    BitmapEntry_t entry;
    std::vector<HmLibColor> pixels;
    size_t paletteSize;
    const char* error;
  } cases[] = {
      {MakeBitmapEntry(12, 3, 5), pixels, 32, "Invalid bitmap dimensions or depth."},
      {MakeBitmapEntry(16, 0, 5), pixels, 32, "Invalid bitmap dimensions or depth."},
      {MakeBitmapEntry(16, 3, 0), pixels, 32, "Invalid bitmap dimensions or depth."},
      {MakeBitmapEntry(16, 4, 5), pixels, 32, "PNG pixel count does not match bitmap dimensions."},
      {e, pixels, 31, "Selected palette does not contain enough colors for bitmap depth."},
      {MakeBitmapEntry(16, 3, 200), pixels, 32,
       "Selected palette does not contain enough colors for bitmap depth."},
      {e, stray, 32, "Pixel at 3,1 is not in the selected palette."},
  };
  for (const auto& c : cases) {
    std::string err;
    const std::vector<HmLibColor> pal(palette.begin(),
                                      palette.begin() + static_cast<std::ptrdiff_t>(c.paletteSize));
    EXPECT_TRUE(r.ColorsToPlanar(c.pixels, pal, &err, c.entry).empty()) << c.error;
    EXPECT_EQ(err, c.error);
    // With a null error pointer, the result is empty in the same way.
    EXPECT_TRUE(r.ColorsToPlanar(c.pixels, pal, nullptr, c.entry).empty());
  }
}

TEST(LibPExchange, PaletteSwatchPng) {
  GameDataReader r;
  // Two colours give a 32 × 16 swatch: the first pixel has colour 0 and the bottom-right pixel
  // colour 1, with alpha kept.
  const std::vector<HmLibColor> palette = {{240, 0, 0, 255}, {0, 16, 32, 128}};
  const std::filesystem::path path = TempPath("swatch.png");
  r.SavePalettePng(palette, path.string());
  std::vector<unsigned char> rgba;
  unsigned w = 0, h = 0;
  ASSERT_EQ(lodepng::decode(rgba, w, h, path.string()), 0u);
  std::filesystem::remove(path);
  EXPECT_EQ(w, 32u);
  EXPECT_EQ(h, 16u);
  EXPECT_EQ(std::vector<unsigned char>(rgba.begin(), rgba.begin() + 4),
            (std::vector<unsigned char>{240, 0, 0, 255}));
  // Pixel (31, 15) at 4 bytes per pixel.
  const size_t last = (15 * 32 + 31) * 4;
  EXPECT_EQ(std::vector<unsigned char>(rgba.begin() + last, rgba.begin() + last + 4),
            (std::vector<unsigned char>{0, 16, 32, 128}));

  testing::internal::CaptureStderr();
  // A path inside a missing directory fails, and the failure is reported on stderr rather than
  // thrown.
  r.SavePalettePng(palette, (TempPath("no_such_dir") / "x.png").string());
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Failed to save PNG file: ", 0), 0u);
}

TEST(LibPExchange, FileReadersAndDumps) {
  GameDataReader r;
  const std::vector<uint8_t> lib =
      BuildLibP({MakePatternPicture(16, 4, 3, 1), MakePatternPicture(8, 2, 1, 0)});
  const std::filesystem::path path = TempPath("lib.p");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(lib.data()), static_cast<std::streamsize>(lib.size()));
  }
  // The file readers must agree with the in-memory readers on the same bytes.
  const LibPDirectory dir = r.ReadLibPFile(path.string());
  ASSERT_EQ(dir.count, 2);
  EXPECT_EQ(r.ReadLibPPackedDataFromFile(path.string(), dir.entries[1], 2),
            r.ReadLibPPackedData(lib, dir.entries[1], 2));
  EXPECT_EQ(r.DecodeLibPPictureFromFile(path.string(), 0, 2, dir.entries[0]),
            MakePatternPicture(16, 4, 3, 1).planar);
  EXPECT_TRUE(r.ReadLibPPicturesFromFile(path.string()).empty());
  std::filesystem::remove(path);

  testing::internal::CaptureStderr();
  // With the file gone, ReadLibPFile and DecodeLibPPictureFromFile each print one open error and
  // return empty.
  const LibPDirectory missing = r.ReadLibPFile(path.string());
  EXPECT_TRUE(r.DecodeLibPPictureFromFile(path.string(), 0, 2, dir.entries[0]).empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "File error: Unable to open file " + path.string() +
                                                        "\nFile error: Unable to open file " + path.string() +
                                                        "\n");
  EXPECT_EQ(missing.count, 0);
  EXPECT_TRUE(missing.entries.empty());

  const struct {
    size_t n;
    const char* text;
  } dumps[] = {
      {0, ""},
      {5, "00010203 04\n"},
      {33, "00010203 04050607 08090a0b 0c0d0e0f 10111213 14151617 18191a1b 1c1d1e1f\n20\n"},
  };
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<uint8_t>(i));
  for (const auto& d : dumps) {
    testing::internal::CaptureStdout();
    HexDump(bytes, static_cast<int>(d.n), 1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), d.text) << d.n;
  }

  BitmapEntry_t e = MakeBitmapEntry(320, 200, 5);
  e.unknown1 = 1;
  e.offset = 70000;
  e.sizePacked = 900;
  testing::internal::CaptureStdout();
  // One field per line, after a dashed separator and the picture number.
  PrintBitmapEntry(3, e);
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "---------\nbitmap 3\nwidth 320\nheight 200\ndepth 5\nunknown1 1\noffset 70000\nsizePacked 900\n");
}

}  // namespace
