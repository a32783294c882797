// The C64 music, effects and engine players rendered offline over hand-assembled programs: the fade
// and finished rule, cut-off effects, the engine's direct SID set-up and a program that fails.
#include <gtest/gtest.h>

#include <vector>

#include "audio/c64_engine.h"
#include "audio/c64_music.h"
#include "audio/c64_sfx.h"
#include "support/pure/c64_test_programs.h"
#include "support/pure/signal_measure.h"
#include "support/pure/synthetic_sound.h"
#include "support/song_list_checks.h"

namespace {

constexpr int kRate = C64Music::kRate;

template <typename Player>
std::vector<int16_t> Render(Player& player, int frames, int buffer = 1024) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  for (int done = 0; done < frames; done += buffer) {
    player.Render(out.data() + 2 * done, std::min(buffer, frames - done));
  }
  return measure::Channel(out, 2);
}

// A tune whose state repeats after `loopFrames` frames (a frame is 882 samples).
std::vector<uint8_t> Looping(uint8_t loopFrames) {
  c64test::TuneOptions o;
  o.loop_start = 0;
  o.loop_end = loopFrames;
  return c64test::TuneProgram(o);
}

TEST(C64MusicTest, GainsTitlesAndSelection) {
  EXPECT_EQ(C64Gain(1.0f), 384);
  EXPECT_EQ(C64Gain(0.8f), 307);
  EXPECT_EQ(C64Gain(7.0f), 384);
  C64Music music;
  music.OpenOffline();
  music.SelectSong(2);  // no songs: nothing
  EXPECT_EQ(music.CurrentSong(), 0);
  EXPECT_EQ(music.SongTitle(), "C64");
  EXPECT_FALSE(music.AddSong("short", std::vector<uint8_t>(31, 0x4C)));
  for (const char* name : {"seqbeg", "seqgar1", "seqgar2"})
    ASSERT_TRUE(music.AddSong(name, MakeSyntheticC64Program(name)));
  ASSERT_TRUE(music.SetWinPiece("Victory", MakeSyntheticC64Program("wseq.o")));
  EXPECT_FALSE(music.AddSong("late", MakeSyntheticC64Program("seqbeg")));
  EXPECT_FALSE(music.SetWinPiece("again", MakeSyntheticC64Program("seqbeg")));
  ExpectSongListControl(music, "seqgar2");
  EXPECT_FALSE(music.IsPlaying());
}

TEST(C64MusicTest, ASingleSongLoopsWithoutFading) {
  C64Music music;
  music.OpenOffline();
  ASSERT_TRUE(music.AddSong("only", Looping(20)));
  music.SetVolume(1.0f);
  music.Play();
  const std::vector<int16_t> out = Render(music, 4 * kRate);
  EXPECT_EQ(music.FadePosition(), -1);
  EXPECT_FALSE(music.TakeFinished());
  EXPECT_GT(measure::Rms(measure::Slice(out, 3 * kRate, out.size())), 2000.0);
  EXPECT_NEAR(measure::Pitch(measure::Slice(out, kRate, out.size()), kRate), 440.0, 3.0);
}

TEST(C64MusicTest, SongsFadeAtTheirLoopAndFinishFourSecondsLater) {
  C64Music music;
  music.OpenOffline();
  ASSERT_TRUE(music.AddSong("a", Looping(50)));  // repeats at frame 50: sample 50 x 882
  ASSERT_TRUE(music.AddSong("b", Looping(60)));
  music.SetVolume(1.0f);
  music.Play();
  // The loop is found at the 50th call of the play routine, in the buffer that holds it; the fade
  // starts with that buffer.
  const int loopAt = 49 * 882;
  const int fadeStart = loopAt / 1024 * 1024;
  std::vector<int16_t> out = Render(music, fadeStart);
  EXPECT_EQ(music.FadePosition(), -1);
  out = Render(music, C64Music::kFadeSamples);
  EXPECT_EQ(music.FadePosition(), C64Music::kFadeSamples);
  // Full level at the start of the fade, half way at half of it, silent at its end.
  const double full = measure::Rms(measure::Slice(out, 0, 4410));
  const double half =
      measure::Rms(measure::Slice(out, C64Music::kFadeSamples / 2 - 2205, C64Music::kFadeSamples / 2 + 2205));
  EXPECT_NEAR(half / full, 0.5, 0.05);
  out = Render(music, C64Music::kFinishedSamples - C64Music::kFadeSamples - 1);
  EXPECT_EQ(measure::Peak(out), 0);
  EXPECT_FALSE(music.TakeFinished());
  Render(music, 1);
  EXPECT_TRUE(music.TakeFinished());
  // The next song starts afresh.
  music.SelectSong(1);
  EXPECT_EQ(music.FadePosition(), -1);
  EXPECT_GT(measure::Rms(Render(music, kRate / 2)), 2000.0);
}

TEST(C64MusicTest, TheWinPieceFadesAfterItEndsEvenBesideOneSong) {
  C64Music music;
  music.OpenOffline();
  ASSERT_TRUE(music.AddSong("only", Looping(20)));
  ASSERT_TRUE(music.SetWinPiece("Victory", MakeSyntheticC64Program("wseq.o")));  // stops at frame 100
  music.SetVolume(0.8f);
  music.PlayWinPiece();
  Render(music, 100 * 882 + 2048);
  EXPECT_GE(music.FadePosition(), 0);
  Render(music, C64Music::kFinishedSamples);
  EXPECT_TRUE(music.TakeFinished());
}

TEST(C64SfxTest, EffectsStopAfterTheirTime) {
  C64Sfx sfx;
  EXPECT_FALSE(sfx.OpenOffline(std::vector<uint8_t>(10, 0)));
  ASSERT_TRUE(sfx.OpenOffline(MakeSyntheticC64Program("seqgar1")));
  sfx.SetVolume(1.0f);
  // Nothing started: the program's play routine runs silently.
  EXPECT_EQ(measure::Peak(Render(sfx, kRate / 4, 512)), 0);
  sfx.Play(4, 4.48);
  EXPECT_EQ(sfx.SamplesLeft(), 197568);
  std::vector<int16_t> out = Render(sfx, 5 * kRate, 512);
  EXPECT_EQ(sfx.SamplesLeft(), -1);
  EXPECT_GT(measure::Rms(measure::Slice(out, 0, kRate)), 2000.0);
  // Stopped at sample 197568: the gate closes and the release takes a few milliseconds.
  const long last = measure::LastLoud(out, 200);
  EXPECT_GE(last, 197568 - 1000);
  EXPECT_LE(last, 197568 + 2000);
  // Without a time the routine runs until it is stopped.
  sfx.Play(9, 0);
  out = Render(sfx, 2 * kRate, 512);
  EXPECT_GT(measure::Rms(measure::Slice(out, kRate, out.size())), 2000.0);
  sfx.Stop();
  out = Render(sfx, kRate / 2, 512);
  EXPECT_LT(measure::Rms(measure::Slice(out, kRate / 4, out.size())), 50.0);
}

TEST(C64EngineTest, FrequencyAndIdleValues) {
  EXPECT_EQ(C64Engine::Frequency(1500), 631);
  EXPECT_EQ(C64Engine::Frequency(-5), 256);
  EXPECT_EQ(C64Engine::Frequency(70000), 16639);
  EXPECT_EQ(C64Engine::BayIdleValue(0), 44);
  EXPECT_EQ(C64Engine::BayIdleValue(-3), 32);
  EXPECT_EQ(C64Engine::BayIdleValue(10), 4);
  EXPECT_EQ(C64Engine::BayIdleValue(25), 4);
}

TEST(C64EngineTest, DirectSetUpFollowsTheRpm) {
  C64Engine engine;
  engine.SetRpm(1500);  // before opening: nothing
  EXPECT_EQ(engine.Machine().Peek(0xD400), 0);
  ASSERT_TRUE(engine.OpenOffline(MakeSyntheticC64Program("seqgar1")));
  engine.SetVolume(1.0f);
  engine.Start();
  engine.SetRpm(1500);
  EXPECT_EQ(engine.Machine().Peek(0xD400), 0x77);
  EXPECT_EQ(engine.Machine().Peek(0xD401), 0x02);
  EXPECT_EQ(engine.Machine().Peek(0xD404), 0x41);
  EXPECT_EQ(engine.Machine().Peek(0xD418), 0x17);
  const std::vector<int16_t> out = Render(engine, 2 * kRate, 512);
  EXPECT_GT(measure::Rms(measure::Slice(out, kRate / 2, out.size())), 300.0);
  // 631 x 985248 / 2^24 Hz, a pulse through the low-pass.
  EXPECT_NEAR(measure::Pitch(measure::Slice(out, kRate / 2, out.size()), kRate), 631 * 985248.0 / 16777216,
              2.0);
  engine.Stop();
  EXPECT_EQ(engine.Machine().Peek(0xD404), 0x40);
  // A new start writes the whole set-up again.
  engine.Start();
  EXPECT_EQ(engine.Machine().Peek(0xD404), 0x41);
  EXPECT_EQ(engine.Machine().Peek(0xD400), 0xF0);
}

TEST(C64EngineTest, BayIdleIsTunedThroughTheProgramsByte) {
  C64Engine engine;
  const std::vector<uint8_t> program = MakeSyntheticC64Program("seqgar1");
  ASSERT_TRUE(engine.OpenOffline(program));
  engine.SetVolume(1.0f);
  const uint16_t idle = static_cast<uint16_t>(c64test::kLoadAddress + 18);
  engine.StartBayIdle(-3);
  EXPECT_EQ(engine.Machine().Peek(idle), 32);
  engine.SetBayIdle(0);
  EXPECT_EQ(engine.Machine().Peek(idle), 44);
  EXPECT_GT(measure::Rms(Render(engine, kRate / 2, 512)), 2000.0);
  engine.StartMotion(true);
  EXPECT_GT(measure::Rms(Render(engine, kRate / 2, 512)), 2000.0);
}

TEST(C64EngineTest, AFailingProgramLeavesItSilent) {
  c64test::TuneOptions o;
  o.fault = c64test::Fault::kHalt;  // in the idle routine (11), at its tenth frame
  C64Engine engine;
  ASSERT_TRUE(engine.OpenOffline(c64test::TuneProgram(o)));
  engine.SetVolume(1.0f);
  engine.StartBayIdle(0);
  const std::vector<int16_t> out = Render(engine, kRate, 512);
  EXPECT_TRUE(engine.Machine().IsFailed());
  EXPECT_EQ(measure::Peak(measure::Slice(out, 20 * 882, out.size())), 0);
  // Later calls do nothing and stay silent.
  engine.StartMotion(false);
  EXPECT_EQ(measure::Peak(Render(engine, kRate / 4, 512)), 0);
}

}  // namespace
