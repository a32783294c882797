// Selling in the garage: cars to the haggling buyer, spare parts at their resale price.
#include <SDL.h>

#include <random>
#include <string>

#include "career/car.h"
#include "career/career.h"
#include "data/formats/game_text.h"
#include "garage/buyer.h"
#include "garage/garage.h"
#include "ui/bubble.h"
#include "ui/list_dialog.h"
#include "ui/number_entry_dialog.h"

namespace {

constexpr int kSfxReject = 22;
// Clock ticks charged for a car sale and for a spare sale.
constexpr int kCarSaleTicks = 1200;
constexpr int kSpareSaleTicks = 600;
// The game kept the asking price in 16 bits.
constexpr int kLargestAskingPrice = 65535;

// Bounds are inclusive. Without a generator it always returns lo.
int Draw(std::mt19937* random, int lo, int hi) {
  if (!random) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(*random);
}

// Game text and balloon style of the buyer's remarks 1..6.
struct Remark {
  int text;
  int style;
};
// Indexed by remark code minus one.
constexpr Remark kRemarks[] = {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {16, 1}, {15, 0}};

}  // namespace

NumberEntryDialog* Garage::GetPriceEntryDialog() const {
  return priceEntryDialog.get();
}

// Shared look for every sale prompt: yes is id 0 and the default, no is id 1. Each button also
// gets a hover zone that uses its label as both id and text.
DialogConfig Garage::SaleDialogConfig(const std::string& title, const char* yes, const char* no) {
  DialogConfig c;
  c.font = Font();
  c.rect = SDL_Rect{34, 97, 252, 46};
  c.boxes.push_back(c.rect);
  c.fillColor = SDL_Color{144, 144, 144, 255};
  c.outlineColor = SDL_Color{255, 255, 255, 255};
  c.colorScheme = 14;
  DialogTextConfig t;
  t.rect = SDL_Rect{38, 101, 248, 10};
  t.text = title;
  t.centered = true;
  c.texts.push_back(t);
  // The buttons' own colours: black text on grey, black outline.
  ButtonConfig b;
  b.rect = SDL_Rect{88, 123, 66, 16};
  b.label = yes;
  b.id = 0;
  b.isDefault = true;
  c.buttons.push_back(b);
  b.rect = SDL_Rect{166, 123, 66, 16};
  b.label = no;
  b.id = 1;
  b.isDefault = false;
  c.buttons.push_back(b);
  for (const ButtonConfig& button : c.buttons)
    c.zones.emplace_back(button.label, button.label, button.rect, true);
  c.onZoneHover = [this](Zone& z) { ShowZoneText(z); };
  return c;
}

void Garage::StartSellCar(const std::shared_ptr<Car>& car) {
  // No car, or a value of 0 or less, means no sale. The dialog is cleared and no buyer is made.
  const int listPrice = car ? car->GetValue() : 0;
  if (listPrice <= 0) {
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                "Garage::StartSellCar: no list price known for this car, not selling");
    SetDialog(nullptr);
    return;
  }
  carOnSale = car;
  // The buyer gets the list price and a draw from 0 to 19.
  buyer = std::make_unique<Buyer>(listPrice, Draw(GetContext().random, 0, 19));
  const std::string model = car->GetModelRef().name;
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Selling %s: worth $%d, buyer will go to $%d", model.c_str(),
              listPrice, buyer->GetOffer());
  DialogConfig c = SaleDialogConfig(model, "Offer", "Never mind");
  c.onButtonPressed = [this](int id) {
    if (id == 1) return EndSelling();
    if (id != 0 || !priceEntryDialog || !buyer) return;
    const int asked = priceEntryDialog->GetValue();
    // Nothing, or more than the game's 16 bits can hold, is no price.
    if (asked <= 0 || asked > kLargestAskingPrice) return PlayEffect(kSfxReject);
    // Each offer adds a fresh draw from 0 to 4.
    HandleBuyerResponse(buyer->Offer(asked, Draw(GetContext().random, 0, 4)));
  };
  c.onClose = [this] { EndSelling(); };
  priceEntryDialog.reset(
      new NumberEntryDialog(c, "I'll take $", SDL_Rect{38, 111, 248, 10}, 5, SDL_Color{0, 0, 0, 255}));
  SetDialog(priceEntryDialog.get());
}

// Kind 0 clears the digits to ask again, 1 shows a counter-offer, 2 sells and ends, and any other
// kind ends the sale. The remark bubble is shown afterwards in every case, so it stays up after
// EndSelling.
void Garage::HandleBuyerResponse(const BuyerResponse& response) {
  switch (response.kind) {
    case 0:
      if (priceEntryDialog) {
        priceEntryDialog->ClearDigits();
        SetDialog(priceEntryDialog.get());
      }
      break;
    case 1:
      ShowCounterOfferDialog(response.amount);
      break;
    case 2:
      CompleteCarSale(response.amount);
      EndSelling();
      break;
    default:
      EndSelling();
      break;
  }
  ShowBuyerBubble(response.code);
}

void Garage::ShowCounterOfferDialog(int offer) {
  if (priceEntryDialog) priceEntryDialog->Hide();
  const std::string model = carOnSale ? carOnSale->GetModelRef().name : std::string();
  DialogConfig c = SaleDialogConfig(model, "Yeah", "No thanks");
  DialogTextConfig t;
  t.rect = SDL_Rect{38, 111, 248, 10};
  t.text = GameText::GetWithNumber(14, offer);
  c.texts.push_back(t);
  // The dialog hides before the response, because HandleBuyerResponse may show another dialog.
  // Yeah accepts the offer, and No thanks declines it.
  c.onButtonPressed = [this](int id) {
    if (id != 0 && id != 1) return;
    if (counterOfferDialog) counterOfferDialog->Hide();
    if (buyer) HandleBuyerResponse(buyer->Respond(id == 0));
  };
  c.onClose = [this] { EndSelling(); };
  counterOfferDialog.reset(new Dialog(c));
  SetDialog(counterOfferDialog.get());
}

void Garage::ShowBuyerBubble(int code) {
  // Codes outside 1..6 are ignored, and so is a bubble list too short to hold BUBBLE_SPARE_SALE.
  if (code < 1 || code > 6 || bubbles.size() <= BUBBLE_SPARE_SALE) return;
  Bubble* bubble = bubbles[BUBBLE_SPARE_SALE];
  bubble->SetStyle(kRemarks[code - 1].style);
  bubble->SetText(GameText::Get(kRemarks[code - 1].text));
  bubble->SetVisible(true);
}

void Garage::CompleteCarSale(int amount) {
  Career* career = GetCareer();
  if (!career || !carOnSale) return;
  // Taken before the car is removed from the career. If the sold car was current, the current car
  // is then cleared.
  const bool current = carOnSale == career->GetCurrentCarRef();
  career->SetBankroll(career->GetBankroll() + amount);
  career->AddElapsedTicks(kCarSaleTicks);
  career->RemoveOwnedCar(carOnSale);
  if (current) career->SetCurrentCar(nullptr);
  // Logs while carOnSale still holds the car, before it is reset.
  SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Sold %s for $%d, bankroll now $%d, %zu cars left",
              carOnSale->GetModelRef().name.c_str(), amount, career->GetBankroll(),
              career->GetOwnedCars().size());
  carOnSale.reset();
  PruneCarBitmaps();
  UpdateSign();
}

// Every path out of a car sale, whether closing, Never mind or a final answer, comes here. It
// hides both dialogs and drops the buyer and the car.
void Garage::EndSelling() {
  if (priceEntryDialog) priceEntryDialog->Hide();
  if (counterOfferDialog) counterOfferDialog->Hide();
  SetDialog(nullptr);
  buyer.reset();
  carOnSale.reset();
}

// The index is into the combined list from CollectSpareParts. The row and its price are captured,
// so a Yeah sells at the price that was quoted.
void Garage::SellSparePart(int index) {
  const std::vector<SpareRef> rows = CollectSpareParts();
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  const SpareRef row = rows[static_cast<size_t>(index)];
  const int price = SparePartResalePrice(row.category, row.cost, row.wear, Draw(GetContext().random, 0, 19));
  DialogConfig c = SaleDialogConfig(row.label, "Yeah", "No thanks");
  DialogTextConfig t;
  t.rect = SDL_Rect{38, 111, 248, 10};
  // A price of 0 shows game text 7 instead of the numbered text 6.
  t.text = price == 0 ? GameText::Get(7) : GameText::GetWithNumber(6, price);
  c.texts.push_back(t);
  c.onButtonPressed = [this, row, price](int id) {
    if (id != 0 && id != 1) return;
    Career* career = GetCareer();
    if (id == 0 && career) {
      career->SetBankroll(career->GetBankroll() + price);
      career->AddElapsedTicks(kSpareSaleTicks);
      // row.index is the part's place within its own category list.
      career->RemoveSparePart(static_cast<PartCategory>(row.category), static_cast<size_t>(row.index));
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "Sold spare '%s' for $%d, bankroll now $%d",
                  row.label.c_str(), price, career->GetBankroll());
    }
    if (spareSaleDialog) spareSaleDialog->Hide();
    SetDialog(nullptr);
    // Set whether or not the part was sold, as closing also does.
    sparePartsPending = true;
  };
  c.onClose = [this] {
    SetDialog(nullptr);
    sparePartsPending = true;
  };
  // The spare parts list is hidden while the sale prompt is up.
  if (sparePartsDialog) sparePartsDialog->Hide();
  spareSaleDialog.reset(new Dialog(c));
  SetDialog(spareSaleDialog.get());
}
