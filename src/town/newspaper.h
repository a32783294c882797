#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "career/newspaper_layout.h"
#include "career/part_ad_slots.h"
#include "core/scene.h"
#include "data/formats/car_data_records.h"
#include "gfx/bitmap.h"
#include "ui/dialog.h"
#include "ui/label.h"

class AssetManager;
class Bubble;
class CarShadow;

// The local paper: a front page that changes with the calendar, then the classified ads, AUTO PARTS
// first and USED CARS after them, shown 190 rows at a time between the page edges. A click on an ad
// opens its purchase dialog; a car bought goes to the garage, a part to the spare parts.
class Newspaper : public Scene {
 public:
  Newspaper();
  ~Newspaper() override;

  using Scene::Init;
  void Init(bool debug) override;
  // Every visit starts on the front page of the issue of the day.
  void ChooseIssue();
  void Update(uint64_t dtMs) override;
  void Render() override;
  int HandleEvent(SDL_Event& e) override;
  // The enabled zones but the ads area, then the visible part of each ad on an ad page.
  std::vector<SDL_Rect> GetNavRects() override;

  // The title of the paper's own AUTO PARTS ad for that part (categories 0..4); "" when none.
  std::string GetPartAdName(int category, int make, int kind) const;
  std::string GetEngineAdName(int kind, int make) const { return GetPartAdName(0, make, kind); }
  std::string GetTransmissionAdName(int kind, int make) const { return GetPartAdName(1, make, kind); }
  std::string GetCarburetorAdName(int kind) const { return GetPartAdName(2, 4, kind); }
  std::string GetManifoldAdName(int kind, int make) const { return GetPartAdName(3, make, kind); }

  // Purchases: the dialogs' buttons land here with their ids.
  void ShowCarPurchaseDialog(int carAd);
  void ShowCarViewDialog(int carAd);
  void ShowPartPurchaseDialog(int partAd);
  void BuyCar(int carAd, int price, int buttonId);
  void BuyPart(int partAd, int price, int buttonId);

  // What tests look at.
  int GetIssue() const { return issue_.issue; }
  int GetPage() const { return page_; }
  int GetPartPages() const { return layout_.partPages; }
  int GetCarPages() const { return layout_.carPages; }
  int GetScrollOffset() const { return scrollOffset_; }
  int GetViewTop() const { return viewSource_.y; }
  const AdsLayout& GetAdsLayout() const { return layout_; }
  const Bitmap& GetAllAdsPicture() const { return allAdsSurface_; }
  size_t GetCarAdCount() const { return carAds_.size(); }
  size_t GetPartAdCount() const { return partAds_.size(); }
  int GetViewPaint() const { return viewPaint_; }
  Bubble* GetBubble() const { return bubble_.get(); }
  Dialog* GetCarPurchaseDialog() const { return carPurchaseDialog_.get(); }
  Dialog* GetCarViewDialog() const { return carViewDialog_.get(); }
  Dialog* GetPartPurchaseDialog() const { return partPurchaseDialog_.get(); }

 private:
  void BuildFrontPage();
  void RefreshDateLabel();
  void ShowIssuePicture(int pictureId);
  void RebuildAds();
  void LoadAds();
  void InitPageAds();
  // The picture of all ads, as tall as the laid-out ads.
  void CreateAllAdsSurface();
  void UpdatePageView();
  void RenderViewport();
  void OnAdClicked(int positionIndex);
  void GoToPage(int page);
  void HideDialog(Dialog* d);
  // The shortfall text in the bubble.
  void ShowShortOfMoney(int shortfall);
  // A random paint for a classified car.
  int RandomPaintIndex();
  int Game() const;
  SDL_Color PaperColor() const;

  Bitmap issuePicture_;
  Bitmap dosExtraPicture_;
  Bitmap leftEdge_;
  Bitmap rightEdge_;
  Bitmap viewport_;
  Bitmap allAdsSurface_;
  SDL_Rect viewSource_{0, 0, kAdsWidth, kAdsPageHeight};
  Label dateLabel_;
  int adsGeneration_ = 0;
  std::string dateText_;
  NewspaperIssue issue_;
  int page_ = 0;
  std::vector<CarMetadata_t> carAds_;
  std::vector<PartMetadata_t> partAds_;
  AdsLayout layout_;
  int scrollOffset_ = 0;
  std::unique_ptr<Dialog, DialogDeleter> carPurchaseDialog_;
  std::unique_ptr<Dialog, DialogDeleter> carViewDialog_;
  std::unique_ptr<Dialog, DialogDeleter> partPurchaseDialog_;
  std::unique_ptr<CarShadow> viewShadow_;
  std::unique_ptr<Bitmap> viewBand_;
  int viewPaint_ = -1;
  int lastClickX_ = 0;
  int lastClickY_ = 0;
  // Where the pointer was last seen: the wheel scrolls only over the ads.
  int mouseX_ = 0;
  int mouseY_ = 0;
  std::unique_ptr<Bubble> bubble_;
};

// The running game's part-ad slots: what AUTO PARTS ad i sells.
const PartAdSlot* GetPartAdSlots(const AssetManager& assets);
int GetPartAdSlotCount(const AssetManager& assets);
// The title of the running game's AUTO PARTS ad for that part (categories 0..7) read straight from
// the game data; "" when none matches or the ads cannot be read (then the next call reads again).
std::string LookupPartAdName(AssetManager& assets, int category, int make, int kind);
