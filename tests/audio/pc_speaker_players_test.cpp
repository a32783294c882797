// The PC-speaker effect and music players rendered offline: who owns the speaker at each tick, the
// loops, the one-shots over the siren, and the music's notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/chips/pcspk_divisors.h"
#include "audio/chips/pcspk_loops.h"
#include "audio/pc_speaker_music.h"
#include "audio/pc_speaker_sfx.h"
#include "support/pure/signal_measure.h"

namespace {

constexpr int kRate = 44100;

std::vector<int16_t> Render(PcSpeakerSfx& sfx, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  for (int done = 0; done < frames; done += 512)
    sfx.Render(out.data() + 2 * done, std::min(512, frames - done));
  return out;
}

// The background divisor after each of the next `ticks` ticks.
std::vector<int> TickDivisors(PcSpeakerSfx& sfx, int ticks) {
  std::vector<int> out;
  int16_t frame[2];
  for (int i = 0; i < ticks; ++i) {
    const uint64_t t = sfx.TickCount();
    while (sfx.TickCount() == t) sfx.Render(frame, 1);
    out.push_back(sfx.Background().flags == 0 ? -1 : sfx.Background().divisor);
  }
  return out;
}

TEST(PcSpeakerSfxTest, SirenTakesTwoSlotsInFourInTheFirstGame) {
  PcSpeakerSfx sfx;
  sfx.OpenOffline(kRate);
  sfx.PlaySiren(10);
  const std::vector<int> d = TickDivisors(sfx, 84);
  // Ticks run siren, engine, siren, idle: the engine slots and the idle tick keep the divisor.
  std::vector<int> slots;
  for (size_t i = 0; i < d.size(); i += 4) {
    slots.push_back(d[i]);
    slots.push_back(d[i + 2]);
    EXPECT_EQ(d[i + 1], d[i]);
    EXPECT_EQ(d[i + 3], d[i + 2]);
  }
  std::vector<int> expected;
  for (int round = 0; round < 2; ++round) {
    expected.insert(expected.end(), 10, 1355);
    expected.insert(expected.end(), 11, 1810);
  }
  EXPECT_EQ(slots, expected);
}

TEST(PcSpeakerSfxTest, SecondGameEngineStuttersWithoutMuffler) {
  PcSpeakerSfx sfx;
  sfx.OpenOffline(kRate);
  sfx.SetSecondGame(true);
  sfx.SetMufflerRemoved(true);
  sfx.SetEngineRpm(1500);
  sfx.StartEngine();
  const std::vector<int> d = TickDivisors(sfx, 12);
  // Engine slots on every other tick: pulsed and plain by turns.
  std::vector<int> engine;
  for (size_t i = 0; i < d.size(); i += 2) engine.push_back(d[i]);
  EXPECT_EQ(engine, (std::vector<int>{0xF094, 0xDE94, 0xF094, 0xDE94, 0xF094, 0xDE94}));
  EXPECT_EQ(pcspk::EngineDivisor(1500, true), 0xDE94);
  // A scene car's divisor: two pulsed slots, then the plain one.
  sfx.SetEngineDivisor(40000);
  const std::vector<int> m = TickDivisors(sfx, 12);
  std::vector<int> motion;
  for (size_t i = 0; i < m.size(); i += 2) motion.push_back(m[i] == 40000 ? 0 : 1);
  EXPECT_EQ(motion.size(), 6u);
  EXPECT_EQ(std::count(motion.begin(), motion.end(), 1), 4);
}

TEST(PcSpeakerSfxTest, LoopsOwnTheSpeakerForTheirTime) {
  PcSpeakerSfx sfx;
  sfx.OpenOffline(kRate);
  pcspk::LoopSong loop;
  loop.notes = {{2, 3000}, {1, 0}};
  sfx.SetLoops({pcspk::LoopSong{}, loop});
  sfx.SetEngineRpm(3000);
  sfx.StartEngine();
  sfx.PlayLoop(0, 1);  // no notes: nothing
  sfx.PlayLoop(1, 2);
  EXPECT_EQ(TickDivisors(sfx, 6), (std::vector<int>{3000, 3000, -1, 3000, 3000, -1}));
  Render(sfx, 2 * kRate);
  // After 88200 samples the engine has the speaker again.
  const std::vector<int> after = TickDivisors(sfx, 4);
  EXPECT_NE(std::find(after.begin(), after.end(), pcspk::EngineDivisor(3000, false)), after.end());
  // An endless loop plays until stopped.
  sfx.PlayLoop(1, 0);
  Render(sfx, 3 * kRate);
  EXPECT_EQ(TickDivisors(sfx, 3).size(), 3u);
  EXPECT_EQ(sfx.Background().divisor, 3000);
  sfx.StopLoop();
  TickDivisors(sfx, 4);
  EXPECT_EQ(sfx.Background().divisor, pcspk::EngineDivisor(3000, false));
}

TEST(PcSpeakerSfxTest, OneShotOverridesTheSirenThenTheSirenResumes) {
  PcSpeakerSfx sfx;
  sfx.OpenOffline(kRate);
  sfx.SeedRandom(1);
  sfx.PlaySiren(3);
  Render(sfx, kRate / 2);
  // Effect 6: eleven tones from 130 Hz down to 90 Hz, 4490 microseconds each.
  sfx.Play(pcspk::kEffectCarJack);
  const std::vector<int16_t> out = measure::Channel(Render(sfx, kRate), 2);
  const int effectSamples = static_cast<int>(11 * 4490e-6 * kRate);
  // The siren is at 880 or 660 Hz; the effect is far below.
  EXPECT_LT(measure::Pitch(measure::Slice(out, 200, effectSamples - 200), kRate), 200.0);
  EXPECT_GT(measure::Pitch(measure::Slice(out, effectSamples + 2000, out.size()), kRate), 500.0);
  // With volume 0 the output is silence while the clock runs.
  sfx.SetVolume(0);
  const int64_t clock = sfx.SampleClock();
  EXPECT_EQ(measure::Peak(Render(sfx, kRate / 4)), 0);
  EXPECT_EQ(sfx.SampleClock(), clock + kRate / 4);
}

TEST(PcSpeakerSfxTest, EngineToneAtItsDivisor) {
  PcSpeakerSfx sfx;
  sfx.OpenOffline(kRate);
  sfx.SetEngineRpm(1500);
  sfx.StartEngine();
  const std::vector<int16_t> out = measure::Channel(Render(sfx, kRate), 2);
  EXPECT_NEAR(measure::Pitch(measure::Slice(out, kRate / 4, out.size()), kRate), 1193182.0 / 47803, 2.0);
  sfx.StopEngine();
  Render(sfx, kRate / 2);
  EXPECT_LT(measure::Peak(Render(sfx, kRate / 4)), 10);
}

std::vector<int16_t> Render(PCSpeaker& speaker, int samples) {
  std::vector<int16_t> out(static_cast<size_t>(samples));
  for (int done = 0; done < samples; done += 512)
    speaker.Render(out.data() + done, std::min(512, samples - done));
  return out;
}

TEST(PcSpeakerMusicTest, NotesLastTheirTicksAtTheirPitch) {
  PCSpeaker speaker;
  speaker.SetAmplitude(8000);
  // (3, 2280) sounds 3 ticks at 523.3 Hz, (1, 0) one tick of silence.
  speaker.SetSong({{3, 2280}, {1, 0}, {30, 2280}});
  PCSpeaker idle;
  idle.SetSong({{3, 2280}});
  EXPECT_EQ(measure::Peak(Render(idle, 2000)), 0);  // not playing before Play
  speaker.Play();
  const double tick = kRate / 72.82605;
  const std::vector<int16_t> out = Render(speaker, static_cast<int>(tick * 36));
  // The first tick comes after one tick's worth of samples.
  auto at = [tick](double ticks) { return static_cast<size_t>(tick * ticks); };
  EXPECT_EQ(measure::Peak(measure::Slice(out, at(1) + 2, at(4) - 2)), 8000);
  EXPECT_EQ(measure::Peak(measure::Slice(out, at(4) + 2, at(5) - 2)), 0);
  EXPECT_NEAR(measure::Pitch(measure::Slice(out, at(5), at(35)), kRate), 1193182.0 / 2280, 3.0);
  // The song ended after 34 ticks and started over.
  EXPECT_TRUE(speaker.TakeFinished());
  EXPECT_FALSE(speaker.TakeFinished());
}

TEST(PcSpeakerMusicTest, PlayRestartsAndStopSilences) {
  PCSpeaker speaker;
  speaker.SetSong({{1, 1000}, {1, 2000}, {1, 3000}, {100, 4000}});
  speaker.Play();
  Render(speaker, 3000);
  EXPECT_GE(speaker.NoteIndex(), 3);
  speaker.Play();
  Render(speaker, 500);
  EXPECT_EQ(speaker.NoteIndex(), 1);
  EXPECT_TRUE(speaker.IsPlaying());
  speaker.Stop();
  EXPECT_FALSE(speaker.IsPlaying());
  EXPECT_EQ(measure::Peak(Render(speaker, 2000)), 0);
  speaker.SetAmplitude(0);
  speaker.Play();
  EXPECT_EQ(measure::Peak(Render(speaker, 2000)), 0);
}

}  // namespace
