/*
 * Builds the check box on an invisible Button: the button only catches clicks in the box's rect,
 * and the check box draws its own tick picture. That picture is rebuilt from a character pattern
 * whenever the state changes. The state lives in the caller's bool that value_ points to, or in
 * ownState_ when no pointer was given. A click toggles it and passes the new value to onChange_.
 */
#include "ui/checkbox.h"

namespace {

// The two 14x14 tick pictures: '#' is colour 1, '.' the grey ground.
constexpr const char* kChecked[14] = {
    "..............", ".#########..#.", ".#.........#..", ".#........#...", ".#.......#..#.",
    ".#.#.....#..#.", ".#..#...#...#.", ".#..#...#...#.", ".#...#.#....#.", ".#...#.#....#.",
    ".#....#.....#.", ".#..........#.", ".############.", "..............",
};
constexpr const char* kUnchecked[14] = {
    "..............", ".############.", ".#..........#.", ".#..........#.", ".#..........#.",
    ".#..........#.", ".#..........#.", ".#..........#.", ".#..........#.", ".#..........#.",
    ".#..........#.", ".#..........#.", ".############.", "..............",
};

}  // namespace

// Returns a new surface the caller must free, or null when it cannot be made. Checked draws white
// ink and unchecked draws black, both on grey 144.
SDL_Surface* MakeCheckboxTick(bool checked) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 14, 14, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const char* const* rows = checked ? kChecked : kUnchecked;
  const Uint32 ground = SDL_MapRGBA(s->format, 144, 144, 144, 255);
  const Uint32 ink =
      checked ? SDL_MapRGBA(s->format, 255, 255, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255);
  SDL_LockSurface(s);
  for (int y = 0; y < 14; ++y) {
    // Rows are found through pitch, which may exceed 14 pixels of 4 bytes each.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 14; ++x) row[x] = rows[y][x] == '#' ? ink : ground;
  }
  SDL_UnlockSurface(s);
  return s;
}

// Invisible, so Button::Rebuild builds no pictures. It has no onClick yet, so the button ignores
// events until the constructor sets one.
ButtonConfig Checkbox::CreateButtonConfig(const CheckboxConfig& config) {
  ButtonConfig b;
  b.rect = config.rect;
  b.isDefault = false;
  b.invisible = true;
  b.id = config.id;
  return b;
}

Checkbox::Checkbox(const CheckboxConfig& cfg)
    : Button(CreateButtonConfig(cfg)), value_(cfg.value), onChange_(cfg.onChange), rect_(cfg.rect) {
  // The action needs this object, so it is set once the check box exists.
  config.onClick = [this] { Toggle(); };
  // Builds the first tick from the starting state.
  UpdateImage();
}

bool Checkbox::IsChecked() const {
  return value_ ? *value_ : ownState_;
}

// Unlike Toggle, this never calls onChange_.
void Checkbox::SetChecked(bool checked) {
  if (value_) {
    *value_ = checked;
  } else {
    ownState_ = checked;
  }
  UpdateImage();
}

void Checkbox::Toggle() {
  const bool now = !IsChecked();
  if (value_) {
    *value_ = now;
  } else {
    ownState_ = now;
  }
  UpdateImage();
  // onChange_ gets the new value only after the picture already shows it.
  if (onChange_) onChange_(now);
}

void Checkbox::UpdateImage() {
  SDL_Surface* s = MakeCheckboxTick(IsChecked());
  if (!s) return;
  auto tick = std::make_unique<Bitmap>();
  tick->LoadFromSurface(s);
  SDL_FreeSurface(s);
  tick->SetPosition(rect_.x, rect_.y);
  // The 14x14 picture is stretched to the rect's size.
  tick->SetSize(rect_.w, rect_.h);
  tick->SetVisible(true);
  tick_ = std::move(tick);
}

// Replaces Button::Draw, so no frame is ever drawn; visibility comes from the Button.
void Checkbox::Draw() {
  if (IsVisible() && tick_) tick_->Draw();
}
