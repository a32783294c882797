// The Amiga engine loop on a real output device: its callback renders while the main thread steers
// it, and what it plays reaches the capture tap under "engine".
#include "audio/engine_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_capture.h"
#include "audio/chips/amiga_samples.h"
#include "support/disk_audio.h"
#include "support/pure/amiga_wave_writer.h"

namespace {

TEST(EngineSoundTest, PlaysWhileTheMainThreadSteersIt) {
  DiskAudio driver;
  std::map<int, AmigaSample> table;
  const std::vector<uint8_t> wave = MakeSyntheticEffectWave();
  CutAmigaSamples(wave.data(), wave.size(), EffectSampleCuts(), table);
  EngineSound engine;
  EXPECT_FALSE(engine.Initialize(AmigaSample{}));
  ASSERT_TRUE(engine.Initialize(table.at(0)));
  ASSERT_NE(engine.GetDevice(), 0u);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(engine.GetDevice()), SDL_AUDIO_PAUSED);

  const std::string base = (std::filesystem::path(std::getenv("HOME")) / "engine-sound").string();
  StartAudioCapture(base);
  engine.SetVolume(0.8f);
  engine.Start();
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_EQ(SDL_GetAudioDeviceStatus(engine.GetDevice()), SDL_AUDIO_PLAYING);
  // A race's worth of steering, and the same loop handed over again, while the callback runs: until
  // the capture holds a quarter second from it (22050 Hz, two channels, 16 bits), however long a busy
  // machine keeps the device's thread waiting.
  const std::string captured = base + ".engine.pcm";
  const auto rendered = [&] {
    std::error_code ec;
    return std::filesystem::exists(captured, ec) && std::filesystem::file_size(captured, ec) >= 22050 && !ec;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0; i < 60 || (!rendered() && std::chrono::steady_clock::now() < end); ++i) {
    const int step = i % 60;
    engine.SetRpm(static_cast<int16_t>(1000 + step * 80));
    engine.SetPeriods(static_cast<int16_t>(600 + step), 610);
    engine.SetPeriod(static_cast<int16_t>(500 - step), 20);
    engine.SetVolume(0.5f + step / 200.0f);
    engine.SetSample(table.at(0));
    SDL_Delay(5);
  }
  ASSERT_TRUE(rendered()) << "no quarter second of sound reached the capture within 30 s";
  AmigaSample other = table.at(0);
  other.data[0] = 0;
  engine.SetSample(other);
  engine.Stop();
  engine.Stop();
  EXPECT_FALSE(engine.IsPlaying());
  EXPECT_EQ(SDL_GetAudioDeviceStatus(engine.GetDevice()), SDL_AUDIO_PAUSED);
  const std::vector<AudioCaptureFile> files = StopAudioCapture();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "engine");
  EXPECT_EQ(files[0].rate, 22050);
  EXPECT_EQ(files[0].channels, 2);
  EXPECT_GT(files[0].bytesWritten, 0);
  engine.Close();
  EXPECT_EQ(engine.GetDevice(), 0u);
  std::filesystem::remove(files[0].path);
}

}  // namespace
