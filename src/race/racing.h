#pragma once

#include <SDL.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/debug_panel.h"
#include "core/scene_context.h"
#include "data/formats/dos_exe.h"
#include "data/formats/sprite_animation_info.h"
#include "gfx/bitmap.h"
#include "race/sim/aqueduct_channel.h"
#include "race/sim/aqueduct_scene.h"
#include "race/sim/fixed_rotation.h"
#include "race/sim/hm2_gauges.h"
#include "race/sim/race_canvas.h"
#include "race/sim/race_end.h"
#include "race/sim/race_math.h"
#include "race/sim/race_records.h"
#include "race/sim/race_view_tables.h"
#include "race/sim/road_projection.h"
#include "race/sim/roadside_placement.h"
#include "race/sim/track_planes.h"
#include "ui/hud.h"

class SoundService;
class Car;
struct HmDriverData;
struct Opponent;

// One band of the rear-view mirror as its far row gives it: rows are mirror rows (surface row + 14),
// columns surface columns.
struct MirrorBandRef {
  int segment = 0;
  int groundY = 0;
  int archTop = 0;
  int leftEdge = 0;
  int rightEdge = 0;
  int leftOuter = 0;
  int rightOuter = 0;
  int farSide = 0;
};

// One projected row behind the player in the rear-view mirror: x fields are surface columns, y fields
// mirror rows.
struct MirrorRow {
  int groundY = 0;  // the road surface (height 2000)
  int edgeLeftX = 0;
  int edgeRightX = 0;
  int shoulderLeftX = 0;  // lateral 1500 - shoulder
  int shoulderRightX = 0;
  int eyeY = 0;  // height 1900
  int farSideX = 0;
  int leftGroundY = 0;  // the ground beside the road (second game)
  int rightGroundY = 0;
  int midY = 0;  // height 1950
};

// How one band of the mirror is filled, scanline by scanline.
struct MirrorBandFill {
  uint16_t flags = 0;
  uint16_t left = 0;
  uint16_t right = 0;
  bool hm2Road = false;  // the shoulder columns follow the rows outside the town too
  bool dirtShoulders = false;
  bool grassLeft = true;
  bool grassRight = true;
  bool paintRoad = true;
  uint32_t dirt = 0;
  uint32_t grass = 0;
  uint32_t road = 0;
  uint32_t pavement = 0;
  uint32_t mark = 0;
};

// What the player's hands do this frame, as the keyboard and the game controller report it.
struct RaceInput {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool space = false;
  bool rightTrigger = false;  // past its dead zone
  bool leftTrigger = false;
  float stickX = 0;  // -1..1, dead zone applied
  bool padLeft = false;
  bool padRight = false;
  bool padShiftPressed = false;  // button A or the right shoulder went down this frame
};

// One tick's controls: input flags (0x01 accelerate, 0x02 brake, 0x04 left, 0x08 right), steering
// strength 0..1 and whether a gear shift is asked for.
struct RaceControls {
  uint16_t flags = 0;
  float steer = 1.0f;
  bool shift = false;
};

// The controls of the input. spaceHeld is Space as it was last frame and becomes Space now (one
// shift per press); analog: the stick's deflection steers when no digital key does.
RaceControls MapRaceInput(const RaceInput& in, bool& spaceHeld, bool analog);

// The cruise's automatic driver: full throttle up to top gear and then below 4500 rpm, shifting up
// above 4500 rpm (an automatic: into drive), steering towards the destination side (-1, 0, +1).
RaceControls CruiseControls(int gear, int gearCount, int rpm, bool automatic, bool driveEngaged, int side);

// Ticks a sound of that many samples at that rate lasts, rounded up, at raceSpeed ticks a second.
int SoundDurationTicks(int samples, int rate, int raceSpeed);

// A needle as a line on the 320x200 screen.
struct GaugeLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Entry 0..81 of the first game's needle table for a value (clamped to 0..130).
int NeedleLineIndex(int value);
// The second game's DOS dial sine (1/256 units) of a whole angle, from its 91-entry table.
int DialSine(const std::vector<uint8_t>& table, int degrees);
// The second game's DOS tachometer needle angle in degrees (225 at rest, -31 at 5700 rpm).
int Hm2DosTachAngle(int rpm);
// Dashboard 1 and 2 speedometer angles; dashboard 0 has a straight scale instead.
int Hm2DosSpeedAngle(int dashboard, int speed);
// The first game's DOS needle of a value from the 524-byte table; false when the table is short.
bool DosNeedleLine(const std::vector<uint8_t>& table, int originX, int value, GaugeLine& out);

// The one object that holds a race, and the cruise through town, while the driving scene shows it:
// the course planes, the simulation record, the per-frame input and timing state, the result, the
// tables and pictures of the race view, the opponent's pictures and the 320x120 view surface the
// software renderer draws into. The driving scene makes it once and every race or cruise
// re-initialises it. Main thread only; not copied.
//
// The view draws into the locked surface through the canvas of race/sim/race_canvas.h: rows are the
// game's screen rows 14..133 (surface row = screen row - 14), colours are words with red in the low
// byte.
class Racing {
 public:
  using RowProjection = hmrace::RowProjection;

  // The services a race works with: the loaded game (pictures, tables, options; none in a test that
  // needs none), which pictures are shown, and the career (none: default cars, seed 0, variant 0).
  // audio is the sound facade, not owned, null without sound. Builds the surface and the HUD, loads
  // the tables and, with setUpNow, sets a race up (otherwise the first Update does).
  explicit Racing(const SceneContext& context, SoundService* audio = nullptr, bool setUpNow = true);
  // Stops the engine loop when there is sound.
  ~Racing();
  Racing(const Racing&) = delete;
  Racing& operator=(const Racing&) = delete;

  // --- Race set-up ---

  // (Re)builds the race from the career: the course of its seed and variant (the Vodada Divad strip
  // or the Aqueduct's channel when pending), both cars' physics input, the police pictures put back,
  // the race record and the per-race state.
  void SetupRace();
  // Stops the engine loop, lands the fly-by camera, then SetupRace.
  void Restart();
  void StopEngineLoop();
  // Cruising through town from a segment towards a destination picture (15 garage, 16 gas station,
  // 17 diner).
  void StartCruise(int startSegment, int destinationPicture);
  bool IsAtDestination() const;
  // -1, 0 or +1: the side of the destination marker in the next three segments.
  int GetDestinationSide() const;
  // Decides the result once: 1 won, 2 lost.
  void CheckRaceEnd();
  int GetRaceResult() const { return raceResult; }
  void ClearRaceResult() { raceResult = 0; }
  hmrace::RaceEndContext MakeRaceEndContext() const;
  int GetElapsedTime() const { return tickCount * 10 / 6; }
  int GetLosingMargin() const;
  int GetAverageSpeed() const { return tickCount < 1 ? 0 : speedSum / tickCount; }
  int GetProgressPercent() const;
  int GetSignPicture() const { return signPicture; }
  bool IsCruising() const { return cruising; }

  // --- The opponent's pictures ---

  // Chooses and builds the picture set of the career's current opponent.
  void SetupOpponentCar();
  // Builds the pictures for the current kind, family, first-game flag and art source.
  void BuildOpponentSprites();
  bool UsesHm2DosOpponentArt() const;
  // The picture of the current opponent (or police car) for view state 0..12; null when not built.
  Bitmap* GetOpponentCarSprite(int view);
  // The police car replaces the opponent's pictures (the opponent's are kept for the next set-up).
  void ShowPoliceCar();
  bool IsOpponentPresent() const { return opponentPresent; }
  int GetOpponentKind() const { return opponentKind; }
  int GetOpponentFamily() const { return opponentFamily; }
  bool UsesFirstGameSprites() const { return useFirstGameSprites; }
  int GetDosCarSet() const { return dosCarSet; }
  Bitmap* GetRotatedSprite(int view, int column) {
    return &rotatedSprites[hmrace::Clamp(view, 0, 12)][hmrace::Clamp(column, 0, 6)];
  }
  int GetRotatedOffsetX(int view, int column) const { return rotatedOffsetX[view][column]; }
  int GetRotatedOffsetY(int view, int column) const { return rotatedOffsetY[view][column]; }
  Bitmap& DosOpponentSpriteRef(int slot) { return dosOpponentSprites[hmrace::Clamp(slot, 0, 12)]; }
  Bitmap& DosCopSpriteRef(int slot) { return dosCopSprites[hmrace::Clamp(slot, 0, 12)]; }
  Bitmap& OpponentSpriteRef(int kind, int view) {
    return opponentSprites[hmrace::Clamp(kind, 0, 6)][hmrace::Clamp(view, 0, 12)];
  }
  Bitmap& CopSpriteRef(int view) { return copSprites[hmrace::Clamp(view, 0, 12)]; }
  Bitmap& RotatedSpriteRef(int view, int column) { return *GetRotatedSprite(view, column); }
  void SetOpponentPresent(bool on) { opponentPresent = on; }

  // --- Tables ---

  // The roadside table of a game (0 or 1) and its pictures; nothing with DOS pictures, when that
  // game's table is already loaded, or when the table cannot be read (the previous one stays).
  void LoadRoadsideSprites(int game);
  // The cached picture of the second game's picture library; null when the second game is not
  // loaded or lacks it.
  Bitmap* GetHm2LibPicture(int id);

  // --- Accessors ---

  // Never replaced during the object's life; null only when it could not be made.
  SDL_Surface* GetViewSurface() const { return viewSurface.get(); }
  float GetPlayerSpeed() const { return race.PlayerCar().speed; }
  int16_t GetPlayerGear() const { return race.PlayerCar().gear; }
  // The sideways swing, negative to the left.
  int16_t GetPlayerSteering() const { return race.PlayerCar().yaw; }
  bool IsAutomatic() const { return raceSetUp ? race.PlayerPerformance().automatic : playerAutomatic; }
  int GetGearCount() const { return race.PlayerPerformance().gearCount; }
  bool IsDriveEngaged() const { return race.PlayerCar().driveEngaged; }
  bool HasCrashed() const { return crashed; }
  // A crash flag ended the race with the player at 60 mph or more.
  bool HasCrashedAtSpeed() const;
  // SetDragRace then SetupRace; the course is built procedurally, so there is no track image.
  void SwitchTrack(bool drag);
  // Chooses the course kind of the next set-up; nothing is rebuilt now.
  void SetDragRace(bool drag) { dragRace = drag ? 1 : 0; }
  bool IsDragRace() const { return dragRace == 1; }
  void SetAqueductRace(bool on) { aqueductRace = on; }
  bool& AqueductRaceRef() { return aqueductRace; }
  int& AqueductCamHeightRef() { return aqueductCamHeight; }
  int GetViewFarRow() const { return viewFarRow; }
  bool IsFlybyActive() const { return flybyActive; }
  bool& InvulnerableRef() { return invulnerable; }
  bool IsPlayerBusted() const { return (race.PlayerCar().endFlags & hmrace::EndFlag::Busted) != 0; }
  int GetCopFine() const { return race.GetCopFine(); }
  int GetPlayerEngineStress() const { return race.PlayerCar().engineStress; }
  int GetPlayerTransmissionStress() const { return race.PlayerCar().transmissionStress; }
  int GetPlayerSegment() const { return race.PlayerCar().segment; }

  // --- The frame ---

  // One frame of dt seconds (negative counts as 0): the engine loop, the controls, at most one tick
  // of the simulation, its sounds, the race end test, then the view with its HUD text.
  void Update(float dt);
  // Where the controls come from; by default SDL's keyboard state and the game controller.
  void SetInputProvider(std::function<RaceInput()> provider) { inputProvider_ = std::move(provider); }
  // Draws the view of this frame into the surface: the car states, the clear, the projected rows,
  // then the Aqueduct, or the first game's DOS backdrop, the road with its ground and sky, the
  // skyline, the second game's terrain, the town blocks and the roadside objects; the opponent's car,
  // the start light, the rear-view mirror and its copy in the door-mirror glass. A missing surface
  // skips the frame (logged once); one that cannot be locked skips it too.
  bool DrawRaceView();
  float GetTickAccumulator() const { return tickAccumulator; }
  int GetTickCount() const { return tickCount; }

  // --- HUD text and gauges ---

  // The gear on the race HUD's bar and, while staging, the prompt over the view; nothing while
  // cruising.
  void DrawHudText();
  // The HUD's words over the view (the staging prompt, the fly-by lines) on the renderer's current
  // target. The view is drawn after the frame's update, so the driving scene shows them after it.
  void DrawHudOverView();
  HUD* GetHud() { return hud.get(); }
  // The needles on the renderer's current target; nothing for a null renderer or missing tables.
  void DrawTachometer(SDL_Renderer* renderer);
  void DrawSpeedometer(SDL_Renderer* renderer);
  void DrawNeedleLine(SDL_Renderer* renderer, int originX, int originY, int value);
  void DrawHm2Needle(SDL_Renderer* renderer, int gauge, int value);
  void DrawDosNeedle(SDL_Renderer* renderer, int originX, int value);
  void DrawHm2DosNeedle(SDL_Renderer* renderer, bool tachometer);
  // The line the second game's DOS needle takes; false without the tables.
  bool Hm2DosNeedleLine(bool tachometer, GaugeLine& out) const;

  // --- Rear-view mirror (mirror rows are screen rows 22..43; columns are surface columns) ---

  void DrawMirrorView();
  void DrawHm2MirrorView();
  void CopyMirrorToGlass();
  void DrawMirrorSpan(int x0, int x1, int row, uint32_t colour);
  void FillMirrorRect(int x0, int x1, int row0, int row1, uint32_t colour);
  void BlitMirrorSprite(Bitmap* picture, const SpriteRect& source, int x, int y);
  void DrawMirrorRoadsideObject(int kind, int x, int bottomRow, int distance);
  void DrawMirrorScaledPicture(Bitmap* picture, int x, int y, int distance);

  // --- Fly-by camera and race inspector (debug mode only) ---

  void SetDebugMode(bool on);
  // F9: false without debug mode.
  bool ToggleFlyby();
  void ApplyFlybyCamera();
  void StepFlyby(int eighths);
  void JumpFlyby(int segments);
  void UpdateFlybyKeyRepeat(float dt);
  // A key while flying; true when handled. ctrl: either Ctrl key is down.
  bool HandleFlybyKey(SDL_Keycode key, bool ctrl = false);
  std::vector<std::string> BuildRoadInspectorLines(int farRow) const;
  void DrawFlybyOverlay(int farRow);
  std::vector<DebugRow> BuildRaceInspectorPanel(int farRow) const;
  std::vector<DebugRow> BuildOpponentPanel() const;
  std::vector<std::pair<std::string, bool>> BuildOpponentIndicators() const;
  // Writes the view as roadfly/<kind>_seg<S>_acc<E>_var<V>[_n].png below the working directory.
  bool SaveRoadViewPng(std::string* savedPath = nullptr);
  int GetFlybySegment() const { return flybySegment; }
  int GetFlybyEighths() const { return flybyEighths; }
  int GetFlybyLateral() const { return flybyLateral; }
  int GetFlybyHeading() const { return flybyHeading; }
  bool IsDebugMode() const { return debugMode; }

  // --- Raster primitives; all draw into the view surface and are cut silently ---

  // One pixel of s in its own format, no blending; nothing outside s or below clipRow.
  void PutPixel(SDL_Surface* s, int x, int y, uint32_t colour);
  // A rectangle of the picture (srcW or srcH <= 0: the whole width or height) with its top-left corner
  // at (x, y), or ending just left of column x (anchorRight) and just above row y (anchorBottom).
  // Pixels with alpha 0 are skipped, others stored with their alpha.
  void BlitSprite(Bitmap* picture, int x, int y, bool anchorRight, bool anchorBottom, int srcX, int srcY,
                  int srcW, int srcH);
  // Null clip: columns 0..319, rows 4..85.
  void FillPolygon(const int* xs, const int* ys, int n, uint32_t colour, const SDL_Rect* clip = nullptr);
  void DrawLine(const int line[4], uint32_t colour, const SDL_Rect& clip);
  // Opaque black everywhere.
  void ClearView();
  // Entry index of the second game's picture palette (picture 274) as a colour word; fallback outside
  // the palette. The palette is fetched on the frame's first look-up and kept for the frame.
  uint32_t Hm2PaletteColor(int index, uint32_t fallback);
  // Fetches that palette now.
  void FetchFramePalette();

  // --- Road row projection ---

  // The view states of the two cars: the simulation's, slid off after a crash or drawn between the
  // last two ticks with smooth racing.
  void InterpolateCarStates();
  // Fills the 15 rows ahead of viewPlayer; returns the far row.
  int ProjectRoadRows();
  int ProjectX(const hmrace::CarState& viewer, int depth, int curve, int lateral) const;
  int ProjectY(int depth, int elevation, int height) const;
  // The second game's road race (not the Aqueduct).
  bool IsHm2RoadRace() const;
  const RowProjection& GetRow(int i) const { return rows[hmrace::Clamp(i, 0, hmrace::kProjectedRows - 1)]; }
  const hmrace::CarState& GetViewPlayer() const { return viewPlayer; }

  // --- Road surface, sky and skyline ---

  // onlyRow < 0: ground, road bands up to farRow, the foreground and the sky (the second game's road
  // race: its sky only). onlyRow >= 0: the band between rows onlyRow and onlyRow + 1 (for 0 also the
  // road below row 0).
  void DrawRoadSurface(int farRow, int onlyRow);
  // The centre line's or the wide line's colour for a segment's flags.
  uint32_t RoadMarkColor(uint16_t flags) const;
  void DrawHm2Sky();
  void DrawSkyline(int horizonRow);
  void DrawHorizonPicture(int horizonRow);

  // --- Roadside pass ---

  // Walks the rows far to near: the roadside pictures, hazards, rock piles and arches, or the DOS
  // shapes; in the second game's road race also the road bands, banks, bridges and drop walls; the
  // grudge run's start tree.
  void DrawRoadsideObjects(int farRow);
  void DrawArch(const RowProjection& row, uint16_t flags, int sizeIndex);
  // The DOS row passes of the main view (rows 1..10).
  void DrawFirstGameRowObjects(int row);
  void DrawRowObjects(int row);
  // The DOS shapes of one mirror band (1..7) of the first and the second game, in the mirror strip.
  void DrawDosMirrorRowObjects(int band, int leftEdge, int rightEdge, int leftOuter, int rightOuter,
                               int groundY, int archTop, uint16_t L, uint16_t R, uint16_t f);
  void DrawHm2DosMirrorRowObjects(int band, const MirrorBandRef& row, uint16_t L, uint16_t R, uint16_t f);

  // --- DOS roadside shapes and scaled DOS pictures ---

  void LoadDosShapes();
  void DrawPictureRegion(Bitmap* picture, SDL_Rect source, int x, int y);
  void DrawShapeSpan(int x0, int x1, int y, int colourIndex, const SDL_Rect& clip);
  void DrawShape(int kind, int x, int y, int size, int facing, const SDL_Rect& clip);
  void DrawShapeAtRow(int kind, int x, int y, int row, int facing, const SDL_Rect& clip);
  // anchor 1: the picture ends at x; 0: centred on (x, y); any other: starts at x.
  void DrawScaledDosPicture(int pictureId, int x, int y, int row, int anchor, const SDL_Rect& clip);
  void DrawDosOverhead(int left, int right, int top, int bottom, int row, int thickness, uint16_t flags,
                       bool city, const SDL_Rect& clip);
  void DrawDosRockPile(int x, int y, int distance, int direction, const SDL_Rect& clip);
  Bitmap* GetDosPicture(int pictureId);
  uint32_t SceneryRaceMask() const;
  const std::vector<DosShape>& GetDosShapes() const { return dosShapes; }
  std::vector<DosShape>& DosShapesRef() { return dosShapes; }
  std::vector<DosShapeGrid>& DosHazardShapesRef() { return dosHazardShapes; }

  // --- DOS opponent sets and the first game's DOS backdrop ---

  void LoadDosOpponentSprites(bool firstGameCars);
  void LoadHm2DataOpponentSprites();
  void DrawBackdrop();

  // --- The opponent in the road view and the Aqueduct ---

  void DrawOpponentCar(int farRow);
  void DrawAqueductView();
  hmrace::RotationFrame DrawAqueductChannel(const hmrace::AqueductRow* rows, int rowCount,
                                            const uint16_t* channel, int base, const SDL_Rect& clip,
                                            bool mainView);
  void DrawAqueductShape(const hmrace::AqueductShapePlacement& placement, const SDL_Rect& clip, bool mirror);
  void DrawAqueductOpponent(int view);
  void DrawAqueductMirror();
  uint32_t AqueductColor(int index, uint32_t fallback);
  uint32_t AqueductDosColor(int index, bool mirror) const;
  const uint16_t* GetAqueductChannel() const { return aqueductChannel; }

  // --- Second game's road-race terrain, between rows row - 1 and row (1..14) ---

  void DrawHm2HillSides(int row, bool hillAhead);
  void DrawHm2Bridge(int row);
  void DrawHm2DropWall(int row);

  // --- Start lights and start trees ---

  void DrawStartLight();
  void DrawHm2StartPanel();
  // -1 none, 0 stage, 1 amber, 2 green.
  int StartTreeLamp(int column) const;
  void DrawGrudgeStartTree(int row);
  void DrawMirrorStartTree(int mirrorRow, int x, int y, bool inMirror, const SDL_Rect& clip);

  // --- Town blocks ---

  void DrawTownBlocks(int farRow);

  // --- Colours of the road picture: the DOS road palette's entry while DOS pictures are shown ---

  uint32_t DosRoadColor(uint32_t defaultColour, int paletteIndex) const;
  uint32_t GrassColor() const;
  uint32_t RoadColor() const;
  uint32_t PavementColor() const;
  uint32_t TownBlockColor() const;
  uint32_t TownBlockDarkColor() const;
  uint32_t TownBlockLightColor() const;
  // Units the second game's view drops while the car slides off after a crash.
  int CrashDrop() const;

  // --- Seams for tools and tests ---

  // The course planes and the race record as the set-up left them; a tool places the cars itself.
  uint16_t* GetTrackPlanes() { return trackPlanes; }
  hmrace::RaceState& GetRaceState() { return race; }
  void SetCruising(bool on) { cruising = on; }
  int GetHm2DialSet() const { return hm2DialSet; }
  const std::vector<NeedleLine>& GetNeedleLines() const { return needleLines; }
  const hmrace::Hm2Gauges& GetHm2Gauges() const { return hm2Gauges; }
  int GetRoadsideCount() const { return roadsideCount; }
  int GetRoadsideId(int kind) const;
  int GetStartPanelScroll() const { return startPanelScroll; }
  int GetStartTreeSegment() const { return startTreeSegment; }
  void SetStartLightFade(int rows) { startLightFade = rows; }
  void SetCrashSlideTicks(int ticks) { crashSlideTicks = ticks; }
  bool IsHillAhead() const { return hillAhead; }
  // The scenery pictures the constructor copied from the game; a test puts its own in.
  Bitmap& SkylinePictureRef() { return skylinePicture; }
  Bitmap& HorizonPictureRef() { return horizonPicture; }
  Bitmap& StartLightPictureRef() { return startLightPicture; }
  // A roadside picture kind with its rectangle at each distance, as a loaded table would give them;
  // count is the number of kinds the table holds.
  void SetRoadsidePicture(int kind, const Bitmap& picture, const SpriteRect (&rects)[kRoadsideDistances],
                          int count);
  // Every later set-up seeds the race with this instead of the game clock's milliseconds, so a tool or
  // test gets the same race each run.
  void FixRaceSeed(uint32_t seed) {
    fixedRaceSeed_ = seed;
    haveFixedRaceSeed_ = true;
  }
  // Frees the view surface, as when it could not be made.
  void FreeViewSurface();

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };

  // Reads the tables and scenery pictures of the loaded game; once, by the constructor.
  void LoadTables();
  // hm2DialSet from the current car's dashboard, when there is a current car.
  void RefreshDialSet();
  // The physics input of a car (none: the defaults, automatic by playerAutomatic), capped at 130 mph
  // for the player and 100 otherwise.
  hmrace::CarParams MakeCarParams(const Car* car, bool isPlayer) const;
  int Game() const;
  ArtSource Art() const;
  // Either game's DOS pictures are shown.
  bool DosArt() const { return Art() != ART_AMIGA; }
  // The canvas of the view surface with this frame's clipRow.
  hmrace::RaceCanvas& View();
  Bitmap* ScenePicture(int firstGameId, int secondGameId);
  // Step 7 of the road bands: verges and flat grass of the second game's road race.
  void DrawHm2Verges(int y, int o1, int o2, int lo, int hi, uint16_t flags, int r, uint32_t verge,
                     uint32_t grass);
  // The centre line or the wide line of one screen row of road L..H.
  void DrawRoadMarks(int y, int L, int H, int xc, uint16_t flags);
  // One Amiga roadside picture of kind at row r on a side (-1 left, +1 right, 0 centred).
  void DrawRoadsidePicture(int kind, int r, int side);
  void DrawDestinationSign(int r, int side);
  // An Amiga hazard picture h standing on row y, centred at x, at the size of sizeRow.
  void DrawHazardAt(int h, int x, int y, int sizeRow);
  void DrawRockPile(int r, int x, int dir);
  void DrawStripedPosts(int r);
  // Carries out the DOS calls of one row.
  void DrawDosCalls(const hmrace::RoadsideCall* calls, int n, const SDL_Rect& clip);
  // The first-game picture of the opponent's kind through the recolouring of its paint.
  std::unique_ptr<Bitmap> MakeRecolouredLibPicture(int id);
  void BuildHm2LibOpponentSprites();
  void BuildRotatedSprites(bool fromDosSet);
  // The driver record of the current opponent, else of the racer who challenged last; null for none.
  const HmDriverData* ChallengerDriver() const;
  // The opponent of the career now, or null.
  std::shared_ptr<Opponent> CurrentOpponent() const;
  // A wall of the town between two columns, each with its top and bottom row.
  void DrawTownWall(int x1, int top1, int bottom1, int x2, int top2, int bottom2, uint32_t colour);
  // Picture rows r0.. of a picture at view rows r0 + offset.. (rows > 3 and < rowLimit), two copies
  // side by side scrolled left by scroll columns; alpha 0 skipped.
  void DrawScrolledPicture(Bitmap& picture, int scroll, int offset, int firstRow, int rowLimit);
  // The bridge's red gate at a row pair's edge columns.
  void DrawBridgeGate(int x1, int x2, int top, int bottom, int thickness, uint32_t red);
  uint16_t Plane(hmrace::TrackPlane plane, int segment) const;
  // The mirror's rows: truncating projections (the second game's) or rounding ones, the eighths
  // counted only below smoothRows, the second game's edges, the road race's wide near curve.
  void ProjectMirrorRows(MirrorRow* out, int count, bool truncating, int smoothRows, bool hm2Edges,
                         bool hm2RoadRow0, int shoulder, int eye);
  void FillMirrorBand(const MirrorRow& far, const MirrorRow& near, const MirrorBandFill& fill);
  // The opponent behind the player, in the band it stands in.
  void DrawMirrorOpponent(const MirrorRow* rows, int band, bool truncating, int curveBias, int eye);
  void CarryOutMirrorCalls(const hmrace::RoadsideCall* calls, int n);
  // An overhead frame of a band with its banner; cityBanner is the town's.
  void DrawMirrorArch(const MirrorRow& row, uint16_t flags, int band, uint32_t colour, Bitmap* cityBanner);
  // The second game's DOS scenery of one mirror band.
  void DrawHm2DosTownBlock(const MirrorRow& far, const MirrorRow& near, int segment, bool left);
  void DrawHm2DosSlope(const MirrorRow* rows, int band, int side, int base);
  void DrawHm2DosStructures(const MirrorRow* rows, int band, int segment, int base);
  void DrawGrudgeBarrier(const MirrorRow& far, const MirrorRow& near, int band, int base);

  // The members, each with its default; the Parts that build on the race object read and write them.
  std::unique_ptr<HUD> hud;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> viewSurface;
  SoundService* audio = nullptr;
  bool engineLoopPlaying = false;
  int dragRace = 0;
  int bet = 0;
  bool pinkSlip = false;
  bool playerAutomatic = false;
  bool raceSetUp = false;
  bool crashed = false;
  bool endHandled = false;
  int crashSlideTicks = 0;
  float tickAccumulator = 0;
  bool shiftHeld = false;
  bool shiftPending = false;
  int tickCount = 0;
  bool cruising = false;
  Bitmap destinationPicture;
  const SpriteAnimationInfo* destinationAnim = nullptr;
  int speedSum = 0;
  int screechCooldown = 0;
  int sirenCooldown = 0;
  uint16_t trackPlanes[hmrace::kTrackPlaneValues] = {};
  int trackVariant = 0;
  hmrace::RaceState race;
  hmrace::CarState prevPlayer;
  hmrace::CarState prevOpponent;
  hmrace::CarState viewPlayer;
  hmrace::CarState viewOpponent;
  bool havePrevStates = false;
  RowProjection rows[hmrace::kProjectedRows];
  int skylineRow = -1;
  Bitmap roadsidePictures[kRoadsideKinds];
  const SpriteAnimationInfo* roadsideAnims[kRoadsideKinds] = {};
  SpriteRect roadsideRects[kRoadsideKinds][kRoadsideDistances] = {};
  int roadsideIds[kRoadsideKinds] = {};
  int roadsideCount = 0;
  int roadsideGame = 0;
  Bitmap skylinePicture;
  Bitmap horizonPicture;
  Bitmap startLightPicture;
  int startLightFade = 32;
  int startPanelScroll = 0;
  int startTreeSegment = -1;
  Bitmap mirrorPicture;
  Bitmap startFinishBanner;
  Bitmap arch8000Banner;
  Bitmap arch4000Banner;
  Bitmap opponentSprites[7][13];
  bool opponentPresent = false;
  int opponentKind = 0;
  int savedOpponentKind = -1;
  Bitmap rotatedSprites[13][7];
  int8_t rotatedOffsetX[13][7] = {};
  int8_t rotatedOffsetY[13][7] = {};
  Bitmap copSprites[13];
  int opponentFamily = 0;
  bool useFirstGameSprites = false;
  bool savedUseFirstGameSprites = false;
  int opponentPaint = 0;
  int raceResult = 0;
  bool debugMode = false;
  bool invulnerable = false;
  bool flybyActive = false;
  bool flybyShowOpponent = false;
  int flybySegment = 200;
  int16_t flybyEighths = 0;
  int16_t flybyHeading = 0;
  int16_t flybyLateral = 2560;
  bool flybySavedOpponentPresent = false;
  int viewFarRow = -1;
  std::vector<NeedleLine> needleLines;
  hmrace::Hm2Gauges hm2Gauges;
  int hm2DialSet = 2;
  std::vector<uint8_t> dosGaugeTable;
  std::vector<uint8_t> dosGaugeTable2;
  std::vector<uint8_t> dosSineTable;
  std::vector<DosShape> dosShapes;
  int signPicture = 258;
  Bitmap dosOpponentSprites[13];
  Bitmap dosCopSprites[13];
  int dosCarSet = 2;
  std::map<int, std::unique_ptr<Bitmap>> dosPictures;
  int dropStartSegment = 0;
  int clipRow = INT_MAX;
  int dropStartRow = 0;
  bool hillAhead = false;
  Bitmap hazardPictures[3];
  uint16_t aqueductChannel[hmrace::kAqueductChannelEntries] = {};
  hmrace::AqueductView aqueductView;
  hmrace::RotationFrame aqueductFrame;
  int aqueductHeading = 0;
  uint8_t aqueductWallColour[4] = {153, 153, 153, 255};
  std::vector<DosShapeGrid> dosHazardShapes;
  bool aqueductRace = false;
  bool cruiseSetup = false;
  bool builtAqueduct = false;
  int aqueductCamHeight = 1900;

  // What the race works with, and the view surface's pixels while it exists.
  SceneContext context_;
  hmrace::RaceCanvas canvas_;
  std::function<RaceInput()> inputProvider_;
  float flybyRepeatTimer_ = 0;
  // The second game's executable palettes, read on the first build of its library opponent.
  std::vector<std::vector<uint16_t>> hm2ExePalettes_;
  bool hm2ExePalettesRead_ = false;
  // The second game's picture palette as fetched for this frame.
  std::array<uint16_t, 64> framePalette_{};
  int framePaletteSize_ = 0;
  bool framePaletteFetched_ = false;
  bool loggedNoSurface_ = false;
  uint32_t fixedRaceSeed_ = 0;
  bool haveFixedRaceSeed_ = false;
};

// The simulation's race kind of a set-up: the drag strip (also cruising), else the road race of the
// game.
int RaceKindFor(int dragRace, int game);
