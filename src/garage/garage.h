#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "career/part.h"
#include "core/car_scene.h"

#include "ui/dialog.h"

class Bitmap;
class Bubble;
class Buyer;
struct BuyerResponse;
class Car;
class CarBitmap;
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
    BUBBLE_CANNOT_DRIVE = 13,
    BUBBLE_SALE = 14,
    BUBBLE_OUT_OF_DOUGH = 15,
    BUBBLE_LOW_FUEL = 16,
    BUBBLE_TANK_FULL = 17,
    BUBBLE_NO_MONEY_FOR_GAS = 18,
    BUBBLE_NOT_GRUDGE_NIGHT = 19,
    BUBBLE_NO_ENTRY_FEE = 20,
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
  // One row of the list of every spare part: its category, its place in that category's list, its
  // row text, its list price and its wear.
  struct SpareRef {
    PartCategory category = PART_ENGINE;
    size_t index = 0;
    std::string label;
    int cost = 0;
    int wear = 0;
  };
  // Every spare part, engines, transmissions, manifolds, carburettors, tires, exhausts, mufflers,
  // then differentials.
  std::vector<SpareRef> CollectSpareParts();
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

  bool IsBubbleVisible(int index) const;
  bool IsOutOfDough() const { return outOfDough; }
  int GetPendingTravelTicks() const { return pendingTravelTicks; }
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
  void ShowTireDialog();
  void ShowPaintDialog();
  void ShowCarInfoDialog();
  void ShowCalendarDialog();
  void ShowStickerDialog();
  void ShowSparePartsDialog();
  void ShowBumperDialog(bool front);
  void ShowRoofDialog();
  // The paint can's bitmap at its place, coloured with the current car's paint.
  void InitPaintCan();
  // The paint can of the DOS pictures follows the car (second game) or hides (first game) while the
  // paint dialog is closed; then it is drawn.
  void DrawPaintCan();
  void HideBubble(int index);
  // The AUTO PARTS ad names of the game data, by category, make and kind.
  std::function<std::string(int, int, int)> PartAdNames() const;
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
  void ShowTransmissionInstallDialog();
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

  int underCarState = 0;
  int underCarStep = 0;
  double underCarClock = 0;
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
  int pendingTravelTicks = 0;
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

// True on the days of the career's week when Vodada Divad races (day index d >= 0 with d % 7 == 3).
bool IsGrudgeNightDay(int day);
