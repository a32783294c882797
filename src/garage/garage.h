#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "career/part.h"
#include "core/car_scene.h"
#include "garage/bay/bay_layout.h"
#include "garage/spare_part_names.h"
#include "ui/dialog.h"

class AnimatedBitmap;
class Bitmap;
class Bubble;
class Buyer;
struct BuyerResponse;
class Car;
struct UnderCarSlot;
struct Hm2BayLayout;
struct Hm2BayParts;
class CarBitmap;
class EngineBay;
class ListDialog;
class NumberEntryDialog;

// The garage: the hub of the career. The player's current car drives in and stands under the sign
// with its model name; every clickable spot of the picture is a zone whose action checks the car,
// the fuel, the money and the day first and refuses with one of the garage's bubbles.
class Garage : public CarScene {
 public:
  // Bubble indices, each shown by the refusal or event named.
  enum GarageBubble {
    BUBBLE_DRINK = 0,
    BUBBLE_NO_SPARES = 1,
    BUBBLE_NO_SPARE_TIRES = 2,
    BUBBLE_PAINT_NO_MONEY = 3,
    BUBBLE_JOB_NO_MONEY = 4,
    BUBBLE_CANNOT_CHOP = 5,
    BUBBLE_CANNOT_STRIP = 6,
    BUBBLE_NO_CAR = 7,
    BUBBLE_TRANSMISSION_STILL_IN = 8,
    BUBBLE_NO_SPARE_ENGINE = 9,
    BUBBLE_NO_SPARE_MANIFOLD = 10,
    BUBBLE_NO_SPARE_CARBURETOR = 11,
    BUBBLE_DOES_NOT_FIT = 12,
    BUBBLE_CANNOT_DRIVE = 13,
    BUBBLE_SPARE_SALE = 14,
    BUBBLE_OUT_OF_DOUGH = 15,
    BUBBLE_LOW_FUEL = 16,
    BUBBLE_TANK_FULL = 17,
    BUBBLE_NO_MONEY_FOR_GAS = 18,
    BUBBLE_NOT_GRUDGE_NIGHT = 19,
    BUBBLE_NO_ENTRY_FEE = 20,
    BUBBLE_NO_UNDER_CAR_SPARE = 21,
    kBubbleCount = 22,
  };

  // The decal code of a car without a sticker, and of one with a custom sticker.
  static constexpr int kNoSticker = 17;
  static constexpr int kCustomSticker = 18;

  // Game-clock ticks a trip out of the garage costs when leaving, and again on the return.
  static constexpr int kTravelTicks = 300;

  Garage();
  ~Garage() override;

  using CarScene::Init;
  // CarScene::Init, then the zones of the game's layout with their actions, the bubbles and the sign.
  void Init(bool debug) override;
  void OnFadeDone() override;
  void OnSceneEnter() override;
  void OnSceneLeave() override;
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  void OnCarAnimationComplete() override;
  void StartAnimateCar(const std::shared_ptr<Car>& car, const DriverProfile* driver, int mode) override;
  // The park position of the current car's model in the garage; {0, 0} without a car.
  std::pair<int, int> GetCarParkPosition() override;

  // Rewrites the sign with the current car's model name (at most 49 characters).
  void UpdateSign();
  // One drawn view per car, made on first use and kept until the car is no longer owned.
  using CarScene::GetCarBitmap;
  CarBitmap* GetCarBitmap(const std::shared_ptr<Car>& car);
  // Drops the views of cars the player no longer owns.
  void PruneCarBitmaps();
  // Adds the ticks of leaving now and keeps as many for the return.
  void SpendTravelTime();
  // Puts the car view at the car position and the five car zones on its click boxes.
  void PlaceCarZones();
  // Zone actions run only once the fade-in and every car animation have ended.
  bool CanStartAction();

  // "Your cars", with the owned cars' names and no swatches yet.
  void InitCarListDialog();
  // The car list: every owned car by model name, with a swatch of its paint.
  void OpenCarList();
  // The list's buttons: 0 switch to the selected car, 1 sell it, 2 close.
  void OnCarListButton(int id);
  // A row activated: the car drives in, the parked one backs out first.
  void ListDialog(int index);
  // Frees the swatches and takes them off the list's rows first.
  void FreeCarListSwatches();

  // The game menu: save, load, new game, options, quit, close.
  void InitGameMenuDialog();
  void OnGameMenuButton(int id);
  // The options: race speed and the video, sound, key-bindings and settings pages.
  void InitOptionsDialog();
  void OnOptionsButton(int id);
  // Window scale list, full screen and 4:3 correction; each change is applied and saved at once.
  void InitVideoDialog();
  // Hides the page and shows a freshly built options dialog.
  void ReturnToOptions(Dialog* from);
  void ShowKeyBindingsDialog();
  void ShowSettingsDialog();
  // Volumes and the music, engine and effects sources; nothing without a sound facade.
  void InitSoundDialog();
  void OnSoundButton(int id, const std::vector<int>& musicSources);
  // A small player of the current music source; nothing without music.
  void ShowRadioDialog();
  void OnRadioButton(int id);

  Dialog* GetGameMenuDialog() const { return gameMenuDialog.get(); }
  Dialog* GetOptionsDialog() const { return optionsDialog.get(); }
  Dialog* GetSoundDialog() const { return soundDialog.get(); }
  Dialog* GetRadioDialog() const { return radioDialog.get(); }
  class ListDialog* GetVideoDialog() const {
    return videoDialog.get();
  }
  class ListDialog* GetCarListDialog() const {
    return carListDialog.get();
  }
  const std::vector<std::shared_ptr<Car>>& GetCarListCars() const { return carListCars; }

  // Body work: the pay-and-apply box with the title and price; job runs once the money is taken.
  void ShowModificationDialog(const char* title, int price, std::function<void()> job,
                              std::unique_ptr<Dialog, DialogDeleter>& slot);
  // Paint: the can steps through the paints (13, or 6 with DOS data); "Go ahead" pays and repaints.
  void NextPaintColor();
  void PreviousPaintColor();
  void ApplyPaintPreview();
  // Draws the can (Amiga pictures) or the overlay of the can's pixels (DOS pictures) in paintCanColor.
  void RefreshPaintCan();
  // Reads the stickers folder of the game data again: at most 16 PNG files, each at most 72x25.
  void LoadCustomStickers();
  // Selling a car: the price entry for the buyer, who is created with the car's list price.
  void StartSellCar(const std::shared_ptr<Car>& car);
  // Selling: the buyer's answers, the sale itself and the end of it; a spare row sold at resale price.
  void HandleBuyerResponse(const BuyerResponse& response);
  void ShowCounterOfferDialog(int offer);
  void CompleteCarSale(int amount);
  void EndSelling();
  void ShowBuyerBubble(int code);
  void SellSparePart(int index);

  Dialog* GetBumperDialog(bool front) const { return (front ? frontBumperDialog : rearBumperDialog).get(); }
  Dialog* GetRoofDialog() const { return roofDialog.get(); }
  Dialog* GetPaintDialog() const { return paintDialog.get(); }
  Dialog* GetStickerDialog() const { return stickerDialog.get(); }
  Dialog* GetCarInfoDialog() const { return carInfoDialog.get(); }
  Dialog* GetCalendarDialog() const { return calendarDialog.get(); }
  NumberEntryDialog* GetPriceEntryDialog() const;
  Dialog* GetCounterOfferDialog() const { return counterOfferDialog.get(); }
  Dialog* GetSpareSaleDialog() const { return spareSaleDialog.get(); }
  const Buyer* GetBuyer() const { return buyer.get(); }
  int GetPaintCanColor() const { return paintCanColor; }
  const Bitmap* GetPaintCan() const { return paintCan.get(); }
  int GetStickerPage() const { return stickerPage; }
  // The file names of the loaded custom stickers, in list order.
  const std::vector<std::string>& GetCustomStickerNames() const { return customStickerNames; }
  bool IsSparePartsPending() const { return sparePartsPending; }

  // The garage's message bubble, made on first use.
  void ShowBubble(const std::string& text);
  void SetDialog(Dialog* d) override;

  // --- The first game's engine bay: the EngineBay draws it; the work on the parts is the garage's ---
  enum BayPartState {
    BAY_PART_FITTED = 0,
    BAY_PART_UNSCREWING = 1,
    BAY_PART_OUT = 2,
    BAY_PART_LOWERING = 3,
    BAY_PART_SCREWING_IN = 4,
  };
  // Null in the second game.
  EngineBay* GetEngineBay() const { return engineBay.get(); }
  // Every left click on a zone of the bay's overview.
  void OnBayZoneClicked(Zone& zone);
  // The bay's Parts button: the picker of the first place that is empty.
  void ShowBayPartsPicker();
  // The current car's parts, with the spares being lowered or screwed on in their places.
  BayParts GetBayParts();
  // Lower a copy of a chosen spare into its place; the spare leaves its list when it is fitted.
  void InstallEngine(const EnginePart& engine);
  void InstallManifold(const Part& manifold);
  // Slots outside 0..2 are ignored.
  void InstallCarburetor(int slot, const Part& carburetor);
  void UpdateEngineBay(double dt);
  // After a car change, a fade-in or a fitting: the bay follows the current car. Work begun on another
  // car is dropped.
  void RefreshEngineBay();
  void UpdateBayScrews();
  // The work sound: a part set in place, or a screw turned.
  void PlayMountSound(bool mounted);
  int GetBayPartState(int part) const { return part >= 0 && part < kBayPartCount ? bayPartState[part] : -1; }
  int GetBayScrewState(int screw) const {
    return screw >= 0 && screw < kBayScrewCount ? bayScrewState[screw] : -1;
  }
  bool IsBayWireAttached() const { return bayWireAttached; }
  bool IsBayPartRejected(int part) const {
    return part >= 0 && part < kBayPartCount && bayPartRejected[part];
  }

  // --- Spare parts and tires ---
  // One row of the list of every spare part.
  struct SpareRef {
    int category;
    // In its category's list.
    int index;
    std::string label;
    int cost;
    int wear;
  };
  // Engines, transmissions, manifolds, carburettors, tires, exhausts, mufflers, differentials.
  std::vector<SpareRef> CollectSpareParts();
  // "Spare parts" (sell a row, close) and "Spare tires" (switch the chosen set with the car's);
  // nothing opens for an empty list.
  void ShowSparePartsDialog();
  void ShowTireDialog();
  class ListDialog* GetSparePartsDialog() const {
    return sparePartsDialog.get();
  }
  class ListDialog* GetTireDialog() const {
    return tireDialog.get();
  }
  // The new set goes on the car at the end of the change; nothing starts without a car view.
  void StartTireChange(const Part& tires);
  void UpdateTireChange(double dt);
  int GetTireChangePhase() const { return tireChangePhase; }
  int GetCarLift() const { return carLift; }
  float GetJackY() const { return jackY; }

  // --- The transmission view of both games ---
  enum TransmissionViewState {
    TRANSMISSION_FITTED = 0,
    TRANSMISSION_UNSCREWING = 1,
    TRANSMISSION_OUT = 2,
    TRANSMISSION_MOVING_IN = 3,
    TRANSMISSION_SCREWING_IN = 4,
    TRANSMISSION_REFUSED = 5,
  };
  // Builds the view anew and shows it; nothing without a car.
  void ShowTransmissionInstallDialog();
  // A copy of a chosen spare moves in; the spare leaves its list when it is fitted.
  void StartTransmissionInstall(const Part& spare);
  void UpdateTransmissionInstall(double dt);
  Dialog* TransmissionViewDialog() const { return transmissionView.get(); }
  int GetTransmissionViewState() const { return transmissionViewState; }
  int GetTransmissionScrewState(int screw) const {
    return screw == 0 || screw == 1 ? transmissionScrewState[screw] : -1;
  }
  void OnTransmissionScrewClicked(int screw);

  // --- The spare-part pickers: the transmission view's and the bay's ---
  void ShowTransmissionDialog();
  void ShowEngineDialog();
  void ShowManifoldDialog();
  void ShowCarburetorDialog(int slot);
  class ListDialog* GetTransmissionPicker() const {
    return transmissionPicker.get();
  }
  class ListDialog* GetEnginePicker() const {
    return enginePicker.get();
  }
  class ListDialog* GetManifoldPicker() const {
    return manifoldPicker.get();
  }
  class ListDialog* GetCarburetorPicker() const {
    return carburetorPicker.get();
  }

  // --- The second game's bay: part slots 0 engine, 1 manifold, 2..4 carburettor slots 0..2 ---
  enum Hm2PartState {
    HM2_PART_FITTED = 0,
    HM2_PART_COMING_OFF = 1,
    HM2_PART_REMOVED = 2,
    HM2_PART_FITTING = 4
  };
  static constexpr int kHm2SlotCount = 5;
  static constexpr int kHm2ScrewCount = 12;
  // The engine zone's action in the second game; nothing without a car.
  void Hm2BayOpen();
  // Takes the part, screw and wire states over from the current car; a part being fitted stays when
  // the car is the one it is being fitted to.
  void Hm2BaySyncFromCar();
  void OnHm2BayZoneClicked(const std::string& id);
  void Hm2BayScrewClicked(int screw);
  void Hm2BayWireClicked();
  void Hm2BayRemovePart(int slot);
  void Hm2BayFitPart(int slot);
  // The lowest removed slot's spare picker, or game message 23.
  void Hm2BayOpenPartsPicker();
  void Hm2BayShowSpares(int slot);
  // The picker's "Change" on row `row`: a spare that fits stands in its place with its screws out.
  void Hm2BayPickSpare(int slot, int row);
  int Hm2BayFirstScrew(int slot) const;
  int Hm2BayScrewCount(int slot) const;
  int Hm2BayPartOfScrew(int screw) const;
  bool Hm2BayPartsAboveRemoved(int slot) const;
  bool Hm2BayAllScrewsOut(int slot) const;
  bool Hm2BayAllScrewsIn(int slot) const;
  void PlayHm2ScrewSound();
  // Tuning may start with the car drivable, the wire in and every part on.
  bool Hm2BayCanTune() const;
  // The Amiga timing machine's slide, 20 ms a step.
  void Hm2BayAnimateSlide(double dt);
  // The DOS timing scope over the bay dialog, drawn every frame while tuning.
  void Hm2BayRenderTuning();
  void Hm2BayStopTuning();
  bool IsHm2Tuning() const { return hm2Tuning; }
  int GetHm2SlideOffset() const { return hm2SlideOffset; }
  // Composes the bay's dialog from its state (with the DOS pictures Hm2DosBayRebuild).
  void Hm2BayRebuild();
  void Hm2DosBayRebuild();
  int GetHm2PartState(int slot) const { return slot >= 0 && slot < kHm2SlotCount ? hm2PartState[slot] : -1; }
  int GetHm2ScrewState(int screw) const {
    return screw >= 0 && screw < kHm2ScrewCount ? hm2ScrewState[screw] : -1;
  }
  bool IsHm2WireConnected() const { return hm2WireConnected; }
  bool IsHm2BayRebuildPending() const { return hm2BayRebuildPending; }
  Dialog* GetHm2BayDialog() const { return hm2BayDialog.get(); }
  class ListDialog* GetHm2SparesPicker() const {
    return hm2SparesPicker.get();
  }

  // --- The second game's view under the car: 0 closed, 1 sliding out, 2 open, 3 sliding back ---
  void StartUnderCarView();
  // Turns the frame time into 20 ms creeper steps, 55 each way.
  void UpdateUnderCarView(double dt);
  // The creeper at rest beneath the car (false), or on its way over it (true).
  void DrawUnderCarView(bool overCar);
  // False (nothing shown) without a car or the underside picture.
  bool ShowUnderCarDialog();
  void CloseUnderCarView();
  void RefreshUnderCarView();
  void ShowUnderCarPicker(PartCategory category);
  // The picker's row: the muffler off (the remove row), or that spare onto the car.
  void InstallUnderCarPart(int row);
  int GetUnderCarState() const { return underCarState; }
  int GetUnderCarStep() const { return underCarStep; }
  Dialog* GetUnderCarDialog() const { return underCarDialog.get(); }
  class ListDialog* GetUnderCarPicker() const {
    return underCarPicker.get();
  }

  bool IsBubbleVisible(int index) const;
  bool IsOutOfDough() const { return outOfDough; }
  const SDL_Rect& GetSignRect() const { return signRect; }

 private:
  int Game() const;
  bool DosArt() const;
  Career* GetCareer() const { return GetContext().career; }
  std::shared_ptr<Car> CurrentCar() const;
  void ShowBubble(int index);
  void SwitchScene(int id);
  // Looks the zone up and gives it the action; optional zones that the layout lacks get nothing.
  void Attach(const std::string& id, void (Garage::*action)(), bool optional);
  // The full tank of the running game and version, in tenths of a gallon.
  int FullTankTenths() const;

  void OnDrink();
  void OnNewspaper();
  void OnTires();
  void OnPaintJob();
  void OnGasCan();
  void OnCarInfo();
  void OnCalendar();
  void OnMusic();
  void OnStickers();
  void OnSellParts();
  void OnMenu();
  void OnSelectCar();
  void OnGotoDiner();
  void OnGrudgeNight();
  void OnUnderCar();
  void OnRearBumper();
  void OnFrontBumper();
  void OnRoof();
  void OnEngine();
  // Bubble 7 when there is no car or no view of it.
  bool RefuseWithoutCarView();

  // The jobs on the car and its parts.
  void ShowPaintDialog();
  void ShowCarInfoDialog();
  void ShowCalendarDialog();
  void ShowStickerDialog();
  void ShowBumperDialog(bool front);
  void ShowRoofDialog();
  // The paint can's bitmap at its place, coloured with the current car's paint.
  void InitPaintCan();
  // The paint can of the DOS pictures follows the car (second game) or hides (first game) while the
  // paint dialog is closed; then it is drawn.
  void DrawPaintCan();
  void HideBubble(int index);
  // The effect at its own rate and full volume, when the run has sound.
  void PlayEffect(int id);
  // 13 paints, or 6 in the DOS versions.
  int PaintCount() const;
  void OnPaintButton(int id);
  // The sticker's decal code and custom file name on the current car, for $5 and 300 ticks.
  void BuySticker(int decal, const std::string& customName);
  void OnStickerButton(int id, int largestPage);
  void OnStickerZone(const Zone& zone);
  void CloseStickerDialog();
  // The shared frame of the three sale dialogs.
  DialogConfig SaleDialogConfig(const std::string& title, const char* yes, const char* no);
  // The first game's bay, or the second game's.
  void OpenEngineBay();
  void OnTransmission();

  SFont_Font* Font() const;
  // The zone's text in the status bar: the hover callback of every garage dialog.
  void ShowZoneText(Zone& zone);
  // Chooses the car: paint can, then the parked car backs out or the chosen one drives in.
  void SwitchToCar(const std::shared_ptr<Car>& car);
  // Runs the rebuilds the dialogs' callbacks asked for.
  void RunPendingRebuilds();

  using OwnedDialog = std::unique_ptr<Dialog, DialogDeleter>;
  using OwnedListDialog = std::unique_ptr<class ListDialog, DialogDeleter>;

  // The spare lists and the tire change.
  void OnTireButton(int id);
  void LoadJackAnimation();
  void PlayTireSound(int id);
  // The second game's rolling hum and jack strokes.
  void SetTireChangeHum(bool on);
  void PlayJackSound(bool raising, int stroke);
  // A pump stroke of the jack: its sound, frame and the car's lift.
  void PumpJack(bool raising);
  void NextTirePhase();
  void FinishTireChange();
  // What the change draws under the car, over its floor, and after the car.
  void DrawTireChangeUnderCar();
  void FillTireChangeFloor();
  void DrawTireChange();
  SDL_Rect RearWheelRectNow() const;
  SDL_Rect FrontWheelRectNow() const;

  float tireChangeTimer = 0;
  Part newTires;
  // The car the change began on; its old set went to the spare tires.
  std::weak_ptr<Car> tireChangeCar;
  OwnedListDialog tireDialog;
  OwnedListDialog sparePartsDialog;
  std::unique_ptr<AnimatedBitmap> jackAnimation;
  SDL_Rect frontWheelRect{0, 0, 0, 0};
  SDL_Rect rearWheelRect{0, 0, 0, 0};
  float frontWheelX = 0;
  float rearWheelX = 0;
  float frontWheelY = 0;
  float rearWheelY = 0;
  float jackY = 0;
  float jackBaseY = 0;
  int jackFrameCount = 0;
  int lastJackStroke = -1;
  SDL_Rect jackMaskRect{0, 0, 0, 0};
  bool tireHumOn = false;

  // The bay's work.
  void OnBayButton(int id);
  void OnBayScrewClicked(int screw);
  void OnBayWireClicked();
  void OnBayPartClicked(int part);
  void RemoveBayPart(int part);
  void MoveBayPartToSpares(int part);
  void StartBayPartLowering(int part);
  void PlaceBayPart(int part, int y, const SDL_Rect& r);
  // False when the chosen spare is no longer in its list: then nothing is fitted and the place is out.
  bool FitBayPart(int part);
  // The place is empty again: picture, screws and, for the engine, the wire.
  void ClearBayPlace(int part);
  void UpdateBayWire();
  void ResetBayStates(bool wholeBay);
  bool AllBayScrewsOut(int part) const;
  bool AllBayScrewsIn(int part) const;
  void DrawBayScrew(int screw, int bottomY);
  void DrawBayScrewAtRest(int screw);
  void StartBayScrewAnimation(int screw, bool falling, float delay);
  void AnimateBayScrews(double dt);
  // A new random tune level after work on the engine.
  void RandomizeTuneLevel();
  void AddTicks(int ticks);
  // The newspaper's AUTO PARTS ad names for the spare lists.
  PartAdNameLookup PartAdNames() const;

  // The pickers: one list dialog over the spares of a category.
  enum PickerKind { PICK_TRANSMISSION, PICK_ENGINE, PICK_MANIFOLD, PICK_CARBURETOR };
  void ShowPartPicker(PickerKind kind, int slot);
  void OnPickerButton(PickerKind kind, int slot, int id);
  // The dialog a picker returns to: the transmission view or the bay's current one.
  Dialog* PickerReturnDialog(PickerKind kind) const;

  void OnTransmissionButton(int id);
  // The transmission picture and the screws shown as the view's state has them.
  void ShowTransmissionViewState();
  void ResetTransmissionView();
  // False when the chosen spare is no longer in its list: then nothing is fitted.
  bool FitTransmission();
  bool IsTransmissionOut() const;
  void DrawTransmissionScrew(int screw, int y);
  void DrawTransmissionScrewAtRest(int screw);
  void StartTransmissionScrewAnimation(int screw, bool falling, float delay);
  void AnimateTransmissionScrews(double dt);

  int transmissionViewState = TRANSMISSION_FITTED;
  float transmissionAnimTime = 0;
  std::array<int, 2> transmissionScrewState{};
  Part transmissionPending;
  SDL_Point transmissionFrom{0, 0};
  SDL_Point transmissionVia{0, 0};
  SDL_Point transmissionTo{0, 0};
  SDL_Point transmissionSize{0, 0};
  OwnedDialog transmissionView;
  std::array<std::unique_ptr<Bitmap>, 2> transmissionScrewBitmaps;
  std::array<bool, 2> transmissionScrewAnimating{};
  std::array<bool, 2> transmissionScrewFalling{};
  std::array<float, 2> transmissionScrewAnimTime{};
  std::array<int, 2> transmissionScrewFromY{};
  std::array<int, 2> transmissionScrewToY{};
  std::array<float, 2> transmissionScrewDelay{};
  OwnedListDialog transmissionPicker;
  OwnedListDialog enginePicker;
  OwnedListDialog manifoldPicker;
  OwnedListDialog carburetorPicker;
  bool transmissionRejected = false;
  std::array<int, kBayPartCount> bayPartState{};
  std::array<bool, kBayPartCount> bayPartRejected{};
  std::array<int, kBayScrewCount> bayScrewState{};
  std::array<bool, kBayScrewCount> bayScrewAnimating{};
  std::array<bool, kBayScrewCount> bayScrewFalling{};
  std::array<float, kBayScrewCount> bayScrewAnimTime{};
  std::array<int, kBayScrewCount> bayScrewFromY{};
  std::array<int, kBayScrewCount> bayScrewToY{};
  std::array<float, kBayScrewCount> bayScrewDelay{};
  std::array<float, kBayPartCount> bayPartAnimTime{};
  std::array<SDL_Point, kBayPartCount> bayPartFrom{};
  std::array<SDL_Point, kBayPartCount> bayPartTo{};
  bool bayWireAttached = true;
  EnginePart bayPendingEngine;
  Part bayPendingManifold;
  std::array<Part, 3> bayPendingCarburetors{};
  // The car the bay's work belongs to.
  std::weak_ptr<Car> bayWorkCar;
  std::unique_ptr<EngineBay> engineBay;
  Bubble* messageBubble = nullptr;

  // The second game's bay.
  void OnHm2SparesButton(int slot, int id);
  // The manifold kind the bay works with: the one being fitted, else the car's.
  int Hm2BayManifoldKind() const;
  // In the second game's DOS mode every removal and fitting throws a new tune setting.
  void Hm2ThrowTune();
  void Hm2BayButton(int id);
  // Gives the bay's description its font, colours and callbacks and puts the new dialog in place of
  // the old one, shown when the old one was.
  void ReplaceHm2BayDialog(DialogConfig& config);
  // The parts standing in the bay, its wire and its screws' drawn rows, for the bay's picture.
  Hm2BayParts Hm2BayShownParts(int mountCount) const;
  // The tuning of the second game's bay.
  void Hm2TuneButton(int id);
  void Hm2TuneBoltClicked(const std::string& id);
  // The timing machine and, once it stands still, its tune bolts (first in the zone order).
  void AddHm2TuningMachine(DialogConfig& config, const Hm2BayLayout& layout, int manifoldClass,
                           int mountCount, Bitmap* machine);
  void Hm2TuningSoundStart();
  void Hm2TuningPulse(int tuneStep, bool odd);
  void Hm2TuningSoundStop();
  uint32_t hm2TuneStartTicks = 0;
  int hm2LastPulseStep = -1;
  bool hm2MusicWasPaused = false;
  OwnedDialog hm2BayDialog;
  OwnedListDialog hm2SparesPicker;
  bool hm2BayRebuildPending = false;
  bool hm2Tuning = false;
  int hm2SlideOffset = 8;
  int hm2SlideSpeed = 0;
  double hm2SlideTime = 0;
  std::array<int, kHm2SlotCount> hm2PartState{};
  std::array<int, kHm2ScrewCount> hm2ScrewState{};
  bool hm2WireConnected = true;
  // The car whose state was last taken over: a car made later at the same address is another car.
  std::weak_ptr<Car> hm2LastCar;
  EnginePart hm2FittingEngine;
  Part hm2FittingManifold;
  std::array<Part, 3> hm2FittingCarburetors{};

  Bitmap* GetUnderCarPicture(int id) const;
  DialogDrawable MakeUnderCarPartDrawable(const Car& car, const UnderCarSlot& slot) const;
  int underCarState = 0;
  int underCarStep = 0;
  double underCarClock = 0;
  // Not owned: the asset manager's.
  Bitmap* creeperPicture = nullptr;
  OwnedDialog underCarDialog;
  OwnedListDialog underCarPicker;
  PartCategory pickerCategory = PART_EXHAUST;
  bool pickerHasRemoveRow = false;
  int tireChangePhase = 0;
  int carLift = 0;
  int stickerPage = 0;
  std::shared_ptr<Car> pendingCar;
  std::shared_ptr<Car> lastParkedCar;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> signSurface;
  std::unique_ptr<SDL_Texture, TextureDeleter> signTexture;
  OwnedListDialog carListDialog;
  bool outOfDough = false;
  bool sparePartsPending = false;
  OwnedDialog gameMenuDialog;
  OwnedDialog optionsDialog;
  OwnedDialog soundDialog;
  OwnedListDialog videoDialog;
  OwnedListDialog keyBindingsDialog;
  OwnedListDialog settingsDialog;
  bool optionsRebuildPending = false;
  bool soundRebuildPending = false;
  bool videoRebuildPending = false;
  bool aspectChecked = false;
  bool fullscreenChecked = false;
  OwnedDialog radioDialog;
  bool radioRefreshPending = false;
  std::vector<std::shared_ptr<Car>> carListCars;
  std::vector<SDL_Surface*> carListSwatches;
  std::map<std::shared_ptr<Car>, std::unique_ptr<CarBitmap>> carBitmaps;
  SDL_Rect signRect{72, 44, 195, 12};
  bool carPending = true;
  double previousFrameSeconds = 0;
  std::vector<std::unique_ptr<Bubble>> ownedBubbles;

  OwnedDialog frontBumperDialog;
  OwnedDialog rearBumperDialog;
  OwnedDialog roofDialog;
  OwnedDialog paintDialog;
  int paintCanShownColor = -2;
  int paintCanColor = 0;
  int paintSelection = 0;
  std::unique_ptr<Bitmap> paintCan;
  OwnedDialog carInfoDialog;
  OwnedDialog calendarDialog;
  OwnedDialog stickerDialog;
  std::vector<std::unique_ptr<Bitmap>> customStickers;
  // File names only: a car's custom sticker is always looked up in the stickers folder.
  std::vector<std::string> customStickerNames;
  bool stickerDialogPending = false;
  OwnedDialog spareSaleDialog;
  std::unique_ptr<Buyer> buyer;
  std::shared_ptr<Car> carOnSale;
  std::unique_ptr<NumberEntryDialog, DialogDeleter> priceEntryDialog;
  OwnedDialog counterOfferDialog;
};

// One part under the car: its category, zone and drawable id, hover text, place (its own, or with the
// second game's DOS pictures dosRect) and the game text shown when no spare of it exists.
struct UnderCarSlot {
  int category;
  const char* id;
  const char* title;
  SDL_Rect rect;
  SDL_Rect dosRect;
  int noSpareText;
  SDL_Rect GetRect() const;
};
// The differential, the muffler and the exhaust manifold, in that order.
const UnderCarSlot* UnderCarSlots();
int UnderCarPartKind(const Car& car, int category);
// Only a muffler is ever taken off without a replacement.
bool IsUnderCarPartRemoved(const Car& car, int category);
int UnderCarPictureId(const Car& car, int category);
// The model's make, or the make its body picture stands for.
int UnderCarCarMake(const Car& car);
// Where the creeper's picture stands at a slide step: (80, 172) at step 1 up to (134, 144) at 55.
SDL_Point UnderCarCreeperPosition(int step);

// A tune bolt's turn: a step of 6 ("tune_a") or 37 ("tune_b"), wrapping past 127 to -128.
int Hm2TuneBoltOffset(int offset, bool boltB);
// The machine window's notch column for a tune offset: 14 to 29.
int Hm2TuneNotchColumn(int offset);

// An invisible click area over a control drawn in the bay picture.
ButtonConfig MakeBayButton(const SDL_Rect& rect, const std::string& label, int id);

// The rows of the second game's spare pickers: the part's own name, else the title of the newspaper's
// ad for it (engines and manifolds), else the name below; the wear as "(37% worn)", or "(new)" below
// one percent.
std::string Hm2BayEngineName(const EnginePart& engine, const PartAdNameLookup& ads = {});
std::string Hm2BayManifoldName(const Part& manifold, const PartAdNameLookup& ads = {});
std::string Hm2BayCarburetorName(const Part& carburetor);
std::string Hm2BayWearText(int wear);

// True on the days of the career's week when Vodada Divad races (day index d >= 0 with d % 7 == 3).
bool IsGrudgeNightDay(int day);
// The transmission view's geometry: the clip rectangle of what moves in it, where each screw's right
// end and top sit, where a spare of that size rests (a refused one short of its place), the Amiga
// screw picture's part for a screw state, and the picture of a transmission kind.
SDL_Rect TransmissionViewRect();
SDL_Point TransmissionScrewPosition(int screw);
SDL_Point TransmissionRestPosition(SDL_Point size, bool refused);
SDL_Rect TransmissionScrewFrame(int screwState);
int TransmissionSprite(int kind);
// Where the second game's jack stands: 144 with its DOS pictures, else 138.
int SecondGameJackX();
// Game-clock units of taking a bay part out or setting one in: 900 engine, 450 manifold, 225 a
// carburettor.
int BayPartClockCost(int part);
// The shown part of a bay screw picture of that size in a screw state (0 in, 1 loosened, 2 out).
SDL_Point BayScrewFrameSize(SDL_Point pictureSize, int screwState);
