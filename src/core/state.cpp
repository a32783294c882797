#include "core/state.h"

State::State() : assets_(std::make_unique<AssetManager>()) {}
State::~State() = default;

void State::Init(bool, const std::filesystem::path&, bool, int, bool) {
  // The asset manager's start-up ends by loading the settings; until it exists they are loaded
  // here, so that the save at exit writes back what the user had rather than the start values.
  assets_->LoadSettings();
  // Scene ids 0 to 14, each a plain stand-in scene for now.
  scenes_.clear();
  for (int i = 0; i < 15; ++i) scenes_.push_back(std::make_unique<Scene>());
}

void State::Update(uint64_t) {}

void State::SetScene(int id) {
  if (id < 0 || id >= static_cast<int>(scenes_.size()) || !scenes_[id]) return;
  if (currentScene_) currentScene_->OnSceneLeave();
  sceneId_ = id;
  currentScene_ = scenes_[id].get();
  currentScene_->OnSceneEnter();
}

void State::Shutdown() {
  currentScene_ = nullptr;
  scenes_.clear();
  assets_ = std::make_unique<AssetManager>();
}

State& GetState() {
  static State state;
  return state;
}
