#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_service.h"

// A sound system for tests: it plays nothing and keeps every effect id in the order asked for, and
// every engine-loop call as a line of text ("start 0 0.8", "period 606 19", "motion -40", "stop 0",
// "muffler 1", "bay start -2", "bay tune 1", "bay stop", "hum on", "hum off").
class RecordingSound : public SoundService {
 public:
  void PlaySound(int id, int rate, float volume) override {
    played.push_back(id);
    rates.push_back(rate);
    volumes.push_back(volume);
  }
  int StartLoop(int loop, float volume) override {
    engine.push_back("start " + std::to_string(loop) + " " + Volume(volume));
    return 0;
  }
  void StopLoop(int loop) override { engine.push_back("stop " + std::to_string(loop)); }
  void SetMufflerRemoved(bool removed) override { engine.push_back(removed ? "muffler 1" : "muffler 0"); }
  void SetEnginePeriod(int16_t period, int volume) override {
    engine.push_back("period " + std::to_string(period) + " " + std::to_string(volume));
  }
  void SetEngineMotion(int offset) override { engine.push_back("motion " + std::to_string(offset)); }
  void StartBayEngine(int offset) override { engine.push_back("bay start " + std::to_string(offset)); }
  void SetBayEngineTune(int offset) override { engine.push_back("bay tune " + std::to_string(offset)); }
  void StopBayEngine() override { engine.push_back("bay stop"); }
  void StartTireChangeHum() override { engine.push_back("hum on"); }
  void StopTireChangeHum() override { engine.push_back("hum off"); }

  std::vector<int> played;
  // The rate and volume of each effect in played.
  std::vector<int> rates;
  std::vector<float> volumes;
  std::vector<std::string> engine;

 private:
  static std::string Volume(float v) {
    const int tenths = static_cast<int>(v * 10.0f + 0.5f);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  }
};
