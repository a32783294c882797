#pragma once

#include <cstdint>

// What the buyer says to an asking price or an answer.
struct BuyerResponse {
  // 0 ask again, 1 counter offer, 2 sold, 3 walked away or ended.
  int32_t kind = 0;
  // The remark: 0 none; 1 walked away from a first price above 115% of the list price; 2 above the
  // list price, waits for another; 3 walked away from a second price above it; 4 walked away, his
  // offer below nine tenths of the price; 5 sold at the asking price; 6 sold below half the list price.
  int32_t code = 0;
  // The counter offer (kind 1) or the sale price (kind 2), in dollars.
  int32_t amount = 0;
};

// The haggling buyer of one car sale. He pays up to a hidden limit of 75..94% of the list price at
// once, raises his offer twice (to 85..89% and then 91..95% of the limit, in multiples of 5) and after
// both offers are turned down takes a last price only when his offer is at least nine tenths of it.
// The game kept the asking price in 16 bits; so does the buyer.
class Buyer {
 public:
  // r0 in 0..19 fixes the limit at listPrice * (r0 + 75) / 100.
  Buyer(int listPrice, int r0);

  // The player asks value dollars; r in 0..4 sets how far a raise goes.
  BuyerResponse Offer(int value, int r);
  // The player's answer to a counter offer.
  BuyerResponse Respond(bool accept);
  int GetOffer() const { return offer_; }
  int GetState() const { return state_; }

 private:
  BuyerResponse Finish(int kind, int code, int amount);
  BuyerResponse Raise(int r, int percent, int counterState, int declinedState);
  BuyerResponse Check(int declinedState);
  BuyerResponse Settle();

  int32_t listPrice_;
  int32_t limit_;
  int32_t offer_;
  int32_t asked_ = 0;
  int32_t state_ = 0;
};

// A multiple of 5 as it is; any other value cut toward zero to one, and 5 when that is 0.
int RoundPriceToFive(int x);

// What a spare part fetches: by category (engines and transmissions 90% of the price less the wear,
// carburettors and manifolds (70 + r)% with r in 0..19, tires nothing, under-car parts 70%, anything
// else the price), cut down to a multiple of 5. wear in hundredths of a percent.
int SparePartResalePrice(int category, int price, int wear, int r);
