#include "garage/buyer.h"

#include "career/part.h"

namespace {

enum BuyerState {
  FRESH = 0,
  WARNED = 1,
  FIRST_COUNTER = 2,
  FIRST_DECLINED = 3,
  SECOND_COUNTER = 4,
  SECOND_DECLINED = 5,
  DONE = 6,
};

}  // namespace

Buyer::Buyer(int listPrice, int r0)
    : listPrice_(listPrice), limit_(listPrice * (r0 + 75) / 100), offer_(limit_) {}

BuyerResponse Buyer::Finish(int kind, int code, int amount) {
  state_ = DONE;
  return BuyerResponse{kind, code, amount};
}

BuyerResponse Buyer::Offer(int value, int r) {
  asked_ = static_cast<int32_t>(static_cast<uint32_t>(value) & 0xffffu);
  switch (state_) {
    case FRESH:
      if (asked_ > listPrice_ * 115 / 100) return Finish(3, 1, 0);
      if (asked_ > listPrice_) {
        state_ = WARNED;
        return BuyerResponse{0, 2, 0};
      }
      return Raise(r, 85, FIRST_COUNTER, FIRST_DECLINED);
    case WARNED:
      if (asked_ > listPrice_) return Finish(3, 3, 0);
      return Raise(r, 85, FIRST_COUNTER, FIRST_DECLINED);
    case FIRST_DECLINED:
      return Raise(r, 91, SECOND_COUNTER, SECOND_DECLINED);
    case SECOND_DECLINED:
      return Settle();
    default:
      return Finish(3, 0, 0);
  }
}

BuyerResponse Buyer::Respond(bool accept) {
  if (state_ != FIRST_COUNTER && state_ != SECOND_COUNTER) return Finish(3, 0, 0);
  if (accept) asked_ = offer_;
  return Check(state_ == FIRST_COUNTER ? FIRST_DECLINED : SECOND_DECLINED);
}

BuyerResponse Buyer::Raise(int r, int percent, int counterState, int declinedState) {
  if (asked_ > offer_) {
    offer_ = limit_ * (r + percent) / 100;
    if (asked_ > offer_) {
      offer_ = RoundPriceToFive(offer_);
      state_ = counterState;
      return BuyerResponse{1, 0, offer_};
    }
  }
  return Check(declinedState);
}

BuyerResponse Buyer::Check(int declinedState) {
  if (asked_ > offer_) {
    state_ = declinedState;
    return BuyerResponse{0, 0, 0};
  }
  return Settle();
}

BuyerResponse Buyer::Settle() {
  const uint16_t asked = static_cast<uint16_t>(asked_);
  // The game's 16-bit product wraps from 7282 on; the wrapped nine tenths is smaller, so the buyer
  // settles more readily, never less, and the player loses nothing by it.
  const uint16_t nineTenths = static_cast<uint16_t>(static_cast<uint16_t>(asked * 9u) / 10u);
  if (offer_ < nineTenths) return Finish(3, 4, 0);
  const int code = listPrice_ > static_cast<uint16_t>(asked * 2u) ? 6 : 5;
  // The asked price is paid as the unsigned number it is: the game read it as signed, so asking
  // 32768 or more paid a negative sum while the car was taken.
  return Finish(2, code, asked);
}

int RoundPriceToFive(int x) {
  if (x % 5 == 0) return x;
  const int cut = x - x % 5;
  return cut == 0 ? 5 : cut;
}

int SparePartResalePrice(int category, int price, int wear, int r) {
  int v = price;
  switch (category) {
    case PART_ENGINE:
    case PART_TRANSMISSION:
      v = price * (100 - WearPercent(wear)) * 9 / 1000;
      break;
    case PART_CARBURETOR:
    case PART_MANIFOLD:
      v = (r + 70) * price / 100;
      break;
    case PART_TIRES:
      v = 0;
      break;
    case PART_EXHAUST:
    case PART_MUFFLER:
    case PART_DIFFERENTIAL:
      v = price * 7 / 10;
      break;
    default:
      break;
  }
  return v / 5 * 5;
}
