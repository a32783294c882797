// The AdLib music, effects and engine players rendered offline over their own OPL3: songs with
// their win piece, the effect queue, the bay tone, the engine's tone conversions and its ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/adlib_engine.h"
#include "audio/adlib_music.h"
#include "audio/adlib_sfx.h"
#include "audio/chips/adlib_effects.h"
#include "audio/chips/opl3.h"
#include "support/pure/adlib_song_writer.h"
#include "support/pure/signal_measure.h"
#include "support/pure/synthetic_sound.h"
#include "support/song_list_checks.h"

namespace {

constexpr int kRate = static_cast<int>(kYmfRate);

template <typename Player>
std::vector<int16_t> RenderStereo(Player& player, int frames, int buffer = 1024) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  for (int done = 0; done < frames; done += buffer) {
    player.Render(out.data() + 2 * done, std::min(buffer, frames - done));
  }
  return out;
}

// A music player with the kit's bank, three songs and the win piece, ready to render.
void LoadKit(AdlibMusic& music) {
  const std::vector<uint8_t> bank = MakeSyntheticAdlibBank();
  ASSERT_TRUE(music.LoadBank(bank.data(), bank.size()));
  ASSERT_TRUE(music.OpenOffline());
  const char* titles[3] = {"Intro", "Song 1", "Song 2"};
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> song = MakeSyntheticAdlibSong(i);
    ASSERT_TRUE(music.AddSong(titles[i], song.data(), song.size()));
  }
  const std::vector<uint8_t> win = MakeSyntheticAdlibWinPiece();
  ASSERT_TRUE(music.SetWinPiece("Victory", win.data(), win.size()));
}

TEST(AdlibMusicTest, SongListWinPieceAndTitles) {
  AdlibMusic music;
  EXPECT_EQ(music.SongTitle(), "AdLib");
  const std::vector<uint8_t> song = MakeSyntheticAdlibSong(0);
  // Without a bank nothing compiles, with it no file of 70 bytes or less.
  EXPECT_FALSE(music.AddSong("x", song.data(), song.size()));
  AdlibMusic other;
  const std::vector<uint8_t> bank = MakeSyntheticAdlibBank();
  ASSERT_TRUE(other.LoadBank(bank.data(), bank.size()));
  const uint8_t junk[70] = {};
  EXPECT_FALSE(other.AddSong("junk", junk, sizeof(junk)));
  EXPECT_EQ(other.SongCount(), 0);
  LoadKit(music);
  EXPECT_EQ(music.SongCount(), 3);
  EXPECT_TRUE(music.HasWinPiece());
  // The win piece stays last.
  EXPECT_FALSE(music.AddSong("late", song.data(), song.size()));
  EXPECT_FALSE(music.SetWinPiece("again", song.data(), song.size()));
  ExpectSongListControl(music, "Song 2");
  EXPECT_FALSE(music.IsPlaying());
  // SetVolume(1) gives the gain 742; a chip sample of 12000 then clamps.
  music.SetVolume(1.0f);
  EXPECT_EQ(music.Gain(), 742);
  EXPECT_EQ(AdlibScale(12000, 742), 32767);
  EXPECT_EQ(AdlibScale(-101, 742), -292);
}

TEST(AdlibMusicTest, WinPieceSoundsItsNoteAndStartsOverAfterASecond) {
  AdlibMusic music;
  LoadKit(music);
  music.SetVolume(0.8f);
  music.PlayWinPiece();
  const uint32_t end = music.Songs().back().end;
  EXPECT_EQ(end, music.Songs().back().writes.back().time + kYmfRate);
  std::vector<int16_t> out = RenderStereo(music, static_cast<int>(end) - 1);
  EXPECT_FALSE(music.TakeFinished());
  // Note 69: block 4, F-number 579, 579 x 49716 / 2^16 Hz.
  const std::vector<int16_t> left = measure::Channel(out, 2);
  EXPECT_NEAR(measure::Pitch(measure::Slice(left, kRate / 4, kRate * 3 / 2), kRate), 579.0 * kYmfRate / 65536,
              2.0);
  // The last second is the tail after the key-off.
  EXPECT_LT(measure::Rms(measure::Slice(left, left.size() - kRate / 4, left.size())), 50.0);
  RenderStereo(music, 1);
  EXPECT_TRUE(music.TakeFinished());
  EXPECT_FALSE(music.TakeFinished());
  EXPECT_EQ(music.SampleClock(), 0u);
  // It starts over.
  out = RenderStereo(music, kRate / 2);
  EXPECT_GT(measure::Rms(measure::Channel(out, 2)), 1000.0);
  // At volume 0 the callback still runs, silently.
  music.SetVolume(0.0f);
  EXPECT_EQ(measure::Peak(RenderStereo(music, kRate / 4)), 0);
}

TEST(AdlibMusicTest, SongsAreSampleExactAndRestartOnACleanChip) {
  AdlibMusic a, b;
  LoadKit(a);
  LoadKit(b);
  a.SetVolume(0.8f);
  b.SetVolume(0.8f);
  a.SelectSong(1);
  b.SelectSong(1);
  a.Play();
  b.Play();
  // Buffers of any size give the same samples.
  EXPECT_EQ(RenderStereo(a, kRate, 1024), RenderStereo(b, kRate, 333));
  const std::vector<int16_t> first = RenderStereo(a, kRate / 2);
  a.Play();
  RenderStereo(a, kRate);
  a.SelectSong(1);
  RenderStereo(a, kRate);
  EXPECT_GT(measure::Rms(first), 1000.0);
}

class AdlibSfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sfx_.OpenOffline(SyntheticAdlibPatches());
    sfx_.SeedRandom(3);
    sfx_.SetVolume(0.8f);
  }
  AdlibSfx sfx_;
};

TEST_F(AdlibSfxTest, EffectsStartAfterTheClockAndInterleaveByTime) {
  RenderStereo(sfx_, 1000);
  ASSERT_EQ(sfx_.SampleClock(), 1000u);
  sfx_.PlayEffect(3, 0);
  const size_t first = sfx_.Queue().size();
  sfx_.PlayEffect(13, 0);
  const std::vector<AdlibSfx::TimedWrite>& q = sfx_.Queue();
  ASSERT_GT(q.size(), first);
  EXPECT_EQ(q.front().time, 1000 + AdlibSfx::kQueueLead);
  EXPECT_TRUE(
      std::is_sorted(q.begin(), q.end(), [](const auto& x, const auto& y) { return x.time < y.time; }));
  // Writes of equal time keep their order: each list's own order, the earlier list first.
  const std::vector<hm2mus::RegWrite> a = hm2mus::CompileEffect(3, SyntheticAdlibPatches(), 0, 3600);
  const std::vector<hm2mus::RegWrite> b = hm2mus::CompileEffect(13, SyntheticAdlibPatches(), 0, 3600);
  std::vector<hm2mus::RegWrite> expected = a;
  expected.insert(expected.end(), b.begin(), b.end());
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& x, const auto& y) { return x.time < y.time; });
  ASSERT_EQ(q.size(), expected.size());
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].reg, expected[i].reg) << i;
    EXPECT_EQ(q[i].time, expected[i].time + 1000 + AdlibSfx::kQueueLead) << i;
  }
  EXPECT_GT(measure::Rms(RenderStereo(sfx_, kRate / 2)), 500.0);
}

TEST_F(AdlibSfxTest, StopEffectKeysOffAndDropsPendingPitch) {
  sfx_.PlayEffect(7, 0);  // the pump: held for an hour
  RenderStereo(sfx_, kRate / 2);
  EXPECT_GT(measure::Rms(RenderStereo(sfx_, kRate / 4)), 500.0);
  const int channel = hm2mus::EffectChannel(7);
  sfx_.StopEffect(7);
  const std::vector<AdlibSfx::TimedWrite>& q = sfx_.Queue();
  ASSERT_FALSE(q.empty());
  EXPECT_EQ(q.front().reg, 0xB0 + channel);
  EXPECT_EQ(q.front().value, 0);
  EXPECT_EQ(q.front().time, sfx_.SampleClock());
  for (size_t i = 1; i < q.size(); ++i) {
    EXPECT_FALSE(q[i].reg == 0xA0 + channel || q[i].reg == 0xB0 + channel) << i;
  }
  RenderStereo(sfx_, 2 * kRate);
  EXPECT_LT(measure::Rms(RenderStereo(sfx_, kRate / 4)), 20.0);
  // Without patches nothing is queued.
  AdlibSfx empty;
  empty.OpenOffline({});
  empty.PlayEffect(0, 0);
  EXPECT_TRUE(empty.Queue().empty());
}

TEST_F(AdlibSfxTest, BayToneTunesBothChannels) {
  sfx_.StartBayTone();
  sfx_.SetBayTone(0);
  // In tune both channels sound note 24 at level 82 (attenuation 63 - 41), after the instruments'
  // own set-up.
  auto lastBefore = [this](uint16_t reg, uint64_t limit) {
    int value = -1;
    for (const AdlibSfx::TimedWrite& w : sfx_.Queue()) {
      if (w.reg == reg && w.time < limit) value = w.value;
    }
    return value;
  };
  const uint64_t hour = 178977600;
  EXPECT_EQ(lastBefore(0x4B, hour) & 63, 22);
  EXPECT_EQ(lastBefore(0x4C, hour) & 63, 22);
  EXPECT_EQ(lastBefore(0xA3, hour), lastBefore(0xA4, hour));
  EXPECT_EQ(lastBefore(0xB3, hour), lastBefore(0xB4, hour));
  EXPECT_EQ(lastBefore(0xB3, hour) & 0x20, 0x20);
  RenderStereo(sfx_, kRate / 2);
  EXPECT_GT(measure::Rms(RenderStereo(sfx_, kRate / 2)), 200.0);
  // Out of tune the two channels part and are quieter.
  sfx_.SetBayTone(3);
  EXPECT_EQ(lastBefore(0x4B, hour) & 63, 63 - 37);
  EXPECT_NE(lastBefore(0xA3, hour), lastBefore(0xA4, hour));
  sfx_.StopBayTone();
  RenderStereo(sfx_, 2 * kRate);
  EXPECT_LT(measure::Rms(RenderStereo(sfx_, kRate / 4)), 20.0);
}

TEST(AdlibEngineTest, ToneFollowsTheRpmAndTheMuffler) {
  struct Case {
    int rpm;
    bool mufflerRemoved;
    int fnum, block, attenuation;
  };
  const Case cases[] = {
      {1500, false, 485, 0, 23},
      {7000, true, 865, 0, 0},
      {700, false, 485, 0, 23},
      {5700, false, 865, 0, (127 - 115) * 63 / 127},  // the pitch of 7000, the loudness of 5700
      {9000, false, 865, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    AdlibEngine engine;
    ASSERT_TRUE(engine.OpenOffline());
    engine.SetMufflerRemoved(c.mufflerRemoved);
    engine.Start();
    engine.SetRpm(c.rpm);
    EXPECT_EQ(engine.LastPushed(0xA3), c.fnum & 0xFF);
    EXPECT_EQ(engine.LastPushed(0xB3), 0x20 | c.block << 2 | (c.fnum >> 8));
    EXPECT_EQ(engine.LastPushed(0x4B), c.attenuation);
  }
  int fnum = 0, block = 0;
  AdlibEngine::FrequencyToFnum(200, fnum, block);
  EXPECT_EQ(block, 3);
  AdlibEngine::FrequencyToFnum(1e9, fnum, block);
  EXPECT_EQ(fnum, 1023);
  EXPECT_EQ(block, 7);
}

TEST(AdlibEngineTest, RingPushesOnlyChangesAndRetriesWhatItDropped) {
  AdlibEngine engine;
  engine.SetVolume(1.0f);
  EXPECT_EQ(engine.Gain(), 1536);
  engine.SetRpm(3000);  // before the chip: nothing pushed
  EXPECT_EQ(engine.Pending(), 0);
  ASSERT_TRUE(engine.OpenOffline());
  EXPECT_EQ(engine.Pending(), 12);  // the voice set-up
  engine.Start();
  EXPECT_EQ(engine.Pending(), 15);
  engine.SetRpm(3000);
  EXPECT_EQ(engine.Pending(), 15);
  // Fill the ring: 63 writes at most.
  while (engine.Push(0x20, 0)) {
  }
  EXPECT_EQ(engine.Pending(), AdlibEngine::kRingSize - 1);
  engine.SetRpm(6000);  // every write dropped
  EXPECT_EQ(engine.Pending(), AdlibEngine::kRingSize - 1);
  std::vector<int16_t> out = RenderStereo(engine, 512, 512);
  EXPECT_EQ(engine.Pending(), 0);
  // The next change pushes the dropped values again, the same rpm too.
  engine.SetRpm(6000);
  EXPECT_EQ(engine.Pending(), 3);
  out = RenderStereo(engine, kRate, 512);
  EXPECT_GT(measure::Rms(measure::Slice(out, out.size() / 2, out.size())), 500.0);
  // Toggling the muffler during a scene car's motion changes only the level.
  engine.SetMotionFrequency(1000);
  RenderStereo(engine, 512, 512);
  engine.SetMufflerRemoved(true);
  EXPECT_EQ(engine.Pending(), 1);
  engine.Stop();
  EXPECT_FALSE(engine.IsRunning());
  RenderStereo(engine, 2 * kRate, 512);
  EXPECT_LT(measure::Rms(RenderStereo(engine, kRate / 10, 512)), 20.0);
}

}  // namespace
