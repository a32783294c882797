/*
 * Checks that SceneLayout::Load turns layout text in TOML form into an ordered list of zones, and
 * how it copes with bad input. Every built-in layout must load with no log line, a fixed zone
 * count, distinct ids, every zone enabled and no action bound. The selector functions must return
 * the expected constants. Each broken text must leave exactly one line with the loader's failure
 * prefix, together with the zones read before the fault.
 */
#include "core/scene_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/scene_layout_texts.h"
#include "core_test_env.h"

namespace {

TEST(SceneLayoutTest, EveryBuiltInLayoutLoadsWhole) {
  // The table is keyed by layout name, so expected.at throws for a built-in layout that is missing
  // here. The size check just below catches the reverse case.
  const std::map<std::string, size_t> expected = {
      {"kGarageLayoutFirstAmiga", 18}, {"kGarageLayoutFirstDos", 18}, {"kGarageLayoutSecondAmiga", 18},
      {"kGarageLayoutSecondDos", 18},  {"kDinerLayoutFirstAmiga", 6}, {"kDinerLayoutFirstDos", 6},
      {"kDinerLayoutSecondAmiga", 5},  {"kDinerLayoutSecondDos", 5},  {"kGasStationLayoutFirst", 6},
      {"kGasStationLayoutSecond", 11}, {"kNewspaperLayout", 7},
  };
  ASSERT_EQ(GetBuiltinLayouts().size(), expected.size());
  for (const BuiltinLayout& layout : GetBuiltinLayouts()) {
    // The capture is built inside the loop, so each layout's log lines are counted on their own.
    LogCapture log;
    const std::vector<Zone> zones = SceneLayout::Load(layout.text);
    EXPECT_TRUE(log.Lines().empty()) << layout.name;
    EXPECT_EQ(zones.size(), expected.at(layout.name)) << layout.name;
    std::set<std::string> ids;
    for (const Zone& z : zones) {
      EXPECT_TRUE(z.enabled);
      // An empty std::function converts to false, so this proves the loader binds no action.
      EXPECT_FALSE(z.onClick);
      // std::set::insert returns false in .second for an id already seen, and the message then
      // names the repeat.
      EXPECT_TRUE(ids.insert(z.id).second) << layout.name << " repeats " << z.id;
    }
  }
}

TEST(SceneLayoutTest, ZonesKeepDocumentOrderAndValues) {
  const std::vector<Zone> diner = SceneLayout::Load(DinerLayoutFor(0, false));
  ASSERT_EQ(diner.size(), 6u);
  // "pop_hood" lies inside "challenge_opponent" and must be tried first; the catch-all comes last.
  EXPECT_EQ(diner[2].id, "pop_hood");
  EXPECT_EQ(diner[3].id, "challenge_opponent");
  EXPECT_EQ(diner[5].id, "background");
  // The catch-all background zone has empty text.
  EXPECT_EQ(diner[5].text, "");
  EXPECT_EQ(diner[4].text, "Back to the garage");
  const SDL_Rect r = diner[4].rect;
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 170);
  EXPECT_EQ(r.w, 320);
  EXPECT_EQ(r.h, 30);

  // These spot checks cover both game indices and both values of the flag.
  EXPECT_EQ(GarageLayoutFor(1, true), kGarageLayoutSecondDos);
  EXPECT_EQ(GarageLayoutFor(0, false), kGarageLayoutFirstAmiga);
  EXPECT_EQ(DinerLayoutFor(1, false), kDinerLayoutSecondAmiga);
  EXPECT_EQ(GasStationLayoutFor(1), kGasStationLayoutSecond);
}

TEST(SceneLayoutTest, BrokenLayoutsGiveTheLoadersMessageAndTheZonesBeforeTheFault) {
  // A valid zone with id "a". Cases append to it, to show that the zones read before a fault are
  // kept.
  const char* zone = "[[zones]]\nid = \"a\"\ntext = \"A\"\nrect = [1, 2, 3, 4]\n";
  struct Case {
    std::string name;
    std::string text;
    size_t zones;
    int warnings;
  };
  // Text that the TOML parser rejects yields no zones at all: syntax errors, bytes that are not
  // UTF-8, deep nesting, an array reused as a table. A zone with a wrong field stops the load at
  // that zone but keeps the earlier ones. No zones key, empty text included, is silent. A rect
  // needs four integers that fit in 32 bits, and any extra numbers are dropped.
  const std::vector<Case> cases = {
      {"no zones key", "# nothing here\ntitle = \"x\"\n", 0, 0},
      {"empty text", "", 0, 0},
      {"third zone lacks rect", std::string(zone) + zone + "[[zones]]\nid = \"c\"\ntext = \"C\"\n", 2, 1},
      {"syntax error", std::string(zone) + "[[zones]\nid = ", 0, 1},
      {"zones not an array", "zones = 3\n", 0, 1},
      {"element not a table", "zones = [1, 2]\n", 0, 1},
      {"text of wrong type", std::string(zone) + "[[zones]]\nid = \"b\"\ntext = 5\nrect = [0, 0, 1, 1]\n", 1,
       1},
      {"rect too short", std::string(zone) + "[[zones]]\nid = \"b\"\ntext = \"\"\nrect = [0, 0, 1]\n", 1, 1},
      {"rect beyond 32 bits", "[[zones]]\nid = \"b\"\ntext = \"\"\nrect = [0, 0, 1, 4294967296]\n", 0, 1},
      {"rect of strings", "[[zones]]\nid = \"b\"\ntext = \"\"\nrect = [\"0\", 0, 1, 1]\n", 0, 1},
      {"extra numbers ignored", "[[zones]]\nid = \"b\"\ntext = \"\"\nrect = [1, 2, 3, 4, 5]\n", 1, 0},
      // Found by fuzzing: the TOML parser read past its buffer on a bad byte in a quoted key.
      {"literal key not UTF-8", "'\xe7' = 1\n", 0, 1},
      // Found by fuzzing: the TOML parser recursed once per nested array until the stack ran out.
      {"arrays nested too deep",
       std::string(zone) + "[[zones]]\nid = \"b\"\ntext = " + std::string(100000, '['), 0, 1},
      // The TOML parser reads before an empty array that a dotted key goes through.
      {"an empty array used as a table", "zones = []\nzones.a = 1\n", 0, 1},
      {"text not UTF-8", std::string(zone) + "[[zones]]\nid = \"b\"\ntext = 'caf\xe9'\nrect = [0, 0, 1, 1]\n",
       0, 1},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::vector<Zone> zones = SceneLayout::Load(c.text.c_str());
    EXPECT_EQ(zones.size(), c.zones) << c.name;
    // Both counts must equal the warnings, so the failure line is the only line logged.
    EXPECT_EQ(log.Count("SceneLayout::Load failed: "), c.warnings) << c.name;
    EXPECT_EQ(static_cast<int>(log.Lines().size()), c.warnings) << c.name;
  }
  // A null text pointer is accepted and yields no zones.
  EXPECT_TRUE(SceneLayout::Load(nullptr).empty());
}

}  // namespace
