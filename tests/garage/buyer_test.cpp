#include "garage/buyer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/part.h"

namespace {

// One step of a sale: an asking price (with r), or an answer to a counter offer.
struct Step {
  enum { ASK, YES, NO } what;
  int value;
  BuyerResponse expected;
};

struct Sale {
  const char* name;
  int listPrice;
  int r0;
  std::vector<Step> steps;
};

bool Same(const BuyerResponse& a, const BuyerResponse& b) {
  return a.kind == b.kind && a.code == b.code && a.amount == b.amount;
}

std::string Text(const BuyerResponse& r) {
  return "{" + std::to_string(r.kind) + ", " + std::to_string(r.code) + ", " + std::to_string(r.amount) + "}";
}

TEST(BuyerTest, SalesRunAsTheBuyerHaggles) {
  // List price 1000 with r0 = 0: a limit of 750; every raise with r = 0.
  const std::vector<Sale> sales = {
      {"at the limit", 1000, 0, {{Step::ASK, 750, {2, 5, 750}}}},
      {"below half the list price", 1000, 0, {{Step::ASK, 499, {2, 6, 499}}}},
      {"first counter accepted", 1000, 0, {{Step::ASK, 800, {1, 0, 635}}, {Step::YES, 0, {2, 5, 635}}}},
      {"warned, then too high again", 1000, 0, {{Step::ASK, 1100, {0, 2, 0}}, {Step::ASK, 1100, {3, 3, 0}}}},
      {"warned, then a price he pays",
       1000,
       0,
       {{Step::ASK, 1100, {0, 2, 0}}, {Step::ASK, 700, {2, 5, 700}}}},
      {"far above the list price", 1000, 0, {{Step::ASK, 1151, {3, 1, 0}}}},
      {"115 per cent is only a warning", 1000, 0, {{Step::ASK, 1150, {0, 2, 0}}}},
      {"second counter accepted",
       1000,
       0,
       {{Step::ASK, 800, {1, 0, 635}},
        {Step::NO, 0, {0, 0, 0}},
        {Step::ASK, 800, {1, 0, 680}},
        {Step::YES, 0, {2, 5, 680}}}},
      {"after a declined counter a price within his offer sells",
       1000,
       0,
       {{Step::ASK, 800, {1, 0, 635}}, {Step::NO, 0, {0, 0, 0}}, {Step::ASK, 635, {2, 5, 635}}}},
  };
  for (const Sale& sale : sales) {
    SCOPED_TRACE(sale.name);
    Buyer buyer(sale.listPrice, sale.r0);
    EXPECT_EQ(buyer.GetOffer(), sale.listPrice * (sale.r0 + 75) / 100);
    for (const Step& step : sale.steps) {
      const BuyerResponse got =
          step.what == Step::ASK ? buyer.Offer(step.value, 0) : buyer.Respond(step.what == Step::YES);
      EXPECT_TRUE(Same(got, step.expected)) << Text(got) << " instead of " << Text(step.expected);
    }
  }
}

TEST(BuyerTest, TheLastPriceSellsOnlyWithinNineTenthsOfHisOffer) {
  // Both counters declined (635, then 680): 755 and 756 have nine tenths of 679 and 680, 757 of 681.
  for (const auto& [asked, expected] :
       std::vector<std::pair<int, BuyerResponse>>{{755, {2, 5, 755}}, {756, {2, 5, 756}}, {757, {3, 4, 0}}}) {
    SCOPED_TRACE(asked);
    Buyer buyer(1000, 0);
    buyer.Offer(800, 0);
    buyer.Respond(false);
    ASSERT_TRUE(Same(buyer.Offer(800, 0), {1, 0, 680}));
    ASSERT_TRUE(Same(buyer.Respond(false), {0, 0, 0}));
    const BuyerResponse got = buyer.Offer(asked, 0);
    EXPECT_TRUE(Same(got, expected)) << Text(got);
    // The sale is over: anything more ends it without a remark.
    EXPECT_TRUE(Same(buyer.Offer(100, 0), {3, 0, 0}));
  }
}

TEST(BuyerTest, OutOfTurnCallsEndTheSale) {
  Buyer fresh(1000, 0);
  EXPECT_TRUE(Same(fresh.Respond(true), {3, 0, 0}));
  Buyer countering(1000, 0);
  countering.Offer(800, 0);
  EXPECT_TRUE(Same(countering.Offer(700, 0), {3, 0, 0})) << "a counter offer waits for its answer";
}

TEST(BuyerTest, SixteenBitPricesArePaidAsTheirUnsignedValue) {
  // Asked prices from 32768 on read as negative in the game: the car went for a negative sum.
  Buyer rich(60000, 19);
  const BuyerResponse sale = rich.Offer(40000, 0);
  EXPECT_EQ(sale.kind, 2);
  EXPECT_EQ(sale.amount, 40000);
  // 40000 * 2 wraps to 14464 in 16 bits, below the list price: the "below half" remark stays.
  EXPECT_EQ(sale.code, 6);

  // The buyer keeps the low 16 bits: 65536 reaches him as 0 (the garage refuses it before).
  Buyer buyer(1000, 0);
  const BuyerResponse zero = buyer.Offer(65536, 0);
  EXPECT_TRUE(Same(zero, {2, 6, 0})) << Text(zero);
}

TEST(BuyerTest, TheWrappedNineTenthsOnlyEverFavoursThePlayer) {
  // From 7282 on asked * 9 wraps in 16 bits, so the nine tenths he compares with come out smaller
  // than the true ones: a last price of 9500 (true nine tenths 8550) sells to his offer of 6825.
  Buyer buyer(10000, 0);  // limit 7500
  ASSERT_EQ(buyer.Offer(9000, 0).kind, 1);
  buyer.Respond(false);
  ASSERT_EQ(buyer.Offer(9000, 0).kind, 1);
  buyer.Respond(false);
  const BuyerResponse got = buyer.Offer(9500, 0);
  EXPECT_TRUE(Same(got, {2, 5, 9500})) << Text(got) << ": (9500 * 9) mod 65536 / 10 is 1996";
}

TEST(BuyerTest, PricesRoundDownToFives) {
  for (const auto& [in, out] :
       std::vector<std::pair<int, int>>{{637, 635}, {640, 640}, {3, 5}, {0, 0}, {-7, -5}}) {
    EXPECT_EQ(RoundPriceToFive(in), out) << in;
  }
}

TEST(BuyerTest, SparePartsResellByCategoryPriceAndWear) {
  struct Case {
    int category;
    int price;
    int wear;
    int r;
    int expected;
  };
  for (const Case& c : {
           Case{PART_ENGINE, 1000, 2550, 0, 675},
           Case{PART_ENGINE, 1000, 2600, 0, 665},
           Case{PART_TRANSMISSION, 400, 0, 19, 360},
           Case{PART_MANIFOLD, 123, 0, 0, 85},
           Case{PART_CARBURETOR, 100, 9000, 19, 85},
           Case{PART_TIRES, 200, 0, 0, 0},
           Case{PART_MUFFLER, 3, 0, 0, 0},
           Case{PART_EXHAUST, 150, 5000, 0, 105},
           Case{PART_DIFFERENTIAL, 99, 0, 0, 65},
           Case{9, 123, 0, 0, 120},
       }) {
    SCOPED_TRACE(std::to_string(c.category) + " " + std::to_string(c.price) + " " + std::to_string(c.wear));
    EXPECT_EQ(SparePartResalePrice(c.category, c.price, c.wear, c.r), c.expected);
  }
}

}  // namespace
