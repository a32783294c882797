// The Amiga music player rendered offline: the synthetic kit's songs, the sequencer's timing and
// commands, single notes at their own gain, pause.
#include "audio/amiga_music.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pure/amiga_music_writer.h"
#include "support/pure/amiga_wave_writer.h"
#include "support/pure/signal_measure.h"

namespace {

constexpr int kRate = 44100;

class AmigaMusicTest : public ::testing::Test {
 protected:
  // Loads the kit's waves and instruments with `notes` (the kit's songs when empty).
  bool Load(AmigaMusic& music, std::vector<uint8_t> notes = {}) {
    const SyntheticAmigaMusic kit = MakeSyntheticAmigaMusic(false);
    if (notes.empty()) notes = kit.notes;
    music.SeedRandom(7);
    return music.Load(notes.data(), notes.size(), wave1_.data(), wave1_.size(), wave0_.data(), wave0_.size(),
                      kit.instruments.data(), kit.instruments.size(), kit.envelopes.data(),
                      kit.envelopes.size(), false);
  }

  static std::vector<int16_t> Render(AmigaMusic& music, double seconds) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * kRate));
    for (size_t done = 0; done < out.size(); done += 1024) {
      music.Render(out.data() + done, static_cast<int>(std::min<size_t>(1024, out.size() - done)));
    }
    return out;
  }

  // Renders sample by sample until the clock has ticked `ticks` more times.
  static void RenderTicks(AmigaMusic& music, int ticks) {
    const uint64_t until = music.TickCount() + static_cast<uint64_t>(ticks);
    int16_t sample;
    while (music.TickCount() < until) music.Render(&sample, 1);
  }

  const std::vector<uint8_t> wave0_ = MakeSyntheticEffectWave();
  const std::vector<uint8_t> wave1_ = MakeSyntheticToneWave();
};

TEST_F(AmigaMusicTest, LoadParsesEveryFileOrReplacesNothing) {
  AmigaMusic music;
  EXPECT_FALSE(music.IsLoaded());
  ASSERT_TRUE(Load(music));
  EXPECT_TRUE(music.IsLoaded());
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(music.SongCount(), 4);
  // A load that fails keeps what was there.
  EXPECT_FALSE(Load(music, {12, 4, 0xFF, 0xFF, 0xEF, 0xFF, 0xFF}));
  EXPECT_EQ(music.SongCount(), 4);
  const uint8_t one = 1;
  EXPECT_FALSE(music.Load(&one, 1, nullptr, 0, &one, 1, &one, 1, &one, 1, false));
  // Nothing plays yet: silence.
  EXPECT_EQ(measure::Peak(Render(music, 0.5)), 0);
}

TEST_F(AmigaMusicTest, HeldNoteSoundsAtItsPeriod) {
  AmigaMusic music;
  ASSERT_TRUE(Load(music));
  music.SetVolume(1.0f);
  music.PlaySong(2, AmigaMusic::kDefaultTimer, {0, 0, 0, 0}, {64, 64, 64, 64});
  ASSERT_TRUE(music.IsPlaying());
  const std::vector<int16_t> out = Render(music, 2.0);
  // Note 12 + 84: period 1080; instrument 0 is a square of 8-byte cycles.
  const double expected = 3579545.0 / 1080 / kSyntheticAmigaLeadCycle;
  EXPECT_NEAR(measure::Pitch(measure::Slice(out, kRate / 2, out.size()), kRate), expected, 2.0);
  // The envelope holds at 64 x 9 / 15 = 38 of 64 (envelope scale 9): 64 x 38 / 64 of the square.
  EXPECT_NEAR(measure::Peak(out), 64 / 128.0 * 38 / 64 * 32767, 400);
  // Note 0 + 84 would step 3579545 / 2160 / 44100 bytes a sample.
  EXPECT_NEAR(music.Voice(0).step, 3579545.0 / 1080 / kRate, 1e-9);
  EXPECT_NEAR(3579545.0 / AmigaNotePeriod(84) / kRate, 0.03758, 1e-5);
}

TEST_F(AmigaMusicTest, SequencerStepsOnEveryOtherTick) {
  // At the timer of 35000 the clock ticks 709379 / 35000 = 20.27 times a second.
  EXPECT_NEAR(kRate / AmigaMusic::SamplesPerTick(kRate, 35000), 20.27, 0.01);
  AmigaMusic music;
  // Voice 0: two notes of 4 steps; the rest only rest.
  ASSERT_TRUE(
      Load(music, AmigaSongBytes({{{0x80, 0, 12, 4, 16, 4, 0xA0}, {0x90, 40}, {0x90, 40}, {0x90, 40}}})));
  music.PlaySong(0, AmigaMusic::kDefaultTimer, {0, 0, 0, 0}, {64, 64, 64, 64});
  RenderTicks(music, 1);  // tick 0 reads the first note
  EXPECT_EQ(music.Voice(0).readPosition, 4u);
  RenderTicks(music, 7);  // ticks 1..7: three more steps of waiting
  EXPECT_EQ(music.Voice(0).readPosition, 4u);
  RenderTicks(music, 1);  // tick 8, the fifth step, reads the second note
  EXPECT_EQ(music.Voice(0).readPosition, 6u);
}

// Sequencer steps until the sequencer stops (or `limit`).
int StepsUntilStopped(AmigaMusic& music, int limit) {
  int16_t sample;
  int steps = 0;
  while (music.IsPlaying() && steps < limit) {
    const uint64_t tick = music.TickCount();
    while (music.TickCount() < tick + 2) music.Render(&sample, 1);
    ++steps;
  }
  return steps;
}

TEST_F(AmigaMusicTest, RepeatPlaysThePassageCountPlusOneTimes) {
  for (int count : {0, 1, 2, 5}) {
    SCOPED_TRACE(count);
    AmigaMusic music;
    // Mark 0, a one-step note, repeat to mark 0, then stop.
    ASSERT_TRUE(Load(music, AmigaSongBytes({{{0x81, 0, 12, 1, 0x83, static_cast<uint8_t>(count << 4), 0xA0},
                                             {0x90, 200},
                                             {0x90, 200},
                                             {0x90, 200}}})));
    music.PlaySong(0, AmigaMusic::kDefaultTimer, {0, 0, 0, 0}, {64, 64, 64, 64});
    const int steps = StepsUntilStopped(music, 100);
    // count + 1 notes, then the step that reads the stop; count 0 never leaves the passage.
    EXPECT_EQ(steps, count == 0 ? 100 : count + 2);
  }
}

TEST_F(AmigaMusicTest, CommandsWithoutEffectSwallowTheirByte) {
  AmigaMusic music;
  // Voice 0 runs into its own 0xFF, which takes voice 1's first byte as its parameter.
  ASSERT_TRUE(Load(music, AmigaSongBytes({{{12, 1}, {0x0C, 1, 20, 50}, {0x90, 50}, {0x90, 50}}})));
  music.PlaySong(0, AmigaMusic::kDefaultTimer, {0, 0, 0, 0}, {64, 64, 64, 64});
  RenderTicks(music, 3);  // steps at ticks 0 and 2
  EXPECT_EQ(music.Voice(0).readPosition, 6u);
  // A song index past the list resets the voices but does not play.
  music.Stop();
  music.PlaySong(1, AmigaMusic::kDefaultTimer, {0, 0, 0, 0}, {64, 64, 64, 64});
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AmigaMusicTest, NotesHaveTheirOwnGain) {
  AmigaMusic music;
  ASSERT_TRUE(Load(music));
  // Muted music, a chime at the effects volume: the chime sounds, the music stays muted.
  music.SetVolume(0.0f);
  music.SetNoteVolume(0.8f);
  music.PlayNote(0, 6, 150, 50);
  music.PlayNote(3, 6, 151, 50);
  const std::vector<int16_t> chime = Render(music, 1.0);
  EXPECT_GT(measure::Rms(measure::Slice(chime, 0, kRate / 10)), 1000.0);
  // Its envelope falls to silence within a second.
  EXPECT_EQ(measure::Peak(measure::Slice(chime, kRate * 3 / 4, chime.size())), 0);
  music.Play();
  EXPECT_EQ(measure::Peak(Render(music, 1.0)), 0);
  music.SetVolume(0.8f);
  EXPECT_GT(measure::Rms(Render(music, 1.0)), 1000.0);
  // Bad references make a note silent, never fault.
  music.Stop();
  music.PlayNote(1, 99, 150, 64);
  music.PlayNote(4, 0, 150, 64);
  EXPECT_EQ(measure::Peak(Render(music, 0.2)), 0);
}

TEST_F(AmigaMusicTest, PauseHoldsEverything) {
  AmigaMusic music;
  ASSERT_TRUE(Load(music));
  music.Play();
  Render(music, 0.5);
  const AmigaMusic::ChannelState before = music.Voice(0);
  const uint64_t ticks = music.TickCount();
  music.Pause();
  EXPECT_TRUE(music.IsPaused());
  EXPECT_EQ(measure::Peak(Render(music, 0.5)), 0);
  EXPECT_EQ(music.TickCount(), ticks);
  EXPECT_EQ(music.Voice(0).readPosition, before.readPosition);
  EXPECT_EQ(music.Voice(0).samplePosition, before.samplePosition);
  music.Resume();
  EXPECT_GT(measure::Rms(Render(music, 0.5)), 100.0);
  // Stop silences at once.
  music.Stop();
  EXPECT_EQ(measure::Peak(Render(music, 0.1)), 0);
}

TEST_F(AmigaMusicTest, WinPieceUsesTheGivenInstrumentsAndVolumes) {
  AmigaMusic music;
  ASSERT_TRUE(Load(music));
  music.PlaySong(3, 42000, {0, 5, 1, 2}, {64, 22, 64, 64});
  EXPECT_EQ(music.SongIndex(), 3);
  EXPECT_EQ(music.Timer(), 42000);
  EXPECT_EQ(music.Voice(1).instrument, 5);
  EXPECT_EQ(music.Voice(1).volume, 22);
  EXPECT_GT(measure::Rms(Render(music, 1.0)), 500.0);
  music.PlaySong(3, 500, {0, 5, 1, 2}, {64, 22, 64, 64});
  EXPECT_EQ(music.Timer(), 1000);
}

}  // namespace
