#include "core/game_cursor.h"

#include <cstdlib>

#include "gfx/bitmap.h"
#include "gfx/sdl_globals.h"

namespace {

struct Size {
  int w = 0;
  int h = 0;
};

struct CursorState {
  CursorState() { SDL_ShowCursor(SDL_DISABLE); }
  // Shutdown frees the textures before the renderer goes; any left at exit went with their renderer.
  ~CursorState() = default;
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{0, 0, 0, 0};
  int type = 1;
  std::map<int, SDL_Texture*> textures;
  std::map<int, Size> sizes;
  bool visible = true;
  bool gamepadMode = false;
};

CursorState& Cursor() {
  static CursorState state;
  return state;
}

}  // namespace

void GameCursor::LoadTextures(std::map<int, std::unique_ptr<Bitmap>>& bitmaps) {
  CursorState& c = Cursor();
  for (const auto& [key, bitmap] : bitmaps) {
    if (!bitmap || !bitmap->GetSurface()) continue;
    SDL_Surface* surface = bitmap->GetSurface();
    c.sizes[key] = Size{surface->w, surface->h};
    if (key == c.type) {
      c.rect.w = surface->w;
      c.rect.h = surface->h;
    }
    auto old = c.textures.find(key);
    if (old != c.textures.end() && old->second) SDL_DestroyTexture(old->second);
    SDL_Texture* texture = gRenderer ? SDL_CreateTextureFromSurface(gRenderer, surface) : nullptr;
    if (!texture)
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Failed to create cursor texture: %s", SDL_GetError());
    c.textures[key] = texture;
    if (key == c.type) c.texture = texture;
  }
}

void GameCursor::FreeTextures() {
  CursorState& c = Cursor();
  for (auto& entry : c.textures)
    if (entry.second) SDL_DestroyTexture(entry.second);
  c.textures.clear();
  c.texture = nullptr;
}

void GameCursor::SetType(int type) {
  CursorState& c = Cursor();
  const auto it = c.textures.find(type);
  if (it == c.textures.end()) return;
  const Size size = c.sizes[type];
  c.rect.w = size.w;
  c.rect.h = size.h;
  c.type = type;
  c.texture = it->second;
}

int GameCursor::GetType() {
  return Cursor().type;
}

void GameCursor::SetVisible(bool visible) {
  Cursor().visible = visible;
}

bool GameCursor::IsVisible() {
  return Cursor().visible;
}

void GameCursor::Draw() {
  const CursorState& c = Cursor();
  if (c.visible && c.texture && gRenderer) SDL_RenderCopy(gRenderer, c.texture, nullptr, &c.rect);
}

void GameCursor::SetGamepadMode(bool on) {
  Cursor().gamepadMode = on;
}

bool GameCursor::IsGamepadMode() {
  return Cursor().gamepadMode;
}

SDL_Rect GameCursor::GetRect() {
  return Cursor().rect;
}

void GameCursor::UpdateGamepad(Scene*, unsigned long) {}

void GameCursor::UpdateInputMode(const SDL_Event& e) {
  CursorState& c = Cursor();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      c.rect.x = e.motion.x;
      c.rect.y = e.motion.y;
      c.gamepadMode = false;
      break;
    case SDL_CONTROLLERAXISMOTION:
      // A worn stick rests short of this; only a clear push counts as controller input.
      if (std::abs(static_cast<int>(e.caxis.value)) > 12000) c.gamepadMode = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      c.gamepadMode = true;
      break;
    default:
      break;
  }
}
