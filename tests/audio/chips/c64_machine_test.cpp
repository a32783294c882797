/*
 * Exercises C64Machine from loading to rendering. Load checks the program's layout, takes the play
 * flag and load address from it, and runs a loop search that records loop start and end frames
 * while leaving the machine stopped. Start and Render then produce samples, and Render returns
 * true on the chunk where the tune loops, stops or fails. A failure silences the machine until a
 * new Load. C64Limits caps both the loop search and the instructions allowed per call.
 */
#include "audio/chips/c64_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/pure/c64_test_programs.h"
#include "support/pure/library_log_capture.h"
#include "support/pure/signal_measure.h"

namespace {

using c64test::Fault;
using c64test::TuneOptions;
using c64test::TuneProgram;

// Every load and pitch measurement uses this rate. Load refuses a rate of zero.
constexpr int kRate = 44100;

double MeasuredPitch(const std::vector<int16_t>& s) {
  return measure::Pitch(s, kRate);
}

// A program whose play routine is at load + 3: LDA flag; RTS.
std::vector<uint8_t> MinimalProgram(uint16_t load, uint16_t flag, size_t size) {
  // Builds a two-byte little-endian load address, then a JMP at the load address to load+3. There
  // an LDA absolute reads the flag, followed by an RTS.
  std::vector<uint8_t> prg = {static_cast<uint8_t>(load),     static_cast<uint8_t>(load >> 8),       0x4C,
                              static_cast<uint8_t>(load + 3), static_cast<uint8_t>((load + 3) >> 8), 0xAD,
                              static_cast<uint8_t>(flag),     static_cast<uint8_t>(flag >> 8),       0x60};
  // Zero padding brings the program up to the size under test: 31 bytes are refused, 32 accepted.
  prg.resize(size, 0);
  return prg;
}

TEST(C64Machine, LoadChecksTheProgram) {
  struct Case {
    const char* what;
    std::vector<uint8_t> prg;
    bool loads;
  };
  std::vector<uint8_t> no_jmp = MinimalProgram(0x1000, 0x2000, 40);
  // Index 2 is the first byte placed at the load address, so the JMP is replaced with an RTS.
  no_jmp[2] = 0x60;
  std::vector<uint8_t> no_lda = MinimalProgram(0x1000, 0x2000, 40);
  no_lda[5] = 0xEA;
  std::vector<uint8_t> lda_at_ninth = MinimalProgram(0x1000, 0x2000, 40);
  // Nine NOPs move the LDA to the tenth byte of the play routine, the furthest position Load
  // accepts. Ten NOPs push it one byte too far.
  lda_at_ninth.insert(lda_at_ninth.begin() + 5, 9, 0xEA);
  std::vector<uint8_t> lda_too_late = MinimalProgram(0x1000, 0x2000, 40);
  lda_too_late.insert(lda_too_late.begin() + 5, 10, 0xEA);
  // A load at 0xD000-30 with 30 body bytes ends exactly at 0xD000. Starting one address later runs
  // past it.
  const Case cases[] = {
      {"31 bytes", MinimalProgram(0x1000, 0x2000, 31), false},
      {"32 bytes", MinimalProgram(0x1000, 0x2000, 32), true},
      {"ends at 0xD000", MinimalProgram(0xD000 - 30, 0x2000, 32), true},
      {"ends past 0xD000", MinimalProgram(0xD000 - 29, 0x2000, 32), false},
      {"no JMP at the load address", no_jmp, false},
      {"no LDA absolute in the play routine", no_lda, false},
      {"LDA at the tenth byte", lda_at_ninth, true},
      {"LDA at the eleventh byte", lda_too_late, false},
      {"play flag at 0", MinimalProgram(0x1000, 0x0000, 40), false},
  };
  for (const Case& c : cases) {
    C64Machine m;
    EXPECT_EQ(m.Load(c.prg, kRate), c.loads) << c.what;
  }
  C64Machine m;
  // Even a valid tune fails to load when the sample rate is zero.
  EXPECT_FALSE(m.Load(TuneProgram({}), 0)) << "no sample rate";
  ASSERT_TRUE(m.Load(MinimalProgram(0x1000, 0x2345, 32), kRate));
  EXPECT_EQ(m.PlayFlagAddress(), 0x2345);
  EXPECT_EQ(m.LoadAddress(), 0x1000);
}

TEST(C64Machine, FindsTheLoopAndReportsItWhileRendering) {
  C64Machine m;
  ASSERT_TRUE(m.Load(TuneProgram({}), kRate));
  // The loop search finds the tune's state at frame 100 repeating that of frame 20.
  EXPECT_EQ(m.LoopStartFrame(), 20);
  EXPECT_EQ(m.LoopEndFrame(), 100);
  EXPECT_FALSE(m.IsPlaying()) << "detection puts the memory back";

  m.Start(10);
  EXPECT_TRUE(m.IsPlaying());
  std::vector<int16_t> chunk(100);
  std::vector<int> reported_after;  // frame counter values after a reported loop
  int frames_before = 0;
  // Stops after two loop reports or 2000 chunks. The counter read just before the first reporting
  // chunk shows where the wrap came from.
  for (int i = 0; i < 2000 && reported_after.size() < 2; ++i) {
    const int before = m.FrameCounter();
    if (m.Render(chunk.data(), static_cast<int>(chunk.size()))) {
      if (reported_after.empty()) frames_before = before;
      reported_after.push_back(m.FrameCounter());
    }
  }
  ASSERT_EQ(reported_after.size(), 2u);
  EXPECT_EQ(frames_before, 99);
  EXPECT_EQ(reported_after[0], 20);
  EXPECT_EQ(reported_after[1], 20);
}

TEST(C64Machine, PlaysTheProgramsToneAtItsPitch) {
  C64Machine m;
  ASSERT_TRUE(m.Load(TuneProgram({}), kRate));
  m.Start(10);
  std::vector<int16_t> s(kRate);
  m.Render(s.data(), static_cast<int>(s.size()));
  // Drops the first tenth of a second so the attack and filter settling do not skew the pitch.
  s.erase(s.begin(), s.begin() + kRate / 10);  // past the attack and the filters settling
  EXPECT_GT(measure::Rms(s), 2000.0);
  EXPECT_NEAR(MeasuredPitch(s), 440.0, 2.0);

  TuneOptions high;
  high.frequency = 0x3A8A;  // 880 Hz
  ASSERT_TRUE(m.Load(TuneProgram(high), kRate));
  m.Start(10);
  s.assign(kRate / 2, 0);
  m.Render(s.data(), static_cast<int>(s.size()));
  s.erase(s.begin(), s.begin() + kRate / 10);
  EXPECT_NEAR(MeasuredPitch(s), 880.0, 3.0);
}

TEST(C64Machine, ReportsAProgramThatStopsOnce) {
  TuneOptions o;
  o.stop_frame = 30;
  C64Machine m;
  ASSERT_TRUE(m.Load(TuneProgram(o), kRate));
  // A tune that stops has no loop end. Render reports the stop exactly once, and after that
  // IsPlaying is false.
  EXPECT_EQ(m.LoopEndFrame(), 0);
  m.Start(10);
  std::vector<int16_t> chunk(500);
  int reports = 0;
  int frame_at_report = 0;
  for (int i = 0; i < 200; ++i) {
    if (m.Render(chunk.data(), static_cast<int>(chunk.size()))) {
      ++reports;
      frame_at_report = m.FrameCounter();
    }
  }
  EXPECT_EQ(reports, 1);
  // The counter at the report lies within one frame of the stop frame.
  EXPECT_GE(frame_at_report, 30);
  EXPECT_LE(frame_at_report, 31);
  EXPECT_FALSE(m.IsPlaying());
}

TEST(C64Machine, AFailingProgramGoesSilentAtOnce) {
  struct Case {
    Fault fault;
    int min_instructions;  // of the call that failed
    int max_instructions;
    const char* why;
  };
  // A halted CPU does nothing more, so the call gives up at once instead of spending its whole
  // budget on the audio thread; a routine that never returns does use the whole budget.
  const Case cases[] = {{Fault::kHalt, 1, 50, "halted on an undocumented opcode"},
                        {Fault::kHang, 2000000, 2000000, "did not return from a routine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    TuneOptions o;
    o.fault = c.fault;
    o.fault_frame = 10;
    C64Machine m;
    ASSERT_TRUE(m.Load(TuneProgram(o), kRate));
    EXPECT_EQ(m.LoopEndFrame(), 100) << "detection starts with command 10, which never faults";
    // Play starts one past the command used by detection, so the fault at frame 10 happens during
    // rendering.
    m.Start(11);
    std::vector<int16_t> s(kRate / 2);
    const std::vector<std::string> log =
        LibraryLogOf([&] { EXPECT_TRUE(m.Render(s.data(), static_cast<int>(s.size()))); });
    EXPECT_TRUE(m.IsFailed());
    // One warning, with where the program stopped.
    ASSERT_EQ(log.size(), 1u);
    const std::string start = "C64 program at $1000 " + std::string(c.why) + " at $";
    const std::string end = "; it stays silent";
    EXPECT_EQ(log[0].rfind(start, 0), 0u) << log[0];
    // Between the fixed start and end text sits the four-character hex address where the program
    // stopped.
    EXPECT_EQ(log[0].size(), start.size() + 4 + end.size()) << log[0];
    EXPECT_EQ(log[0].substr(log[0].size() - end.size()), end) << log[0];
    // A halted CPU gives up within 50 instructions. A routine that never returns uses the full
    // 2,000,000-instruction budget.
    EXPECT_GE(m.LastCallInstructions(), c.min_instructions);
    EXPECT_LE(m.LastCallInstructions(), c.max_instructions);
    m.PlayFrame();
    EXPECT_EQ(m.LastCallInstructions(), 0) << "a failed machine runs nothing";
    // Nine frames of tone, then nothing.
    const std::vector<int16_t> before(s.begin() + 2000, s.begin() + 7000);
    EXPECT_GT(measure::Rms(before), 2000.0);
    // With 883 samples per frame, nine frames of tone end by sample 7948. Every sample after that
    // must be zero.
    const size_t silent_from = 9 * 883 + 1;
    for (size_t i = silent_from; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << "sample " << i;
    // A failed machine reports nothing and writes zeros over the whole buffer.
    EXPECT_FALSE(m.Render(s.data(), static_cast<int>(s.size())));
    for (int16_t v : s) ASSERT_EQ(v, 0);

    // A new program brings the machine back.
    ASSERT_TRUE(m.Load(TuneProgram({}), kRate));
    EXPECT_FALSE(m.IsFailed());
    m.Start(10);
    m.Render(s.data(), static_cast<int>(s.size()));
    EXPECT_GT(measure::Rms(s), 2000.0);
  }
}

}  // namespace

TEST(C64Machine, SmallerLimitsCutTheLoopSearchAndTheRoutines) {
  C64Limits limits;
  // The search only finds the repeat at frame 100 when its limit is above 100, so 100 misses it
  // and 101 catches it.
  limits.loopFrames = 100;  // the tune's state first repeats at frame 100
  C64Machine short_search(limits);
  ASSERT_TRUE(short_search.Load(TuneProgram({}), kRate));
  EXPECT_EQ(short_search.LoopEndFrame(), 0);
  limits.loopFrames = 101;
  C64Machine long_enough(limits);
  ASSERT_TRUE(long_enough.Load(TuneProgram({}), kRate));
  EXPECT_EQ(long_enough.LoopEndFrame(), 100);

  TuneOptions busy;
  busy.busy_rounds = 4;  // some 2,000 instructions a frame
  // About 2000 instructions per frame exceed a budget of 1000. The first search frame inside Load
  // therefore fails, yet Load still returns true, and the call stops exactly at the limit.
  limits.callInstructions = 1000;
  C64Machine tight(limits);
  ASSERT_TRUE(tight.Load(TuneProgram(busy), kRate));
  EXPECT_TRUE(tight.IsFailed()) << "the first frame of the loop search runs out";
  EXPECT_EQ(tight.LastCallInstructions(), 1000);
}
