#pragma once

// The scene ids that State::SetScene takes.
enum SceneId {
  SCENE_GARAGE = 0,
  SCENE_DINER = 1,
  SCENE_GAS_STATION = 2,
  SCENE_CRUISE = 3,
  SCENE_DRIVING = 4,
  SCENE_NEWSPAPER = 5,
  SCENE_KING_OF_COUNTY = 6,
  SCENE_NAME_ENTRY = 7,
  SCENE_CAR_DEBUG = 8,
  SCENE_SAVE_LOAD = 9,
  SCENE_GAME_OVER_MENU = 10,
  SCENE_ENDING = 11,
  SCENE_INTRO = 12,
  SCENE_GRUDGE_NIGHT = 13,
  SCENE_SFX_DEBUG = 14,
};

// One more than the largest id.
inline constexpr int kSceneIdCount = 15;
