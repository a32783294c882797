#include "town/newspaper.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "career/merged_tables.h"
#include "career/newspaper_layout.h"
#include "career/part.h"
#include "data/asset_manager.h"
#include "data/formats/game_data_reader.h"
#include "gfx/sfont.h"
#include "support/pure/car_data_writer.h"
#include "support/pure/lib_p_builder.h"
#include "support/synthetic_game_data.h"
#include "town/frame_on_screen.h"
#include "town/town_state_env.h"
#include "ui/bubble.h"

namespace {

class NewspaperTest : public TownStateTest {
 protected:
  Newspaper* Open(int game) {
    Start(game);
    state.ForceScene(SCENE_NEWSPAPER);
    Newspaper* paper = state.GetNewspaper();
    Settle(paper);
    return paper;
  }
  // Clicks the middle of the ad at positions[i] on the page that shows it.
  void ClickAd(Newspaper* paper, size_t i) {
    const AdPosition& p = paper->GetAdsLayout().positions[i];
    const int y = (p.top + p.bottom) / 2 - paper->GetViewTop();
    ASSERT_GE(y, 0);
    ASSERT_LT(y, 190);
    Click(paper, 160, y);
  }
  size_t FirstCarAd(Newspaper* paper) {
    const std::vector<AdPosition>& ads = paper->GetAdsLayout().positions;
    for (size_t i = 0; i < ads.size(); ++i) {
      if (ads[i].isCar) return i;
    }
    return ads.size();
  }
};

TEST_F(NewspaperTest, ShowsTheAdsAndAPurchaseAddsACar) {
  Newspaper* paper = Open(0);
  EXPECT_EQ(paper->GetPage(), 0);
  EXPECT_EQ(paper->GetPartAdCount(), 40u);
  ASSERT_GT(paper->GetCarAdCount(), 0u);
  EXPECT_EQ(paper->GetCarAdCount(), state.GetClassifiedCars().size());
  // The picture of all ads is as tall as its content, and every ad lies inside it.
  const AdsLayout& layout = paper->GetAdsLayout();
  ASSERT_NE(paper->GetAllAdsPicture().GetSurface(), nullptr);
  EXPECT_EQ(paper->GetAllAdsPicture().GetSurface()->h, layout.height);
  for (const AdPosition& p : layout.positions) EXPECT_LE(p.bottom, layout.height);

  ClickZone(paper, "used_cars");
  EXPECT_EQ(paper->GetPage(), paper->GetPartPages() + 1);
  // The page shows paper with black writing between the page edges.
  paper->RenderFrame();
  int paperPixels = 0;
  int ink = 0;
  for (int y = 0; y < 190; ++y) {
    for (int x = 64; x < 256; ++x) {
      const SDL_Color c = PixelAt(x, y);
      paperPixels += c.r == 240 && c.g == 240 && c.b == 240;
      ink += c.r < 64 && c.g < 64 && c.b < 64;
    }
  }
  EXPECT_GT(paperPixels, 192 * 190 / 2);
  EXPECT_GT(ink, 100);
  const size_t ad = FirstCarAd(paper);
  ASSERT_LT(ad, layout.positions.size());
  const int k = layout.positions[ad].index;
  const std::shared_ptr<Car> car = state.GetClassifiedCars()[k];
  ASSERT_NE(car, nullptr);

  state.SetBankroll(100000);
  const size_t owned = state.GetOwnedCars().size();
  const uint32_t ticks = state.GetElapsedTicks();
  ClickAd(paper, ad);
  ASSERT_NE(paper->GetCarPurchaseDialog(), nullptr);
  EXPECT_TRUE(paper->GetCarPurchaseDialog()->IsShown());
  // "See it" paints the car for the view; closing the view brings the question back, and buying
  // then keeps the paint that was shown.
  Click(paper, 83, 131);
  ASSERT_NE(paper->GetCarViewDialog(), nullptr);
  EXPECT_TRUE(paper->GetCarViewDialog()->IsShown());
  EXPECT_NE(paper->GetViewPaint(), -1);
  const int shown = car->GetColor();
  // The view has no buttons: a click on it keeps it, the first row below it (it spans rows 63 to
  // 144) or Escape closes it.
  Click(paper, 160, 144);
  EXPECT_TRUE(paper->GetCarViewDialog()->IsShown());
  Click(paper, 160, 145);
  EXPECT_FALSE(paper->GetCarViewDialog()->IsShown());
  ASSERT_TRUE(paper->GetCarPurchaseDialog()->IsShown());
  Click(paper, 83, 131);
  ASSERT_TRUE(paper->GetCarViewDialog()->IsShown());
  EXPECT_EQ(car->GetColor(), shown) << "viewed again without a new click on the ad";
  Key(paper, SDLK_ESCAPE);
  EXPECT_FALSE(paper->GetCarViewDialog()->IsShown());
  ASSERT_TRUE(paper->GetCarPurchaseDialog()->IsShown());
  Key(paper, SDLK_RETURN);  // "Yeah"
  EXPECT_EQ(car->GetColor(), shown);
  EXPECT_EQ(state.GetOwnedCars().size(), owned + 1);
  EXPECT_EQ(state.GetOwnedCars().back(), car);
  EXPECT_EQ(state.GetCurrentCar(), car.get());
  EXPECT_EQ(state.GetClassifiedCars()[k], nullptr) << "the ad stays, the car is sold";
  const int price = state.GetCarModelRegistry().GetCarMetadata(car->GetModelRef().modelId).ad.price;
  EXPECT_EQ(state.GetBankroll(), 100000 - price);
  EXPECT_EQ(state.GetElapsedTicks(), ticks + 600);
  EXPECT_EQ(state.GetSceneId(), SCENE_GARAGE);

  // Back in the paper, the sold car's ad opens nothing.
  state.ForceScene(SCENE_NEWSPAPER);
  Settle(paper);
  ClickZone(paper, "used_cars");
  ClickAd(paper, ad);
  EXPECT_FALSE(paper->GetDialog() && paper->GetDialog()->IsShown());
}

// The synthetic ads are well formed: every text stays on the page, and a '+' line, written on the row
// of the line before it at the title's indent, does not run into that line.
TEST_F(NewspaperTest, EveryAdFitsItsPage) {
  for (int game : {0, 1}) {
    SCOPED_TRACE(game);
    Newspaper* paper = Open(game);
    SFont_Font* font = state.GetAssetManager().GetMainFont();
    ASSERT_NE(font, nullptr);
    const std::vector<AdTextRow>& texts = paper->GetAdsLayout().texts;
    ASSERT_FALSE(texts.empty());
    for (size_t i = 0; i < texts.size(); ++i) {
      const AdTextRow& t = texts[i];
      const int right = t.x + SFont_TextWidth(font, t.text.c_str());
      EXPECT_LE(right, kAdsWidth) << t.text;
      for (size_t j = i + 1; j < texts.size() && texts[j].y == t.y; ++j)
        EXPECT_LT(right, texts[j].x) << t.text << " / " << texts[j].text;
    }
  }
}

TEST_F(NewspaperTest, ShortOfMoneyChangesNothingAndExactMoneyBuys) {
  Newspaper* paper = Open(1);
  EXPECT_EQ(paper->GetPartAdCount(), 64u);
  ClickZone(paper, "auto_parts");
  EXPECT_EQ(paper->GetPage(), 1);
  const AdsLayout& layout = paper->GetAdsLayout();
  // The second game's first AUTO PARTS ad sells a GM engine of kind 3.
  ASSERT_FALSE(layout.positions.empty());
  ASSERT_FALSE(layout.positions[0].isCar);
  const size_t engines = state.GetSpareEngines().size();
  state.SetBankroll(0);
  ClickAd(paper, 0);
  ASSERT_NE(paper->GetPartPurchaseDialog(), nullptr);
  Key(paper, SDLK_RETURN);
  EXPECT_EQ(state.GetSpareEngines().size(), engines);
  EXPECT_EQ(state.GetBankroll(), 0);
  EXPECT_TRUE(paper->GetBubble()->IsVisible());

  // Exactly the price: bought, bankroll 0, the engine of slot 0 at the ad's price with its title.
  ClickAd(paper, 0);
  ASSERT_TRUE(paper->GetPartPurchaseDialog()->IsShown());
  Key(paper, SDLK_ESCAPE);  // "Forget it"
  EXPECT_FALSE(paper->GetPartPurchaseDialog()->IsShown());
  EXPECT_EQ(state.GetSpareEngines().size(), engines);
  state.SetBankroll(1234);
  paper->BuyPart(0, 1234, 0);
  ASSERT_EQ(state.GetSpareEngines().size(), engines + 1);
  const EnginePart& e = state.GetSpareEngines().back();
  EXPECT_EQ(e.cost, 1234) << "the ad's price, whatever the list price";
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.vendor, MAKE_GM);
  EXPECT_EQ(state.GetBankroll(), 0);
  EXPECT_EQ(state.GetSceneId(), SCENE_NEWSPAPER) << "the player stays on the page";

  // The under-car ads of the second game go to their own lists.
  state.SetBankroll(100);
  const size_t mufflers = state.GetSpareList(PART_MUFFLER).size();
  paper->BuyPart(60, 40, 0);
  ASSERT_EQ(state.GetSpareList(PART_MUFFLER).size(), mufflers + 1);
  EXPECT_EQ(state.GetSpareList(PART_MUFFLER).back().kind, 1);
  EXPECT_EQ(state.GetSpareList(PART_MUFFLER).back().cost, 40);
}

TEST_F(NewspaperTest, PagesWrapAndTheWheelStaysInTheSection) {
  Newspaper* paper = Open(0);
  const int last = paper->GetPartPages() + paper->GetCarPages();
  ClickZone(paper, "auto_parts");
  ClickZone(paper, "previous");
  EXPECT_EQ(paper->GetPage(), last);
  ClickZone(paper, "next");
  EXPECT_EQ(paper->GetPage(), 1);
  // Scrolling up on the first page stays at the top.
  SDL_Event motion = MouseMotion(150, 100);
  paper->HandleEvent(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  EXPECT_EQ(paper->HandleEvent(wheel), 1);
  EXPECT_EQ(paper->GetViewTop(), 0);
  EXPECT_EQ(paper->GetScrollOffset(), 0);
  // Scrolling far down never shows the cars.
  wheel.wheel.y = -1;
  for (int i = 0; i < 200; ++i) paper->HandleEvent(wheel);
  EXPECT_LE(paper->GetViewTop() + 190, std::max(190, paper->GetAdsLayout().partsHeight));
  ClickZone(paper, "next");
  EXPECT_EQ(paper->GetScrollOffset(), 0);
}

// Part names follow the paper's own ads; the exhaust is named by the game-data lookup only.
TEST_F(NewspaperTest, PartNamesComeFromTheAds) {
  Newspaper* paper = Open(1);
  const std::string engine = paper->GetEngineAdName(3, MAKE_GM);
  EXPECT_FALSE(engine.empty());
  EXPECT_EQ(LookupPartAdName(state.GetAssetManager(), PART_ENGINE, MAKE_GM, 3), engine);
  EXPECT_EQ(paper->GetPartAdName(PART_EXHAUST, MAKE_GM, 0), "");
  EXPECT_FALSE(LookupPartAdName(state.GetAssetManager(), PART_EXHAUST, MAKE_GM, 0).empty());
  EXPECT_EQ(paper->GetManifoldAdName(8, MAKE_FORD), "");
}

// The first game's DOS version sells car 236, listed at $575, for $475: its ad reads $475 and buying
// it takes $475. The Amiga version keeps $575.
TEST_F(NewspaperTest, TheFirstGamesDosAdOfCar236AsksFourHundredAndSeventyFive) {
  struct Case {
    bool dos;
    const char* price;  // the ad's price line
    int paid;
  };
  for (const Case& c : {Case{true, "$475", 475}, Case{false, "$575", 575}}) {
    SCOPED_TRACE(c.dos ? "dos" : "amiga");
    Start(0, c.dos);
    // Car 236 joins the game's own set with a classified car of its own, the last of the paper's.
    SyntheticCarRow row;
    row.price = 575;
    row.bodySprite = 236;
    row.placement[0] = 14;
    row.adHeader = "0236 MISPRICED COUPE";
    row.adLines = {"Runs good.", "$575"};
    const std::vector<uint8_t> data = BuildHm1DataFile({row});
    LibPDirectory lib;
    lib.count = 237;
    lib.entries.assign(237, MakeBitmapEntry(96, 40, 5));
    Career& career = state.GetCareer();
    ASSERT_EQ(career.GetCarModelRegistry().AddCarSet(0, data, lib), 1);
    const GameDataReader reader;
    AppendSetSpecs(career.GetMergedTables(), 0, reader.ReadHm1CarSpecs(data),
                   reader.ReadCarSpriteRefs(data, 0));
    std::mt19937 rng(3);
    career.GenerateClassifiedCars(rng);

    state.ForceScene(SCENE_NEWSPAPER);
    Newspaper* paper = state.GetNewspaper();
    Settle(paper);
    const AdsLayout& layout = paper->GetAdsLayout();
    ASSERT_FALSE(layout.positions.empty());
    const size_t ad = layout.positions.size() - 1;
    const AdPosition& p = layout.positions[ad];
    ASSERT_TRUE(p.isCar);
    ASSERT_EQ(static_cast<size_t>(p.index) + 1, paper->GetCarAdCount());
    std::vector<std::string> texts;
    for (const AdTextRow& t : layout.texts) {
      if (!t.header && t.y >= p.top && t.y < p.bottom) texts.push_back(t.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"0236 MISPRICED COUPE", "Runs good.", c.price}));

    // The last page ends with the section's last ad.
    ClickZone(paper, "auto_parts");
    ClickZone(paper, "previous");
    state.SetBankroll(1000);
    ClickAd(paper, ad);
    ASSERT_NE(paper->GetCarPurchaseDialog(), nullptr);
    Key(paper, SDLK_RETURN);  // "Yeah"
    EXPECT_EQ(state.GetBankroll(), 1000 - c.paid);
  }
}

}  // namespace

namespace {

using BareNewspaperTest = BareTownTest;

// No game files at all: no pictures, no ads, no cars. The paper still opens, pages and draws.
TEST_F(BareNewspaperTest, WithoutPicturesOrAdsNothingBreaks) {
  for (int game : {0, 1}) {
    Newspaper paper;
    paper.Init(MakeContext(game), false);
    paper.ChooseIssue();
    paper.RenderFrame();
    EXPECT_EQ(paper.GetPartAdCount(), 0u);
    EXPECT_EQ(paper.GetPartPages(), 1);
    gameNow += 1000;
    paper.Update(1000);
    const SDL_Rect r = paper.GetZone("used_cars").GetRect();
    SDL_Event down = MouseButton(true, r.x + 1, r.y + 1, 5000);
    paper.HandleEvent(down);
    EXPECT_EQ(paper.GetPage(), 2) << "with no part ads the cars are on page 2";
    SDL_Event click = MouseButton(true, 160, 30, 6000);
    paper.HandleEvent(click);
    EXPECT_EQ(paper.GetDialog(), nullptr);
    paper.RenderFrame();
    EXPECT_EQ(paper.GetNavRects().size(), 4u) << "three zones and the one-row garage strip, no ads";
  }
}

}  // namespace

namespace {

// Each category of the second game's AUTO PARTS ads lands in its own spare list, made by the ad's
// slot and costing the ad's price.
TEST_F(NewspaperTest, EachPartCategoryGoesToItsList) {
  Newspaper* paper = Open(1);
  struct Case {
    int ad;
    PartCategory category;
    int kind;
    int make;
  } cases[] = {
      {9, PART_TRANSMISSION, 0, MAKE_GM},   {21, PART_CARBURETOR, 0, MAKE_ANY},
      {25, PART_MANIFOLD, 0, MAKE_FORD},    {51, PART_TIRES, 1, MAKE_ANY},
      {54, PART_EXHAUST, 0, MAKE_FORD},     {59, PART_MUFFLER, 0, MAKE_ANY},
      {63, PART_DIFFERENTIAL, 2, MAKE_ANY},
  };
  const auto list = [this](PartCategory c) -> std::vector<Part>& {
    switch (c) {
      case PART_TRANSMISSION:
        return state.GetSpareTransmissions();
      case PART_CARBURETOR:
        return state.GetSpareCarburetors();
      case PART_MANIFOLD:
        return state.GetSpareManifolds();
      case PART_TIRES:
        return state.GetSpareTires();
      default:
        return state.GetSpareList(c);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    const size_t before = list(c.category).size();
    state.SetBankroll(1000);
    paper->BuyPart(c.ad, 77, 0);
    ASSERT_EQ(list(c.category).size(), before + 1);
    const Part& p = list(c.category).back();
    EXPECT_EQ(p.cost, 77);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_FALSE(p.name.empty()) << "the ad's title names the part";
    if (c.category == PART_MANIFOLD || c.category == PART_EXHAUST) {
      EXPECT_EQ(p.vendor, c.make);
    }
    EXPECT_EQ(state.GetBankroll(), 1000 - 77);
  }
  EXPECT_EQ(state.GetSpareTires().back().code, TireCodeForKind(1));
}

}  // namespace

namespace {

// The front page shows the issue's picture whole across the page's foot from (0, 136), in every
// version; the second game's DOS version then draws its extra picture over the issue's lower rows, from
// (0, 167) to the foot.
TEST_F(NewspaperTest, TheFrontPageShowsTheIssuesPictureAcrossItsFoot) {
  struct Case {
    int game;
    bool dos;
    int issueRows;  // shown from row 136
    int extraRows;  // of the extra picture, shown from row 167 over the issue's
  };
  const Case cases[] = {{0, false, 54, 0}, {0, true, 54, 0}, {1, false, 54, 0}, {1, true, 31, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + (c.dos ? " dos" : " amiga"));
    if (c.dos) {
      state.Shutdown();
      state.Init(false, CachedSyntheticDosGameDir(c.game, false), true, c.game, true);
    } else {
      Start(c.game);
    }
    state.ForceScene(SCENE_NEWSPAPER);
    Newspaper* paper = state.GetNewspaper();
    Settle(paper);
    ASSERT_EQ(paper->GetPage(), 0);
    AssetManager& assets = state.GetAssetManager();
    const Bitmap* issue =
        assets.GetBitmap(Asset{0, 1, NewspaperIssuePicture(c.game, paper->GetIssue()), c.game});
    ASSERT_TRUE(issue && issue->GetSurface());
    EXPECT_EQ(framecheck::Mismatches(screen_, issue->GetSurface(), {0, 0, 320, c.issueRows}, {0, 136}), 0);
    if (c.extraRows > 0) {
      const Bitmap* extra = assets.GetDosPaletteVariant(188, {}, false);
      ASSERT_TRUE(extra && extra->GetSurface());
      EXPECT_EQ(framecheck::Mismatches(screen_, extra->GetSurface(), {0, 0, 320, c.extraRows}, {0, 167}), 0);
    }
  }
}

}  // namespace
