/*
 * Fixture that starts the synthetic game inside the test process, with the option of switching
 * game or version through Start, which shuts down any running state first. SetUp lowers the
 * application log threshold to info, fixes the racer pool and random seeds, and gives each test an
 * emptied folder under HOME. TearDown shuts the state down and restores the seed and the log
 * level.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "career/racer_pool.h"
#include "core/core_test_env.h"
#include "core/random_engine.h"
#include "core/state.h"
#include "support/synthetic_game_data.h"

// The synthetic game started in process, with the info lines on and a fresh folder for files.
class GameStateTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    priority_ = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
    RacerPool::SetSeedForTest(99);
    ReseedRandomEngineForTest(1234);
    // The folder takes the test's own name without its suite, so tests of the same name in two
    // suites share it.
    dir = std::filesystem::path(std::getenv("HOME")) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    state.Shutdown();
    RacerPool::SetSeedForTest(std::nullopt);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, priority_);
    CoreTest::TearDown();
  }
  void Start(int game = 0, bool dos = false) {
    state.Shutdown();
    state.Init(false, dos ? CachedSyntheticDosGameDir(game, false) : CachedSyntheticGameDir(game, false),
               true, game, dos);
  }

  State& state = GetState();
  std::filesystem::path dir;

 private:
  SDL_LogPriority priority_ = SDL_LOG_PRIORITY_WARN;
};
