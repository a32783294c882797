// The capture tap on a clock the test moves: padding of late and lagging sources, file names, and
// failures reported when the capture stops.
#include "audio/audio_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AudioCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(std::getenv("HOME")) / "capture";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    base_ = (dir_ / "rec").string();
  }

  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::atomic<uint64_t> now_{1000};
  AudioCaptureTap tap_{[this] { return now_.load(); }};
  fs::path dir_;
  std::string base_;
};

TEST_F(AudioCaptureTest, LateSourcesArePaddedToTheClock) {
  tap_.Start(base_);
  const std::vector<uint8_t> block(4000, 0x11);
  // Nothing written, no file.
  tap_.Write("adlib_music", 49716, 2, block.data(), 0);
  // A source that starts 3 s in (44100 Hz stereo) begins with 3 s of silence.
  now_ += 3000;
  tap_.Write("c64_music", 44100, 2, block.data(), 4000);
  // Filled up to 3.85 s of sound, it is 150 ms behind at 4 s: not padded. At 4.35 s it is more
  // than 200 ms behind and padded up to the clock.
  std::vector<uint8_t> fill(static_cast<size_t>(3850 * 44100 / 1000 * 4 - 529200 - 4000), 0x22);
  tap_.Write("c64_music", 44100, 2, fill.data(), static_cast<int>(fill.size()));
  now_ += 1000;
  tap_.Write("c64_music", 44100, 2, block.data(), 4000);
  now_ += 100 + 250;
  tap_.Write("c64_music", 44100, 2, block.data(), 4000);
  const std::vector<AudioCaptureFile> files = tap_.Stop();
  ASSERT_EQ(files.size(), 1u);
  const AudioCaptureFile& f = files[0];
  EXPECT_EQ(f.name, "c64_music");
  EXPECT_EQ(f.path, base_ + ".c64_music.pcm");
  EXPECT_EQ(f.rate, 44100);
  EXPECT_EQ(f.channels, 2);
  EXPECT_TRUE(f.error.empty()) << f.error;
  EXPECT_FALSE(fs::exists(base_ + ".adlib_music.pcm"));

  const std::vector<uint8_t> bytes = Read(f.path);
  const size_t late = 529200;
  const size_t lagged = late + 4000 + fill.size() + 4000;
  const size_t caughtUp = 4350 * 44100 / 1000 * 4;
  ASSERT_EQ(bytes.size(), caughtUp + 4000);
  EXPECT_EQ(f.bytesWritten, static_cast<int64_t>(bytes.size()));
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + late, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(bytes[late], 0x11);
  EXPECT_EQ(bytes[late + 4000], 0x22);
  EXPECT_EQ(bytes[lagged - 1], 0x11);
  EXPECT_TRUE(
      std::all_of(bytes.begin() + lagged, bytes.begin() + caughtUp, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(bytes[caughtUp], 0x11);

  // Outside a capture nothing is written.
  tap_.Write("c64_music", 44100, 2, block.data(), 4000);
  EXPECT_EQ(Read(f.path).size(), bytes.size());
}

TEST_F(AudioCaptureTest, ASourceRunningFarAheadOfTheClockIsCut) {
  // A null output takes buffers as fast as they come: a minute of sound in no time at all.
  tap_.Start(base_);
  const int64_t second = 22050 * 4;
  const std::vector<uint8_t> block(static_cast<size_t>(second / 2), 0x33);
  for (int i = 0; i < 120; ++i)
    tap_.Write("amiga_music", 22050, 2, block.data(), static_cast<int>(block.size()));
  now_ += 5000;
  for (int i = 0; i < 120; ++i)
    tap_.Write("amiga_music", 22050, 2, block.data(), static_cast<int>(block.size()));
  const std::vector<AudioCaptureFile> files = tap_.Stop();
  ASSERT_EQ(files.size(), 1u);
  // Up to 30 s ahead of the clock, plus the block that crossed the line.
  EXPECT_GE(files[0].bytesWritten, 35 * second);
  EXPECT_LE(files[0].bytesWritten, 35 * second + static_cast<int64_t>(block.size()));
}

TEST_F(AudioCaptureTest, SourcesOnManyThreadsKeepTheirOwnFiles) {
  tap_.Start(base_);
  std::vector<std::thread> threads;
  const char* names[] = {"engine", "samples", "adlib_sfx", "pc_speaker"};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t, &names] {
      const std::vector<uint8_t> block(1024, static_cast<uint8_t>(t + 1));
      // Less than the two seconds a source may run ahead of the writer.
      for (int i = 0; i < 150; ++i) tap_.Write(names[t], 22050, 2, block.data(), 1024);
    });
  }
  for (std::thread& t : threads) t.join();
  const std::vector<AudioCaptureFile> files = tap_.Stop();
  ASSERT_EQ(files.size(), 4u);
  for (const AudioCaptureFile& f : files) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> bytes = Read(f.path);
    EXPECT_EQ(bytes.size(), 150u * 1024);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), bytes[0]), 150 * 1024);
  }
}

TEST_F(AudioCaptureTest, FailuresAreReportedWhenTheCaptureStops) {
  // A file on a full device: the writes fail.
  fs::create_symlink("/dev/full", base_ + ".engine.pcm");
  tap_.Start(base_);
  const std::vector<uint8_t> block(8192, 1);
  for (int i = 0; i < 10; ++i) tap_.Write("engine", 22050, 2, block.data(), 8192);
  // More than the source's buffer holds in one go becomes silence, and is said so.
  const std::vector<uint8_t> huge(2 * 1024 * 1024, 2);
  tap_.Write("samples", 22050, 2, huge.data(), static_cast<int>(huge.size()));
  tap_.Write("samples", 22050, 2, block.data(), 8192);
  const std::vector<AudioCaptureFile> files = tap_.Stop();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "engine");
  EXPECT_NE(files[0].error.find("failed"), std::string::npos) << files[0].error;
  EXPECT_EQ(files[1].name, "samples");
  EXPECT_NE(files[1].error.find("bytes became silence"), std::string::npos) << files[1].error;
  const std::vector<uint8_t> bytes = Read(files[1].path);
  ASSERT_EQ(bytes.size(), huge.size() + 8192);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[huge.size()], 1);

  // A folder that does not exist: the source has no file.
  tap_.Start((dir_ / "missing" / "rec").string());
  tap_.Write("engine", 22050, 2, block.data(), 8192);
  EXPECT_TRUE(tap_.Stop().empty());
}

}  // namespace
