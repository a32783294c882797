#pragma once

#include <vector>

#include "audio/sound_service.h"

// A sound system for tests: it plays nothing and keeps every effect id in the order asked for.
class RecordingSound : public SoundService {
 public:
  void PlaySound(int id, int rate, float volume) override {
    (void)rate, (void)volume;
    played.push_back(id);
  }
  std::vector<int> played;
};
